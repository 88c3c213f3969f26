#!/usr/bin/env python3
"""Draws the menus' icons from code and writes them as PNG images under content/textures/ui/.
Standard library only:

    tools/make_ui_icons.py          # rewrites every icon
    tools/make_ui_icons.py star     # only the icons whose names contain "star"

Each icon is a shape given by a signed distance (negative inside), sampled 4 x 4 times per pixel so
its edges are smooth. White icons are tinted by the image that shows them; the coin, the banknote
and the lock keep colours of their own.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf_writer import png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "ui")
SIZE = 128
SAMPLES = 4

WHITE = (1.0, 1.0, 1.0)
GOLD = (0.98, 0.78, 0.22)
GOLD_DARK = (0.78, 0.55, 0.10)
GREEN = (0.30, 0.68, 0.34)
GREEN_DARK = (0.16, 0.45, 0.22)
STEEL = (0.82, 0.84, 0.88)
STEEL_DARK = (0.46, 0.48, 0.54)


# ---- shapes: signed distances in a unit square (x right, y up, centre 0.5, 0.5) -------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rect(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = float("inf")
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def star_points(cx, cy, outer, inner, points=5):
    out = []
    for k in range(points * 2):
        a = math.pi / 2 + k * math.pi / points
        r = outer if k % 2 == 0 else inner
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---- icons: layers of (shape, colour), later ones over earlier ones ------------------------------

def star():
    return [(polygon(star_points(0.5, 0.47, 0.47, 0.2)), WHITE)]


def star_outline():
    outer = polygon(star_points(0.5, 0.47, 0.47, 0.2))
    inner = polygon(star_points(0.5, 0.47, 0.36, 0.15))
    return [(subtract(outer, inner), WHITE)]


def coin():
    return [(circle(0.5, 0.5, 0.46), GOLD_DARK), (circle(0.5, 0.5, 0.4), GOLD),
            (ring(0.5, 0.5, 0.3, 0.04), GOLD_DARK), (polygon(star_points(0.5, 0.49, 0.2, 0.085)), GOLD_DARK)]


def cash():
    note = rect(0.04, 0.2, 0.96, 0.8, 0.05)
    return [(note, GREEN_DARK), (rect(0.09, 0.26, 0.91, 0.74, 0.03), GREEN),
            (circle(0.5, 0.5, 0.17), GREEN_DARK), (circle(0.5, 0.5, 0.12), GREEN),
            (circle(0.2, 0.5, 0.05), GREEN_DARK), (circle(0.8, 0.5, 0.05), GREEN_DARK)]


def lock():
    shackle = subtract(rect(0.27, 0.45, 0.73, 0.92, 0.23), rect(0.37, 0.45, 0.63, 0.82, 0.13))
    body = rect(0.18, 0.06, 0.82, 0.55, 0.07)
    hole = union(circle(0.5, 0.33, 0.07), rect(0.47, 0.14, 0.53, 0.33))
    return [(shackle, STEEL_DARK), (body, STEEL), (hole, STEEL_DARK)]


def speaker():
    return union(rect(0.1, 0.36, 0.3, 0.64, 0.02), polygon([(0.26, 0.36), (0.52, 0.12), (0.52, 0.88), (0.26, 0.64)]))


def sound_on():
    waves = [subtract(ring(0.5, 0.5, r, 0.07), polygon([(0.5, 0.5), (0.5, -1), (-1, -1), (-1, 2), (0.5, 2)]))
             for r in (0.2, 0.34)]
    return [(union(speaker(), *waves), WHITE)]


def sound_off():
    cross = union(polygon([(0.6, 0.34), (0.65, 0.29), (0.95, 0.66), (0.9, 0.71)]),
                  polygon([(0.6, 0.66), (0.65, 0.71), (0.95, 0.34), (0.9, 0.29)]))
    return [(union(speaker(), cross), WHITE)]


def play():
    return [(polygon([(0.26, 0.12), (0.86, 0.5), (0.26, 0.88)]), WHITE)]


def back():
    return [(polygon([(0.62, 0.1), (0.74, 0.22), (0.46, 0.5), (0.74, 0.78), (0.62, 0.9), (0.22, 0.5)]), WHITE)]


def video():
    body = rect(0.06, 0.26, 0.68, 0.74, 0.06)
    lens = polygon([(0.7, 0.5), (0.94, 0.3), (0.94, 0.7)])
    return [(union(body, lens), WHITE)]


def plus():
    return [(union(rect(0.42, 0.12, 0.58, 0.88, 0.03), rect(0.12, 0.42, 0.88, 0.58, 0.03)), WHITE)]


def close():
    return [(union(polygon([(0.16, 0.26), (0.26, 0.16), (0.84, 0.74), (0.74, 0.84)]),
                   polygon([(0.16, 0.74), (0.26, 0.84), (0.84, 0.26), (0.74, 0.16)])), WHITE)]


def check():
    return [(polygon([(0.08, 0.52), (0.2, 0.64), (0.4, 0.44), (0.82, 0.86), (0.94, 0.74), (0.4, 0.2)]), WHITE)]


def trophy():
    cup = subtract(circle(0.5, 0.62, 0.3), rect(0.0, 0.62, 1.0, 1.0))
    rim = rect(0.2, 0.6, 0.8, 0.9)
    stem = rect(0.44, 0.2, 0.56, 0.36)
    base = rect(0.3, 0.08, 0.7, 0.2, 0.02)
    handles = union(ring(0.2, 0.72, 0.1, 0.05), ring(0.8, 0.72, 0.1, 0.05))
    return [(union(cup, rim, stem, base, handles), WHITE)]


ICONS = {
    "star": star, "star_outline": star_outline, "coin": coin, "cash": cash, "lock": lock,
    "sound_on": sound_on, "sound_off": sound_off, "play": play, "back": back, "video": video,
    "plus": plus, "close": close, "check": check, "trophy": trophy,
}


def render(layers):
    pixel_size = 1.0 / SIZE
    image = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * pixel_size
                    y = 1.0 - (py + (sy + 0.5) / SAMPLES) * pixel_size
                    colour = None
                    for shape, c in layers:
                        if shape(x, y) <= 0:
                            colour = c
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            row.append((r / a, g / a, b / a, a / n) if a else (0, 0, 0, 0))
        image.append(row)
    return image


def main(filters):
    os.makedirs(ROOT, exist_ok=True)
    written = 0
    for name, make in ICONS.items():
        if filters and not any(f in name for f in filters):
            continue
        image = render(make())
        data = png(SIZE, SIZE, lambda x, y: tuple(int(round(v * 255)) for v in image[y][x]))
        with open(os.path.join(ROOT, name + ".png"), "wb") as out:
            out.write(data)
        written += 1
    print("wrote %d icons" % written)


if __name__ == "__main__":
    main(sys.argv[1:])
