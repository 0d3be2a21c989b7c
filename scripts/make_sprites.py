#!/usr/bin/env python3
"""Draws every UI sprite of the game and writes its asset file.

Run it after changing a drawing; commit what it writes:
  content/sprites/<name>.png          RGBA PNG
  content/assets/Sprite/<Name>.json   {"type": "Sprite", "fields": {"file": ...}}

Only Python's standard library: shapes are signed distance functions, each
pixel's coverage comes from its distance to the edge (smooth edges without
supersampling), and zlib + struct write the PNG. Output is the same on every
run.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "sprites")
ASSETS = os.path.join(ROOT, "content", "assets", "Sprite")


# --- shapes: each is f(x, y) -> signed distance in pixels (< 0 inside) ---

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
    return d


def capsule(ax, ay, bx, by, r):
    """A thick line from a to b with round ends."""
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    """A closed polygon (any winding)."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy or 1)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


# --- canvas ---

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied RGBA, 0..1

    def draw(self, shape, color, box=None):
        """Paints `shape` in `color` (r, g, b, a in 0..255) over what is there.
        `color` may be a function (x, y) -> colour for gradients."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                cx, cy = x + 0.5, y + 0.5
                coverage = 0.5 - shape(cx, cy)
                if coverage <= 0:
                    continue
                c = color(cx, cy) if callable(color) else color
                a = min(coverage, 1.0) * c[3] / 255
                p = self.px[y * self.w + x]
                for i in range(3):
                    p[i] = c[i] / 255 * a + p[i] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)  # no filter
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                rows += bytes(max(0, min(255, round(v * 255))) for v in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def vertical(top, bottom, y0, y1):
    """A colour fading from `top` at y0 to `bottom` at y1."""
    def c(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return c


WHITE = (240, 238, 230, 255)
INK = (20, 22, 26, 255)
BLUE = (47, 111, 220, 255)
RED = (210, 60, 60, 255)
GREY = (70, 74, 82, 255)


def round_button(size, fill, symbol):
    """A round touch button: a dark rim, a filled disc, a light symbol."""
    c = Canvas(size, size)
    m = size / 2
    c.draw(circle(m, m, m - 2), (0, 0, 0, 110))
    c.draw(circle(m, m, m - 6), fill)
    c.draw(ring(m, m, m - 8, 3), (255, 255, 255, 90))
    c.draw(symbol, WHITE)
    return c


def hand(mx, my, s, flip=False):
    """A palm with four fingers and a thumb, about `s` tall, centred at (mx, my)."""
    sx = -1 if flip else 1
    parts = [rounded_rect(mx - 0.28 * s, my - 0.05 * s, mx + 0.28 * s, my + 0.42 * s, 0.12 * s)]
    for dx, top in [(-0.21, -0.38), (-0.07, -0.46), (0.07, -0.44), (0.21, -0.34)]:
        parts.append(capsule(mx + dx * s, my, mx + dx * s, my + top * s, 0.065 * s))
    parts.append(capsule(mx - sx * 0.28 * s, my + 0.2 * s, mx - sx * 0.45 * s, my + 0.02 * s,
                         0.07 * s))
    return union(*parts)


def lock_mark():
    c = Canvas(64, 64)
    body = rounded_rect(14, 28, 50, 58, 5)
    shackle = subtract(ring(32, 28, 12, 6), rounded_rect(0, 28, 64, 64, 0))
    legs = union(capsule(20, 28, 20, 32, 3), capsule(44, 28, 44, 32, 3))
    c.draw(outline(union(body, shackle, legs), 4), (0, 0, 0, 160))
    c.draw(union(shackle, legs), (200, 200, 205, 255))
    c.draw(body, vertical((225, 185, 70, 255), (170, 125, 35, 255), 28, 58))
    c.draw(union(circle(32, 40, 4), capsule(32, 40, 32, 50, 2)), INK)
    return c


def jump():
    m = 64
    arrow = union(polygon([(m, 26), (m + 26, 56), (m - 26, 56)]), rounded_rect(m - 9, 52, m + 9, 92, 3))
    return round_button(128, GREY, union(arrow, rounded_rect(m - 30, 98, m + 30, 106, 3)))


def crouch():
    m = 64
    arrow = union(polygon([(m, 86), (m + 26, 56), (m - 26, 56)]), rounded_rect(m - 9, 24, m + 9, 60, 3))
    return round_button(128, GREY, union(arrow, rounded_rect(m - 30, 96, m + 30, 104, 3)))


def stick_base():
    c = Canvas(192, 192)
    c.draw(circle(96, 96, 92), (10, 12, 16, 90))
    c.draw(ring(96, 96, 88, 4), (255, 255, 255, 120))
    for ang in range(0, 360, 90):  # direction marks
        a = math.radians(ang)
        tip = (96 + 78 * math.cos(a), 96 + 78 * math.sin(a))
        l = (96 + 66 * math.cos(a + 0.12), 96 + 66 * math.sin(a + 0.12))
        r = (96 + 66 * math.cos(a - 0.12), 96 + 66 * math.sin(a - 0.12))
        c.draw(polygon([tip, l, r]), (255, 255, 255, 110))
    return c


def stick_knob():
    c = Canvas(96, 96)
    c.draw(circle(48, 50, 44), (0, 0, 0, 90))
    c.draw(circle(48, 48, 42), vertical((225, 228, 235, 235), (140, 146, 158, 235), 6, 90))
    c.draw(ring(48, 48, 30, 2), (90, 95, 105, 160))
    return c


def preview_frame():
    c = Canvas(256, 160)
    c.draw(outline(rounded_rect(4, 4, 252, 156, 10), 6), (200, 200, 205, 255))
    c.draw(outline(rounded_rect(4, 4, 252, 156, 10), 1.5), (0, 0, 0, 200))
    for x, y, dx, dy in [(10, 10, 1, 1), (246, 10, -1, 1), (10, 150, 1, -1), (246, 150, -1, -1)]:
        c.draw(union(capsule(x, y, x + 22 * dx, y, 2.5), capsule(x, y, x, y + 22 * dy, 2.5)),
               (225, 185, 70, 255))
    return c


def tips_scene(draw_subject):
    """A tips card: a dark room with a floor line, then the chapter's subject."""
    c = Canvas(256, 160)
    card = rounded_rect(0, 0, 256, 160, 12)
    c.draw(card, vertical((38, 44, 52, 255), (14, 16, 20, 255), 0, 160))
    c.draw(intersect(card, rounded_rect(0, 118, 256, 170, 0)), (28, 30, 34, 255),
           box=(0, 116, 256, 160))
    c.draw(outline(rounded_rect(1, 1, 255, 159, 12), 2), (120, 125, 135, 255))
    draw_subject(c)
    return c


def key_shape(x, y, s):
    """A key lying left to right, its bow at (x, y), about 3s long."""
    return union(ring(x, y, s * 0.45, s * 0.22),
                 capsule(x + s * 0.55, y, x + s * 2.6, y, s * 0.12),
                 rounded_rect(x + s * 2.0, y, x + s * 2.15, y + s * 0.5, 1),
                 rounded_rect(x + s * 2.35, y, x + s * 2.5, y + s * 0.4, 1))


def tips0(c):
    # The blue hand flies out on its cable towards a key.
    c.draw(capsule(48, 100, 150, 70, 2), (180, 190, 210, 255))
    c.draw(hand(40, 96, 34), BLUE)
    c.draw(circle(150, 70, 10), BLUE)
    c.draw(key_shape(175, 70, 16), (225, 185, 70, 255))


def tips1(c):
    # A locked door and the key that opens it.
    c.draw(rounded_rect(120, 30, 190, 118, 3), (90, 64, 44, 255))
    c.draw(outline(rounded_rect(120, 30, 190, 118, 3), 3), (50, 36, 26, 255))
    c.draw(circle(180, 78, 4), (225, 185, 70, 255))
    c.draw(key_shape(36, 90, 14), (225, 185, 70, 255))
    c.draw(polygon([(90, 84), (108, 90), (90, 96)]), WHITE)


def tips2(c):
    # The elevator car with its floor arrows.
    c.draw(rounded_rect(96, 22, 160, 118, 3), (70, 76, 86, 255))
    c.draw(rounded_rect(100, 26, 127, 118, 1), (110, 118, 130, 255))
    c.draw(rounded_rect(129, 26, 156, 118, 1), (110, 118, 130, 255))
    c.draw(polygon([(196, 40), (212, 62), (180, 62)]), WHITE)
    c.draw(polygon([(196, 100), (212, 78), (180, 78)]), WHITE)
    c.draw(capsule(58, 74, 90, 74, 3), (180, 190, 210, 255))
    c.draw(hand(44, 74, 30, flip=True), RED)


def tips3(c):
    # Eyes in the dark: something waits on the upper floor; keep moving.
    c.draw(circle(160, 70, 42), (8, 8, 10, 230))
    for ex in (146, 174):
        c.draw(polygon([(ex - 10, 66), (ex + 10, 62), (ex + 6, 72), (ex - 8, 72)]), (230, 40, 30, 255))
    for i, x in enumerate((40, 62, 84)):  # footsteps leading away
        c.draw(rounded_rect(x, 104 - (i % 2) * 10, x + 10, 114 - (i % 2) * 10, 4), (200, 200, 205, 200))


def hint():
    # A light bulb: an idea.
    c = Canvas(64, 64)
    bulb = union(circle(32, 26, 18), polygon([(20, 34), (44, 34), (39, 46), (25, 46)]))
    c.draw(outline(bulb, 4), (0, 0, 0, 150))
    c.draw(bulb, vertical((255, 236, 140, 255), (235, 180, 50, 255), 8, 46))
    c.draw(rounded_rect(24, 46, 40, 56, 3), (150, 155, 165, 255))
    c.draw(capsule(26, 51, 38, 51, 1), (90, 95, 105, 255))
    c.draw(capsule(25, 20, 29, 14, 2), (255, 255, 255, 180))
    return c


def key_icon():
    c = Canvas(64, 64)
    k = key_shape(14, 26, 15)
    c.draw(outline(k, 4), (0, 0, 0, 150))
    c.draw(k, vertical((240, 205, 90, 255), (185, 135, 40, 255), 14, 40))
    return c


def panel():
    c = Canvas(256, 256)
    c.draw(rounded_rect(4, 6, 252, 254, 18), (0, 0, 0, 120))
    c.draw(rounded_rect(2, 2, 250, 250, 18), vertical((30, 34, 40, 235), (16, 18, 22, 235), 2, 250))
    c.draw(outline(rounded_rect(2, 2, 250, 250, 18), 2), (120, 125, 135, 255))
    return c


def button():
    c = Canvas(192, 64)
    c.draw(rounded_rect(2, 4, 190, 62, 14), (0, 0, 0, 110))
    c.draw(rounded_rect(2, 2, 190, 60, 14), vertical((96, 102, 112, 255), (58, 62, 70, 255), 2, 60))
    c.draw(outline(rounded_rect(2, 2, 190, 60, 14), 2), (170, 175, 185, 255))
    return c


SPRITES = [
    ("LockMark", "lock_mark", lock_mark),
    ("HandBlue", "hand_blue", lambda: round_button(128, BLUE, hand(64, 64, 72))),
    ("HandRed", "hand_red", lambda: round_button(128, RED, hand(64, 64, 72, flip=True))),
    ("Jump", "jump", jump),
    ("Crouch", "crouch", crouch),
    ("StickBase", "stick_base", stick_base),
    ("StickKnob", "stick_knob", stick_knob),
    ("PreviewFrame", "preview_frame", preview_frame),
    ("Tips0", "tips0", lambda: tips_scene(tips0)),
    ("Tips1", "tips1", lambda: tips_scene(tips1)),
    ("Tips2", "tips2", lambda: tips_scene(tips2)),
    ("Tips3", "tips3", lambda: tips_scene(tips3)),
    ("Hint", "hint", hint),
    ("KeyIcon", "key_icon", key_icon),
    ("Panel", "panel", panel),
    ("Button", "button", button),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(ASSETS, exist_ok=True)
    for asset, name, draw in SPRITES:
        c = draw()
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(c.png())
        with open(os.path.join(ASSETS, asset + ".json"), "w") as f:
            json.dump({"type": "Sprite", "fields": {"file": "sprites/%s.png" % name}}, f)
            f.write("\n")
        print("%-13s sprites/%s.png  %dx%d" % (asset, name, c.w, c.h))


if __name__ == "__main__":
    main()
