#!/usr/bin/env python3
"""Draws the page's home-screen icons (icon-192.png, icon-512.png) from the game's icon
drawing in packaging/draw_icon.py, sampled at each size.

Run it from this folder after changing the drawing; the PNGs it writes are committed so
that the page's build needs no Python.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging"))
import draw_icon  # noqa: E402  (the drawing lives beside the desktop icon)

for size in (192, 512):
    with open(f"icon-{size}.png", "wb") as out:
        out.write(draw_icon.png(size))
