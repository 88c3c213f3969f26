#!/usr/bin/env python3
"""Draws the HUD's wind arrows as white shapes on transparent ground (the HUD tints them) and writes
them under content/textures/hud/. Standard library only:

    tools/make_hud_icons.py

One arrow, turned for each of the wind panel's six directions: left, right and the four diagonals.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf_writer import png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "hud")
SIZE = 64
SAMPLES = 4  # per axis, for smooth edges

# The arrow pointing right, in a unit square centred on the origin: a shaft and a head.
ARROW = [(-0.42, -0.1), (0.08, -0.1), (0.08, -0.3), (0.44, 0.0), (0.08, 0.3), (0.08, 0.1), (-0.42, 0.1)]

# Screen angles (degrees, counter-clockwise from pointing right, y up) of the panel's arrows.
DIRECTIONS = {"right": 0, "upper_right": 45, "upper_left": 135, "left": 180, "down_left": 225, "down_right": 315}


def inside(point, polygon):
    x, y = point
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def turned(polygon, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(x * c - y * s, x * s + y * c) for x, y in polygon]


def arrow_png(degrees):
    shape = turned(ARROW, degrees)

    def pixel(px, py):
        covered = 0
        for sx in range(SAMPLES):
            for sy in range(SAMPLES):
                # Image rows run downwards; the shape's y runs up.
                x = (px + (sx + 0.5) / SAMPLES) / SIZE - 0.5
                y = 0.5 - (py + (sy + 0.5) / SAMPLES) / SIZE
                covered += inside((x, y), shape)
        return (255, 255, 255, round(255 * covered / SAMPLES ** 2))
    return png(SIZE, SIZE, pixel)


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, degrees in DIRECTIONS.items():
        with open(os.path.join(ROOT, "wind_" + name + ".png"), "wb") as out:
            out.write(arrow_png(degrees))
    print("wrote %d icons" % len(DIRECTIONS))


if __name__ == "__main__":
    main()
