#!/usr/bin/env python3
"""Draws the game's icon, wingline.png (128 x 128): a drawn wing's line over a sky.

Run it from this folder after changing the drawing; the PNG it writes is committed so that
neither the build nor the package needs Python.
"""
import math
import struct
import zlib

SIZE = 128
SKY_TOP = (64, 150, 235)
SKY_BOTTOM = (170, 220, 255)
LINE = (255, 255, 255)
PLANE = (235, 90, 60)


def wing_line(t):
    """A point of the drawn stroke, t from 0 to 1: a gentle arc across the icon."""
    x = 18 + 92 * t
    y = 84 - 40 * math.sin(math.pi * t) + 10 * t
    return x, y


def distance_to_line(px, py, steps=200):
    best = float("inf")
    for i in range(steps + 1):
        x, y = wing_line(i / steps)
        best = min(best, math.hypot(px - x, py - y))
    return best


def mix(a, b, amount):
    return tuple(round(a[i] + (b[i] - a[i]) * amount) for i in range(3))


def pixel(x, y):
    # Rounded corners: outside them the icon is transparent.
    corner = 22
    cx = min(max(x, corner), SIZE - 1 - corner)
    cy = min(max(y, corner), SIZE - 1 - corner)
    edge = corner - math.hypot(x - cx, y - cy)
    alpha = max(0.0, min(1.0, edge + 0.5))
    colour = mix(SKY_TOP, SKY_BOTTOM, y / (SIZE - 1))
    line = 1.0 - max(0.0, min(1.0, distance_to_line(x, y) - 3.0))
    colour = mix(colour, LINE, line)
    nose_x, nose_y = wing_line(1.0)
    plane = 1.0 - max(0.0, min(1.0, math.hypot(x - nose_x, y - nose_y) - 7.0))
    colour = mix(colour, PLANE, plane)
    return colour + (round(255 * alpha),)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(value for p in row for value in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open("wingline.png", "wb") as out:
        out.write(png(SIZE, SIZE, rows))
