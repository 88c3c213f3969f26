#!/usr/bin/env python3
"""Builds the game's low-poly models, their rigs and clips from code and writes them as glTF binaries
under content/models/ (and the ground textures under content/textures/ground/). Standard library only:

    tools/make_models.py            # rewrites every file
    tools/make_models.py soldier    # only the models whose names contain "soldier"

One palette for everything (PALETTE): change a colour here and every model that uses it follows.
People share one rig (HUMAN_JOINTS) and its clips follow the game's animation conventions: the
locomotion clips Idle, Walk, Run and Action (the blend tree's "movementX" 0, 1, 2 and 5), "Chat",
"Wave", "Held" (a hostage on the knees), "Death", "Victory0".."Victory4", "Defeat", "Plant" and "Diffuse". First-person weapons carry their
hands and have Idle, Fire (recoil and muzzle flash), Reload and Draw.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf_writer import Builder, Clip, Node, Part, box, prism, ball, euler, quat_axis, rotate, add, png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

PALETTE = {
    "skin_light": (0.93, 0.76, 0.62), "skin_mid": (0.78, 0.58, 0.42), "skin_dark": (0.50, 0.34, 0.24),
    "hair_dark": (0.15, 0.11, 0.08), "hair_brown": (0.42, 0.27, 0.14), "hair_grey": (0.62, 0.60, 0.58),
    "olive": (0.34, 0.39, 0.22), "olive_dark": (0.24, 0.28, 0.16), "khaki": (0.66, 0.58, 0.42),
    "navy": (0.16, 0.20, 0.32), "denim": (0.25, 0.35, 0.52), "shirt_white": (0.88, 0.88, 0.84),
    "shirt_red": (0.72, 0.22, 0.18), "shirt_teal": (0.20, 0.55, 0.55), "coat_brown": (0.42, 0.30, 0.20),
    "tactical": (0.18, 0.20, 0.22), "black": (0.08, 0.08, 0.09), "gunmetal": (0.21, 0.22, 0.24),
    "steel": (0.56, 0.58, 0.61), "wood": (0.50, 0.33, 0.18), "wood_light": (0.72, 0.54, 0.33),
    "leather": (0.36, 0.23, 0.13), "boots": (0.14, 0.11, 0.09), "red": (0.76, 0.16, 0.12),
    "yellow": (0.95, 0.78, 0.22), "glow_flash": (1.0, 0.86, 0.42), "leaf": (0.32, 0.56, 0.26),
    "leaf_dark": (0.20, 0.40, 0.20), "bark": (0.38, 0.27, 0.18), "rock": (0.54, 0.52, 0.48),
    "rock_dark": (0.42, 0.41, 0.39), "concrete": (0.72, 0.70, 0.66), "plaster": (0.86, 0.80, 0.68),
    "brick": (0.66, 0.36, 0.28), "roof": (0.52, 0.23, 0.18), "glass": (0.52, 0.68, 0.80),
    "white": (0.95, 0.95, 0.95), "fur_brown": (0.52, 0.36, 0.21), "fur_light": (0.82, 0.76, 0.64),
    "fur_grey": (0.56, 0.54, 0.50), "horn": (0.80, 0.74, 0.60), "orange": (0.90, 0.50, 0.16),
    "tyre": (0.10, 0.10, 0.11), "paint_sand": (0.74, 0.64, 0.44), "paint_olive": (0.40, 0.44, 0.26),
    "rotor": (0.30, 0.30, 0.33, 0.55), "sandbag": (0.62, 0.55, 0.40), "sandbag_dark": (0.50, 0.44, 0.31),
    "canvas": (0.45, 0.47, 0.32), "burnt": (0.13, 0.12, 0.11), "burnt_rust": (0.30, 0.18, 0.11), "ash": (0.24, 0.23, 0.22),
    "awning_red": (0.70, 0.26, 0.20), "awning_blue": (0.22, 0.40, 0.62), "pad": (0.30, 0.31, 0.33),
    "glow_beacon": (1.0, 0.22, 0.12),
}

# ---- people ------------------------------------------------------------------------------------

# (name, parent, translation from the parent) in glTF space: Y up, the character faces +Z, its left is +X.
HUMAN_JOINTS = [
    ("Hips", None, (0, 0.95, 0)), ("Spine", "Hips", (0, 0.12, 0)), ("Chest", "Spine", (0, 0.20, 0)),
    ("Neck", "Chest", (0, 0.22, 0)), ("Head", "Neck", (0, 0.08, 0)),
    ("LeftUpperArm", "Chest", (0.21, 0.17, 0)), ("LeftLowerArm", "LeftUpperArm", (0, -0.29, 0)),
    ("LeftHand", "LeftLowerArm", (0, -0.26, 0)),
    ("RightUpperArm", "Chest", (-0.21, 0.17, 0)), ("RightLowerArm", "RightUpperArm", (0, -0.29, 0)),
    ("RightHand", "RightLowerArm", (0, -0.26, 0)),
    ("LeftUpperLeg", "Hips", (0.10, -0.04, 0)), ("LeftLowerLeg", "LeftUpperLeg", (0, -0.43, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.42, 0)),
    ("RightUpperLeg", "Hips", (-0.10, -0.04, 0)), ("RightLowerLeg", "RightUpperLeg", (0, -0.43, 0)),
    ("RightFoot", "RightLowerLeg", (0, -0.42, 0)),
]


def skeleton(joints):
    nodes, positions = {}, {}
    root = None
    for name, parent, offset in joints:
        if parent is None:
            root = nodes[name] = Node(name, offset)
            positions[name] = offset
        else:
            nodes[name] = nodes[parent].child(name, offset)
            positions[name] = add(positions[parent], offset)
    return root, positions


def at_joint(part, joint, positions):
    """A part made around a joint's origin, moved to where the joint is in the bind pose."""
    moved = part.transformed(positions[joint])
    moved.joint = joint
    return moved


def human_body(look):
    """Parts of a person, each bound to one joint. `look` holds the outfit's palette names and extras."""
    root, pos = skeleton(HUMAN_JOINTS)
    parts = []

    def put(joint, part):
        parts.append(at_joint(part, joint, pos))

    top, bottom, skin, shoes = look["top"], look["bottom"], look["skin"], look.get("shoes", "boots")
    put("Hips", box(bottom, (0.34, 0.16, 0.22), (0, 0.02, 0)))
    put("Spine", box(top, (0.34, 0.22, 0.21), (0, 0.10, 0), taper=1.05))
    put("Chest", box(top, (0.40, 0.26, 0.24), (0, 0.10, 0), taper=1.08))
    put("Neck", prism(skin, 0.06, 0.1, 6, (0, 0.03, 0)))
    put("Head", box(skin, (0.2, 0.24, 0.22), (0, 0.13, 0.01), taper=0.92))
    put("Head", box(skin, (0.05, 0.05, 0.04), (0, 0.11, 0.125)))  # nose
    put("Head", box("black", (0.035, 0.03, 0.01), (0.05, 0.15, 0.121)))  # eyes
    put("Head", box("black", (0.035, 0.03, 0.01), (-0.05, 0.15, 0.121)))
    if look.get("hair"):
        put("Head", box(look["hair"], (0.215, 0.08, 0.235), (0, 0.25, -0.005), taper=0.85))
        put("Head", box(look["hair"], (0.215, 0.14, 0.05), (0, 0.18, -0.10)))
    for side, sign in (("Left", 1), ("Right", -1)):
        sleeve = look.get("sleeve", top)
        put(side + "UpperArm", box(sleeve, (0.11, 0.31, 0.12), (0, -0.13, 0), taper=0.9))
        put(side + "LowerArm", box(look.get("forearm", skin), (0.09, 0.27, 0.1), (0, -0.12, 0), taper=0.85))
        put(side + "Hand", box(look.get("hands", skin), (0.08, 0.11, 0.1), (0, -0.05, 0.01)))
        put(side + "UpperLeg", box(bottom, (0.15, 0.45, 0.17), (0, -0.2, 0), taper=0.85))
        put(side + "LowerLeg", box(look.get("shin", bottom), (0.12, 0.43, 0.13), (0, -0.2, 0), taper=0.85))
        put(side + "Foot", box(shoes, (0.12, 0.09, 0.25), (0, -0.02, 0.05)))
    for extra in look.get("extras", []):
        put(extra[0], extra[1])
    return root, parts


def soldier_look(armed=True):
    extras = [
        ("Head", box("olive_dark", (0.25, 0.09, 0.27), (0, 0.26, 0), taper=0.8)),   # helmet
        ("Head", box("olive_dark", (0.27, 0.02, 0.29), (0, 0.22, 0))),
        ("Chest", box("olive_dark", (0.43, 0.24, 0.27), (0, 0.09, 0), taper=1.02)),  # vest
        ("Chest", box("khaki", (0.08, 0.08, 0.04), (0.1, 0.04, 0.14))),              # pouches
        ("Chest", box("khaki", (0.08, 0.08, 0.04), (-0.1, 0.04, 0.14))),
        ("Hips", box("leather", (0.36, 0.05, 0.24), (0, 0.08, 0))),                  # belt
    ]
    if armed:
        extras += rifle_in_hand("RightHand")
    return {"top": "olive", "bottom": "olive", "skin": "skin_mid", "shin": "olive_dark", "hands": "black",
            "extras": extras}


def rifle_in_hand(joint):
    """A rifle held in the hand: along the hand's −Y at rest, so an arm raised forward aims it."""
    return [(joint, box("gunmetal", (0.05, 0.62, 0.09), (0, -0.24, 0.05))),
            (joint, box("wood", (0.05, 0.2, 0.12), (0, 0.02, 0.06))),
            (joint, box("gunmetal", (0.04, 0.05, 0.12), (0, -0.14, 0.12), rotation=euler(x=90)))]


def player_look(armed):
    extras = [("Chest", box("black", (0.43, 0.24, 0.27), (0, 0.09, 0), taper=1.02)),
              ("Head", box("black", (0.23, 0.05, 0.05), (0, 0.15, 0.11)))]
    if armed:
        extras += rifle_in_hand("RightHand")
    return {"top": "tactical", "bottom": "tactical", "skin": "skin_light", "hair": "hair_dark",
            "hands": "black", "shin": "black", "extras": extras}


LOOKS = {
    "soldier": soldier_look,
    "civilian": lambda: {"top": "shirt_teal", "bottom": "denim", "skin": "skin_light", "hair": "hair_brown",
                         "shoes": "leather"},
    "hostage": lambda: {"top": "shirt_white", "bottom": "khaki", "skin": "skin_mid", "hair": "hair_dark",
                        "shoes": "leather",
                        "extras": [("Head", box("white", (0.23, 0.04, 0.23), (0, 0.15, 0))),     # blindfold
                                   ("LeftHand", box("leather", (0.1, 0.04, 0.12), (0, 0.0, 0.01)))]},
    "informant": lambda: {"top": "coat_brown", "bottom": "navy", "skin": "skin_dark", "hair": "hair_grey",
                          "shoes": "boots", "sleeve": "coat_brown", "forearm": "coat_brown",
                          "extras": [("Hips", box("coat_brown", (0.36, 0.3, 0.25), (0, -0.1, 0), taper=1.1)),
                                     ("Head", box("black", (0.26, 0.06, 0.28), (0, 0.26, 0.02))),          # cap
                                     ("Head", box("black", (0.2, 0.02, 0.1), (0, 0.235, 0.16)))]},
    # The main menu's soldier: the weapon in its hand is the one chosen for missions, placed at the hand.
    "soldier_unarmed": lambda: soldier_look(armed=False),
    "player": lambda: player_look(armed=True),
}


def loop(clip, node, path, period, values):
    """Evenly spaced keys over `period`, the first repeated at the end so the loop closes."""
    n = len(values)
    for i, v in enumerate(values + [values[0]]):
        clip.key(node, path, period * i / n, v)


def pose(clip, keys, times):
    """keys: {(node, path): [value per time]}."""
    for (node, path), values in keys.items():
        for t, v in zip(times, values):
            clip.key(node, path, t, v)


def human_clips():
    clips = []
    hip = HUMAN_JOINTS[0][2]
    r = lambda **k: euler(**k)  # noqa: E731

    idle = Clip("Idle")
    loop(idle, "Chest", "rotation", 2.4, [r(x=0), r(x=2.5)])
    loop(idle, "Head", "rotation", 2.4, [r(y=3), r(y=-3, x=2)])
    loop(idle, "LeftUpperArm", "rotation", 2.4, [r(z=4), r(z=6)])
    loop(idle, "RightUpperArm", "rotation", 2.4, [r(z=-4), r(z=-6)])
    clips.append(idle)

    def stride(name, period, leg, knee, arm, elbow, lean, bob):
        c = Clip(name)
        loop(c, "LeftUpperLeg", "rotation", period, [r(x=-leg), r(x=0), r(x=leg), r(x=0)])
        loop(c, "RightUpperLeg", "rotation", period, [r(x=leg), r(x=0), r(x=-leg), r(x=0)])
        loop(c, "LeftLowerLeg", "rotation", period, [r(x=5), r(x=knee * 0.3), r(x=knee * 0.4), r(x=knee)])
        loop(c, "RightLowerLeg", "rotation", period, [r(x=knee * 0.4), r(x=knee), r(x=5), r(x=knee * 0.3)])
        loop(c, "LeftUpperArm", "rotation", period, [r(x=arm, z=5), r(x=0, z=5), r(x=-arm, z=5), r(x=0, z=5)])
        loop(c, "RightUpperArm", "rotation", period, [r(x=-arm, z=-5), r(x=0, z=-5), r(x=arm, z=-5), r(x=0, z=-5)])
        loop(c, "LeftLowerArm", "rotation", period, [r(x=-elbow)])
        loop(c, "RightLowerArm", "rotation", period, [r(x=-elbow)])
        loop(c, "Chest", "rotation", period, [r(x=lean, y=4), r(x=lean), r(x=lean, y=-4), r(x=lean)])
        loop(c, "Hips", "translation", period, [hip, add(hip, (0, -bob, 0))] * 2)
        return c

    clips.append(stride("Walk", 1.0, 24, 40, 20, 15, 3, 0.025))
    clips.append(stride("Run", 0.62, 42, 85, 38, 75, 12, 0.06))

    action = Clip("Action")  # aiming the weapon from the shoulder
    loop(action, "RightUpperArm", "rotation", 2.0, [r(x=-80, y=-10), r(x=-82, y=-10)])
    loop(action, "RightLowerArm", "rotation", 2.0, [r(x=-10)])
    loop(action, "LeftUpperArm", "rotation", 2.0, [r(x=-75, y=30), r(x=-77, y=30)])
    loop(action, "LeftLowerArm", "rotation", 2.0, [r(x=-35, y=-20)])
    loop(action, "Chest", "rotation", 2.0, [r(y=-8), r(y=-8, x=1)])
    loop(action, "Head", "rotation", 2.0, [r(y=6)])
    clips.append(action)

    chat = Clip("Chat")
    loop(chat, "RightUpperArm", "rotation", 2.0, [r(x=-30, z=-10), r(x=-50, z=-20), r(x=-35, z=-10), r(x=-45, z=-15)])
    loop(chat, "RightLowerArm", "rotation", 2.0, [r(x=-70), r(x=-95), r(x=-60), r(x=-90)])
    loop(chat, "LeftUpperArm", "rotation", 2.0, [r(z=6), r(x=-15, z=10), r(z=6), r(z=8)])
    loop(chat, "Head", "rotation", 2.0, [r(y=8), r(x=6), r(y=-8), r(x=-3)])
    loop(chat, "Chest", "rotation", 2.0, [r(y=4), r(y=-4)])
    clips.append(chat)

    wave = Clip("Wave")  # an extra waving at someone across the street
    loop(wave, "RightUpperArm", "rotation", 1.6, [r(z=-150), r(z=-165)])
    loop(wave, "RightLowerArm", "rotation", 1.6, [r(z=-25), r(z=25)] * 2)
    loop(wave, "Head", "rotation", 1.6, [r(x=-6, y=5), r(x=-4, y=-5)])
    clips.append(wave)

    held = Clip("Held")  # a hostage on the knees, head hung, the hands held behind (pinned by IK)
    period = 3.0
    loop(held, "Hips", "translation", period, [add(hip, (0, -0.42, -0.05)), add(hip, (0, -0.43, -0.05))])
    loop(held, "LeftUpperLeg", "rotation", period, [r(x=-5)])
    loop(held, "RightUpperLeg", "rotation", period, [r(x=-5)])
    loop(held, "LeftLowerLeg", "rotation", period, [r(x=95)])
    loop(held, "RightLowerLeg", "rotation", period, [r(x=95)])
    loop(held, "Chest", "rotation", period, [r(x=12), r(x=15)])
    loop(held, "Head", "rotation", period, [r(x=28, y=4), r(x=32, y=-4)])
    loop(held, "LeftUpperArm", "rotation", period, [r(x=30, z=8)])
    loop(held, "RightUpperArm", "rotation", period, [r(x=30, z=-8)])
    loop(held, "LeftLowerArm", "rotation", period, [r(x=-40)])
    loop(held, "RightLowerArm", "rotation", period, [r(x=-40)])
    clips.append(held)

    death = Clip("Death")
    t = [0, 0.25, 0.7, 1.2]
    pose(death, {
        ("Hips", "translation"): [hip, add(hip, (0, -0.05, -0.1)), add(hip, (0, -0.6, -0.4)), add(hip, (0, -0.82, -0.55))],
        ("Hips", "rotation"): [r(), r(x=-15), r(x=-70), r(x=-88)],
        ("Chest", "rotation"): [r(), r(x=-20), r(x=-10), r(x=-5)],
        ("Head", "rotation"): [r(), r(x=-30), r(x=-15, y=20), r(y=35)],
        ("LeftUpperArm", "rotation"): [r(), r(z=40), r(z=80, x=-20), r(z=85)],
        ("RightUpperArm", "rotation"): [r(), r(z=-40), r(z=-80, x=-20), r(z=-90)],
        ("LeftUpperLeg", "rotation"): [r(), r(x=-20), r(x=-30), r(x=-10)],
        ("LeftLowerLeg", "rotation"): [r(), r(x=40), r(x=30), r(x=15)],
        ("RightUpperLeg", "rotation"): [r(), r(x=-5), r(x=-15), r(x=-5)],
    }, t)
    clips.append(death)

    def cheer(name, keys, period=2.5):
        c = Clip(name)
        for (node, path), values in keys.items():
            loop(c, node, path, period, values)
        return c

    clips += [
        cheer("Victory0", {("LeftUpperArm", "rotation"): [r(z=165), r(z=150)], ("RightUpperArm", "rotation"): [r(z=-165), r(z=-150)],
                           ("LeftLowerArm", "rotation"): [r(), r(x=-20)], ("RightLowerArm", "rotation"): [r(), r(x=-20)],
                           ("Hips", "translation"): [hip, add(hip, (0, 0.12, 0))], ("Head", "rotation"): [r(x=-15), r(x=-8)]}),
        cheer("Victory1", {("RightUpperArm", "rotation"): [r(z=-150), r(z=-170, x=-10)],
                           ("RightLowerArm", "rotation"): [r(x=-40), r(x=-5)], ("LeftUpperArm", "rotation"): [r(z=10)],
                           ("Chest", "rotation"): [r(y=-8), r(y=-12, x=-5)]}),
        cheer("Victory2", {("LeftUpperArm", "rotation"): [r(x=-70, y=35), r(x=-70, y=15)],
                           ("RightUpperArm", "rotation"): [r(x=-70, y=-35), r(x=-70, y=-15)],
                           ("LeftLowerArm", "rotation"): [r(x=-30)], ("RightLowerArm", "rotation"): [r(x=-30)]}, 0.6),
        cheer("Victory3", {("RightUpperArm", "rotation"): [r(x=-20, z=-75)], ("RightLowerArm", "rotation"): [r(x=-140, y=20)],
                           ("Chest", "rotation"): [r(x=-3), r(x=-4)], ("Head", "rotation"): [r(x=-5)]}),
        cheer("Victory4", {("LeftUpperArm", "rotation"): [r(x=-40, y=40)], ("RightUpperArm", "rotation"): [r(x=-40, y=-40)],
                           ("LeftLowerArm", "rotation"): [r(x=-110, y=-50)], ("RightLowerArm", "rotation"): [r(x=-110, y=50)],
                           ("Head", "rotation"): [r(x=8), r(x=-4)]}),
    ]

    defeat = Clip("Defeat")
    t = [0, 0.6, 1.4, 2.0]
    pose(defeat, {
        ("Hips", "translation"): [hip, add(hip, (0, -0.15, 0)), add(hip, (0, -0.42, 0)), add(hip, (0, -0.45, 0))],
        ("LeftUpperLeg", "rotation"): [r(), r(x=-40), r(x=-85), r(x=-88)],
        ("LeftLowerLeg", "rotation"): [r(), r(x=60), r(x=95), r(x=95)],
        ("RightUpperLeg", "rotation"): [r(), r(x=-10), r(x=5), r(x=5)],
        ("RightLowerLeg", "rotation"): [r(), r(x=40), r(x=95), r(x=100)],
        ("Chest", "rotation"): [r(), r(x=15), r(x=30), r(x=32)],
        ("Head", "rotation"): [r(), r(x=20), r(x=35), r(x=38)],
        ("LeftUpperArm", "rotation"): [r(), r(x=-10), r(x=-20), r(x=-20)],
        ("RightUpperArm", "rotation"): [r(), r(x=-10), r(x=-20), r(x=-20)],
    }, t)
    clips.append(defeat)

    for name, tempo in (("Plant", 0.5), ("Diffuse", 0.35)):
        c = Clip(name)  # kneeling, working with both hands at the device on the ground
        period = 3.4
        loop(c, "Hips", "translation", period, [add(hip, (0, -0.4, 0))])
        loop(c, "LeftUpperLeg", "rotation", period, [r(x=-88)])
        loop(c, "LeftLowerLeg", "rotation", period, [r(x=92)])
        loop(c, "RightUpperLeg", "rotation", period, [r(x=10)])
        loop(c, "RightLowerLeg", "rotation", period, [r(x=100)])
        loop(c, "Chest", "rotation", period, [r(x=28), r(x=32)])
        loop(c, "Head", "rotation", period, [r(x=25)])
        beats = int(period / tempo)
        loop(c, "RightUpperArm", "rotation", period, [r(x=-55 - 10 * (i % 2), y=-10) for i in range(beats)])
        loop(c, "LeftUpperArm", "rotation", period, [r(x=-50 - 8 * ((i + 1) % 2), y=10) for i in range(beats)])
        loop(c, "RightLowerArm", "rotation", period, [r(x=-30)])
        loop(c, "LeftLowerArm", "rotation", period, [r(x=-30)])
        clips.append(c)
    return clips


def make_person(name):
    root, parts = human_body(LOOKS[name]())
    b = Builder(PALETTE)
    b.build(root, parts, human_clips())
    return b


# ---- animals -----------------------------------------------------------------------------------

def quadruped(name, body, fur, belly, height, length, extras):
    joints = [("Body", None, (0, height, 0)), ("Neck", "Body", (0, 0.05, length * 0.5)), ("Head", "Neck", (0, 0.16, 0.1)),
              ("Tail", "Body", (0, 0.05, -length * 0.5))]
    leg = height - 0.05
    for side, x in (("Left", body[0] * 0.35), ("Right", -body[0] * 0.35)):
        for end, z in (("Front", length * 0.38), ("Back", -length * 0.38)):
            joints += [(end + side + "Leg", "Body", (x, -0.05, z)), (end + side + "Shin", end + side + "Leg", (0, -leg * 0.5, 0))]
    root, pos = skeleton(joints)
    parts = []

    def put(joint, part):
        parts.append(at_joint(part, joint, pos))

    put("Body", box(fur, body, (0, 0, 0), taper=0.95))
    put("Body", box(belly, (body[0] * 0.8, 0.04, body[2] * 0.8), (0, -body[1] / 2, 0)))
    put("Neck", box(fur, (body[0] * 0.6, 0.22, 0.14), (0, 0.06, 0.02), taper=0.85))
    put("Head", box(fur, (body[0] * 0.62, 0.16, 0.2), (0, 0.02, 0.06)))
    put("Head", box(belly, (body[0] * 0.4, 0.09, 0.14), (0, -0.02, 0.2)))
    put("Head", box("black", (0.05, 0.04, 0.03), (0, 0.02, 0.28)))
    put("Head", box("black", (0.03, 0.03, 0.01), (body[0] * 0.2, 0.06, 0.16)))
    put("Head", box("black", (0.03, 0.03, 0.01), (-body[0] * 0.2, 0.06, 0.16)))
    put("Tail", box(fur, (0.05, 0.05, 0.22), (0, 0.04, -0.1), rotation=euler(x=-30)))
    for joint in [j[0] for j in joints if j[0].endswith("Leg")]:
        put(joint, box(fur, (0.08, leg * 0.5, 0.09), (0, -leg * 0.25, 0), taper=0.85))
        put(joint.replace("Leg", "Shin"), box(fur, (0.06, leg * 0.5, 0.07), (0, -leg * 0.25, 0), taper=0.9))
    for joint, part in extras:
        put(joint, part)

    r = lambda **k: euler(**k)  # noqa: E731
    clips = []
    idle = Clip("Idle")
    loop(idle, "Head", "rotation", 3.0, [r(y=10), r(x=15), r(y=-12), r(x=-5)])
    loop(idle, "Tail", "rotation", 3.0, [r(y=20), r(y=-20)])
    clips.append(idle)
    for clip_name, period, swing in (("Walk", 0.9, 25), ("Run", 0.45, 45)):
        c = Clip(clip_name)
        for joint, phase in (("FrontLeftLeg", 0), ("BackRightLeg", 0), ("FrontRightLeg", 1), ("BackLeftLeg", 1)):
            a = swing if phase == 0 else -swing
            loop(c, joint, "rotation", period, [r(x=-a), r(x=a)])
            loop(c, joint.replace("Leg", "Shin"), "rotation", period, [r(x=10), r(x=swing * 0.8)])
        loop(c, "Body", "translation", period, [(0, height, 0), (0, height + 0.03, 0)] * 2)
        loop(c, "Tail", "rotation", period, [r(y=25, x=-10), r(y=-25, x=-10)])
        clips.append(c)
    death = Clip("Death")
    pose(death, {("Body", "rotation"): [r(), r(z=60), r(z=90)],
                 ("Body", "translation"): [(0, height, 0), (0, height * 0.7, 0), (0, body[1] * 0.55, 0)],
                 ("Head", "rotation"): [r(), r(x=20), r(x=35)]}, [0, 0.4, 0.9])
    clips.append(death)
    b = Builder(PALETTE)
    b.build(root, parts, clips)
    return b


def make_dog():
    return quadruped("dog", (0.26, 0.24, 0.62), "fur_brown", "fur_light", 0.5, 0.62,
                     [("Head", box("fur_brown", (0.06, 0.1, 0.04), (0.08, 0.12, 0.02), rotation=euler(z=-15))),
                      ("Head", box("fur_brown", (0.06, 0.1, 0.04), (-0.08, 0.12, 0.02), rotation=euler(z=15)))])


def make_goat():
    return quadruped("goat", (0.3, 0.32, 0.78), "fur_grey", "white", 0.62, 0.78,
                     [("Head", box("horn", (0.04, 0.18, 0.04), (0.06, 0.16, 0.0), rotation=euler(x=-35))),
                      ("Head", box("horn", (0.04, 0.18, 0.04), (-0.06, 0.16, 0.0), rotation=euler(x=-35))),
                      ("Head", box("white", (0.06, 0.1, 0.05), (0, -0.1, 0.16)))])


# ---- first-person weapons ----------------------------------------------------------------------

_WITH_HANDS = [True]  # cleared while a weapon is built to be shown on its own


def without_hands(make):
    """The same weapon with no first-person hands holding it: how the shop shows it on its turntable
    and how a pickup lies in the level."""
    def build():
        _WITH_HANDS[0] = False
        try:
            return make()
        finally:
            _WITH_HANDS[0] = True
    return build


def hands(node, right_grip, left_grip=None, left_turn=0):
    """Hands in fingerless gloves and rolled sleeves holding the weapon, so they kick and reload with it."""
    if not _WITH_HANDS[0]:
        return
    def hand(at, turn):
        node.parts.append(box("skin_light", (0.055, 0.07, 0.085), at, rotation=euler(z=turn)))
        node.parts.append(box("tactical", (0.06, 0.035, 0.06), add(at, (0, 0.02, -0.015)), rotation=euler(z=turn)))
        node.parts.append(box("skin_light", (0.05, 0.05, 0.14), add(at, (0.005, -0.025, -0.1)), rotation=euler(x=14)))
        node.parts.append(box("olive", (0.075, 0.075, 0.2), add(at, (0.01, -0.05, -0.26)), rotation=euler(x=14)))
    hand(right_grip, 0)
    if left_grip:
        hand(left_grip, left_turn)


def flash(node, at, size):
    f = node.child("Flash", at, scale=(0.0001, 0.0001, 0.0001))
    f.parts.append(box("glow_flash", (size, size, size * 1.6), (0, 0, size * 0.8), rotation=euler(z=45)))
    f.parts.append(box("glow_flash", (size * 1.6, size * 0.3, size * 0.3), (0, 0, size * 0.3)))
    f.parts.append(box("glow_flash", (size * 0.3, size * 1.6, size * 0.3), (0, 0, size * 0.3)))
    return f


def weapon_clips(kick, kick_back, reload_seconds=1.5, magazine=True, extra_fire=None):
    r = lambda **k: euler(**k)  # noqa: E731
    idle = Clip("Idle")
    loop(idle, "Weapon", "rotation", 2.4, [r(x=0.5), r(x=-0.4, y=0.5)])
    loop(idle, "Weapon", "translation", 2.4, [(0, 0, 0), (0, 0.003, 0)])
    fire = Clip("Fire")
    pose(fire, {("Weapon", "translation"): [(0, 0, 0), (0, 0.008, -kick_back), (0, 0.002, -kick_back * 0.2), (0, 0, 0)],
                ("Weapon", "rotation"): [r(), r(x=-kick), r(x=-kick * 0.2), r()],
                ("Flash", "scale"): [(1, 1, 1), (1.2, 1.2, 1.2), (0.0001, 0.0001, 0.0001), (0.0001, 0.0001, 0.0001)]},
         [0, 0.035, 0.1, 0.2])
    if extra_fire:
        extra_fire(fire)
    reload = Clip("Reload")
    s = reload_seconds
    keys = {("Weapon", "rotation"): [r(), r(x=15, z=25), r(x=18, z=28), r(x=15, z=25), r()],
            ("Weapon", "translation"): [(0, 0, 0), (0, -0.06, -0.02), (0, -0.07, -0.02), (0, -0.06, -0.02), (0, 0, 0)]}
    if magazine:
        keys[("Magazine", "translation")] = [(0, 0, 0), (0, 0, 0), (0, -0.25, 0.02), (0, 0, 0), (0, 0, 0)]
    pose(reload, keys, [0, s * 0.2, s * 0.45, s * 0.75, s])
    draw = Clip("Draw")
    pose(draw, {("Weapon", "translation"): [(0, -0.22, -0.08), (0, -0.03, 0), (0, 0, 0)],
                ("Weapon", "rotation"): [r(x=45, z=-20), r(x=5), r()]}, [0, 0.28, 0.4])
    return [idle, fire, reload, draw]


def gun(body_parts, muzzle_at, flash_size, kick, kick_back, right_grip, left_grip=None, magazine_part=None, reload=1.5):
    root = Node("Root")
    w = root.child("Weapon")
    w.parts += body_parts
    if magazine_part:
        w.child("Magazine").parts.append(magazine_part)
    flash(w, muzzle_at, flash_size)
    hands(w, right_grip, left_grip)
    b = Builder(PALETTE)
    b.build(root, clips=weapon_clips(kick, kick_back, reload, magazine_part is not None))
    return b


def make_pistol():
    return gun([box("gunmetal", (0.035, 0.035, 0.2), (0, 0.05, 0.06)), box("black", (0.033, 0.11, 0.05), (0, -0.01, -0.01), rotation=euler(x=-12)),
                box("steel", (0.01, 0.012, 0.012), (0, 0.073, 0.15)), box("black", (0.02, 0.02, 0.05), (0, 0.015, 0.04))],
               (0, 0.05, 0.17), 0.06, 9, 0.035, (0, -0.02, -0.03), (0.045, -0.03, 0.0),
               box("gunmetal", (0.025, 0.06, 0.035), (0, -0.06, -0.02), rotation=euler(x=-12)), 1.2)


def make_rifle():
    return gun([box("gunmetal", (0.05, 0.07, 0.42), (0, 0.02, 0.1)), box("gunmetal", (0.025, 0.025, 0.3), (0, 0.035, 0.45)),
                box("wood", (0.045, 0.09, 0.22), (0, -0.01, -0.2), taper=0.9), box("wood", (0.05, 0.06, 0.18), (0, 0.0, 0.26)),
                box("black", (0.035, 0.09, 0.04), (0, -0.06, -0.02), rotation=euler(x=-15)), box("black", (0.02, 0.04, 0.12), (0, 0.075, 0.05))],
               (0, 0.035, 0.6), 0.09, 4, 0.05, (0, -0.06, -0.04), (0.0, -0.04, 0.26),
               box("black", (0.035, 0.14, 0.06), (0, -0.08, 0.12), rotation=euler(x=15)), 1.8)


def make_smg():
    return gun([box("gunmetal", (0.05, 0.08, 0.3), (0, 0.02, 0.08)), box("gunmetal", (0.025, 0.025, 0.1), (0, 0.03, 0.27)),
                box("black", (0.03, 0.04, 0.16), (0, 0.02, -0.13)), box("black", (0.035, 0.09, 0.04), (0, -0.05, 0.0), rotation=euler(x=-15))],
               (0, 0.03, 0.32), 0.07, 3, 0.03, (0, -0.05, -0.01), (0.0, -0.04, 0.18),
               box("black", (0.03, 0.16, 0.035), (0, -0.1, 0.12)), 1.5)


def make_shotgun():
    return gun([box("gunmetal", (0.05, 0.06, 0.3), (0, 0.02, 0.05)), prism("gunmetal", 0.018, 0.45, 6, (0, 0.04, 0.42), euler(x=90)),
                box("wood", (0.05, 0.05, 0.16), (0, 0.005, 0.3)), box("wood", (0.05, 0.1, 0.24), (0, -0.02, -0.2), taper=0.9)],
               (0, 0.04, 0.66), 0.12, 11, 0.08, (0, -0.05, -0.05), (0.0, -0.03, 0.3), None, 2.2)


def make_sniper():
    return gun([box("olive_dark", (0.05, 0.07, 0.5), (0, 0.02, 0.08)), prism("gunmetal", 0.014, 0.5, 6, (0, 0.035, 0.55), euler(x=90)),
                box("olive_dark", (0.05, 0.11, 0.26), (0, -0.02, -0.26), taper=0.9),
                prism("black", 0.025, 0.3, 8, (0, 0.11, 0.08), euler(x=90)),                         # the scope
                prism("glass", 0.022, 0.01, 8, (0, 0.11, 0.235), euler(x=90)),
                box("black", (0.02, 0.04, 0.02), (0, 0.075, 0.02)), box("black", (0.02, 0.04, 0.02), (0, 0.075, 0.15))],
               (0, 0.035, 0.8), 0.1, 8, 0.09, (0, -0.06, -0.08), (0.0, -0.04, 0.3),
               box("black", (0.035, 0.08, 0.07), (0, -0.06, 0.1)), 2.4)


def make_knife():
    root = Node("Root")
    w = root.child("Weapon")
    w.parts += [box("black", (0.03, 0.03, 0.12), (0, 0, -0.02)), box("steel", (0.005, 0.035, 0.2), (0, 0.005, 0.14), taper=0.3),
                box("gunmetal", (0.06, 0.015, 0.015), (0, 0, 0.045))]
    flash(w, (0, 0, 0.2), 0.001)  # knives have no flash; the node keeps the clips alike
    hands(w, (0, -0.01, -0.02))
    b = Builder(PALETTE)
    clips = weapon_clips(0, 0, 0.8, False)
    slash = Clip("Fire")
    r = lambda **k: euler(**k)  # noqa: E731
    pose(slash, {("Weapon", "rotation"): [r(), r(y=35, z=-20), r(y=-40, z=25, x=-10), r()],
                 ("Weapon", "translation"): [(0, 0, 0), (0.08, 0.02, -0.02), (-0.1, -0.02, 0.12), (0, 0, 0)]}, [0, 0.1, 0.22, 0.45])
    b.build(root, clips=[c for c in clips if c.name != "Fire"] + [slash])
    return b


def make_fists():
    root = Node("Root")
    w = root.child("Weapon")
    flash(w, (0, 0, 0.2), 0.001)
    hands(w, (0.02, -0.02, 0.0), (0.2, -0.04, -0.04))
    r = lambda **k: euler(**k)  # noqa: E731
    clips = weapon_clips(0, 0, 0.8, False)
    punch = Clip("Fire")
    pose(punch, {("Weapon", "translation"): [(0, 0, 0), (0.02, 0.02, 0.18), (0, 0, 0)],
                 ("Weapon", "rotation"): [r(), r(y=-10), r()]}, [0, 0.12, 0.35])
    b = Builder(PALETTE)
    b.build(root, clips=[c for c in clips if c.name != "Fire"] + [punch])
    return b


def make_bow():
    root = Node("Root")
    w = root.child("Weapon")
    limb = lambda sign: box("wood", (0.03, 0.32, 0.03), (0, sign * 0.2, 0.02), rotation=euler(x=sign * 12))  # noqa: E731
    w.parts += [limb(1), limb(-1), box("leather", (0.035, 0.1, 0.035), (0, 0, 0))]
    string = w.child("String", (0, 0, -0.02))
    string.parts += [box("white", (0.004, 0.7, 0.004), (0, 0, 0))]
    arrow = w.child("Arrow", (0, 0.0, -0.02))
    arrow.parts += [box("wood_light", (0.008, 0.008, 0.6), (0, 0, 0.28)), box("steel", (0.02, 0.02, 0.05), (0, 0, 0.6), taper=0.2),
                    box("red", (0.002, 0.03, 0.06), (0, 0, 0.02))]
    flash(w, (0, 0, 0.3), 0.001)
    hands(w, (0, 0, 0), None)
    r = lambda **k: euler(**k)  # noqa: E731
    clips = weapon_clips(0, 0, 1.0, False)
    release = Clip("Fire")
    pose(release, {("String", "translation"): [(0, 0, -0.25), (0, 0, 0.02), (0, 0, 0)],
                   ("Arrow", "scale"): [(1, 1, 1), (0.0001, 0.0001, 0.0001), (1, 1, 1)],
                   ("Weapon", "rotation"): [r(), r(x=-3), r()]}, [0, 0.05, 0.6])
    b = Builder(PALETTE)
    b.build(root, clips=[c for c in clips if c.name != "Fire"] + [release])
    return b


def make_grenade():
    root = Node("Root")
    w = root.child("Weapon")
    g = w.child("Grenade")
    g.parts += [ball("olive_dark", 0.04, (0, 0, 0), 4, 8, squash=(1, 1.25, 1)), prism("steel", 0.015, 0.03, 6, (0, 0.055, 0)),
                box("steel", (0.01, 0.06, 0.015), (0.02, 0.03, 0))]
    flash(w, (0, 0, 0.1), 0.001)
    hands(w, (0, -0.04, -0.02))
    r = lambda **k: euler(**k)  # noqa: E731
    clips = weapon_clips(0, 0, 1.0, False)
    throw = Clip("Fire")
    pose(throw, {("Weapon", "rotation"): [r(), r(x=50), r(x=-60), r(x=20)],
                 ("Weapon", "translation"): [(0, 0, 0), (0, 0.12, -0.2), (0, 0.1, 0.25), (0, -0.2, 0)],
                 ("Grenade", "scale"): [(1, 1, 1), (1, 1, 1), (0.0001, 0.0001, 0.0001), (0.0001, 0.0001, 0.0001)]},
         [0, 0.2, 0.38, 0.6])
    b = Builder(PALETTE)
    b.build(root, clips=[c for c in clips if c.name != "Fire"] + [throw])
    return b


# ---- vehicles ----------------------------------------------------------------------------------

JEEP_WHEELS = (("WheelFL", 0.85, 1.15), ("WheelFR", -0.85, 1.15), ("WheelBL", 0.85, -1.15), ("WheelBR", -0.85, -1.15))
TRUCK_WHEELS = (("WheelFL", 1.0, 2.3), ("WheelFR", -1.0, 2.3), ("WheelML", 1.0, -0.5), ("WheelMR", -1.0, -0.5),
                ("WheelBL", 1.0, -1.6), ("WheelBR", -1.0, -1.6))


def wheel_parts(radius, width, tyre="tyre", hub="steel", hub_radius=None):
    hub_radius = radius * 0.52 if hub_radius is None else hub_radius
    return [prism(tyre, radius, width, 10, (0, 0, 0), euler(z=90)), prism(hub, hub_radius, width + 0.02, 6, (0, 0, 0), euler(z=90))]


def vehicle_clips(body_y, bob, idle_period, wheels, drive_period):
    """The body's idle shudder, and a "Drive" clip turning the wheels when the model has them."""
    idle = Clip("Idle")
    loop(idle, "Body", "translation", idle_period, [(0, body_y, 0), (0, body_y + bob, 0)])
    clips = [idle]
    if wheels:
        drive = Clip("Drive")
        for name in wheels:
            loop(drive, name, "rotation", drive_period, [euler(x=0), euler(x=120), euler(x=240)])
        clips.append(drive)
    return clips


def make_wheel(name, radius, width):
    """One road wheel about its X axis, for vehicles whose wheels are scene objects of their own."""
    return still(name, wheel_parts(radius, width))


def make_jeep(with_wheels=True):
    """The jeep, facing +Z; without wheels for a vehicle that turns its wheels as scene objects."""
    root = Node("Jeep" if with_wheels else "JeepBody")
    body = root.child("Body", (0, 0.55, 0))
    body.parts += [box("paint_olive", (1.7, 0.5, 3.6), (0, 0.1, 0)), box("paint_olive", (1.6, 0.3, 1.2), (0, 0.45, 1.1), taper=0.9),
                   box("glass", (1.4, 0.45, 0.05), (0, 0.62, 0.35), rotation=euler(x=-20)),
                   box("black", (1.6, 0.06, 0.06), (0, 0.9, -0.2)), box("black", (0.06, 0.5, 0.06), (0.78, 0.65, -0.2)),
                   box("black", (0.06, 0.5, 0.06), (-0.78, 0.65, -0.2)), box("black", (1.75, 0.2, 0.15), (0, -0.05, 1.85)),
                   box("yellow", (0.2, 0.12, 0.04), (0.6, 0.2, 1.81)), box("yellow", (0.2, 0.12, 0.04), (-0.6, 0.2, 1.81)),
                   box("tactical", (0.5, 0.25, 0.5), (0.35, 0.45, -0.55)), box("tactical", (0.5, 0.25, 0.5), (-0.35, 0.45, -0.55)),
                   box("black", (0.5, 0.5, 0.2), (0, 0.3, -1.85))]
    wheels = []
    for name, x, z in JEEP_WHEELS if with_wheels else ():
        wheel = root.child(name, (x, 0.38, z))
        wheel.parts += wheel_parts(0.38, 0.3, hub_radius=0.2)
        wheels.append(name)
    b = Builder(PALETTE)
    b.build(root, clips=vehicle_clips(0.55, 0.005, 0.3, wheels, 0.8))
    return b


def make_truck(wrecked=False, with_wheels=True):
    """A cargo truck with a canvas-covered bed, facing +Z; `wrecked` gives its burnt-out shell, and without wheels it
    is the body of a truck that turns its wheels as scene objects."""
    paint, cover, glass = ("burnt", "burnt_rust", "ash") if wrecked else ("paint_sand", "canvas", "glass")
    root = Node("TruckWreck" if wrecked else "Truck" if with_wheels else "TruckBody")
    body = root.child("Body", (0, 0.7, 0))
    body.parts += [box(paint, (2.2, 0.35, 6.0), (0, 0.05, 0)),                                     # chassis
                   box(paint, (2.1, 1.25, 1.6), (0, 0.85, 2.05), taper=0.93),                      # cab
                   box(paint, (2.0, 0.55, 0.9), (0, 0.45, 3.1), taper=0.9),                        # bonnet
                   box(glass, (1.8, 0.55, 0.05), (0, 1.2, 2.86), rotation=euler(x=-8)),
                   box(glass, (0.05, 0.45, 0.9), (1.06, 1.15, 2.0)), box(glass, (0.05, 0.45, 0.9), (-1.06, 1.15, 2.0)),
                   box("black", (2.1, 0.22, 0.15), (0, 0.15, 3.56)), box("steel", (1.2, 0.3, 0.05), (0, 0.5, 3.56)),
                   box(paint, (2.25, 0.6, 3.8), (0, 0.5, -1.0)),                                   # bed
                   box("black", (0.5, 0.08, 0.3), (0.8, 1.55, 2.0))]
    if wrecked:
        body.parts += [box("burnt_rust", (2.0, 0.7, 3.2), (0.1, 1.0, -1.1), rotation=euler(z=6, x=-3)),
                       box("ash", (0.7, 0.12, 0.9), (0.5, 1.4, -0.4)), box("burnt", (0.8, 0.2, 0.6), (-0.6, 1.35, -1.9))]
    else:
        body.parts += [box(cover, (2.2, 1.6, 3.7), (0, 1.6, -1.0), taper=0.96)]
        for z in (-2.6, -1.6, -0.6, 0.4):
            body.parts.append(box("canvas", (2.25, 0.06, 0.08), (0, 2.38, z)))
        body.parts += [box("yellow", (0.22, 0.14, 0.04), (0.75, 0.45, 3.56)), box("yellow", (0.22, 0.14, 0.04), (-0.75, 0.45, 3.56))]
    wheels = []
    for name, x, z in TRUCK_WHEELS if with_wheels else ():
        wheel = root.child(name, (x, 0.5, z))
        wheel.parts += wheel_parts(0.5, 0.36, *(("burnt", "burnt_rust") if wrecked else ()))
        wheels.append(name)
    b = Builder(PALETTE)
    b.build(root, clips=[] if wrecked else vehicle_clips(0.7, 0.007, 0.25, wheels, 0.9))
    return b


def make_jeep_wreck():
    """The jeep burnt out: blackened, its roof bar bent, the bonnet up."""
    root = Node("JeepWreck")
    body = root.child("Body", (0, 0.45, 0), rotation=euler(z=4))
    body.parts += [box("burnt", (1.7, 0.5, 3.6), (0, 0.1, 0)), box("burnt_rust", (1.6, 0.3, 1.2), (0, 0.45, 1.1), taper=0.9),
                   box("burnt_rust", (1.5, 0.06, 1.0), (0, 0.85, 1.5), rotation=euler(x=-35)),
                   box("ash", (1.5, 0.1, 1.6), (0, 0.42, -0.6)), box("black", (1.6, 0.06, 0.06), (0.1, 0.8, -0.2), rotation=euler(z=12)),
                   box("black", (0.06, 0.5, 0.06), (0.78, 0.6, -0.2)), box("burnt", (1.75, 0.2, 0.15), (0, -0.05, 1.85))]
    for name, x, z, tilt in (("WheelFL", 0.85, 1.15, 0), ("WheelFR", -0.85, 1.15, 10), ("WheelBL", 0.85, -1.15, -6), ("WheelBR", -0.85, -1.15, 0)):
        wheel = root.child(name, (x, 0.3, z), rotation=euler(x=tilt))
        wheel.parts += wheel_parts(0.34, 0.26, "burnt", "burnt_rust", hub_radius=0.2)
    b = Builder(PALETTE)
    b.build(root)
    return b


def make_drone():
    root = Node("Drone")
    body = root.child("Body")
    body.parts += [box("gunmetal", (0.32, 0.1, 0.32), (0, 0, 0), taper=0.85), box("black", (0.12, 0.08, 0.1), (0, -0.08, 0.1)),
                   prism("glass", 0.03, 0.02, 8, (0, -0.08, 0.155), euler(x=90)), box("red", (0.03, 0.02, 0.03), (0, 0.06, -0.12))]
    rotors = []
    for i, (x, z) in enumerate(((0.3, 0.3), (-0.3, 0.3), (0.3, -0.3), (-0.3, -0.3))):
        body.parts.append(box("black", (0.04, 0.03, 0.4), (x / 2, 0, z / 2), rotation=euler(y=45 if x * z > 0 else -45)))
        body.parts.append(prism("black", 0.03, 0.06, 6, (x, 0.02, z)))
        rotor = body.child("Rotor%d" % i, (x, 0.06, z))
        rotor.parts += [box("rotor", (0.36, 0.005, 0.04), (0, 0, 0)), box("rotor", (0.04, 0.005, 0.36), (0, 0, 0))]
        rotors.append(rotor.name)
    hover = Clip("Idle")
    for i, name in enumerate(rotors):
        sign = 1 if i % 3 == 0 else -1
        loop(hover, name, "rotation", 0.12, [euler(y=0), euler(y=120 * sign), euler(y=240 * sign)])
    loop(hover, "Body", "translation", 1.6, [(0, 0, 0), (0, 0.04, 0)])
    loop(hover, "Body", "rotation", 1.6, [euler(z=2), euler(z=-2, x=1)])
    b = Builder(PALETTE)
    b.build(root, clips=[hover])
    return b


# ---- buildings and props -----------------------------------------------------------------------

def still(name, parts, clips=()):
    root = Node(name)
    root.parts += parts
    b = Builder(PALETTE)
    b.build(root, clips=clips)
    return b


def planks_png():
    """A crate's boards: light wood with darker seams and grain, 64×64."""
    rnd = random.Random(7)
    grain = [rnd.uniform(-10, 10) for _ in range(64)]

    def pixel(x, y):
        seam = y % 16 in (0, 15) or x in (0, 1, 62, 63)
        base = (150, 108, 66) if not seam else (92, 62, 36)
        g = grain[(x * 3 + y // 16 * 17) % 64]
        return tuple(max(0, min(255, int(c + g))) for c in base)
    return png(64, 64, pixel)


def make_crate():
    b = Builder(PALETTE)
    b.textured_material("crate_planks", planks_png())
    root = Node("Crate")
    root.parts += [box("crate_planks", (1, 1, 1), (0, 0.5, 0)),
                   box("wood", (1.02, 0.08, 1.02), (0, 0.04, 0)), box("wood", (1.02, 0.08, 1.02), (0, 0.96, 0)),
                   box("wood", (0.08, 1.0, 1.03), (0.47, 0.5, 0)), box("wood", (0.08, 1.0, 1.03), (-0.47, 0.5, 0))]
    b.build(root)
    return b


def make_barrel():
    return still("Barrel", [prism("red", 0.3, 0.9, 10, (0, 0.45, 0)), prism("gunmetal", 0.31, 0.05, 10, (0, 0.2, 0)),
                            prism("gunmetal", 0.31, 0.05, 10, (0, 0.7, 0)), prism("gunmetal", 0.31, 0.03, 10, (0, 0.89, 0)),
                            box("yellow", (0.25, 0.2, 0.02), (0, 0.45, 0.3))])


def make_wall():
    parts = [box("concrete", (4, 2.4, 0.3), (0, 1.2, 0)), box("rock_dark", (4.05, 0.2, 0.34), (0, 0.1, 0)),
             box("concrete", (4.05, 0.12, 0.36), (0, 2.44, 0))]
    for i in range(4):
        parts.append(box("rock", (0.03, 2.2, 0.32), (-1.5 + i, 1.2, 0)))
    return still("Wall", parts)


def make_door():
    """A steel door leaf 1 m wide and 2.2 m high, hung from its left edge: the object's origin is the
    bottom of the hinge side and the leaf runs along the game's +X from it (glTF's −X: X is mirrored
    on import), so turning the object about Y swings it open. A copy's scale fits it to its doorway."""
    w, h, t = 1.0, 2.2, 0.07
    parts = [box("steel", (w, h, t), (-w / 2, h / 2, 0)),
             box("concrete", (w - 0.18, 0.66, t + 0.02), (-w / 2, 1.62, 0)), box("concrete", (w - 0.18, 0.78, t + 0.02), (-w / 2, 0.55, 0)),
             box("yellow", (w - 0.02, 0.1, t + 0.03), (-w / 2, 1.12, 0)),
             box("gunmetal", (0.05, 0.3, 0.04), (-0.03, 1.75, 0)), box("gunmetal", (0.05, 0.3, 0.04), (-0.03, 0.45, 0))]
    return still("Door", parts)


def make_house():
    w, d, h = 6.0, 5.0, 3.0
    parts = [box("plaster", (w, h, 0.2), (0, h / 2, d / 2)), box("plaster", (w, h, 0.2), (0, h / 2, -d / 2)),
             box("plaster", (0.2, h, d), (w / 2, h / 2, 0)), box("plaster", (0.2, h, d), (-w / 2, h / 2, 0)),
             box("rock_dark", (w + 0.1, 0.35, d + 0.1), (0, 0.17, 0)),
             box("wood", (1.0, 2.1, 0.06), (0, 1.05, d / 2 + 0.11))]
    for x in (-1.9, 1.9):
        parts += [box("glass", (1.1, 0.9, 0.05), (x, 1.7, d / 2 + 0.11)), box("wood", (1.3, 0.1, 0.12), (x, 1.2, d / 2 + 0.14)),
                  box("glass", (1.1, 0.9, 0.05), (x, 1.7, -d / 2 - 0.11))]
    # A pitched roof: two slabs on the long sides and gable triangles.
    pitch = 28
    half = (d / 2 + 0.4) / math.cos(math.radians(pitch))
    rise = math.tan(math.radians(pitch)) * (d / 2)
    parts += [box("roof", (w + 0.6, 0.15, half), (0, h + rise / 2, d / 4 + 0.1), rotation=euler(x=pitch)),
              box("roof", (w + 0.6, 0.15, half), (0, h + rise / 2, -d / 4 - 0.1), rotation=euler(x=-pitch))]
    gable = Part("plaster")
    for x in (w / 2, -w / 2):
        a, b_, c = (x, h, d / 2), (x, h, -d / 2), (x, h + rise, 0)
        gable.triangle(a, b_, c) if x > 0 else gable.triangle(b_, a, c)
    parts.append(gable)
    parts.append(box("brick", (0.5, 1.2, 0.5), (1.5, h + rise, -0.8)))
    return still("House", parts)


def make_building():
    w, d, floors = 8.0, 6.0, 3
    parts = [box("concrete", (w, 3.2 * floors, d), (0, 1.6 * floors, 0)), box("rock_dark", (w + 0.2, 0.3, d + 0.2), (0, 3.2 * floors + 0.15, 0))]
    for f in range(floors):
        y = 1.7 + f * 3.2
        parts.append(box("rock_dark", (w + 0.05, 0.12, d + 0.05), (0, f * 3.2 + 0.06, 0)))
        for x in (-2.8, -0.95, 0.95, 2.8):
            if f == 0 and abs(x) < 1:
                continue
            for z, sign in ((d / 2, 1), (-d / 2, -1)):
                parts.append(box("glass", (1.2, 1.4, 0.05), (x, y, z + sign * 0.02)))
                parts.append(box("concrete", (1.4, 0.12, 0.2), (x, y - 0.76, z + sign * 0.08)))
    parts.append(box("gunmetal", (1.6, 2.3, 0.06), (0, 1.15, d / 2 + 0.03)))
    return still("Building", parts)


def sandbag_ring(radius, arc, rows, material_a="sandbag", material_b="sandbag_dark", seed=5, scatter=0.0):
    """Sandbags laid in rows along an arc of `arc` degrees about +Z, `radius` from the middle."""
    rnd = random.Random(seed)
    parts = []
    for row in range(rows):
        count = max(3, int(math.radians(arc) * radius / 0.62))
        for i in range(count):
            a = math.radians(-arc / 2 + arc * (i + 0.5 * (row % 2)) / count)
            x, z = math.sin(a) * radius, math.cos(a) * radius
            dx, dz = (rnd.uniform(-scatter, scatter), rnd.uniform(-scatter, scatter)) if scatter else (0, 0)
            y = 0.14 + row * 0.25 if not scatter else 0.12
            parts.append(box(material_a if (i + row) % 3 else material_b, (0.62, 0.26, 0.36), (x + dx, y, z + dz),
                             rotation=euler(y=math.degrees(a) + rnd.uniform(-6, 6) + (rnd.uniform(-40, 40) if scatter else 0)),
                             taper=0.9))
    return parts


def heavy_gun(parts_at, wrecked=False):
    metal, dark = ("burnt", "burnt_rust") if wrecked else ("gunmetal", "black")
    tilt = euler(x=25, z=30) if wrecked else euler()
    gun = [box(metal, (0.2, 0.22, 0.9), (0, 0, 0)), prism(dark, 0.04, 1.0, 6, (0, 0.03, 0.9), euler(x=90)),
           prism(metal, 0.07, 0.3, 6, (0, 0.03, 0.55), euler(x=90)), box(dark, (0.05, 0.14, 0.12), (0, -0.14, -0.3)),
           box("olive_dark" if not wrecked else "ash", (0.24, 0.2, 0.3), (0.2, -0.05, 0.05)),
           box(dark, (0.34, 0.3, 0.04), (0, 0.1, 0.35))]
    return [p.transformed(parts_at, tilt) for p in gun]


def make_mg_nest():
    """A heavy machine gun on a tripod behind a ring of sandbags, its muzzle towards +Z."""
    root = Node("MachineGunNest")
    root.parts += sandbag_ring(1.3, 200, 3)
    gun = root.child("Gun", (0, 0.95, 0.25))
    gun.parts += heavy_gun((0, 0, 0))
    for a in (0, 120, 240):
        gun.parts.append(box("black", (0.05, 1.0, 0.05), (math.sin(math.radians(a)) * 0.3, -0.48, math.cos(math.radians(a)) * 0.3 - 0.1),
                             rotation=euler(x=math.cos(math.radians(a)) * 18, z=-math.sin(math.radians(a)) * 18)))
    root.parts += [box("olive_dark", (0.5, 0.3, 0.3), (0.8, 0.15, -0.4)), box("olive_dark", (0.5, 0.3, 0.3), (0.75, 0.45, -0.45))]
    b = Builder(PALETTE)
    b.build(root)
    return b


def make_mg_wreck():
    """What is left of the nest: bags blown apart, the gun thrown on its side, scorch on the ground."""
    parts = sandbag_ring(1.5, 220, 2, "sandbag_dark", "ash", seed=8, scatter=0.35)
    parts += [prism("ash", 1.2, 0.02, 9, (0, 0.01, 0.1)), box("burnt", (0.5, 0.3, 0.3), (0.9, 0.15, -0.5), rotation=euler(y=30))]
    parts += heavy_gun((0.2, 0.22, 0.2), wrecked=True)
    parts += [box("black", (0.05, 0.9, 0.05), (-0.4, 0.05, -0.1), rotation=euler(z=80)), box("black", (0.05, 0.9, 0.05), (0.5, 0.05, 0.5), rotation=euler(x=85, y=30))]
    return still("MachineGunWreck", parts)


def make_sandbags():
    """A 3 m wall of sandbags along X, three rows high, for cover."""
    rnd = random.Random(2)
    parts = []
    for row in range(3):
        for i in range(5):
            x = -1.24 + i * 0.62 + (0.31 if row % 2 else 0)
            if x > 1.3:
                continue
            parts.append(box("sandbag" if (i + row) % 3 else "sandbag_dark", (0.62, 0.26, 0.38), (x, 0.14 + row * 0.25, rnd.uniform(-0.03, 0.03)),
                             rotation=euler(y=rnd.uniform(-5, 5)), taper=0.9))
    return still("Sandbags", parts)


def make_parachute():
    """A supply parachute: a canopy with its lines meeting 3 m below, where the load hangs."""
    parts = [ball("awning_blue", 1.6, (0, 3.0, 0), 4, 8, squash=(1, 0.45, 1)), ball("white", 1.58, (0, 2.97, 0), 4, 8, squash=(1, 0.3, 1))]
    for i in range(6):
        a = 2 * math.pi * i / 6
        x, z = math.cos(a) * 1.5, math.sin(a) * 1.5
        length = math.sqrt(x * x + z * z + 9)
        tilt = math.degrees(math.atan2(math.hypot(x, z), 3.0))
        parts.append(box("white", (0.02, length, 0.02), (x / 2, 1.5, z / 2), rotation=quat_axis((z, 0, -x), tilt)))
    return still("Parachute", parts)


def make_fence():
    """Four metres of a wooden post-and-rail fence along X."""
    parts = []
    for x in (-2, 0, 2):
        parts.append(box("wood", (0.12, 1.1, 0.12), (x, 0.55, 0), taper=0.9))
    for y in (0.35, 0.8):
        parts.append(box("wood_light", (4.1, 0.1, 0.05), (0, y, 0.07)))
    return still("Fence", parts)


def make_watchtower():
    """A wooden watchtower: four legs with braces, a platform at 4 m with a railing and a roof."""
    parts, h = [], 4.0
    for x, z in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        parts.append(box("wood", (0.16, h + 2.2, 0.16), (x * 1.1, (h + 2.2) / 2, z * 1.1)))
    for z in (1.1, -1.1):
        parts.append(box("wood_light", (2.4, 0.08, 0.08), (0, h * 0.45, z), rotation=euler(z=55)))
    for x in (1.1, -1.1):
        parts.append(box("wood_light", (0.08, 0.08, 2.4), (x, h * 0.45, 0), rotation=euler(x=55)))
    parts += [box("wood_light", (2.6, 0.12, 2.6), (0, h, 0))]
    for side in ((0, 1.25, 2.6, 0.05), (0, -1.25, 2.6, 0.05), (1.25, 0, 0.05, 2.6), (-1.25, 0, 0.05, 2.6)):
        parts.append(box("wood", (side[2], 0.7, side[3]), (side[0], h + 0.45, side[1])))
    parts += [box("roof", (3.0, 0.1, 3.0), (0, h + 2.25, 0)), box("roof", (2.0, 0.35, 2.0), (0, h + 2.45, 0), taper=0.3)]
    for i in range(9):
        parts.append(box("wood", (0.5, 0.05, 0.12), (1.35, 0.4 + i * 0.42, 0.9), rotation=euler(x=10)))
    return still("Watchtower", parts)


def make_stall():
    """A village market stall: a counter with crates and a striped awning."""
    parts = [box("wood", (2.4, 0.9, 0.8), (0, 0.45, 0)), box("wood_light", (2.5, 0.06, 0.9), (0, 0.92, 0))]
    for x in (-1.15, 1.15):
        parts += [box("wood", (0.08, 2.3, 0.08), (x, 1.15, 0.45)), box("wood", (0.08, 2.0, 0.08), (x, 1.0, -0.45))]
    for i in range(6):
        parts.append(box("awning_red" if i % 2 else "white", (0.42, 0.05, 1.3), (-1.05 + i * 0.42, 2.2, 0.15), rotation=euler(x=-12)))
    parts += [box("orange", (0.35, 0.2, 0.3), (-0.6, 1.05, 0)), box("leaf", (0.35, 0.2, 0.3), (0, 1.05, 0.05)),
              box("yellow", (0.35, 0.2, 0.3), (0.6, 1.05, -0.02))]
    return still("MarketStall", parts)


def make_landing_pad():
    """A square landing pad of 4 m with a painted H."""
    parts = [box("pad", (4, 0.12, 4), (0, 0.06, 0)), box("yellow", (0.25, 0.02, 1.6), (-0.5, 0.13, 0)),
             box("yellow", (0.25, 0.02, 1.6), (0.5, 0.13, 0)), box("yellow", (0.8, 0.02, 0.25), (0, 0.13, 0))]
    for x, z in ((1.8, 1.8), (1.8, -1.8), (-1.8, 1.8), (-1.8, -1.8)):
        parts.append(box("orange", (0.2, 0.05, 0.2), (x, 0.14, z)))
    return still("LandingPad", parts)


def make_tree_pine():
    rnd = random.Random(3)
    parts = [prism("bark", 0.14, 1.4, 6, (0, 0.7, 0), top_radius=0.1)]
    for i, (r, y) in enumerate(((1.3, 1.6), (1.05, 2.4), (0.8, 3.1), (0.5, 3.7))):
        parts.append(prism("leaf_dark" if i % 2 else "leaf", r, 1.2, 7, (0, y, 0), euler(y=rnd.uniform(0, 50)), top_radius=0))
    return still("TreePine", parts)


def make_tree_round():
    parts = [prism("bark", 0.16, 1.8, 6, (0, 0.9, 0), top_radius=0.12), box("bark", (0.1, 0.7, 0.1), (0.25, 1.6, 0), rotation=euler(z=-35))]
    parts += [ball("leaf", 1.0, (0, 2.5, 0), 3, 7), ball("leaf_dark", 0.7, (0.6, 2.2, 0.3), 3, 6), ball("leaf", 0.6, (-0.5, 2.9, -0.2), 3, 6)]
    return still("TreeRound", parts)


def make_rock(name, seed, size):
    rnd = random.Random(seed)
    p = ball("rock", 1.0, (0, 0, 0), 4, 7)
    jitter = {}
    for i, v in enumerate(p.positions):
        key = (round(v[0], 3), round(v[1], 3), round(v[2], 3))
        if key not in jitter:
            jitter[key] = rnd.uniform(0.75, 1.2)
        k = jitter[key]
        p.positions[i] = (v[0] * size[0] * k, max(v[1], -0.2) * size[1] * k + size[1] * 0.2, v[2] * size[2] * k)
    dark = Part("rock_dark")
    dark.positions, dark.uvs = p.positions[: len(p.positions) // 3], p.uvs[: len(p.uvs) // 3]
    p.positions, p.uvs = p.positions[len(p.positions) // 3:], p.uvs[len(p.uvs) // 3:]
    return still(name, [p, dark])


# ---- ground textures ---------------------------------------------------------------------------

# ---- scene dressing: moving, blinking and breaking props ---------------------------------------

def make_crate_board():
    """One board of a broken crate: a unit block of the crate's planks, scaled by each piece."""
    b = Builder(PALETTE)
    b.textured_material("crate_planks", planks_png())
    root = Node("Board")
    root.parts.append(box("crate_planks", (1, 1, 1), (0, 0, 0)))
    b.build(root)
    return b


def make_radar_mast():
    """A lattice mast, 4.2 m, with a platform the dish turns on."""
    parts = []
    for x, z in ((0.35, 0.35), (-0.35, 0.35), (0.35, -0.35), (-0.35, -0.35)):
        parts.append(box("steel", (0.08, 4.0, 0.08), (x * 0.8, 2.0, z * 0.8), taper=0.6))
    for y in (0.8, 1.8, 2.8):
        w = 0.6 - y * 0.06
        parts += [box("gunmetal", (w * 1.2, 0.05, 0.05), (0, y, w * 0.55)), box("gunmetal", (w * 1.2, 0.05, 0.05), (0, y, -w * 0.55)),
                  box("gunmetal", (0.05, 0.05, w * 1.2), (w * 0.55, y, 0)), box("gunmetal", (0.05, 0.05, w * 1.2), (-w * 0.55, y, 0))]
    parts += [prism("gunmetal", 0.45, 0.12, 10, (0, 4.06, 0)), box("rock_dark", (1.4, 0.2, 1.4), (0, 0.1, 0)),
              box("yellow", (0.5, 0.3, 0.02), (0, 1.3, 0.3))]
    return still("RadarMast", parts)


def make_radar_dish():
    """The dish that turns on top of the mast: a shallow bowl on a yoke with its feed horn."""
    bowl = ball("white", 1.0, (0, 0, 0), 4, 12, squash=(1.0, 1.0, 0.28))
    bowl = bowl.transformed((0, 0.95, 0.15), euler(x=-25))  # tipped back to look up over the horizon
    parts = [bowl, box("gunmetal", (0.16, 0.7, 0.16), (0, 0.35, 0)), box("gunmetal", (0.08, 0.08, 0.9), (0, 0.9, 0.55)),
             box("gunmetal", (0.14, 0.14, 0.14), (0, 0.9, 1.02)), prism("steel", 0.22, 0.15, 8, (0, 0.08, 0))]
    return still("RadarDish", parts)


def make_beacon():
    """A warning beacon on a striped post; its lamp is a model of its own that blinks."""
    parts = [prism("gunmetal", 0.06, 2.4, 8, (0, 1.2, 0))]
    for i in range(5):
        parts.append(prism("red" if i % 2 else "white", 0.065, 0.25, 8, (0, 0.3 + i * 0.45, 0)))
    parts += [box("rock_dark", (0.5, 0.15, 0.5), (0, 0.07, 0)), prism("gunmetal", 0.13, 0.06, 10, (0, 2.42, 0))]
    return still("Beacon", parts)


def make_beacon_lamp():
    return still("BeaconLamp", [ball("glow_beacon", 0.12, (0, 0.12, 0), 3, 8), prism("gunmetal", 0.13, 0.03, 10, (0, 0.015, 0))])


def make_gate():
    """A 4 m barred steel gate leaf, 2.2 m high, from its left end (the object's origin) to the right.
    The generator's +X is the model's left (glTF), so the leaf is built along −X."""
    parts = [box("paint_olive", (4.0, 0.12, 0.08), (-2.0, 2.1, 0)), box("paint_olive", (4.0, 0.12, 0.08), (-2.0, 0.2, 0)),
             box("paint_olive", (4.0, 0.1, 0.06), (-2.0, 1.15, 0)), box("paint_olive", (0.12, 2.1, 0.1), (-0.06, 1.15, 0)),
             box("paint_olive", (0.12, 2.1, 0.1), (-3.94, 1.15, 0))]
    for i in range(1, 12):
        parts.append(box("gunmetal", (0.04, 1.9, 0.04), (-i * 4.0 / 12, 1.15, 0)))
    parts += [box("yellow", (0.6, 0.3, 0.02), (-2.0, 1.45, -0.05)), box("steel", (0.08, 0.15, 0.14), (-3.9, 1.0, 0))]
    return still("Gate", parts)


def make_gate_post():
    return still("GatePost", [box("concrete", (0.4, 2.6, 0.4), (0, 1.3, 0)), box("rock_dark", (0.46, 0.1, 0.46), (0, 2.62, 0))])


def make_tent():
    """An army tent: a ridge tent 4 m long with a dark door flap."""
    w, l, h = 3.0, 4.0, 2.2
    tent = Part("olive")
    a, b_, c = (-w / 2, 0, -l / 2), (w / 2, 0, -l / 2), (0, h, -l / 2)
    d, e, f = (-w / 2, 0, l / 2), (w / 2, 0, l / 2), (0, h, l / 2)
    tent.quad(a, d, f, c)
    tent.quad(c, f, e, b_)
    tent.triangle(a, c, b_)
    tent.triangle(e, f, d)
    flap = box("olive_dark", (0.9, 1.4, 0.02), (0, 0.7, l / 2 + 0.01), taper=0.4)
    return still("Tent", [tent, flap, box("wood", (0.06, h + 0.1, 0.06), (0, h / 2, l / 2 + 0.05)),
                          box("wood", (0.06, h + 0.1, 0.06), (0, h / 2, -l / 2 - 0.05))])


def ground_png(kind):
    """Tiling 64×64 ground textures the terrain blends by height and slope."""
    rnd = random.Random({"grass": 1, "dirt": 2, "rock": 3, "sand": 4}[kind])
    base = {"grass": (88, 128, 58), "dirt": (132, 104, 72), "rock": (128, 124, 118), "sand": (196, 176, 128)}[kind]
    spread = {"grass": 22, "dirt": 18, "rock": 26, "sand": 12}[kind]
    lattice = [[rnd.uniform(-1, 1) for _ in range(8)] for _ in range(8)]

    def smooth(x, y):
        fx, fy = x / 8.0, y / 8.0
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        a = lattice[iy % 8][ix % 8] * (1 - tx) + lattice[iy % 8][(ix + 1) % 8] * tx
        b = lattice[(iy + 1) % 8][ix % 8] * (1 - tx) + lattice[(iy + 1) % 8][(ix + 1) % 8] * tx
        return a * (1 - ty) + b * ty

    def pixel(x, y):
        n = smooth(x, y) * spread + rnd.uniform(-spread, spread) * 0.5
        return tuple(max(0, min(255, int(c + n))) for c in base)
    return png(64, 64, pixel)


# ---- HUD sprites -------------------------------------------------------------------------------

def hit_arc_png(width, height):
    """The HUD's hit marker: a soft red lens along the longer side, brightest in the middle and fading to nothing
    at its ends and edges (the same both ways round, for either edge of the screen)."""
    along_x = width >= height
    length, thick = (width, height) if along_x else (height, width)

    def pixel(x, y):
        u, v = (x, y) if along_x else (y, x)
        s = (u + 0.5) / length * 2 - 1          # -1 .. 1 along
        t = abs((v + 0.5) / thick * 2 - 1)       # 0 in the middle .. 1 at the edges
        half = math.sqrt(max(0.0, 1 - s * s))    # the lens is thickest in the middle
        if half <= 0 or t >= half:
            return (220, 30, 24, 0)
        a = (1 - t / half) ** 1.5 * half
        return (235, 40 + int(40 * a), 30, int(255 * min(1.0, a * 1.1)))
    return png(width, height, pixel)


# ---- height maps -------------------------------------------------------------------------------

def height_png(seed, flat_radius, size=129):
    """A grey height map: flat (black) within `flat_radius` (0..1 of the half size) of the middle, where
    a level is played, rising to fractal hills towards the edges."""
    rnd = random.Random(seed)
    octaves = [[[rnd.random() for _ in range(17)] for _ in range(17)] for _ in range(3)]

    def noise(x, y):
        total, weight = 0.0, 0.0
        for o, grid in enumerate(octaves):
            period = 4 * (2 ** o)
            fx, fy = x * period, y * period
            ix, iy = int(fx) % 16, int(fy) % 16
            tx, ty = fx - int(fx), fy - int(fy)
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = grid[iy][ix] * (1 - tx) + grid[iy][ix + 1] * tx
            b = grid[iy + 1][ix] * (1 - tx) + grid[iy + 1][ix + 1] * tx
            w = 0.5 ** o
            total += (a * (1 - ty) + b * ty) * w
            weight += w
        return total / weight

    def pixel(x, y):
        u, v = x / (size - 1), y / (size - 1)
        wobble = (noise(v * 0.7 + 0.3, u * 0.7) - 0.5) * 0.25
        d = min(1.0, math.hypot(u - 0.5, v - 0.5) * 2 + wobble)  # about 0 in the middle, 1 at the edge
        rise = max(0.0, (d - flat_radius) / (1 - flat_radius))
        h = (rise ** 1.3) * (0.25 + 0.75 * noise(u, v))
        g = int(max(0.0, min(1.0, h)) * 255)
        return (g, g, g)
    return png(size, size, pixel)


MODELS = {
    "characters/soldier": lambda: make_person("soldier"),
    "characters/soldier_unarmed": lambda: make_person("soldier_unarmed"),
    "characters/civilian": lambda: make_person("civilian"),
    "characters/hostage": lambda: make_person("hostage"),
    "characters/informant": lambda: make_person("informant"),
    "characters/player": lambda: make_person("player"),
    "animals/dog": make_dog,
    "animals/goat": make_goat,
    "weapons/fists": make_fists,
    "weapons/knife": make_knife,
    "weapons/pistol": make_pistol,
    "weapons/assault_rifle": make_rifle,
    "weapons/shotgun": make_shotgun,
    "weapons/sniper_rifle": make_sniper,
    "weapons/bow": make_bow,
    "weapons/submachine_gun": make_smg,
    "weapons/grenade": make_grenade,
    "weapons/shop/pistol": without_hands(make_pistol),
    "weapons/shop/assault_rifle": without_hands(make_rifle),
    "weapons/shop/shotgun": without_hands(make_shotgun),
    "weapons/shop/sniper_rifle": without_hands(make_sniper),
    "weapons/shop/bow": without_hands(make_bow),
    "weapons/shop/grenade": without_hands(make_grenade),
    "vehicles/jeep": make_jeep,
    "vehicles/drone": make_drone,
    "vehicles/truck": make_truck,
    "vehicles/truck_body": lambda: make_truck(with_wheels=False),
    "vehicles/jeep_body": lambda: make_jeep(False),
    "vehicles/wheel_truck": lambda: make_wheel("TruckWheel", 0.5, 0.36),
    "vehicles/wheel_jeep": lambda: make_wheel("JeepWheel", 0.38, 0.3),
    "vehicles/truck_wreck": lambda: make_truck(True),
    "vehicles/jeep_wreck": make_jeep_wreck,
    "props/mg_nest": make_mg_nest,
    "props/mg_wreck": make_mg_wreck,
    "props/sandbags": make_sandbags,
    "props/fence": make_fence,
    "props/watchtower": make_watchtower,
    "props/market_stall": make_stall,
    "props/landing_pad": make_landing_pad,
    "props/parachute": make_parachute,
    "props/crate": make_crate,
    "props/barrel": make_barrel,
    "props/wall": make_wall,
    "props/door": make_door,
    "buildings/house": make_house,
    "buildings/block": make_building,
    "props/tree_pine": make_tree_pine,
    "props/tree_round": make_tree_round,
    "props/rock": lambda: make_rock("Rock", 11, (0.9, 0.7, 0.8)),
    "props/rock_flat": lambda: make_rock("RockFlat", 23, (1.4, 0.45, 1.1)),
    # Scene dressing and the weapons lying in the level.
    "props/crate_board": make_crate_board,
    "props/radar_mast": make_radar_mast,
    "props/radar_dish": make_radar_dish,
    "props/beacon": make_beacon,
    "props/beacon_lamp": make_beacon_lamp,
    "props/gate": make_gate,
    "props/gate_post": make_gate_post,
    "props/tent": make_tent,
    "weapons/pickup_pistol": without_hands(make_pistol),
    "weapons/pickup_assault_rifle": without_hands(make_rifle),
    "weapons/pickup_shotgun": without_hands(make_shotgun),
    "weapons/pickup_sniper_rifle": without_hands(make_sniper),
    "weapons/pickup_bow": without_hands(make_bow),
    "weapons/pickup_submachine_gun": without_hands(make_smg),
}


def main(filters):
    written = 0
    for name, make in MODELS.items():
        if filters and not any(f in name for f in filters):
            continue
        path = os.path.join(ROOT, "models", name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(make().glb())
        written += 1
    if not filters or any("terrain" in f for f in filters):
        folder = os.path.join(ROOT, "terrain")
        os.makedirs(folder, exist_ok=True)
        for name, seed, flat in (("range", 5, 0.45), ("hills", 9, 0.3), ("valley", 13, 0.55), ("dunes", 17, 0.5), ("outpost", 21, 0.5)):
            with open(os.path.join(folder, name + ".png"), "wb") as out:
                out.write(height_png(seed, flat))
    if not filters or any("ground" in f for f in filters):
        folder = os.path.join(ROOT, "textures", "ground")
        os.makedirs(folder, exist_ok=True)
        for kind in ("grass", "dirt", "rock", "sand"):
            with open(os.path.join(folder, kind + ".png"), "wb") as out:
                out.write(ground_png(kind))
    if not filters or any("hud" in f for f in filters):
        folder = os.path.join(ROOT, "textures", "ui")
        os.makedirs(folder, exist_ok=True)
        for name, size in (("hit_arc_h", (256, 40)), ("hit_arc_v", (40, 256))):
            with open(os.path.join(folder, name + ".png"), "wb") as out:
                out.write(hit_arc_png(*size))
    print("wrote %d models" % written)


if __name__ == "__main__":
    main(sys.argv[1:])
