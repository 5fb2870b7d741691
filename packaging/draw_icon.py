#!/usr/bin/env python3
"""Draws the game's icon: a drawn wing's line over a sky, with the plane at its end.

Writes wingline-48.png, wingline-64.png, wingline-128.png and wingline-256.png, each
drawn at its own size, and the scalable wingline.svg of the same drawing. Run it from
this folder after changing the drawing; the files it writes are committed so that
neither the build nor the package needs Python.
"""
import math
import struct
import zlib

SIZES = (48, 64, 128, 256)
# The drawing's own units: a 128 x 128 square.
UNITS = 128
CORNER = 22
LINE_HALF_WIDTH = 3.0
PLANE_RADIUS = 7.0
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


def pixel(x, y, scale):
    """The colour of the pixel whose centre is at (x, y) in units, one pixel being scale units."""
    # Rounded corners: outside them the icon is transparent. Edges blend over one pixel.
    cx = min(max(x, CORNER), UNITS - CORNER)
    cy = min(max(y, CORNER), UNITS - CORNER)
    edge = (CORNER - math.hypot(x - cx, y - cy)) / scale
    alpha = max(0.0, min(1.0, edge + 0.5))
    colour = mix(SKY_TOP, SKY_BOTTOM, y / UNITS)
    line = 1.0 - max(0.0, min(1.0, (distance_to_line(x, y) - LINE_HALF_WIDTH) / scale + 0.5))
    colour = mix(colour, LINE, line)
    nose_x, nose_y = wing_line(1.0)
    plane = 1.0 - max(0.0, min(1.0, (math.hypot(x - nose_x, y - nose_y) - PLANE_RADIUS) / scale + 0.5))
    colour = mix(colour, PLANE, plane)
    return colour + (round(255 * alpha),)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    scale = UNITS / size
    rows = [[pixel((x + 0.5) * scale, (y + 0.5) * scale, scale) for x in range(size)] for y in range(size)]
    raw = b"".join(b"\x00" + bytes(value for p in row for value in p) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def svg():
    points = " ".join("%.2f,%.2f" % wing_line(i / 64) for i in range(65))
    nose_x, nose_y = wing_line(1.0)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{UNITS}" height="{UNITS}" viewBox="0 0 {UNITS} {UNITS}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hex_colour(SKY_TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(SKY_BOTTOM)}"/>
    </linearGradient>
  </defs>
  <rect width="{UNITS}" height="{UNITS}" rx="{CORNER}" fill="url(#sky)"/>
  <polyline points="{points}" fill="none" stroke="{hex_colour(LINE)}" stroke-width="{2 * LINE_HALF_WIDTH:g}" stroke-linecap="round"/>
  <circle cx="{nose_x:g}" cy="{nose_y:g}" r="{PLANE_RADIUS:g}" fill="{hex_colour(PLANE)}"/>
</svg>
"""


if __name__ == "__main__":
    for size in SIZES:
        with open(f"wingline-{size}.png", "wb") as out:
            out.write(png(size))
    with open("wingline.svg", "w", encoding="ascii") as out:
        out.write(svg())
