#!/usr/bin/env python3
"""Builds the models of the survival arena, the defence post and the range levels with the game's
model generator (tools/make_models.py: its palette, rig, clips and shapes) and writes them under
content/models/. Standard library only:

    tools/make_range_models.py            # rewrites every file
    tools/make_range_models.py balloon    # only the models whose names contain "balloon"

The hostile raiders are people on the shared rig in three outfits besides the soldier's; the range
pieces (balloons, bottles, archery boards, no-shoot boards, launchers) and the defence post's steel
plates and sandbags are still models.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_models as mm  # noqa: E402
from gltf_writer import Node, Part, box, prism, ball, euler  # noqa: E402


# ---- raiders -----------------------------------------------------------------------------------

def smg_in_hand(joint):
    """A short gun held in the hand, along its −Y."""
    return [(joint, box("gunmetal", (0.05, 0.38, 0.08), (0, -0.15, 0.05))),
            (joint, box("black", (0.04, 0.12, 0.05), (0, -0.05, 0.11), rotation=euler(x=90)))]


def rusher_look():
    extras = [("Head", box("shirt_red", (0.22, 0.05, 0.235), (0, 0.19, 0))),            # bandana
              ("Chest", box("leather", (0.06, 0.3, 0.26), (0.08, 0.08, 0), rotation=euler(z=30))),  # strap
              ("Hips", box("leather", (0.36, 0.05, 0.24), (0, 0.08, 0)))]
    extras += smg_in_hand("RightHand")
    return {"top": "paint_sand", "bottom": "khaki", "skin": "skin_light", "hair": "hair_dark",
            "sleeve": "paint_sand", "forearm": "skin_light", "shin": "khaki", "hands": "leather", "extras": extras}


def marksman_look():
    extras = [("Head", box("leaf_dark", (0.25, 0.07, 0.27), (0, 0.25, 0.01))),          # boonie hat
              ("Head", box("leaf_dark", (0.34, 0.02, 0.36), (0, 0.22, 0.01))),
              ("Chest", box("leaf", (0.44, 0.25, 0.28), (0, 0.08, 0), taper=1.04)),      # leafy cape
              ("Hips", box("leaf_dark", (0.36, 0.05, 0.24), (0, 0.08, 0))),
              ("RightHand", box("gunmetal", (0.05, 0.8, 0.08), (0, -0.32, 0.05))),     # long rifle
              ("RightHand", prism("black", 0.03, 0.18, 6, (0, -0.18, 0.12)))]          # scope
    return {"top": "olive_dark", "bottom": "olive_dark", "skin": "skin_dark", "shin": "leaf_dark",
            "hands": "black", "extras": extras}


def heavy_look():
    extras = [("Head", box("black", (0.26, 0.12, 0.28), (0, 0.25, 0), taper=0.85)),     # full helmet
              ("Head", box("glass", (0.2, 0.05, 0.02), (0, 0.16, 0.12))),              # visor
              ("Chest", box("gunmetal", (0.5, 0.3, 0.32), (0, 0.09, 0), taper=1.02)),  # plate carrier
              ("Spine", box("gunmetal", (0.42, 0.18, 0.28), (0, 0.1, 0))),
              ("LeftUpperArm", box("gunmetal", (0.15, 0.14, 0.16), (0, -0.05, 0))),    # pauldrons
              ("RightUpperArm", box("gunmetal", (0.15, 0.14, 0.16), (0, -0.05, 0))),
              ("RightHand", box("gunmetal", (0.07, 0.55, 0.1), (0, -0.22, 0.05))),     # shotgun
              ("RightHand", box("wood", (0.06, 0.18, 0.12), (0, 0.03, 0.06)))]
    return {"top": "tactical", "bottom": "tactical", "skin": "skin_mid", "shin": "black", "hands": "black",
            "extras": extras}


def make_raider(look):
    root, parts = mm.human_body(look())
    b = mm.Builder(mm.PALETTE)
    b.build(root, parts, mm.human_clips())
    return b


# ---- range pieces ------------------------------------------------------------------------------

def make_balloon(colour):
    def build():
        return mm.still("Balloon", [ball(colour, 0.32, (0, 0.42, 0), 5, 8, squash=(1, 1.18, 1)),
                                    prism(colour, 0.05, 0.06, 6, (0, 0.05, 0), top_radius=0.02),
                                    box("white", (0.01, 0.5, 0.01), (0, -0.22, 0))])
    return build


def make_bottle():
    return mm.still("Bottle", [prism("leaf_dark", 0.05, 0.17, 8, (0, 0.085, 0)),
                               prism("leaf_dark", 0.05, 0.05, 8, (0, 0.195, 0), top_radius=0.018),
                               prism("leaf_dark", 0.018, 0.06, 6, (0, 0.25, 0)),
                               prism("white", 0.051, 0.07, 8, (0, 0.09, 0))])  # label


def rings(colours, outer, depth, centre):
    """A target face of concentric rings (the first colour outermost), facing +Z."""
    parts = []
    n = len(colours)
    for i, colour in enumerate(colours):
        r = outer * (n - i) / n
        z = centre[2] + depth / 2 + 0.004 * i
        parts.append(prism(colour, r, 0.01, 20, (centre[0], centre[1], z), rotation=euler(x=90)))
    return parts


def make_archery_board():
    """A straw butt on a wooden easel with a ringed face: the face's centre is 1.3 m up."""
    parts = [prism("wood_light", 0.62, 0.22, 20, (0, 1.3, 0), rotation=euler(x=90)),
             box("wood", (0.07, 2.0, 0.07), (-0.45, 1.0, -0.2), rotation=euler(x=-12)),
             box("wood", (0.07, 2.0, 0.07), (0.45, 1.0, -0.2), rotation=euler(x=-12)),
             box("wood", (0.07, 1.8, 0.07), (0, 0.85, -0.55), rotation=euler(x=22))]
    parts += rings(["white", "black", "navy", "red", "yellow"], 0.6, 0.22, (0, 1.3, 0))
    return mm.still("ArcheryBoard", parts)


def make_no_shoot_board():
    """A standing board painted with a person's outline and a red cross band: do not hit."""
    parts = [box("plaster", (0.9, 1.6, 0.05), (0, 1.1, 0)),
             box("wood", (0.07, 0.5, 0.07), (-0.3, 0.25, 0)), box("wood", (0.07, 0.5, 0.07), (0.3, 0.25, 0)),
             box("shirt_teal", (0.34, 0.24, 0.01), (0, 1.62, 0.03)),             # head
             box("shirt_teal", (0.6, 0.7, 0.01), (0, 1.08, 0.03), taper=0.8),   # shoulders and body
             box("red", (1.05, 0.1, 0.01), (0, 1.1, 0.04), rotation=euler(z=38)),
             box("red", (1.05, 0.1, 0.01), (0, 1.1, 0.04), rotation=euler(z=-38))]
    return mm.still("NoShootBoard", parts)


def make_launcher():
    """A trap machine on a low stand: a box with a throwing arm and a tube pointing up and out."""
    parts = [box("paint_olive", (0.9, 0.5, 0.7), (0, 0.45, 0)), box("gunmetal", (1.0, 0.2, 0.8), (0, 0.1, 0)),
             prism("gunmetal", 0.14, 0.8, 10, (0, 0.9, 0.1), rotation=euler(x=20)),
             prism("black", 0.1, 0.02, 10, (0, 1.28, 0.24), rotation=euler(x=20)),
             box("yellow", (0.92, 0.06, 0.72), (0, 0.68, 0))]
    return mm.still("Launcher", parts)


def make_steel_plate():
    """A hard steel plate on two posts: shots whine off it."""
    parts = [box("steel", (1.6, 1.1, 0.06), (0, 1.05, 0)), box("gunmetal", (1.64, 0.06, 0.08), (0, 1.6, 0)),
             box("gunmetal", (0.1, 1.6, 0.1), (-0.75, 0.8, -0.08)), box("gunmetal", (0.1, 1.6, 0.1), (0.75, 0.8, -0.08)),
             box("brick", (0.3, 0.2, 0.065), (0.3, 0.8, 0.002))]  # a rusty patch
    return mm.still("SteelPlate", parts)


def make_sandbag_bank():
    """A curved wall of sandbags, 3 m long and knee to waist high: cover."""
    parts = []
    for row in range(3):
        count = 6 - row
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.52
            parts.append(box("khaki" if (i + row) % 2 else "paint_sand", (0.5, 0.22, 0.36),
                             (x, 0.11 + row * 0.21, 0.03 * ((i + row) % 3)), taper=0.92))
    return mm.still("SandbagBank", parts)


def make_windsock():
    """A striped windsock on a pole, blowing towards +X (the archery range's wind)."""
    parts = [prism("steel", 0.05, 5.0, 6, (0, 2.5, 0)), box("steel", (0.5, 0.04, 0.04), (0.25, 4.9, 0))]
    for i in range(4):
        r0, r1 = 0.3 - 0.05 * i, 0.25 - 0.05 * i
        parts.append(prism("orange" if i % 2 == 0 else "white", r0, 0.5, 8, (0.75 + 0.5 * i, 4.85 - 0.08 * i, 0),
                           rotation=euler(z=-86), top_radius=r1))
    return mm.still("Windsock", parts)


def make_range_shelter():
    """An open wooden shelter over a shooting line: four posts, a pitched plank roof, a counter."""
    parts = []
    for x in (-3.0, 3.0):
        for z in (-1.2, 1.2):
            parts.append(box("wood", (0.16, 3.1, 0.16), (x, 1.55, z)))
    parts += [box("wood_light", (6.6, 0.12, 1.6), (0, 3.25, -0.6), rotation=euler(x=-14)),
              box("wood_light", (6.6, 0.12, 1.6), (0, 3.25, 0.6), rotation=euler(x=14)),
              box("wood", (6.4, 0.08, 0.5), (0, 1.05, 1.1)), box("wood", (0.1, 1.0, 0.1), (-2.9, 0.5, 1.1)),
              box("wood", (0.1, 1.0, 0.1), (2.9, 0.5, 1.1))]
    return mm.still("RangeShelter", parts)


MODELS = {
    "characters/raider_rusher": lambda: make_raider(rusher_look),
    "characters/raider_marksman": lambda: make_raider(marksman_look),
    "characters/raider_heavy": lambda: make_raider(heavy_look),
    "props/balloon_red": make_balloon("red"),
    "props/balloon_yellow": make_balloon("yellow"),
    "props/balloon_teal": make_balloon("shirt_teal"),
    "props/bottle": make_bottle,
    "props/archery_board": make_archery_board,
    "props/no_shoot_board": make_no_shoot_board,
    "props/launcher": make_launcher,
    "props/steel_plate": make_steel_plate,
    "props/sandbag_bank": make_sandbag_bank,
    "props/windsock": make_windsock,
    "props/range_shelter": make_range_shelter,
}

# Height maps of the levels' surroundings: a flat middle where the level is played, hills round it.
TERRAINS = {"archery": (17, 0.5), "ridge": (29, 0.4), "arena": (37, 0.45), "gallery": (43, 0.5)}


def main(filters):
    written = 0
    for name, make in MODELS.items():
        if filters and not any(f in name for f in filters):
            continue
        path = os.path.join(mm.ROOT, "models", name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(make().glb())
        written += 1
    if not filters or any("terrain" in f for f in filters):
        for name, (seed, flat) in TERRAINS.items():
            with open(os.path.join(mm.ROOT, "terrain", name + ".png"), "wb") as out:
                out.write(mm.height_png(seed, flat))
    print("wrote %d models" % written)


if __name__ == "__main__":
    main(sys.argv[1:])
