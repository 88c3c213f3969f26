#!/usr/bin/env python3
"""Paints the pictures of the house ads (content/textures/ads/*.png) from the game's own models:
the parts tools/make_models.py builds, posed, lit flat and drawn with a small depth-buffered
rasteriser over painted skies and hills. Standard library only; the same pictures every run.

    tools/make_ad_art.py            # every picture
    tools/make_ad_art.py survival   # only the pictures whose names contain "survival"

Each picture is 768 × 432 (the cards' 16:9), drawn at twice that and averaged down. The lower
part is darkened towards the bottom edge, where the cards put their texts.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_models as mm  # noqa: E402
from gltf_writer import add, cross, euler, normalize, png, quat_mul, rotate, sub  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "ads")
WIDTH, HEIGHT, SS = 768, 432, 2


# ---- the parts of the game's models ------------------------------------------------------------

def weapon_parts(make):
    """The body of a first-person weapon (no hands, no muzzle flash), in its own space: Y up, muzzle +Z."""
    caught = {}
    real_gun = mm.gun

    def catch(body_parts, *args, **kwargs):
        caught["parts"] = list(body_parts) + ([args[6]] if len(args) > 6 and args[6] else [])
        caught["parts"] += [kwargs["magazine_part"]] if kwargs.get("magazine_part") else []
        return real_gun(body_parts, *args, **kwargs)
    mm.gun = catch
    try:
        make()
    finally:
        mm.gun = real_gun
    return caught["parts"]


def still_parts(make):
    caught = {}
    real_still = mm.still

    def catch(name, parts, clips=()):
        caught["parts"] = parts
        return real_still(name, parts, clips)
    mm.still = catch
    try:
        make()
    finally:
        mm.still = real_still
    return caught["parts"]


def posed_person(look, turns):
    """A person's parts with joints turned (joint name → rotation), as forward kinematics of the rig."""
    _, parts = mm.human_body(look)
    bind = {}
    parent_of = {}
    for name, parent, offset in mm.HUMAN_JOINTS:
        parent_of[name] = parent
        bind[name] = offset if parent is None else add(bind[parent], offset)
    world = {}
    for name, parent, offset in mm.HUMAN_JOINTS:
        turn = turns.get(name, (0, 0, 0, 1))
        if parent is None:
            world[name] = (offset, turn)
        else:
            p_pos, p_rot = world[parent]
            world[name] = (add(p_pos, rotate(p_rot, offset)), quat_mul(p_rot, turn))
    out = []
    for part in parts:
        pos, rot = world[part.joint]
        moved = mm.Part(part.material)
        moved.positions = [add(pos, rotate(rot, sub(v, bind[part.joint]))) for v in part.positions]
        out.append(moved)
    return out


AIMING = {"RightUpperArm": euler(x=-80, z=-8), "RightLowerArm": euler(x=-10), "RightHand": euler(x=-5),
          "LeftUpperArm": euler(x=-70, z=25), "LeftLowerArm": euler(x=-40), "Chest": euler(y=-10),
          "Head": euler(y=8)}
MARCHING = {"RightUpperArm": euler(x=-50, z=-5), "RightLowerArm": euler(x=-40), "LeftUpperArm": euler(x=-45, z=20),
            "LeftLowerArm": euler(x=-60), "LeftUpperLeg": euler(x=-25), "LeftLowerLeg": euler(x=20),
            "RightUpperLeg": euler(x=18), "RightLowerLeg": euler(x=25)}


def placed(parts, offset=(0, 0, 0), rotation=(0, 0, 0, 1), size=1.0):
    out = []
    for part in parts:
        moved = mm.Part(part.material)
        moved.positions = [add(rotate(rotation, (v[0] * size, v[1] * size, v[2] * size)), offset) for v in part.positions]
        out.append(moved)
    return out


# ---- painting ------------------------------------------------------------------------------------

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    """An RGB float picture with a depth buffer, at SS times the output size."""

    def __init__(self, sky):
        self.w, self.h = WIDTH * SS, HEIGHT * SS
        self.px = [None] * (self.w * self.h)
        self.depth = [float("inf")] * (self.w * self.h)
        for y in range(self.h):
            colour = sky(y / (self.h - 1))
            row = y * self.w
            for x in range(self.w):
                self.px[row + x] = colour

    def disc(self, cx, cy, radius, colour, glow=0.0):
        """A sun or moon at fractions of the picture, with a soft halo `glow` times its radius."""
        cx, cy, r = cx * self.w, cy * self.h, radius * self.h
        reach = r * (1 + glow)
        for y in range(max(0, int(cy - reach)), min(self.h, int(cy + reach) + 1)):
            for x in range(max(0, int(cx - reach)), min(self.w, int(cx + reach) + 1)):
                d = math.hypot(x - cx, y - cy)
                i = y * self.w + x
                if d <= r:
                    self.px[i] = colour
                elif glow and d < reach:
                    t = (1 - (d - r) / (reach - r)) ** 2 * 0.6
                    self.px[i] = mix(self.px[i], colour, t)

    def ridge(self, base, height, roughness, seed, colour):
        """A line of hills: everything below a noisy skyline (fractions of the picture) takes the colour."""
        rnd = random.Random(seed)
        knots = [rnd.uniform(-1, 1) for _ in range(40)]

        def line(u):
            total = 0.0
            for octave in range(3):
                f = u * (4 * 2 ** octave)
                i = int(f)
                t = f - i
                t = t * t * (3 - 2 * t)
                total += (knots[(i + octave * 7) % 40] * (1 - t) + knots[(i + 1 + octave * 7) % 40] * t) * (0.5 ** octave)
            return base - height * (0.6 + 0.4 * total) * roughness
        for x in range(self.w):
            top = int(line(x / self.w) * self.h)
            for y in range(max(0, top), self.h):
                self.px[y * self.w + x] = colour

    def shade(self, bottom_from, strength):
        """Darkens the lower part towards the bottom edge, for the texts."""
        for y in range(int(bottom_from * self.h), self.h):
            t = max(0.0, (y / self.h - bottom_from) / (1 - bottom_from)) ** 1.4 * strength
            row = y * self.w
            for x in range(self.w):
                c = self.px[row + x]
                self.px[row + x] = (c[0] * (1 - t), c[1] * (1 - t), c[2] * (1 - t))

    def vignette(self, strength):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x / self.w - 0.5, (y / self.h - 0.5) * 0.8)
                k = 1 - strength * max(0.0, d - 0.3) ** 2 * 3
                c = self.px[y * self.w + x]
                self.px[y * self.w + x] = (c[0] * k, c[1] * k, c[2] * k)

    def png(self):
        def pixel(x, y):
            r = g = b = 0.0
            for dy in range(SS):
                row = (y * SS + dy) * self.w + x * SS
                for dx in range(SS):
                    c = self.px[row + dx]
                    r, g, b = r + c[0], g + c[1], b + c[2]
            n = SS * SS
            return tuple(max(0, min(255, int(v / n * 255 + 0.5))) for v in (r, g, b))
        return png(WIDTH, HEIGHT, pixel)


class Camera:
    def __init__(self, eye, target, fov=40):
        self.eye = eye
        self.forward = normalize(sub(target, eye))
        self.right = normalize(cross(self.forward, (0, 1, 0)))
        self.up = cross(self.right, self.forward)
        self.focal = 1 / math.tan(math.radians(fov) / 2)

    def project(self, p, w, h):
        d = sub(p, self.eye)
        z = d[0] * self.forward[0] + d[1] * self.forward[1] + d[2] * self.forward[2]
        if z < 0.05:
            return None
        x = d[0] * self.right[0] + d[1] * self.right[1] + d[2] * self.right[2]
        y = d[0] * self.up[0] + d[1] * self.up[1] + d[2] * self.up[2]
        return (w / 2 + x / z * self.focal * h / 2, h / 2 - y / z * self.focal * h / 2, z)


class Light:
    def __init__(self, towards, colour, ambient, fog=None, fog_from=20.0, fog_to=80.0, tint=None):
        self.towards = normalize(towards)
        self.colour, self.ambient = colour, ambient
        self.fog, self.fog_from, self.fog_to = fog, fog_from, fog_to
        self.tint = tint  # multiplies every surface (a silhouette in a red night, say)


def draw(canvas, camera, light, parts):
    for part in parts:
        base = mm.PALETTE[part.material][:3]
        if light.tint:
            base = tuple(base[i] * light.tint[i] for i in range(3))
        for t in range(0, len(part.positions), 3):
            a, b, c = part.positions[t:t + 3]
            n = normalize(cross(sub(b, a), sub(c, a)))
            centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
            to_eye = sub(camera.eye, centre)
            if n[0] * to_eye[0] + n[1] * to_eye[1] + n[2] * to_eye[2] < 0:
                n = (-n[0], -n[1], -n[2])
            lit = max(0.0, n[0] * light.towards[0] + n[1] * light.towards[1] + n[2] * light.towards[2])
            colour = tuple(base[i] * (light.ambient[i] + light.colour[i] * lit) for i in range(3))
            pa, pb, pc = (camera.project(p, canvas.w, canvas.h) for p in (a, b, c))
            if not (pa and pb and pc):
                continue
            if light.fog:
                depth = (pa[2] + pb[2] + pc[2]) / 3
                f = min(1.0, max(0.0, (depth - light.fog_from) / (light.fog_to - light.fog_from)))
                colour = mix(colour, light.fog, f)
            fill(canvas, pa, pb, pc, colour)


def fill(canvas, a, b, c, colour):
    x0, x1 = max(0, int(min(a[0], b[0], c[0]))), min(canvas.w - 1, int(max(a[0], b[0], c[0])) + 1)
    y0, y1 = max(0, int(min(a[1], b[1], c[1]))), min(canvas.h - 1, int(max(a[1], b[1], c[1])) + 1)
    area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    if abs(area) < 1e-9:
        return
    for y in range(y0, y1 + 1):
        py = y + 0.5
        for x in range(x0, x1 + 1):
            px = x + 0.5
            w0 = ((b[0] - px) * (c[1] - py) - (b[1] - py) * (c[0] - px)) / area
            w1 = ((c[0] - px) * (a[1] - py) - (c[1] - py) * (a[0] - px)) / area
            w2 = 1 - w0 - w1
            if w0 < 0 or w1 < 0 or w2 < 0:
                continue
            z = w0 * a[2] + w1 * b[2] + w2 * c[2]
            i = y * canvas.w + x
            if z < canvas.depth[i]:
                canvas.depth[i] = z
                canvas.px[i] = colour


def gradient(stops):
    """A sky from (fraction, colour) stops, top (0) to bottom (1)."""
    def sky(v):
        for (v0, c0), (v1, c1) in zip(stops, stops[1:]):
            if v <= v1:
                return mix(c0, c1, (v - v0) / max(1e-6, v1 - v0))
        return stops[-1][1]
    return sky


def ground(size, colour):
    p = mm.Part("olive_dark")
    p.quad((-size, 0, -size), (-size, 0, size), (size, 0, size), (size, 0, -size))
    p.material = colour
    return [p]


# ---- the pictures --------------------------------------------------------------------------------

def campaign():
    """Dusk over the hills; a soldier aims past a house, pines behind."""
    canvas = Canvas(gradient([(0, (0.10, 0.13, 0.28)), (0.45, (0.55, 0.32, 0.30)), (0.62, (0.98, 0.62, 0.30))]))
    canvas.disc(0.74, 0.50, 0.07, (1.0, 0.86, 0.55), glow=3.0)
    canvas.ridge(0.60, 0.16, 1.0, 4, (0.36, 0.26, 0.32))
    canvas.ridge(0.66, 0.10, 1.0, 9, (0.24, 0.20, 0.24))
    camera = Camera((0.9, 1.25, 4.4), (1.1, 1.35, 0), fov=44)
    light = Light((0.7, 0.45, 0.5), (0.98, 0.64, 0.42), (0.24, 0.23, 0.34), fog=(0.62, 0.40, 0.36), fog_from=6, fog_to=45)
    scene = ground(80, "leaf_dark")
    scene += placed(still_parts(mm.make_house), (10, 0, -26), euler(y=-20))
    for i, (x, z) in enumerate(((-6, -10), (-2, -24), (5, -15), (16, -30), (-12, -20), (22, -18))):
        scene += placed(still_parts(mm.make_tree_pine), (x, 0, z), euler(y=i * 40), 1.0 + 0.15 * (i % 3))
    scene += placed(posed_person(mm.soldier_look(), AIMING), (-0.9, 0, 0), euler(y=75))
    draw(canvas, camera, light, scene)
    canvas.shade(0.5, 0.75)
    canvas.vignette(0.6)
    return canvas


def survival():
    """A red night in the arena: soldiers march in from the dark, wave after wave."""
    canvas = Canvas(gradient([(0, (0.05, 0.03, 0.08)), (0.5, (0.32, 0.07, 0.09)), (0.64, (0.72, 0.20, 0.12))]))
    canvas.disc(0.26, 0.30, 0.05, (1.0, 0.78, 0.66), glow=2.5)
    canvas.ridge(0.62, 0.12, 1.0, 21, (0.16, 0.05, 0.08))
    camera = Camera((0, 1.2, 7.5), (0, 1.3, 0), fov=46)
    light = Light((0.3, 0.4, 0.8), (0.95, 0.35, 0.25), (0.16, 0.10, 0.16), fog=(0.30, 0.07, 0.09), fog_from=6, fog_to=30)
    scene = ground(60, "rock_dark")
    rows = [(-1.2, 0.2), (1.5, -1.0), (-2.8, -3.5), (0.3, -4.5), (3.3, -5.5), (-4.8, -8), (2.2, -9), (-1.5, -12), (5, -13)]
    for i, (x, z) in enumerate(rows):
        scene += placed(posed_person(mm.soldier_look(), MARCHING), (x, 0, z), euler(y=8 - x * 3))
    for x, z in ((-6, -2), (6.5, -3), (-8, -10)):
        scene += placed(still_parts(mm.make_barrel), (x, 0, z))
    draw(canvas, camera, light, scene)
    canvas.shade(0.45, 0.85)
    canvas.vignette(0.8)
    return canvas


def armoury():
    """The loadout shop's five weapons on a lit steel wall."""
    canvas = Canvas(gradient([(0, (0.10, 0.12, 0.15)), (0.5, (0.22, 0.26, 0.30)), (1, (0.08, 0.09, 0.11))]))
    for i in range(0, canvas.h, 28 * SS):  # the wall's panel seams
        for x in range(canvas.w):
            for dy in range(SS):
                if i + dy < canvas.h:
                    c = canvas.px[(i + dy) * canvas.w + x]
                    canvas.px[(i + dy) * canvas.w + x] = (c[0] * 0.75, c[1] * 0.75, c[2] * 0.75)
    camera = Camera((2.4, 0.02, 0.0), (0, 0.02, 0.0), fov=34)
    light = Light((0.8, 0.6, 0.3), (1.0, 0.95, 0.88), (0.30, 0.32, 0.36))
    # Two rows above the texts; seen from +X a weapon's muzzle (+Z) points left.
    racks = [(mm.make_sniper, 0.36, 0.25, 1.0), (mm.make_pistol, 0.38, -0.52, 1.5), (mm.make_smg, 0.36, -1.0, 1.2),
             (mm.make_shotgun, 0.04, 0.45, 1.0), (mm.make_rifle, 0.04, -0.62, 1.0)]
    scene = []
    for make, height, along, size in racks:
        scene += placed(weapon_parts(make), (0, height, along), euler(y=0), size)
    draw(canvas, camera, light, scene)
    canvas.shade(0.62, 0.8)
    canvas.vignette(0.5)
    return canvas


def sniper():
    """Through the scope: a guard on a ridge across the valley, the reticle on him."""
    canvas = Canvas(gradient([(0, (0.36, 0.56, 0.78)), (0.55, (0.78, 0.84, 0.86))]))
    canvas.ridge(0.58, 0.18, 1.0, 31, (0.50, 0.58, 0.52))
    canvas.ridge(0.70, 0.10, 1.0, 37, (0.36, 0.48, 0.30))
    camera = Camera((0, 2.0, 22), (0, 1.45, 0), fov=13)
    light = Light((-0.5, 0.7, 0.5), (1.0, 0.95, 0.85), (0.35, 0.38, 0.42), fog=(0.72, 0.78, 0.80), fog_from=15, fog_to=60)
    scene = ground(60, "leaf")
    scene += placed(posed_person(mm.soldier_look(), {}), (0, 0, 0), euler(y=80))
    scene += placed(still_parts(mm.make_tree_round), (-3.2, 0, -8))
    scene += placed(still_parts(mm.make_tree_pine), (2.8, 0, -12), euler(y=30))
    scene += placed(still_parts(lambda: mm.make_rock("Rock", 11, (0.9, 0.7, 0.8))), (1.4, 0, 1.5))
    draw(canvas, camera, light, scene)
    # The scope: dark outside a circle, thin cross hairs with thick outer posts.
    cx, cy, r = canvas.w * 0.5, canvas.h * 0.45, canvas.h * 0.40
    for y in range(canvas.h):
        for x in range(canvas.w):
            d = math.hypot(x - cx, y - cy)
            i = y * canvas.w + x
            if d > r:
                canvas.px[i] = (0.02, 0.02, 0.03)
            elif d > r - 6 * SS:
                canvas.px[i] = (0.05, 0.05, 0.06)
            else:
                thick = 5 * SS if d > r * 0.45 else 1 * SS
                if abs(x - cx) < thick or abs(y - cy) < thick:
                    canvas.px[i] = (0.04, 0.04, 0.05)
    canvas.shade(0.62, 0.6)
    return canvas


PICTURES = {"campaign": campaign, "survival": survival, "armoury": armoury, "sniper": sniper}


def main(filters):
    os.makedirs(OUT, exist_ok=True)
    for name, paint in PICTURES.items():
        if filters and not any(f in name for f in filters):
            continue
        with open(os.path.join(OUT, name + ".png"), "wb") as out:
            out.write(paint().png())
        print("painted", name)


if __name__ == "__main__":
    main(sys.argv[1:])
