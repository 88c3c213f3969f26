"""Writes glTF 2.0 binary files (.glb) from plain Python data: meshes built of flat-shaded parts,
materials from one palette, node hierarchies, skins and animation clips. Standard library only.

Coordinates are glTF's: right-handed, Y up, +Z towards the viewer (a character faces +Z).
"""
import json
import math
import struct
import zlib

# ---- small vector helpers ----------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def quat_axis(axis, degrees):
    """A rotation as glTF's (x, y, z, w)."""
    axis = normalize(axis)
    half = math.radians(degrees) * 0.5
    s = math.sin(half)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def euler(x=0.0, y=0.0, z=0.0):
    """Degrees about X, then Y, then Z (applied in that order)."""
    return quat_mul(quat_axis((0, 0, 1), z), quat_mul(quat_axis((0, 1, 0), y), quat_axis((1, 0, 0), x)))


def rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = scale(cross(u, v), 2.0)
    return add(add(v, scale(t, w)), cross(u, t))


# ---- geometry ----------------------------------------------------------------------------------


class Part:
    """Triangles of one material bound to one joint (or none), in the space of the node they hang on."""

    def __init__(self, material, joint=None):
        self.material = material
        self.joint = joint
        self.positions = []
        self.uvs = []

    def triangle(self, a, b, c, uv=((0, 0), (1, 0), (0, 1))):
        # Counter-clockwise seen from outside, as glTF wants front faces.
        self.positions += [a, b, c]
        self.uvs += list(uv)

    def quad(self, a, b, c, d, uv=((0, 0), (1, 0), (1, 1), (0, 1))):
        self.triangle(a, b, c, (uv[0], uv[1], uv[2]))
        self.triangle(a, c, d, (uv[0], uv[2], uv[3]))

    def transformed(self, offset=(0, 0, 0), rotation=(0, 0, 0, 1)):
        out = Part(self.material, self.joint)
        out.positions = [add(rotate(rotation, p), offset) for p in self.positions]
        out.uvs = list(self.uvs)
        return out


def box(material, size, centre=(0, 0, 0), rotation=(0, 0, 0, 1), taper=1.0, joint=None, top_shift=(0, 0)):
    """A box of `size` around `centre`; `taper` shrinks its top face (a wedge-like low-poly limb)."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = hx * taper, hz * taper
    sx, sz = top_shift
    bottom = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)]
    top = [(-tx + sx, hy, -tz + sz), (tx + sx, hy, -tz + sz), (tx + sx, hy, tz + sz), (-tx + sx, hy, tz + sz)]
    p = Part(material, joint)
    p.quad(top[0], top[3], top[2], top[1])          # +Y
    p.quad(bottom[0], bottom[1], bottom[2], bottom[3])  # -Y
    p.quad(bottom[3], bottom[2], top[2], top[3])    # +Z
    p.quad(bottom[1], bottom[0], top[0], top[1])    # -Z
    p.quad(bottom[2], bottom[1], top[1], top[2])    # +X
    p.quad(bottom[0], bottom[3], top[3], top[0])    # -X
    return p.transformed(centre, rotation)


def prism(material, radius, height, sides=8, centre=(0, 0, 0), rotation=(0, 0, 0, 1), top_radius=None, joint=None,
          caps=True):
    """A faceted cylinder (or cone, with top_radius 0) along Y."""
    top_radius = radius if top_radius is None else top_radius
    h = height / 2
    p = Part(material, joint)
    ring = []
    for i in range(sides):
        a = 2 * math.pi * i / sides
        ring.append((math.cos(a), math.sin(a)))
    for i in range(sides):
        c0, s0 = ring[i]
        c1, s1 = ring[(i + 1) % sides]
        b0, b1 = (radius * c0, -h, radius * s0), (radius * c1, -h, radius * s1)
        t0, t1 = (top_radius * c0, h, top_radius * s0), (top_radius * c1, h, top_radius * s1)
        if top_radius > 0:
            p.quad(b0, t0, t1, b1)
        else:
            p.triangle(b0, (0, h, 0), b1)
        if caps:
            p.triangle((0, -h, 0), b0, b1)
            if top_radius > 0:
                p.triangle((0, h, 0), t1, t0)
    return p.transformed(centre, rotation)


def ball(material, radius, centre=(0, 0, 0), rings=4, sides=6, joint=None, squash=(1, 1, 1)):
    """A low-poly sphere (faceted)."""
    p = Part(material, joint)

    def point(i, j):
        lat = math.pi * i / rings - math.pi / 2
        lon = 2 * math.pi * j / sides
        return (radius * squash[0] * math.cos(lat) * math.cos(lon), radius * squash[1] * math.sin(lat),
                radius * squash[2] * math.cos(lat) * math.sin(lon))

    for i in range(rings):
        for j in range(sides):
            a, b, c, d = point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j)
            if i == 0:
                p.triangle(a, d, c)
            elif i == rings - 1:
                p.triangle(a, d, b)
            else:
                p.quad(a, d, c, b)
    return p.transformed(centre)


# ---- the file ----------------------------------------------------------------------------------


class Node:
    def __init__(self, name, translation=(0, 0, 0), rotation=(0, 0, 0, 1), scale=(1, 1, 1)):
        self.name = name
        self.translation = translation
        self.rotation = rotation
        self.scale = scale
        self.children = []
        self.parts = []  # rigid parts drawn at this node

    def child(self, name, translation=(0, 0, 0), rotation=(0, 0, 0, 1), scale=(1, 1, 1)):
        node = Node(name, translation, rotation, scale)
        self.children.append(node)
        return node


class Clip:
    """Keys per node: {node name: {"rotation"|"translation"|"scale": [(time, value), …]}}."""

    def __init__(self, name):
        self.name = name
        self.tracks = {}

    def key(self, node, path, time, value):
        self.tracks.setdefault(node, {}).setdefault(path, []).append((time, value))
        return self


class Builder:
    def __init__(self, palette):
        self.palette = palette
        self.gltf = {"asset": {"version": "2.0", "generator": "torvane tools/make_models.py"},
                     "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                     "accessors": [], "bufferViews": [], "buffers": []}
        self.data = bytearray()
        self.materials = {}

    def _view(self, payload, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target:
            view["target"] = target
        self.data += payload
        self.gltf["bufferViews"].append(view)
        return len(self.gltf["bufferViews"]) - 1

    def _accessor(self, values, kind, component=5126, target=None, minmax=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = [c for v in values for c in (v if isinstance(v, (tuple, list)) else (v,))]
        code = {5126: "f", 5121: "B", 5123: "H"}[component]
        view = self._view(struct.pack("<%d%s" % (len(flat), code), *flat), target)
        accessor = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if minmax:
            accessor["min"] = [min(v[i] for v in values) for i in range(width)]
            accessor["max"] = [max(v[i] for v in values) for i in range(width)]
        self.gltf["accessors"].append(accessor)
        return len(self.gltf["accessors"]) - 1

    def material(self, name):
        if name not in self.materials:
            colour = self.palette[name]
            m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour) + [1.0] if len(colour) == 3 else list(colour),
                                                         "metallicFactor": 0.0, "roughnessFactor": 0.9}}
            if len(colour) == 4 and colour[3] < 1:
                m["alphaMode"] = "BLEND"
            if name.startswith("glow"):
                m["emissiveFactor"] = list(colour[:3])
            self.gltf["materials"].append(m)
            self.materials[name] = len(self.gltf["materials"]) - 1
        return self.materials[name]

    def textured_material(self, name, png_bytes):
        """A material whose base colour is an embedded PNG (times white)."""
        if name not in self.materials:
            self.gltf.setdefault("images", []).append({"name": name, "mimeType": "image/png",
                                                       "bufferView": self._view(png_bytes)})
            self.gltf.setdefault("samplers", [{"magFilter": 9729, "minFilter": 9987}])
            self.gltf.setdefault("textures", []).append({"source": len(self.gltf["images"]) - 1, "sampler": 0})
            self.gltf["materials"].append({"name": name, "pbrMetallicRoughness": {
                "baseColorTexture": {"index": len(self.gltf["textures"]) - 1}, "metallicFactor": 0.0, "roughnessFactor": 0.9}})
            self.materials[name] = len(self.gltf["materials"]) - 1
        return self.materials[name]

    def _mesh(self, name, parts, joint_index=None):
        by_material = {}
        for part in parts:
            by_material.setdefault(part.material, []).append(part)
        primitives = []
        for material, group in sorted(by_material.items()):
            positions, uvs, joints, weights = [], [], [], []
            for part in group:
                positions += part.positions
                uvs += part.uvs
                if joint_index is not None:
                    j = joint_index[part.joint]
                    joints += [(j, 0, 0, 0)] * len(part.positions)
                    weights += [(1.0, 0.0, 0.0, 0.0)] * len(part.positions)
            attributes = {"POSITION": self._accessor(positions, "VEC3", target=34962, minmax=True),
                          "TEXCOORD_0": self._accessor(uvs, "VEC2", target=34962)}
            if joint_index is not None:
                attributes["JOINTS_0"] = self._accessor(joints, "VEC4", component=5121, target=34962)
                attributes["WEIGHTS_0"] = self._accessor(weights, "VEC4", target=34962)
            index = self.materials[material] if material in self.materials else self.material(material)
            primitives.append({"attributes": attributes, "material": index, "mode": 4})
        self.gltf["meshes"].append({"name": name, "primitives": primitives})
        return len(self.gltf["meshes"]) - 1

    def _add_node(self, node, index_of):
        entry = {"name": node.name}
        if node.translation != (0, 0, 0):
            entry["translation"] = list(node.translation)
        if node.rotation != (0, 0, 0, 1):
            entry["rotation"] = list(node.rotation)
        if node.scale != (1, 1, 1):
            entry["scale"] = list(node.scale)
        self.gltf["nodes"].append(entry)
        index = len(self.gltf["nodes"]) - 1
        index_of[node.name] = index
        children = [self._add_node(c, index_of) for c in node.children]
        if children:
            self.gltf["nodes"][index]["children"] = children
        if node.parts:
            self.gltf["nodes"][index]["mesh"] = self._mesh(node.name, node.parts)
        return index

    def build(self, root, skinned_parts=None, clips=()):
        """`root`: the node tree (rigid parts on nodes). `skinned_parts`: parts bound to joints by name
        (the joints are nodes of the tree), drawn as one skinned mesh."""
        index_of = {}
        self.gltf["scenes"][0]["nodes"].append(self._add_node(root, index_of))
        if skinned_parts:
            joint_names = [n for n in index_of]
            joint_index = {name: i for i, name in enumerate(joint_names)}
            world = {}
            self._world_translations(root, (0, 0, 0), (0, 0, 0, 1), world)
            inverse_bind = []
            for name in joint_names:
                t, q = world[name]
                inverse_bind.append(_inverse_rigid(t, q))
            mesh = self._mesh("Body", skinned_parts, joint_index)
            skin = {"name": "Skin", "joints": [index_of[n] for n in joint_names],
                    "inverseBindMatrices": self._accessor(inverse_bind, "MAT4"), "skeleton": index_of[root.name]}
            self.gltf["skins"] = [skin]
            self.gltf["nodes"].append({"name": "BodyMesh", "mesh": mesh, "skin": 0})
            self.gltf["scenes"][0]["nodes"].append(len(self.gltf["nodes"]) - 1)
        self._clips(clips, index_of)

    def _world_translations(self, node, parent_t, parent_q, out):
        t = add(parent_t, rotate(parent_q, node.translation))
        q = quat_mul(parent_q, node.rotation)
        out[node.name] = (t, q)
        for c in node.children:
            self._world_translations(c, t, q, out)

    def _clips(self, clips, index_of):
        animations = []
        for clip in clips:
            samplers, channels = [], []
            for node, paths in sorted(clip.tracks.items()):
                for path, keys in sorted(paths.items()):
                    keys = sorted(keys)
                    times = [k[0] for k in keys]
                    values = [tuple(k[1]) for k in keys]
                    kind = "VEC4" if path == "rotation" else "VEC3"
                    time_accessor = self._accessor(times, "SCALAR")
                    self.gltf["accessors"][time_accessor]["min"] = [min(times)]
                    self.gltf["accessors"][time_accessor]["max"] = [max(times)]
                    samplers.append({"input": time_accessor, "output": self._accessor(values, kind),
                                     "interpolation": "LINEAR"})
                    channels.append({"sampler": len(samplers) - 1, "target": {"node": index_of[node], "path": path}})
            animations.append({"name": clip.name, "samplers": samplers, "channels": channels})
        if animations:
            self.gltf["animations"] = animations

    def glb(self):
        while len(self.data) % 4:
            self.data.append(0)
        self.gltf["buffers"] = [{"byteLength": len(self.data)}]
        text = json.dumps(self.gltf, separators=(",", ":"), sort_keys=True).encode()
        while len(text) % 4:
            text += b" "
        body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(self.data), 0x004E4942) + bytes(self.data)
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def _inverse_rigid(t, q):
    """Column-major 4×4 inverse of a rotation q then translation t."""
    inv = (-q[0], -q[1], -q[2], q[3])
    x, y, z = rotate(inv, (1, 0, 0)), rotate(inv, (0, 1, 0)), rotate(inv, (0, 0, 1))
    tt = rotate(inv, t)
    return (x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, z[0], z[1], z[2], 0, -tt[0], -tt[1], -tt[2], 1)


def png(width, height, pixel):
    """PNG bytes of an RGB image; `pixel(x, y)` gives (r, g, b) in 0..255, or (r, g, b, a) for one with alpha."""
    pixels = [[pixel(x, y) for x in range(width)] for y in range(height)]  # each asked once, in row order
    colour_type = 6 if len(pixels[0][0]) == 4 else 2
    rows = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
