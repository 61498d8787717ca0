#!/usr/bin/env python3
"""Writes the placeholder sprite sheets of the board and its pieces into resources/res/csb.

Plain shapes in flat colours, good enough to play with until the real art arrives. The output is
byte-identical on every run, so the committed files only change when this script does.

    python3 tools/placeholder_art/make_placeholder_art.py [RESOURCE_ROOT]
"""

import json
import math
import os
import struct
import sys
import zlib

CELL = 108
SHADOW = 54
FX = 96
# Colour numbers 1 to 6.
COLOURS = {
    1: (231, 76, 60),
    2: (243, 156, 18),
    3: (241, 196, 15),
    4: (46, 204, 113),
    5: (52, 152, 219),
    6: (155, 89, 182),
}
PRAISE = ["good", "great", "excellent", "unbelievable", "amazing"]
FX_FRAMES = 40
FX_POSES = 4


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height * 4)

    def put(self, x, y, rgba):
        offset = (y * self.width + x) * 4
        self.pixels[offset:offset + 4] = bytes(rgba)

    def fill(self, left, top, width, height, inside):
        """Colours each pixel of the box for which inside(u, v) gives a colour; u and v run
        from 0 to 1 across the box."""
        for y in range(height):
            for x in range(width):
                rgba = inside((x + 0.5) / width, (y + 0.5) / height)
                if rgba:
                    self.put(left + x, top + y, rgba)

    def png(self):
        rows = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 4:(y + 1) * self.width * 4])
                        for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def shade(rgb, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def face(rgb, raised):
    top = shade(rgb, 1.25 if raised else 1.1)
    bottom = shade(rgb, 0.75)

    def inside(u, v):
        edge = 0.08
        if u < edge or v < edge:
            return top + (255,)
        if u > 1 - edge or v > 1 - edge:
            return bottom + (255,)
        return rgb + (255,)
    return inside


def outline(u, v):
    edge = 0.07
    if u < edge or v < edge or u > 1 - edge or v > 1 - edge:
        return (255, 255, 255, 255)
    return None


def tip(u, v):
    return (255, 255, 255, 150)


def shadow(alpha):
    def inside(u, v):
        return (0, 0, 0, alpha)
    return inside


def turned_square(rgb, angle):
    """A square turned by `angle` degrees, shrunk so that its corners stay inside the box."""
    cos, sin = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    half = 0.5 / (abs(cos) + abs(sin))

    def inside(u, v):
        x, y = u - 0.5, v - 0.5
        a, b = x * cos + y * sin, -x * sin + y * cos
        if abs(a) <= half and abs(b) <= half:
            return rgb + (255,)
        return None
    return inside


def bar(rgb, length):
    def inside(u, v):
        if u <= length and 0.2 <= v <= 0.8:
            return rgb + (255,)
        return None
    return inside


class Sheet:
    """Packs equal-height rows of frames left to right into one image."""

    def __init__(self, width):
        self.width = width
        self.boxes = []
        self.x = 0
        self.y = 0
        self.row_height = 0

    def place(self, name, width, height, inside):
        if self.x + width > self.width:
            self.x = 0
            self.y += self.row_height
            self.row_height = 0
        self.boxes.append((name, self.x, self.y, width, height, inside))
        self.x += width
        self.row_height = max(self.row_height, height)
        return (self.x - width, self.y, width, height)

    def write(self, root, stem, aliases=()):
        canvas = Canvas(self.width, self.y + self.row_height)
        frames = {}
        for name, x, y, width, height, inside in self.boxes:
            canvas.fill(x, y, width, height, inside)
            frames[name] = {"x": x, "y": y, "w": width, "h": height}
        for name, rect in aliases:
            x, y, width, height = rect
            frames[name] = {"x": x, "y": y, "w": width, "h": height}
        folder = os.path.join(root, "res", "csb")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, stem + ".png"), "wb") as out:
            out.write(canvas.png())
        with open(os.path.join(folder, stem + ".plist"), "w") as out:
            json.dump({"image": stem + ".png", "frames": frames}, out, indent=1, sort_keys=True)
            out.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")

    cube = Sheet(CELL * 8)
    for number, rgb in COLOURS.items():
        cube.place("cube_%d.png" % number, CELL, CELL, face(rgb, False))
        cube.place("cube_%d_p.png" % number, CELL, CELL, face(rgb, True))
    cube.place("cube_fra.png", CELL, CELL, outline)
    cube.place("cube_tip.png", CELL, CELL, tip)
    cube.place("cube_s_x2.0.png", SHADOW, SHADOW, shadow(90))
    cube.place("cube_s_b.png", SHADOW, SHADOW, shadow(160))
    cube.write(root, "cube")

    # The 40 frames of each spin share a few poses: frame i shows pose i modulo FX_POSES.
    fx = Sheet(FX * FX_POSES * 2)
    aliases = []
    for number, rgb in COLOURS.items():
        for variant, suffix in ((0, ""), (1, "_b")):
            tone = shade(rgb, 1.0 if variant == 0 else 0.8)
            poses = [fx.place("pose_%d%s_%d" % (number, suffix, pose), FX, FX,
                              turned_square(tone, pose * 90.0 / FX_POSES * (1 if variant == 0 else -1)))
                     for pose in range(FX_POSES)]
            for frame in range(1, FX_FRAMES + 1):
                aliases.append(("ani_cube_%d%s_%02d.png" % (number, suffix, frame),
                                poses[(frame - 1) % FX_POSES]))
    fx.write(root, "fx", aliases)

    main_sheet = Sheet(600)
    for index, word in enumerate(PRAISE):
        length = 0.4 + 0.15 * index
        main_sheet.place("pan_soc_txt_%s.png" % word, 600, 120, bar((255, 214, 90), length))
        main_sheet.place("pan_soc_txt_%s_s.png" % word, 600, 120, bar((120, 70, 20), length))
    main_sheet.write(root, "main")


if __name__ == "__main__":
    main()
