#!/usr/bin/env python3
"""Writes the world sprites of the tower as SVG files under assets/sprites/.

Every sprite is drawn here from flat shapes with soft two-stop gradients and an outline of the
fill's own hue, so the set stays one look and can be tuned and made again:
`python3 scripts/make-art.py`. Output is deterministic (no randomness without a fixed seed).

World sprites carry data-ppu="270": the 1080 px reference width is 4 world units, so a floor's
street from -1.6 to 1.6 and a cloud's crossing from -2 to 2 fit the screen. Interface icons have
no data-ppu (the interface sizes them).
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
BONUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "bonus")
STREET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "street")
AQUARIUM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "aquarium")
PPU = 270

GENERATORS = ["Guppies", "Goldfish", "Clownfish", "Angelfish", "Seahorses",
              "Jellyfish", "Octopuses", "Rays", "Sharks", "Whales"]


# ---------------------------------------------------------------- colour helpers

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def dark(c, f=0.62):
    """The outline of a fill: the same hue, darker."""
    r, g, b = rgb(c)
    return hexc(r * f, g * f, b * f)


def light(c, f=0.45):
    r, g, b = rgb(c)
    return hexc(r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f)


def mix(a, b, t):
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexc(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


# ---------------------------------------------------------------- svg helpers

class Svg:
    """One sprite file: its size, gradients and shapes."""

    def __init__(self, width, height, ppu=None, pivot=None):
        self.width = width
        self.height = height
        self.ppu = ppu
        self.pivot = pivot
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def linear(self, top, bottom, horizontal=False, opacity=(1.0, 1.0)):
        """A two-stop gradient, top to bottom (or left to right); returns its fill value."""
        gid = self._id("g")
        x2, y2 = ("100%", "0%") if horizontal else ("0%", "100%")
        self.defs.append(
            '<linearGradient id="%s" x1="0%%" y1="0%%" x2="%s" y2="%s">'
            '<stop offset="0%%" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="100%%" stop-color="%s" stop-opacity="%g"/></linearGradient>'
            % (gid, x2, y2, top, opacity[0], bottom, opacity[1]))
        return "url(#%s)" % gid

    def radial(self, inner, outer, cx="40%", cy="35%", r="65%", opacity=(1.0, 1.0)):
        gid = self._id("r")
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s">'
            '<stop offset="0%%" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="100%%" stop-color="%s" stop-opacity="%g"/></radialGradient>'
            % (gid, cx, cy, r, inner, opacity[0], outer, opacity[1]))
        return "url(#%s)" % gid

    def add(self, text):
        self.body.append(text)

    def text(self):
        attrs = 'xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"' % (
            self.width, self.height, self.width, self.height)
        if self.ppu is not None:
            attrs += ' data-ppu="%d"' % self.ppu
        if self.pivot is not None:
            attrs += ' data-pivot="%g %g"' % self.pivot
        out = ["<svg %s>" % attrs]
        if self.defs:
            out.append("  <defs>")
            out.extend("    " + d for d in self.defs)
            out.append("  </defs>")
        out.extend("  " + b for b in self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def stroke(colour, width=3):
    return 'stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (colour, width)


def eye(s, cx, cy, r, outline, look=-1.0):
    """A big friendly eye looking the way the fish swims (left by default), with a highlight."""
    s.add('<circle cx="%g" cy="%g" r="%g" fill="#FFFFFF" %s/>' % (cx, cy, r, stroke(outline, 2.5)))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="#1E3350"/>' % (cx + look * r * 0.28, cy + r * 0.08, r * 0.58))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="#FFFFFF"/>' % (cx + look * r * 0.5, cy - r * 0.25, r * 0.22))


def smile(s, x, y, w, outline):
    s.add('<path d="M %g %g Q %g %g %g %g" fill="none" %s/>' % (x, y, x + w * 0.5, y + w * 0.45, x + w, y - w * 0.05,
                                                                    stroke(outline, 2.5)))


def cheek(s, x, y, r):
    s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FF8FA8" opacity="0.45"/>' % (x, y, r, r * 0.65))


def shine(s, cx, cy, rx, ry, rotate=-20):
    s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" opacity="0.45" transform="rotate(%g %g %g)"/>'
          % (cx, cy, rx, ry, rotate, cx, cy))


def write(path, svg):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(svg.text())


# ---------------------------------------------------------------- fishes (art faces left)

def fish_guppies(s):
    body, tail = "#7FE0C8", "#FF6F91"
    o, ot = dark("#2BAE9A"), dark(tail)
    s.add('<path d="M 52 32 Q 74 6 92 12 Q 84 32 92 52 Q 74 58 52 32 Z" fill="%s" %s/>'
          % (s.linear(light(tail, 0.3), tail, horizontal=True), stroke(ot)))
    for y in (20, 32, 44):
        s.add('<path d="M 60 32 L 86 %d" fill="none" stroke="%s" stroke-width="2" opacity="0.5"/>' % (y, ot))
    s.add('<path d="M 30 20 Q 40 8 50 18" fill="%s" %s/>' % (tail, stroke(ot, 2.5)))
    s.add('<ellipse cx="34" cy="33" rx="24" ry="15" fill="%s" %s/>' % (s.linear(light(body, 0.3), "#2BAE9A"), stroke(o)))
    shine(s, 30, 25, 9, 3.5)
    eye(s, 22, 30, 8, o)
    smile(s, 12, 38, 7, o)


def fish_goldfish(s):
    body = "#FFA63D"
    o = dark("#F07E1B")
    s.add('<path d="M 64 34 Q 80 8 94 14 Q 88 26 80 34 Q 90 44 94 56 Q 78 60 64 34 Z" fill="%s" %s/>'
          % (s.linear("#FFD08A", "#F07E1B", horizontal=True), stroke(o)))
    s.add('<path d="M 36 14 Q 48 2 60 14" fill="%s" %s/>' % ("#FFC46B", stroke(o, 2.5)))
    s.add('<ellipse cx="42" cy="34" rx="29" ry="22" fill="%s" %s/>' % (s.radial("#FFD27A", "#F07E1B"), stroke(o)))
    s.add('<path d="M 38 50 Q 44 60 52 52" fill="#FFC46B" %s/>' % stroke(o, 2.5))
    s.add('<path d="M 52 22 Q 58 34 52 46" fill="none" stroke="%s" stroke-width="2.5" opacity="0.6"/>' % o)
    shine(s, 36, 22, 11, 4)
    eye(s, 26, 30, 9, o)
    cheek(s, 30, 42, 4)
    smile(s, 14, 40, 8, o)


def fish_clownfish(s):
    body = "#FF8C2E"
    o = dark("#E8590C")
    s.add('<path d="M 70 34 Q 84 14 94 18 Q 88 34 94 50 Q 84 54 70 34 Z" fill="%s" %s/>'
          % (body, stroke(o)))
    s.add('<path d="M 30 18 Q 46 4 64 18" fill="%s" %s/>' % (body, stroke(o, 2.5)))
    s.add('<ellipse cx="44" cy="34" rx="32" ry="19" fill="%s" %s/>' % (s.linear("#FFB36B", "#E8590C"), stroke(o)))
    for x, w in ((30, 5.5), (52, 5), (70, 3.5)):
        half = 19 * math.sqrt(max(0.0, 1 - ((x - 44) / 32.0) ** 2)) - 1.5
        s.add('<ellipse cx="%g" cy="34" rx="%g" ry="%g" fill="#FFFFFF" stroke="#3B2A20" stroke-width="2"/>'
              % (x, w, half))
    shine(s, 40, 22, 10, 3.5)
    eye(s, 20, 31, 8, o)
    smile(s, 9, 40, 7, o)


def fish_angelfish(s):
    o = dark("#E0A800")
    fin = s.linear("#FFE88A", "#F2B600")
    s.add('<path d="M 40 30 Q 56 -2 86 6 Q 66 24 62 44 Z" fill="%s" %s/>' % (fin, stroke(o)))
    s.add('<path d="M 40 66 Q 56 100 86 92 Q 66 74 62 54 Z" fill="%s" %s/>' % (fin, stroke(o)))
    s.add('<path d="M 64 49 Q 80 34 92 38 Q 86 49 92 60 Q 80 64 64 49 Z" fill="%s" %s/>' % (fin, stroke(o)))
    s.add('<path d="M 8 49 Q 20 22 44 22 Q 68 26 68 49 Q 68 72 44 76 Q 20 76 8 49 Z" fill="%s" %s/>'
          % (s.linear("#FFF2A8", "#FFC21A"), stroke(o)))
    for x in (36, 52):
        s.add('<path d="M %d 25 Q %d 49 %d 74" fill="none" stroke="#3A5A8C" stroke-width="5" opacity="0.75"/>'
              % (x, x + 4, x))
    shine(s, 30, 34, 10, 4)
    eye(s, 22, 44, 8.5, o)
    smile(s, 11, 55, 7, o)


def fish_seahorses(s):
    o = dark("#F4A300")
    body = s.linear("#FFE27A", "#F4A300")
    s.add('<path d="M 36 30 Q 52 36 50 56 Q 48 74 36 82 Q 28 90 36 94 Q 46 96 44 86" fill="none" %s/>'
          % stroke(o, 9))
    s.add('<path d="M 36 30 Q 52 36 50 56 Q 48 74 36 82 Q 28 90 36 94 Q 46 96 44 86" fill="none" '
          'stroke="#FFD23F" stroke-width="4" stroke-linecap="round"/>')
    s.add('<path d="M 30 26 Q 52 26 54 48 Q 54 68 38 72 Q 26 70 28 52 Q 30 40 30 26 Z" fill="%s" %s/>'
          % (body, stroke(o)))
    s.add('<path d="M 50 40 Q 60 44 58 56 Q 54 52 50 52 Z" fill="#FFC0A0" %s/>' % stroke(o, 2))
    for y in (44, 52, 60):
        s.add('<path d="M 32 %d Q 38 %d 44 %d" fill="none" stroke="%s" stroke-width="2" opacity="0.5"/>'
              % (y, y + 3, y, o))
    s.add('<ellipse cx="32" cy="20" rx="15" ry="13" fill="%s" %s/>' % (body, stroke(o)))
    s.add('<path d="M 20 18 L 4 20 Q 2 26 6 27 L 20 26 Z" fill="#FFD23F" %s/>' % stroke(o, 2.5))
    s.add('<path d="M 30 8 L 34 2 L 38 8 L 42 4 L 44 12" fill="#FFC21A" %s/>' % stroke(o, 2))
    eye(s, 30, 18, 6.5, o)
    cheek(s, 36, 26, 3)


def fish_jellyfish(s):
    bell = "#F7A8E0"
    o = dark("#C77DDB")
    for i, x in enumerate((20, 32, 44, 56, 68)):
        sway = 6 if i % 2 else -6
        s.add('<path d="M %d 52 Q %d 66 %d 78 Q %d 88 %d 94" fill="none" stroke="%s" stroke-width="3.5" '
              'stroke-linecap="round" opacity="0.85"/>' % (x, x + sway, x, x - sway, x + sway // 2, o))
    s.add('<path d="M 8 50 Q 8 8 44 8 Q 80 8 80 50 Q 74 56 68 50 Q 62 56 56 50 Q 50 56 44 50 Q 38 56 32 50 '
          'Q 26 56 20 50 Q 14 56 8 50 Z" fill="%s" %s opacity="0.95"/>'
          % (s.linear("#FCD6F2", "#C77DDB"), stroke(o)))
    shine(s, 30, 20, 11, 5)
    for x, y in ((58, 20), (66, 32), (52, 30)):
        s.add('<circle cx="%d" cy="%d" r="2.5" fill="#FFFFFF" opacity="0.6"/>' % (x, y))
    eye(s, 30, 34, 7, o, look=0.0)
    eye(s, 52, 34, 7, o, look=0.0)
    smile(s, 36, 42, 8, o)
    cheek(s, 22, 42, 4)
    cheek(s, 62, 42, 4)


def fish_octopuses(s):
    o = dark("#D64545")
    leg = s.linear("#FF8C8C", "#C93A3A")
    for x0, x1, curl in ((26, 8, -1), (36, 22, -1), (48, 48, 1), (60, 74, 1), (70, 90, 1)):
        s.add('<path d="M %d 56 Q %d 80 %d 86 Q %d 92 %d 84" fill="none" %s/>'
              % (x0, (x0 + x1) // 2, x1, x1 + 6 * curl, x1 + 8 * curl, stroke(o, 11)))
        s.add('<path d="M %d 56 Q %d 80 %d 86 Q %d 92 %d 84" fill="none" stroke="#F26B6B" stroke-width="6" '
              'stroke-linecap="round"/>' % (x0, (x0 + x1) // 2, x1, x1 + 6 * curl, x1 + 8 * curl))
    s.add('<path d="M 14 52 Q 10 8 48 8 Q 86 8 82 52 Q 78 66 48 66 Q 18 66 14 52 Z" fill="%s" %s/>'
          % (s.radial("#FFA3A3", "#D64545"), stroke(o)))
    for x, y, r in ((62, 22, 4), (70, 34, 3), (56, 14, 2.5)):
        s.add('<circle cx="%d" cy="%d" r="%g" fill="%s" opacity="0.5"/>' % (x, y, r, o))
    shine(s, 32, 20, 11, 5)
    eye(s, 34, 40, 8, o)
    eye(s, 56, 40, 8, o)
    smile(s, 40, 52, 9, o)
    cheek(s, 24, 50, 4)
    del leg


def fish_rays(s):
    o = dark("#4A7FB5")
    s.add('<path d="M 76 40 Q 96 44 110 36" fill="none" %s/>' % stroke(o, 4))
    s.add('<path d="M 6 40 Q 24 30 38 10 Q 56 16 80 40 Q 56 64 38 70 Q 24 50 6 40 Z" fill="%s" %s/>'
          % (s.linear("#B8D6F2", "#4A7FB5"), stroke(o)))
    s.add('<path d="M 24 40 Q 40 36 62 40 Q 40 46 24 40 Z" fill="#FFFFFF" opacity="0.25"/>')
    for x, y in ((48, 26), (56, 34), (50, 52)):
        s.add('<circle cx="%d" cy="%d" r="2.5" fill="#FFFFFF" opacity="0.55"/>' % (x, y))
    shine(s, 38, 24, 10, 3.5, rotate=-40)
    eye(s, 22, 36, 6.5, o)
    eye(s, 34, 32, 6.5, o)
    smile(s, 14, 46, 8, o)


def fish_sharks(s):
    o = dark("#6F8AA6")
    grey = s.linear("#C4D3E2", "#6F8AA6")
    s.add('<path d="M 92 32 Q 108 8 118 6 Q 112 30 104 34 Q 112 44 116 58 Q 104 56 92 36 Z" fill="%s" %s/>'
          % (grey, stroke(o)))
    s.add('<path d="M 50 18 Q 58 0 72 2 Q 66 10 68 20 Z" fill="%s" %s/>' % (grey, stroke(o)))
    s.add('<path d="M 6 34 Q 14 16 50 16 Q 86 18 98 34 Q 86 52 50 54 Q 14 54 6 34 Z" fill="%s" %s/>'
          % (grey, stroke(o)))
    s.add('<path d="M 10 38 Q 30 54 60 52 Q 84 48 94 38 Q 60 46 10 38 Z" fill="#F4F8FC" opacity="0.95"/>')
    s.add('<path d="M 48 44 Q 60 56 70 50 Q 62 46 56 42 Z" fill="%s" %s/>' % ("#A9BCCF", stroke(o, 2)))
    for x in (40, 45):
        s.add('<path d="M %d 28 Q %d 34 %d 40" fill="none" stroke="%s" stroke-width="2"/>' % (x, x + 2, x, o))
    shine(s, 36, 22, 12, 3.5)
    eye(s, 24, 28, 7, o)
    smile(s, 10, 40, 12, o)
    cheek(s, 28, 38, 3.5)


def fish_whales(s):
    o = dark("#2F5FBF")
    blue = s.linear("#7FA8F5", "#2F5FBF")
    s.add('<path d="M 100 40 Q 112 26 126 18 Q 122 32 114 40 Q 124 48 126 62 Q 112 54 100 44 Z" fill="%s" %s/>'
          % (blue, stroke(o)))
    s.add('<path d="M 6 44 Q 6 10 54 10 Q 96 10 108 42 Q 100 70 56 72 Q 8 72 6 44 Z" fill="%s" %s/>'
          % (blue, stroke(o)))
    s.add('<path d="M 10 52 Q 24 70 56 70 Q 88 68 100 52 Q 60 60 10 52 Z" fill="#DCE9FF"/>')
    for y in (57, 62, 66):
        s.add('<path d="M 22 %d Q 56 %d 88 %d" fill="none" stroke="#9DB7E6" stroke-width="1.5"/>' % (y, y + 4, y - 2))
    s.add('<path d="M 46 54 Q 54 76 66 70 Q 60 62 58 54 Z" fill="#5C88E0" %s/>' % stroke(o, 2.5))
    shine(s, 44, 22, 16, 5)
    eye(s, 26, 36, 8, o)
    smile(s, 10, 48, 14, o)
    cheek(s, 32, 48, 4.5)


FISHES = {
    "Guppies": (96, 64, fish_guppies),
    "Goldfish": (96, 64, fish_goldfish),
    "Clownfish": (96, 64, fish_clownfish),
    "Angelfish": (96, 98, fish_angelfish),
    "Seahorses": (64, 98, fish_seahorses),
    "Jellyfish": (88, 98, fish_jellyfish),
    "Octopuses": (96, 96, fish_octopuses),
    "Rays": (112, 80, fish_rays),
    "Sharks": (120, 60, fish_sharks),
    "Whales": (128, 80, fish_whales),
}


def make_fishes():
    for name, (w, h, draw) in FISHES.items():
        s = Svg(w, h, ppu=PPU)
        draw(s)
        write("fishes/%sFish.svg" % name, s)
        for kind in ("Icon", "OpenedIcon", "ClosedIcon"):
            write("fishes/%s%s.svg" % (name, kind), icon(w, h, draw, kind))
    # A golden rarity of every fish for the special ones: the guppy and the whale dressed in gold.
    for name in ("Guppies", "Whales"):
        w, h, draw = FISHES[name]
        s = Svg(w + 16, h + 16, ppu=PPU)
        s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>'
              % ((w + 16) / 2, (h + 16) / 2, (w + 16) / 2, (h + 16) / 2,
                 s.radial("#FFF3B0", "#FFD23F", cx="50%", cy="50%", r="50%", opacity=(0.8, 0.0))))
        s.add('<g transform="translate(8 8)">')
        draw(s)
        s.add("</g>")
        write("fishes/SpecialFish%s.svg" % name, s)


def icon(w, h, draw, kind):
    """A round badge with the fish on it; the closed icon is the fish's shadow behind a lock."""
    s = Svg(128, 128)
    closed = kind == "ClosedIcon"
    ring = "#B8C4CC" if closed else "#47A8E0"
    s.add('<circle cx="64" cy="64" r="58" fill="%s" %s/>'
          % (s.linear("#EEF2F5", "#C9D3DA") if closed else s.linear("#D8F4FF", "#9DDCF5"), stroke(dark(ring), 4)))
    scale = min(92.0 / w, 84.0 / h)
    s.add('<g transform="translate(%g %g) scale(%g)"%s>'
          % (64 - w * scale / 2, 64 - h * scale / 2, scale, ' opacity="0.35"' if closed else ""))
    if closed:
        inner = Svg(w, h)
        draw(inner)
        # The shadow: every shape in one flat grey (gradients are not needed for a silhouette).
        for part in inner.body:
            s.add(silhouette(part, "#6E7F8C"))
    else:
        draw(s)
    s.add("</g>")
    if closed:
        lock(s, 64, 70)
    return s


def silhouette(element, colour):
    import re
    element = re.sub(r'fill="(?!none)[^"]*"', 'fill="%s"' % colour, element)
    return re.sub(r'stroke="[^"]*"', 'stroke="%s"' % colour, element)


def lock(s, cx, cy):
    o = "#4E5D69"
    s.add('<path d="M %g %g L %g %g Q %g %g %g %g Q %g %g %g %g L %g %g" fill="none" %s/>'
          % (cx - 12, cy - 8, cx - 12, cy - 18, cx - 12, cy - 32, cx, cy - 32, cx + 12, cy - 32, cx + 12, cy - 18,
             cx + 12, cy - 8, stroke(o, 6)))
    s.add('<rect x="%g" y="%g" width="36" height="30" rx="7" fill="%s" %s/>'
          % (cx - 18, cy - 10, s.linear("#AEBBC6", "#7D8C98"), stroke(o, 3)))
    s.add('<circle cx="%g" cy="%g" r="4.5" fill="%s"/>' % (cx, cy + 3, o))


# ---------------------------------------------------------------- tanks

TANK_W, TANK_H = 420, 240

# water top, water bottom, sand, plant colour, accent, decoration
TANKS = {
    "Guppies": ("#9DDCF5", "#47A8E0", "#F2D49B", "#5BC46A", "#FF6F91", "pebbles"),
    "Goldfish": ("#8FE3DC", "#36A6B8", "#F2D49B", "#4CB860", "#FFB347", "arch"),
    "Clownfish": ("#7FD8EA", "#2A8FB0", "#F5DDA8", "#FF8FB8", "#FF9F43", "anemone"),
    "Angelfish": ("#86DDC8", "#2D9C9A", "#E8CF98", "#3FAE5A", "#FFE066", "driftwood"),
    "Seahorses": ("#6FD0D8", "#2A8FB0", "#F2D49B", "#A3C93A", "#FFD23F", "kelp"),
    "Jellyfish": ("#7FA8E8", "#3A4FA8", "#D9C6A0", "#B58CF0", "#F7A8E0", "glow"),
    "Octopuses": ("#5CC8D7", "#1F7FA8", "#E0B872", "#D96B6B", "#FF7B7B", "cave"),
    "Rays": ("#74D4E8", "#2A8FB0", "#F2D49B", "#6CC27A", "#8FB8DE", "shells"),
    "Sharks": ("#4FA8D8", "#1D5F93", "#D6B77E", "#4C9E78", "#A7BCD1", "wreck"),
    "Whales": ("#3C8CC8", "#0B3C5D", "#C9B48A", "#3F8F9E", "#5B8DEF", "coral"),
}


def seaweed(s, x, base, height, colour, sway, width=9):
    o = dark(colour)
    d = "M %g %g Q %g %g %g %g Q %g %g %g %g" % (
        x, base, x + sway, base - height * 0.35, x, base - height * 0.6, x - sway, base - height * 0.85,
        x + sway * 0.4, base - height)
    s.add('<path d="%s" fill="none" %s/>' % (d, stroke(o, width + 4)))
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (d, colour, width))


def rock(s, cx, cy, rx, ry, colour="#9AA8B5"):
    s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>'
          % (cx, cy, rx, ry, s.linear(light(colour, 0.3), colour), stroke(dark(colour), 3)))
    s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" opacity="0.3"/>'
          % (cx - rx * 0.3, cy - ry * 0.4, rx * 0.35, ry * 0.2))


def decoration(s, kind, accent, plant, sand_y):
    """What stands behind the sand line; `on_sand` draws what lies on it."""
    rnd = random.Random(kind)
    if kind == "pebbles":
        pass
    elif kind == "arch":

        c = "#C9A27A"
        s.add('<path d="M 250 %g L 250 %g Q 250 %g 290 %g Q 330 %g 330 %g L 330 %g L 310 %g L 310 %g '
              'Q 310 %g 290 %g Q 270 %g 270 %g L 270 %g Z" fill="%s" %s/>'
              % (sand_y + 24, sand_y - 50, sand_y - 90, sand_y - 90, sand_y - 90, sand_y - 50, sand_y + 24,
                 sand_y + 24, sand_y - 48, sand_y - 70, sand_y - 70, sand_y - 70, sand_y - 48, sand_y + 24,
                 s.linear(light(c, 0.3), c), stroke(dark(c), 3)))
    elif kind == "anemone":
        for cx in (110, 300):
            for i in range(9):
                a = math.pi * (0.15 + 0.7 * i / 8)
                x2, y2 = cx - math.cos(a) * 34, sand_y + 8 - math.sin(a) * 40
                s.add('<path d="M %g %g Q %g %g %g %g" fill="none" %s/>'
                      % (cx, sand_y + 12, (cx + x2) / 2, y2 + 10, x2, y2, stroke(dark(plant), 10)))
                s.add('<path d="M %g %g Q %g %g %g %g" fill="none" stroke="%s" stroke-width="6" '
                      'stroke-linecap="round"/>' % (cx, sand_y + 12, (cx + x2) / 2, y2 + 10, x2, y2, plant))
                s.add('<circle cx="%g" cy="%g" r="4" fill="#FFD6E6"/>' % (x2, y2))
    elif kind == "driftwood":
        c = "#A0764E"
        s.add('<path d="M 220 %g Q 260 %g 300 %g L 360 %g Q 350 %g 300 %g Q 260 %g 226 %g Z" fill="%s" %s/>'
              % (sand_y + 16, sand_y - 10, sand_y - 30, sand_y - 60, sand_y - 40, sand_y - 12, sand_y + 8,
                 sand_y + 22, s.linear(light(c, 0.25), c), stroke(dark(c), 3)))
    elif kind == "kelp":
        for x in (150, 250, 360):
            seaweed(s, x, sand_y + 20, 170, "#C9B23A", 14, 12)
    elif kind == "glow":
        for i in range(14):
            x, y = rnd.uniform(20, TANK_W - 20), rnd.uniform(20, sand_y - 20)
            s.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFF6C9" opacity="0.55"/>' % (x, y, rnd.uniform(1.5, 3)))
    elif kind == "cave":
        c = "#8C97A6"
        s.add('<path d="M 230 %g Q 236 %g 300 %g Q 370 %g 380 %g Z" fill="%s" %s/>'
              % (sand_y + 24, sand_y - 70, sand_y - 84, sand_y - 70, sand_y + 24, s.linear(light(c, 0.3), c),
                 stroke(dark(c), 3)))
        s.add('<path d="M 278 %g Q 300 %g 322 %g Z" fill="#3B4654"/>' % (sand_y + 24, sand_y - 26, sand_y + 24))
    elif kind == "wreck":
        c = "#8A6A4E"
        s.add('<path d="M 220 %g L 236 %g L 370 %g L 390 %g Z" fill="%s" %s/>'
              % (sand_y + 22, sand_y - 24, sand_y - 40, sand_y + 22, s.linear(light(c, 0.2), c), stroke(dark(c), 3)))
        s.add('<path d="M 300 %g L 304 %g" fill="none" %s/>' % (sand_y - 32, sand_y - 110, stroke(dark(c), 6)))
        s.add('<circle cx="270" cy="%g" r="7" fill="#2B3A4A"/><circle cx="320" cy="%g" r="7" fill="#2B3A4A"/>'
              % (sand_y - 8, sand_y - 14))
    elif kind == "coral":
        for cx, c in ((90, "#FF8A7A"), (320, "#FFB347"), (370, "#F7A8E0")):
            for dx, h in ((-14, 50), (0, 70), (14, 44)):
                s.add('<path d="M %g %g L %g %g" fill="none" %s/>' % (cx, sand_y + 16, cx + dx, sand_y + 16 - h,
                                                                       stroke(dark(c), 13)))
                s.add('<path d="M %g %g L %g %g" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                      % (cx, sand_y + 16, cx + dx, sand_y + 16 - h, c))


def on_sand(s, kind, sand_y):
    rnd = random.Random(kind + "sand")
    if kind == "pebbles":
        for i in range(9):
            x = 40 + i * 42 + rnd.uniform(-8, 8)
            rock(s, x, sand_y + 24 + rnd.uniform(-2, 6), rnd.uniform(7, 12), rnd.uniform(5, 7),
                 rnd.choice(["#FF9FB5", "#9DDCF5", "#FFE08A", "#B9E6A8"]))
    elif kind == "cave":
        star(s, 120, sand_y + 26, 14, "#FF9F43")
    elif kind == "shells":
        for x in (90, 200, 330):
            shell(s, x, sand_y + 32, rnd.choice(["#FFB38A", "#F4F0FF", "#FFD6E6"]))


def star(s, cx, cy, r, colour):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.48
        pts.append("%.1f,%.1f" % (cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    s.add('<polygon points="%s" fill="%s" %s/>' % (" ".join(pts), s.linear(light(colour, 0.35), colour),
                                                    stroke(dark(colour), 2.5)))


def shell(s, cx, cy, colour):
    o = dark(colour, 0.7)
    s.add('<path d="M %g %g Q %g %g %g %g Q %g %g %g %g Z" fill="%s" %s/>'
          % (cx - 14, cy, cx - 16, cy - 24, cx, cy - 24, cx + 16, cy - 24, cx + 14, cy, colour, stroke(o, 2.5)))
    for dx in (-7, 0, 7):
        s.add('<path d="M %g %g L %g %g" fill="none" stroke="%s" stroke-width="1.8"/>' % (cx, cy - 2, cx + dx, cy - 20, o))


def make_tank(name):
    top, bottom, sand, plant, accent, kind = TANKS[name]
    s = Svg(TANK_W, TANK_H, ppu=PPU)
    rnd = random.Random(name)
    s.add('<rect x="6" y="6" width="%d" height="%d" rx="22" fill="%s"/>'
          % (TANK_W - 12, TANK_H - 12, s.linear(top, bottom)))
    # Light falling in from above.
    for x in (60, 150, 260, 340):
        s.add('<polygon points="%d,6 %d,6 %d,%d %d,%d" fill="#FFFFFF" opacity="0.10"/>'
              % (x, x + 34, x - 10, TANK_H - 40, x - 60, TANK_H - 40))
    sand_y = TANK_H - 52
    # Far plants behind the sand line.
    for i in range(5):
        x = 30 + i * 90 + rnd.uniform(-12, 12)
        seaweed(s, x, sand_y + 16, rnd.uniform(70, 120), mix(plant, bottom, 0.35), rnd.uniform(-12, 12), 7)
    decoration(s, kind, accent, plant, sand_y)
    s.add('<path d="M 6 %g Q 80 %g 170 %g Q 270 %g 414 %g L 414 212 Q 414 234 392 234 L 28 234 Q 6 234 6 212 Z" '
          'fill="%s" %s/>' % (sand_y + 6, sand_y - 8, sand_y + 4, sand_y + 16, sand_y, s.linear(light(sand, 0.2), dark(sand, 0.85)),
                               stroke(dark(sand, 0.75), 3)))
    for i in range(12):
        s.add('<circle cx="%.1f" cy="%.1f" r="2" fill="%s" opacity="0.6"/>'
              % (rnd.uniform(20, TANK_W - 20), rnd.uniform(sand_y + 18, TANK_H - 14), dark(sand, 0.8)))
    on_sand(s, kind, sand_y)
    if kind not in ("kelp",):
        for x in (24, TANK_W - 30):
            seaweed(s, x, sand_y + 22, rnd.uniform(90, 140), plant, rnd.uniform(-14, 14), 10)
    rock(s, 60 if kind != "pebbles" else 372, sand_y + 18, 22, 13)
    for i in range(6):
        x, y = rnd.uniform(30, TANK_W - 30), rnd.uniform(30, sand_y - 40)
        s.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.55"/>'
              % (x, y, rnd.uniform(3, 6)))
    write("tower/%sTank.svg" % name, s)


def make_tank_front(name):
    top, bottom, sand, plant, accent, kind = TANKS[name]
    s = Svg(TANK_W, TANK_H, ppu=PPU)
    frame = "#DCE7F0"
    o = "#4F6B86"
    s.add('<path fill-rule="evenodd" d="M 24 0 L 396 0 Q 420 0 420 24 L 420 216 Q 420 240 396 240 L 24 240 '
          'Q 0 240 0 216 L 0 24 Q 0 0 24 0 Z M 30 16 Q 16 16 16 30 L 16 210 Q 16 224 30 224 L 390 224 '
          'Q 404 224 404 210 L 404 30 Q 404 16 390 16 Z" fill="%s" %s/>' % (s.linear("#F4F8FB", frame), stroke(o, 3)))
    # Glass: two soft diagonal highlights and a rim of light along the top.
    s.add('<polygon points="60,16 110,16 40,224 16,224 16,170" fill="#FFFFFF" opacity="0.16"/>')
    s.add('<polygon points="128,16 146,16 80,224 62,224" fill="#FFFFFF" opacity="0.12"/>')
    s.add('<path d="M 34 22 L 386 22" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.5" '
          'stroke-linecap="round"/>')
    for x, y in ((8, 8), (412, 8), (8, 232), (412, 232)):
        s.add('<circle cx="%d" cy="%d" r="5" fill="%s" %s/>' % (x, y, accent, stroke(dark(accent), 2)))
    write("tower/%sTankFront.svg" % name, s)


def make_curtain():
    s = Svg(TANK_W, TANK_H, ppu=PPU)
    red, deep = "#FF6F91", "#C2416A"
    s.add('<rect x="0" y="0" width="%d" height="%d" rx="22" fill="%s" %s/>'
          % (TANK_W, TANK_H, s.linear(red, deep), stroke(dark(deep, 0.8), 4)))
    for i in range(1, 12):
        x = i * TANK_W / 12
        s.add('<path d="M %g 30 Q %g 140 %g 236" fill="none" stroke="%s" stroke-width="7" opacity="0.45"/>'
              % (x, x + 6, x - 2, dark(deep, 0.8)))
        s.add('<path d="M %g 30 Q %g 140 %g 236" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.18"/>'
              % (x + 8, x + 14, x + 6))
    s.add('<path d="M 4 4 L 416 4 L 416 40 Q 364 60 312 40 Q 260 60 210 40 Q 160 60 108 40 Q 56 60 4 40 Z" '
          'fill="%s" %s/>' % (s.linear("#FFD23F", "#E39B0B"), stroke(dark("#E39B0B", 0.8), 3)))
    for x in (56, 160, 260, 364):
        s.add('<circle cx="%d" cy="52" r="6" fill="#FFD23F" %s/>' % (x, stroke("#B87A08", 2)))
    write("tower/Curtain.svg", s)


def make_ground_floor():
    w, h = 1080, 480
    s = Svg(w, h, ppu=PPU, pivot=(0.5, 0.0))
    wall = "#F6C9A0"
    s.add('<rect x="20" y="40" width="1040" height="440" rx="18" fill="%s" %s/>'
          % (s.linear(light(wall, 0.3), wall), stroke(dark(wall, 0.7), 4)))
    for y in range(90, 470, 48):
        s.add('<path d="M 24 %d L 1056 %d" fill="none" stroke="%s" stroke-width="2" opacity="0.35"/>'
              % (y, y, dark(wall, 0.75)))
    # Cornice along the top.
    s.add('<rect x="0" y="20" width="1080" height="40" rx="14" fill="%s" %s/>'
          % (s.linear("#FFF8EC", "#E9D7BE"), stroke("#A58F70", 3)))
    # Shop door in the middle with a round window.
    s.add('<path d="M 440 480 L 440 260 Q 440 190 540 190 Q 640 190 640 260 L 640 480 Z" fill="%s" %s/>'
          % (s.linear("#4CC26A", "#2E8A48"), stroke("#1F5E31", 4)))
    s.add('<path d="M 540 196 L 540 480" fill="none" stroke="#1F5E31" stroke-width="4"/>')
    for x in (490, 590):
        s.add('<rect x="%d" y="300" width="60" height="110" rx="14" fill="%s" %s/>'
              % (x - 30, s.linear("#C8F0FF", "#7FCBE8"), stroke("#1F5E31", 3)))
        s.add('<circle cx="%d" cy="440" r="7" fill="#FFD23F" %s/>' % (x + (18 if x < 540 else -18), stroke("#B87A08", 2)))
    # Ticket office on the left: window under a striped awning.
    s.add('<rect x="110" y="250" width="240" height="170" rx="16" fill="%s" %s/>'
          % (s.linear("#C8F0FF", "#7FCBE8"), stroke("#2B4C6F", 4)))
    s.add('<rect x="100" y="410" width="260" height="30" rx="8" fill="%s" %s/>'
          % (s.linear("#C9A27A", "#8F6A44"), stroke("#5E4428", 3)))
    awning(s, 90, 190, 280)
    # Shop window on the right with fish shapes painted on it.
    s.add('<rect x="730" y="250" width="240" height="170" rx="16" fill="%s" %s/>'
          % (s.linear("#C8F0FF", "#7FCBE8"), stroke("#2B4C6F", 4)))
    awning(s, 710, 190, 280)
    for x, y, c in ((800, 320, "#FF9F43"), (880, 360, "#FF6F91")):
        s.add('<ellipse cx="%d" cy="%d" rx="26" ry="16" fill="%s" %s/>' % (x, y, c, stroke(dark(c), 3)))
        s.add('<path d="M %d %d L %d %d L %d %d Z" fill="%s" %s/>' % (x + 22, y, x + 44, y - 14, x + 44, y + 14, c,
                                                                       stroke(dark(c), 3)))
        s.add('<circle cx="%d" cy="%d" r="5" fill="#FFFFFF"/><circle cx="%d" cy="%d" r="2.5" fill="#1E3350"/>'
              % (x - 12, y - 4, x - 13, y - 4))
    # The clock plate above the door (the clock face itself is its own sprite).
    s.add('<circle cx="540" cy="115" r="62" fill="%s" %s/>' % (s.linear("#FFF8EC", "#E9D7BE"), stroke("#A58F70", 4)))
    # Plant pots by the door.
    for x in (400, 680):
        s.add('<path d="M %d 430 L %d 480 L %d 480 L %d 430 Z" fill="%s" %s/>'
              % (x - 24, x - 18, x + 18, x + 24, s.linear("#E0704A", "#B24E2E"), stroke("#7E3520", 3)))
        s.add('<circle cx="%d" cy="410" r="30" fill="%s" %s/>' % (x, s.radial("#7BD88A", "#3FAE5A"), stroke("#2A7A3E", 3)))
    write("tower/GroundFloor.svg", s)


def awning(s, x, y, w):
    stripes = 7
    sw = w / stripes
    for i in range(stripes):
        c = "#FF6F91" if i % 2 == 0 else "#FFF8EC"
        s.add('<path d="M %g %g L %g %g L %g %g Q %g %g %g %g Z" fill="%s" stroke="%s" stroke-width="2"/>'
              % (x + i * sw, y, x + (i + 1) * sw, y, x + (i + 1) * sw, y + 44, x + (i + 0.5) * sw, y + 64,
                 x + i * sw, y + 44, c, "#C2416A"))
    s.add('<rect x="%g" y="%g" width="%g" height="12" rx="6" fill="#C2416A"/>' % (x - 6, y - 8, w + 12))


def make_tickets_office():
    # A little kiosk that rises out of a tank's sand; its window frames the attendant.
    s = Svg(60, 72, ppu=PPU, pivot=(0.5, 0.0))
    s.add('<rect x="4" y="20" width="52" height="50" rx="6" fill="%s" %s/>'
          % (s.linear("#FFF8EC", "#E9D7BE"), stroke("#A58F70", 3)))
    s.add('<rect x="11" y="28" width="38" height="26" rx="5" fill="%s" %s/>'
          % (s.linear("#C8F0FF", "#7FCBE8"), stroke("#2B4C6F", 2.5)))
    s.add('<rect x="8" y="52" width="44" height="6" rx="3" fill="%s" %s/>'
          % (s.linear("#C9A27A", "#8F6A44"), stroke("#5E4428", 2)))
    for i in range(6):
        c = "#FF6F91" if i % 2 == 0 else "#FFF8EC"
        x = 6 + i * 8
        s.add('<path d="M %d 12 L %d 12 L %d 22 Q %d 26 %d 22 Z" fill="%s" stroke="#C2416A" stroke-width="1.5"/>'
              % (x, x + 8, x + 8, x + 4, x, c))
    s.add('<rect x="3" y="8" width="54" height="6" rx="3" fill="#C2416A"/>')
    write("tower/OfficeBox.svg", s)
    # The lamp on the kiosk's roof; white so the lit colour can tint it.
    s = Svg(18, 18, ppu=PPU)
    s.add('<circle cx="9" cy="9" r="7" fill="%s" %s/>'
          % (s.radial("#FFFFFF", "#E6E6E6", cx="40%", cy="35%", r="70%"), stroke("#6E7B88", 2)))
    write("tower/OfficeLight.svg", s)


def make_street():
    w, h = 1080, 200
    s = Svg(w, h, ppu=PPU, pivot=(0.5, 1.0))
    s.add('<rect x="0" y="0" width="%d" height="150" fill="%s"/>' % (w, s.linear("#F7E0B0", "#F2D49B")))
    for i in range(0, w + 90, 90):
        s.add('<path d="M %d 0 L %d 150" fill="none" stroke="#E0B872" stroke-width="3"/>' % (i + (45 if i % 180 else 0), i))
    for y in (50, 100):
        s.add('<path d="M 0 %d L %d %d" fill="none" stroke="#E0B872" stroke-width="3"/>' % (y, w, y))
    s.add('<rect x="0" y="146" width="%d" height="24" fill="%s" stroke="#8F6232" stroke-width="3"/>'
          % (w, s.linear("#E0B872", "#C98F4E")))
    s.add('<rect x="0" y="170" width="%d" height="30" fill="%s"/>' % (w, s.linear("#8E9AA6", "#6E7B88")))
    for x in range(30, w, 140):
        s.add('<rect x="%d" y="182" width="70" height="6" rx="3" fill="#FFF8EC" opacity="0.85"/>' % x)
    write("tower/Street.svg", s)


def make_sky():
    s = Svg(1080, 1920, ppu=PPU)
    s.add('<rect x="0" y="0" width="1080" height="1920" fill="%s"/>' % s.linear("#8FD3F4", "#FFF1D6"))
    s.add('<circle cx="860" cy="300" r="120" fill="%s"/>'
          % s.radial("#FFF6C9", "#FFE27A", cx="50%", cy="50%", r="50%", opacity=(0.9, 0.0)))
    s.add('<circle cx="860" cy="300" r="64" fill="#FFF1B0" opacity="0.9"/>')
    write("sky/Sky.svg", s)


def make_roof():
    w, h = 1080, 300
    s = Svg(w, h, ppu=PPU, pivot=(0.5, 0.0))
    tile = "#3FA7F5"
    s.add('<path d="M 40 290 L 140 60 Q 150 40 172 40 L 908 40 Q 930 40 940 60 L 1040 290 Z" fill="%s" %s/>'
          % (s.linear(light(tile, 0.25), dark(tile, 0.85)), stroke(dark(tile, 0.6), 4)))
    for y in range(80, 290, 42):
        s.add('<path d="M %g %d L %g %d" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>'
              % (140 - (y - 60) * 0.43, y, 940 + (y - 60) * 0.43, y, dark(tile, 0.6)))
    s.add('<rect x="20" y="270" width="1040" height="30" rx="12" fill="%s" %s/>'
          % (s.linear("#FFF8EC", "#E9D7BE"), stroke("#A58F70", 3)))
    # A fish weather-vane on top.
    s.add('<path d="M 540 40 L 540 14" fill="none" %s/>' % stroke("#8F6232", 5))
    s.add('<path d="M 510 14 Q 530 0 556 10 L 574 2 L 570 14 L 574 26 L 556 18 Q 530 28 510 14 Z" fill="%s" %s/>'
          % (s.linear("#FFE27A", "#F4A300"), stroke("#B87A08", 3)))
    write("tower/Roof.svg", s)


# ---------------------------------------------------------------- effects

def make_effects():
    s = Svg(64, 64, ppu=PPU)
    s.add('<circle cx="32" cy="32" r="28" fill="%s" %s/>' % (s.radial("#FFE88A", "#FFD23F"), stroke("#E39B0B", 4)))
    s.add('<circle cx="32" cy="32" r="18" fill="none" stroke="#E39B0B" stroke-width="3" opacity="0.7"/>')
    star(s, 32, 33, 10, "#F5B21B")
    shine(s, 22, 18, 7, 3, rotate=-35)
    write("effects/Coin.svg", s)

    s = Svg(64, 64, ppu=PPU)
    s.add('<circle cx="32" cy="32" r="26" fill="%s" %s/>'
          % (s.radial("#FFFFFF", "#C9B8FF", cx="38%", cy="32%", r="75%"), stroke(dark("#C9B8FF", 0.7), 3.5)))
    s.add('<ellipse cx="24" cy="22" rx="8" ry="5" fill="#FFFFFF" opacity="0.9" transform="rotate(-30 24 22)"/>')
    s.add('<circle cx="40" cy="42" r="4" fill="#F4F0FF" opacity="0.8"/>')
    write("effects/Pearl.svg", s)

    s = Svg(48, 48, ppu=PPU)
    s.add('<path d="M 24 2 Q 27 21 46 24 Q 27 27 24 46 Q 21 27 2 24 Q 21 21 24 2 Z" fill="%s" stroke="#FFD23F" '
          'stroke-width="2" stroke-linejoin="round"/>' % s.radial("#FFFFFF", "#FFF1A8", cx="50%", cy="50%", r="50%"))
    s.add('<circle cx="24" cy="24" r="5" fill="#FFFFFF"/>')
    write("effects/Spark.svg", s)

    s = Svg(128, 128, ppu=PPU)
    s.add('<circle cx="64" cy="64" r="58" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.85"/>')
    s.add('<circle cx="64" cy="64" r="40" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.55"/>')
    s.add('<circle cx="64" cy="64" r="22" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.3"/>')
    write("effects/Ripple.svg", s)

    s = Svg(24, 24, ppu=PPU)
    s.add('<circle cx="12" cy="12" r="10" fill="#FFFFFF" fill-opacity="0.25" stroke="#FFFFFF" stroke-width="2" '
          'stroke-opacity="0.9"/>')
    s.add('<circle cx="8.5" cy="8.5" r="3" fill="#FFFFFF" opacity="0.9"/>')
    write("effects/Bubble.svg", s)


# ---------------------------------------------------------------- street and sky pieces

def make_street_pieces():
    s = Svg(320, 160, ppu=PPU)
    # White so the location's cloud colour can tint it.
    for cx, cy, r in ((90, 100, 50), (160, 72, 64), (236, 96, 52), (120, 116, 40), (210, 118, 40)):
        s.add('<circle cx="%d" cy="%d" r="%d" fill="#DCEAF2"/>' % (cx, cy + 6, r))
    for cx, cy, r in ((90, 100, 50), (160, 72, 64), (236, 96, 52), (120, 116, 40), (210, 118, 40)):
        s.add('<circle cx="%d" cy="%d" r="%d" fill="#FFFFFF"/>' % (cx, cy, r))
    s.add('<rect x="50" y="100" width="230" height="52" rx="26" fill="#FFFFFF"/>')
    s.add('<path d="M 60 150 L 270 150" fill="none" stroke="#DCEAF2" stroke-width="6" stroke-linecap="round"/>')
    write("sky/Cloud.svg", s)

    s = Svg(120, 120, ppu=PPU)
    s.add('<circle cx="60" cy="60" r="54" fill="%s" %s/>' % (s.radial("#FFFFFF", "#F2E6D0"), stroke("#2B4C6F", 5)))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 40 if i % 3 else 36
        s.add('<path d="M %.1f %.1f L %.1f %.1f" fill="none" %s/>'
              % (60 + math.sin(a) * r0, 60 - math.cos(a) * r0, 60 + math.sin(a) * 47, 60 - math.cos(a) * 47,
                 stroke("#2B4C6F", 5 if i % 3 == 0 else 3)))
    write("street/ClockFace.svg", s)

    # Hands point up (12 o'clock) and turn about their pivot near the bottom.
    s = Svg(16, 44, ppu=PPU, pivot=(0.5, 0.18))
    s.add('<path d="M 8 2 Q 14 20 12 36 L 4 36 Q 2 20 8 2 Z" fill="#2B4C6F" %s/>' % stroke("#1A2F45", 2))
    s.add('<circle cx="8" cy="36" r="6" fill="#FF9F1C" %s/>' % stroke("#B86F0A", 2))
    write("street/ClockHourHand.svg", s)
    s = Svg(12, 60, ppu=PPU, pivot=(0.5, 0.13))
    s.add('<path d="M 6 2 Q 10 26 9 52 L 3 52 Q 2 26 6 2 Z" fill="#2B4C6F" %s/>' % stroke("#1A2F45", 2))
    s.add('<circle cx="6" cy="52" r="4.5" fill="#FF9F1C" %s/>' % stroke("#B86F0A", 2))
    write("street/ClockMinuteHand.svg", s)

    # Walkers: three kinds, each a head, a body, an arm and a leg for the keyframe figures.
    kinds = {"1": ("#FFD6B0", "#3FA7F5", "#2B4C6F", "#6B3E26"), "2": ("#E8B08A", "#FF6F91", "#4A4A6A", "#2A1A12"),
             "3": ("#C98F6A", "#4CC26A", "#3A5A3A", "#D9A441")}
    for k, (skin, shirt, trousers, hair) in kinds.items():
        s = Svg(44, 44, ppu=PPU, pivot=(0.5, 0.1))
        s.add('<circle cx="22" cy="24" r="17" fill="%s" %s/>' % (s.linear(light(skin, 0.3), skin), stroke(dark(skin), 3)))
        s.add('<path d="M 5 22 Q 6 4 22 4 Q 38 4 39 22 Q 30 12 22 14 Q 12 12 5 22 Z" fill="%s" %s/>'
              % (hair, stroke(dark(hair, 0.7), 2.5)))
        s.add('<circle cx="15" cy="25" r="2.6" fill="#1E3350"/><circle cx="14" cy="24" r="0.9" fill="#FFFFFF"/>')
        cheek(s, 20, 31, 3)
        s.add('<path d="M 10 32 Q 14 35 18 33" fill="none" %s/>' % stroke(dark(skin), 2))
        write("street/Walker%sHead.svg" % k, s)
        s = Svg(36, 46, ppu=PPU, pivot=(0.5, 0.05))
        s.add('<path d="M 6 4 Q 18 0 30 4 L 33 42 Q 18 46 3 42 Z" fill="%s" %s/>'
              % (s.linear(light(shirt, 0.25), shirt), stroke(dark(shirt), 3)))
        s.add('<path d="M 12 6 Q 18 12 24 6" fill="none" %s/>' % stroke(dark(shirt), 2))
        write("street/Walker%sBody.svg" % k, s)
        s = Svg(14, 34, ppu=PPU, pivot=(0.5, 0.88))
        s.add('<rect x="2" y="2" width="10" height="24" rx="5" fill="%s" %s/>' % (shirt, stroke(dark(shirt), 2.5)))
        s.add('<circle cx="7" cy="28" r="5" fill="%s" %s/>' % (skin, stroke(dark(skin), 2)))
        write("street/Walker%sArm.svg" % k, s)
        s = Svg(16, 36, ppu=PPU, pivot=(0.5, 0.9))
        s.add('<rect x="3" y="2" width="10" height="28" rx="5" fill="%s" %s/>' % (trousers, stroke(dark(trousers, 0.7), 2.5)))
        s.add('<path d="M 1 34 Q 1 28 8 28 L 14 28 Q 15 34 13 34 Z" fill="#3B2A20" %s/>' % stroke("#22170F", 2))
        write("street/Walker%sLeg.svg" % k, s)

    # The balloon and the UFO that cross the sky now and then.
    s = Svg(180, 260, ppu=PPU)
    colours = ["#FF6F91", "#FFD23F", "#3FA7F5", "#FFD23F", "#FF6F91"]
    s.add('<path d="M 90 6 Q 172 6 172 88 Q 172 140 112 186 L 68 186 Q 8 140 8 88 Q 8 6 90 6 Z" fill="%s" %s/>'
          % (colours[0], stroke(dark("#C2416A", 0.8), 4)))
    for i, (x0, x1) in enumerate(((42, 64), (72, 84), (96, 108), (116, 138))):
        c = colours[i + 1]
        s.add('<path d="M 90 8 Q %d 40 %d 100 Q %d 150 %d 184 L %d 184 Q %d 150 %d 100 Q %d 40 90 8 Z" '
              'fill="%s" opacity="0.9"/>' % (x0, x0 - 10, x0 + 6, x0 + 18, x1 + 2, x1 + 8, x1 + 6, x1, c))
    shine(s, 56, 52, 14, 26, rotate=20)
    for x0, x1 in ((70, 72), (110, 108)):
        s.add('<path d="M %d 186 L %d 222" fill="none" %s/>' % (x0, x1, stroke("#6B4A2A", 3)))
    s.add('<rect x="64" y="218" width="52" height="36" rx="8" fill="%s" %s/>'
          % (s.linear("#C9A27A", "#8F6A44"), stroke("#5E4428", 3)))
    s.add('<path d="M 66 230 L 114 230" fill="none" stroke="#5E4428" stroke-width="2"/>')
    write("sky/Balloon.svg", s)

    s = Svg(240, 150, ppu=PPU)
    s.add('<path d="M 70 70 Q 72 14 120 14 Q 168 14 170 70 Z" fill="%s" %s opacity="0.92"/>'
          % (s.linear("#E6FBFF", "#9DDCF5"), stroke("#3F7FA8", 3.5)))
    s.add('<circle cx="120" cy="52" r="16" fill="#7BD88A" %s/>' % stroke("#2A7A3E", 3))
    s.add('<circle cx="114" cy="48" r="4" fill="#FFFFFF"/><circle cx="126" cy="48" r="4" fill="#FFFFFF"/>')
    s.add('<circle cx="114" cy="48" r="2" fill="#1E3350"/><circle cx="126" cy="48" r="2" fill="#1E3350"/>')
    s.add('<ellipse cx="120" cy="86" rx="112" ry="30" fill="%s" %s/>' % (s.linear("#D8E1EA", "#8E9AA6"), stroke("#56616C", 4)))
    s.add('<ellipse cx="120" cy="76" rx="80" ry="12" fill="#FFFFFF" opacity="0.35"/>')
    for i, x in enumerate((40, 80, 120, 160, 200)):
        c = ["#FFD23F", "#FF6F91", "#4CC26A", "#FF6F91", "#FFD23F"][i]
        s.add('<circle cx="%d" cy="%d" r="7" fill="%s" %s/>' % (x, 94 if i in (0, 4) else 100, c, stroke(dark(c), 2)))
    s.add('<path d="M 96 116 L 84 140 L 156 140 L 144 116 Z" fill="#FFF6C9" opacity="0.45"/>')
    write("sky/Ufo.svg", s)


# ---------------------------------------------------------------- fish templates

# Each floor's list of fishes: the same species in a few sizes and tints, so a full tank reads as
# a family rather than copies.
FISH_VARIANTS = [(1.0, "#FFFFFF"), (0.8, "#FFF1D6"), (0.9, "#E3F6FF"), (0.72, "#FFE3EC")]


def write_json(name, value, folder=AQUARIUM):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(value, out, indent=4)
        out.write("\n")


def fish_template(name, sprite, scale, tint):
    """The look of one fish: a sprite that pulses (child) under a root that carries its size, and
    the bubbles it lets out by its mouth."""
    return {"type": "SceneLayout", "fields": {"objects": [{
        "name": name,
        "transform": {"scale": [scale, scale, 1.0]},
        "components": [{"type": "FishRenderer", "fields": {}}],
        "children": [
            {"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": sprite, "color": tint}}]},
            {"name": "Bubbles", "transform": {"position": [-0.16, 0.04, 0.0]}, "components": [
                {"type": "ParticleSystem", "fields": {
                    "duration": 1.5, "rate": 0, "burst": 3, "lifetimeMin": 1.2, "lifetimeMax": 1.8,
                    "speedMin": 0.12, "speedMax": 0.2, "direction": 90, "spread": 30,
                    "sizeStart": 0.035, "sizeEnd": 0.06, "colorStart": "#FFFFFFE6", "colorEnd": "#FFFFFF00",
                    "seed": 7}},
                {"type": "ParticleRenderer", "fields": {"sprite": "Bubble"}}]},
        ]}]}}


def make_fish_templates():
    for generator in GENERATORS:
        for i, (scale, tint) in enumerate(FISH_VARIANTS, start=1):
            model = "%sFish%d" % (generator, i)
            write_json(model, {"type": "FishModel", "fields": {}})
            write_json(model + "Renderer", fish_template(model + "Renderer", generator + "Fish", scale, tint))
    # The special fishes: a floor's species in its own colours, the rarest ones in a golden glow.
    for model, sprite, tint in (("SunnyGuppy", "SpecialFishGuppies", "#FFFFFF"),
                                ("StripedGoldfish", "GoldfishFish", "#FFE0B0"),
                                ("NightClownfish", "ClownfishFish", "#C9C4FF"),
                                ("CoralAngelfish", "AngelfishFish", "#FFC9B8"),
                                ("GlowJellyfish", "JellyfishFish", "#FFF6B0"),
                                ("CrownWhale", "SpecialFishWhales", "#FFFFFF")):
        write_json(model + "Renderer", fish_template(model + "Renderer", sprite, 1.0, tint))
    write_json("NewFishEffect", {"type": "SceneLayout", "fields": {"objects": [{
        "name": "NewFishEffect",
        "components": [
            {"type": "ParticleSystem", "fields": {
                "duration": 0.8, "rate": 0, "burst": 14, "lifetimeMin": 0.5, "lifetimeMax": 0.8,
                "speedMin": 0.3, "speedMax": 0.6, "spread": 360, "sizeStart": 0.12, "sizeEnd": 0.02,
                "colorStart": "#FFF1A8FF", "colorEnd": "#FFD23F00", "spinMin": -180, "spinMax": 180,
                "playOnAwake": True, "seed": 3}},
            {"type": "ParticleRenderer", "fields": {"sprite": "Spark", "blend": 1}}]}]}})


# ---------------------------------------------------------------- street templates

def key(time, value, ease="InOutSine"):
    return {"time": time, "value": value, "ease": ease}


def walker_skeleton(kind):
    """Six parts in figure units (origin at the feet, facing left) and the two animations. They are
    authored slow: the walker plays them at ten times its walking speed."""
    p = "Walker%s" % kind
    parts = [
        {"name": "LegBack", "sprite": p + "Leg", "x": 0.018, "y": 0.128, "order": 0, "color": "#D8D8D8"},
        {"name": "ArmBack", "sprite": p + "Arm", "x": 0.034, "y": 0.262, "order": 1, "color": "#D8D8D8"},
        {"name": "LegFront", "sprite": p + "Leg", "x": -0.016, "y": 0.128, "order": 2},
        {"name": "Body", "sprite": p + "Body", "x": 0.0, "y": 0.112, "order": 3},
        {"name": "Head", "sprite": p + "Head", "x": -0.004, "y": 0.272, "order": 4},
        {"name": "ArmFront", "sprite": p + "Arm", "x": -0.03, "y": 0.262, "order": 5},
    ]
    swing = lambda part, a: {"part": part, "property": "rotation",
                             "keys": [key(0, a), key(1.2, -a), key(2.4, a)]}
    bob = lambda part, y, h, d: {"part": part, "property": "y",
                                 "keys": [key(0, y), key(d / 4, y + h), key(d / 2, y), key(3 * d / 4, y + h), key(d, y)]}
    walking = {"name": "walking", "duration": 2.4, "timelines": [
        swing("LegFront", 28), swing("LegBack", -28), swing("ArmFront", -24), swing("ArmBack", 24),
        bob("Body", 0.112, 0.01, 2.4), bob("Head", 0.272, 0.012, 2.4)]}
    breathe = lambda part, y: {"part": part, "property": "y",
                               "keys": [key(0, y), key(3, y + 0.006), key(6, y)]}
    idle = {"name": "idle", "duration": 6.0, "timelines": [
        breathe("Body", 0.112), breathe("Head", 0.272),
        {"part": "ArmFront", "property": "rotation", "keys": [key(0, -4), key(3, 4), key(6, -4)]},
        {"part": "Head", "property": "rotation", "keys": [key(0, 0), key(2, 5), key(4, -3), key(6, 0)]}]}
    return {"type": "SkeletonData", "fields": {"parts": parts, "animations": [walking, idle]}}


def make_street_templates():
    write_json("Cloud", {"type": "SceneLayout", "fields": {"objects": [{
        "name": "Cloud", "components": [{"type": "Cloud", "fields": {}}],
        "children": [{"name": "Sprite", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Cloud", "sortingOrder": -100}}]}]}]}}, STREET)
    for kind in ("1", "2", "3"):
        name = "Walker%s" % kind
        write_json(name + "Skeleton", walker_skeleton(kind), STREET)
        write_json(name, {"type": "SceneLayout", "fields": {"objects": [{
            "name": name,
            "components": [{"type": "WalkerCharacter", "fields": {}}, {"type": "WalkerCharacterAI", "fields": {}}],
            "children": [{"name": "Figure", "components": [
                {"type": "SkeletonAnimator", "fields": {"skeleton": name + "Skeleton", "animation": "idle",
                                                        "loop": True}},
                {"type": "CharacterRenderer", "fields": {}}]}]}]}}, STREET)
        write_json(name + "Pool", {"type": "WalkerCharactersPool", "fields": {
            "_objectPrefab": name, "_objectPoolSize": 3, "_resizeObjectPoolOnDemand": 1}}, STREET)


# ---------------------------------------------------------------- bonus objects

UFO_LIGHTS = [(-0.296, -0.070), (-0.148, -0.093), (0.0, -0.093), (0.148, -0.093), (0.296, -0.070)]


def make_bonus_templates():
    s = Svg(20, 20, ppu=PPU)
    s.add('<circle cx="10" cy="10" r="8" fill="%s"/>'
          % s.radial("#FFFFFF", "#FFF6C9", cx="50%", cy="50%", r="50%", opacity=(1.0, 0.6)))
    write("sky/UfoLight.svg", s)
    # Templates are named apart from the element models, which share the one asset namespace.
    write_json("BalloonElement", {"type": "SceneLayout", "fields": {"objects": [{
        "name": "BalloonElement",
        "components": [{"type": "Balloon", "fields": {
            "_rendererTransform": "Renderer", "_graphicWidth": 0.25, "_zigZagDuration": 1.0,
            "_zigZagCurve": "InOutSine"}}],
        "children": [{"name": "Renderer", "transform": {"scale": [0.6, 0.6, 1.0]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Balloon", "sortingOrder": 500}},
            {"type": "BoxCollider2D", "fields": {"size": [0.67, 0.96]}}]}]}]}}, BONUS)
    lights = [{"name": "Light%d" % i, "transform": {"position": [x, y, -0.01]}, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "UfoLight", "color": "#FFFFFF00", "sortingOrder": 501}}]}
        for i, (x, y) in enumerate(UFO_LIGHTS)]
    write_json("UfoElement", {"type": "SceneLayout", "fields": {"objects": [{
        "name": "UfoElement",
        "components": [{"type": "Ufo", "fields": {
            "_rendererTransform": "Renderer", "_originPosition": [2.0, 7.0], "_flyDuration": 10.0,
            "_flyCurve": "Linear", "_flyLoops": 1, "_zigZagDuration": 1.0, "_zigZagAmplitude": 0.2,
            "_zigZagCurve": "InOutSine", "_graphicWidth": 0.3, "_lightsColor": "#FFFFFFE6"}}],
        "children": [{"name": "Renderer", "transform": {"scale": [0.6, 0.6, 1.0]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Ufo", "sortingOrder": 500}},
            {"type": "BoxCollider2D", "fields": {"size": [0.89, 0.56]}}], "children": lights}]}]}}, BONUS)


# ---------------------------------------------------------------- prestige locations

PRESTIGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "prestige")

# wall light, wall, accent light, accent, plant
LOCATIONS = {
    "Reef": ("#BEE9FA", "#47A8E0", "#FFB38A", "#E0704A", "#FF9FB5"),
    "Lagoon": ("#C9F5EE", "#47C2B3", "#9DDCF5", "#1D6FA3", "#5BC46A"),
    "Trench": ("#8E9BE0", "#3A4A9A", "#B58CF0", "#2B2F6B", "#47A8E0"),
}


def write_prestige(name, svg):
    with open(os.path.join(PRESTIGE, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(svg.text())


def make_location(key):
    wall_light, wall, accent_light, accent, plant = LOCATIONS[key]
    rnd = random.Random(key)
    # The floor's backing wall, behind its tank and panel.
    s = Svg(720, 320)
    s.add('<rect x="4" y="4" width="712" height="312" rx="40" fill="%s" %s/>'
          % (s.linear(wall_light, wall), stroke(dark(wall, 0.6), 4)))
    for x in range(40, 720, 80):
        s.add('<path d="M %d 12 L %d 290" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.12"/>' % (x, x))
    s.add('<rect x="4" y="284" width="712" height="32" rx="16" fill="%s" %s/>'
          % (s.linear(accent_light, accent), stroke(dark(accent, 0.6), 3)))
    for i in range(6):
        x = 30 + i * 130 + rnd.uniform(-10, 10)
        s.add('<circle cx="%.1f" cy="300" r="5" fill="#FFFFFF" opacity="0.5"/>' % x)
    write_prestige(key + "Foreground", s)

    # The location's ground piece at the foot of the tower: a planter along the street.
    s = Svg(640, 160)
    s.add('<rect x="4" y="60" width="632" height="96" rx="22" fill="%s" %s/>'
          % (s.linear(wall_light, wall), stroke(dark(wall, 0.6), 4)))
    s.add('<rect x="4" y="60" width="632" height="22" rx="11" fill="%s" %s/>'
          % (s.linear(accent_light, accent), stroke(dark(accent, 0.6), 3)))
    for i in range(9):
        x = 40 + i * 70 + rnd.uniform(-8, 8)
        h = rnd.uniform(30, 54)
        s.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" %s/>'
              % (x, 62 - h * 0.4, h * 0.55, h * 0.5, s.radial(light(plant, 0.35), plant), stroke(dark(plant, 0.6), 3)))
    write_prestige(key + "Floor", s)

    # The roof in the location's colours, with its emblem on the ridge.
    s = Svg(640, 200)
    s.add('<path d="M 20 196 L 100 52 Q 110 34 132 34 L 508 34 Q 530 34 540 52 L 620 196 Z" fill="%s" %s/>'
          % (s.linear(accent_light, accent), stroke(dark(accent, 0.6), 4)))
    for y in range(66, 196, 32):
        s.add('<path d="M %g %d L %g %d" fill="none" stroke="%s" stroke-width="3" opacity="0.45"/>'
              % (100 - (y - 52) * 0.55, y, 540 + (y - 52) * 0.55, y, dark(accent, 0.6)))
    s.add('<rect x="4" y="176" width="632" height="22" rx="11" fill="%s" %s/>'
          % (s.linear(wall_light, wall), stroke(dark(wall, 0.6), 3)))
    if key == "Reef":
        shell(s, 320, 34, "#FFB38A")
    elif key == "Lagoon":
        for angle in (-50, -20, 20, 50):
            s.add('<path d="M 320 36 Q %g %g %g %g" fill="none" %s/>'
                  % (320 + angle * 0.8, 4, 320 + angle * 1.6, 24, stroke("#2A7A3E", 8)))
        s.add('<path d="M 320 36 L 320 10" fill="none" %s/>' % stroke("#8F6232", 6))
    else:
        s.add('<path d="M 320 34 L 320 12" fill="none" %s/>' % stroke("#1A2250", 4))
        s.add('<circle cx="320" cy="10" r="9" fill="%s" %s/>'
              % (s.radial("#FFFBE0", "#FFE27A", cx="50%", cy="50%", r="50%"), stroke("#B87A08", 2)))
    write_prestige(key + "Roof", s)

    # The location's mark on the map: its tower on an island in its own waters.
    s = Svg(96, 96)
    s.add('<circle cx="48" cy="48" r="44" fill="%s" %s/>' % (s.linear(wall_light, wall), stroke(dark(wall, 0.6), 3.5)))
    s.add('<ellipse cx="48" cy="72" rx="30" ry="9" fill="%s" %s/>' % (s.linear("#F2D49B", "#E0B872"), stroke("#C98F4E", 2.5)))
    s.add('<rect x="36" y="34" width="24" height="38" rx="4" fill="%s" %s/>'
          % (s.linear("#C8F0FF", "#7FCBE8"), stroke("#2B4C6F", 2.5)))
    for y in (44, 56):
        s.add('<path d="M 38 %d L 58 %d" fill="none" stroke="#2B4C6F" stroke-width="2" opacity="0.6"/>' % (y, y))
    s.add('<path d="M 32 36 L 40 24 L 56 24 L 64 36 Z" fill="%s" %s/>'
          % (s.linear(accent_light, accent), stroke(dark(accent, 0.6), 2.5)))
    s.add('<circle cx="48" cy="20" r="4" fill="%s" %s/>' % (plant, stroke(dark(plant, 0.6), 2)))
    s.add('<path d="M 20 50 Q 26 46 32 50" fill="none" stroke="#FFFFFF" stroke-width="2.5" opacity="0.7"/>')
    s.add('<path d="M 64 44 Q 70 40 76 44" fill="none" stroke="#FFFFFF" stroke-width="2.5" opacity="0.7"/>')
    write_prestige(key + "MapIcon", s)

    # The attendant of the floor's ticket office, in the location's colours: head and shoulders
    # that show in the booth's window.
    s = Svg(40, 46, ppu=PPU, pivot=(0.5, 0.0))
    s.add('<path d="M 4 46 L 4 36 Q 4 26 20 26 Q 36 26 36 36 L 36 46 Z" fill="%s" %s/>'
          % (s.linear(accent_light, accent), stroke(dark(accent, 0.6), 2.5)))
    s.add('<path d="M 16 27 L 20 34 L 24 27 Z" fill="#FFF8EC"/>')
    s.add('<circle cx="20" cy="17" r="10" fill="%s" %s/>' % (s.linear("#FFE0C2", "#F2C29A"), stroke("#B5835A", 2)))
    s.add('<path d="M 9 13 Q 10 3 20 3 Q 30 3 31 13 Z" fill="%s" %s/>'
          % (s.linear(wall_light, wall), stroke(dark(wall, 0.6), 2)))
    s.add('<rect x="7" y="11" width="26" height="4" rx="2" fill="%s"/>' % dark(wall, 0.7))
    s.add('<circle cx="16.5" cy="18" r="1.6" fill="#1E3350"/><circle cx="23.5" cy="18" r="1.6" fill="#1E3350"/>')
    smile(s, 16.5, 21.5, 7, "#8A5A3A")
    write_prestige(key + "TicketsOfficer", s)


def main():
    for location in LOCATIONS:
        make_location(location)
    make_bonus_templates()
    make_street_templates()
    make_fish_templates()
    make_fishes()
    for name in GENERATORS:
        make_tank(name)
        make_tank_front(name)
    make_curtain()
    make_ground_floor()
    make_tickets_office()
    make_street()
    make_sky()
    make_roof()
    make_effects()
    make_street_pieces()


if __name__ == "__main__":
    main()
