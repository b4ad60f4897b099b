#!/usr/bin/env python3
"""Writes the fishing scene's sprites as SVG files under assets/fishing/.

The same flat shapes, soft two-stop gradients and outlines of the fill's own hue as the tower's
art (the helpers come from scripts/make-art.py): `python3 scripts/make-fishing-art.py`.

The fishing playfield is one world unit wide, so its world sprites carry data-ppu="1080": the
1080 px reference width is exactly the playfield. Decorations are drawn in light greys because
the sea tints them with the water's colour at their depth, so they read as its shadows.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_art", os.path.join(HERE, "make-art.py"))
art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(art)

OUT = os.path.join(HERE, "..", "assets", "fishing")
PPU = 1080
Svg, stroke, dark, light, eye, smile, shine = art.Svg, art.stroke, art.dark, art.light, art.eye, art.smile, art.shine


def write(name, svg):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(svg.text())


def sky():
    s = Svg(1080, 1200, PPU)
    s.add('<rect x="0" y="0" width="1080" height="1200" fill="%s"/>' % s.linear("#7FCDEF", "#FFF1D6"))
    for cx, cy, r in ((220, 260, 70), (300, 240, 90), (390, 270, 62), (760, 420, 56), (830, 400, 76), (900, 430, 50)):
        s.add('<circle cx="%d" cy="%d" r="%d" fill="#FFFFFF" opacity="0.9"/>' % (cx, cy, r))
    # A far island on the horizon.
    s.add('<path d="M 640 1200 Q 700 1090 800 1100 Q 880 1060 960 1120 Q 1010 1150 1040 1200 Z" fill="%s" %s/>'
          % (s.linear("#8CC9A6", "#5FA882"), stroke(dark("#5FA882"), 4)))
    write("FishingSky", s)


def waves():
    s = Svg(1080, 120, PPU, pivot=(0.5, 1.0))
    path = "M 0 30"
    for i in range(9):
        x = i * 120
        path += " Q %d 0 %d 30 Q %d 60 %d 30" % (x + 30, x + 60, x + 90, x + 120)
    path += " L 1080 120 L 0 120 Z"
    s.add('<path d="%s" fill="%s" %s/>' % (path, s.linear("#9DDCF5", "#47A8E0"), stroke("#1D6FA3", 4)))
    write("FishingWaves", s)


def fisher(f, name):
    """The keeper in a yellow raincoat and hat."""
    coat = "#FFD23F"
    f.add('<path d="M 20 170 Q 14 90 65 84 Q 116 90 110 170 Z" fill="%s" %s/>'
          % (f.linear(light(coat, 0.3), coat), stroke(dark("#E39B0B"), 4)))
    f.add('<circle cx="65" cy="66" r="36" fill="%s" %s/>' % (f.linear("#F7DCC4", "#E8B894"), stroke("#A8704A", 3.5)))
    f.add('<path d="M 22 52 Q 65 2 108 52 Z" fill="%s" %s/>' % (f.linear(light(coat, 0.2), coat), stroke(dark("#E39B0B"), 4)))
    f.add('<rect x="14" y="48" width="102" height="10" rx="5" fill="%s"/>' % "#E39B0B")
    f.add('<circle cx="53" cy="70" r="4.5" fill="#1E3350"/><circle cx="77" cy="70" r="4.5" fill="#1E3350"/>')
    smile(f, 55, 82, 20, "#A8704A")
    write(name, f)


def boat():
    hull = "#E0704A"
    s = Svg(320, 130, PPU)
    s.add('<path d="M 10 30 L 310 30 Q 290 120 200 124 L 110 124 Q 30 120 10 30 Z" fill="%s" %s/>'
          % (s.linear(light(hull, 0.25), hull), stroke(dark(hull), 4)))
    s.add('<rect x="22" y="46" width="276" height="14" rx="7" fill="#FFF8EC"/>')
    s.add('<rect x="4" y="22" width="312" height="16" rx="8" fill="%s" %s/>' % ("#C98F4E", stroke(dark("#C98F4E"), 3)))
    write("FishingBoatHull", s)

    fisher(Svg(130, 170, PPU, pivot=(0.5, 0.0)), "FishingFisher")
    fisher(Svg(130, 170), "FishingFisherUi")

    r = Svg(420, 16, PPU, pivot=(0.0, 0.5))
    r.add('<rect x="2" y="3" width="416" height="10" rx="5" fill="%s" %s/>' % (r.linear("#A0734A", "#6E4A2A"), stroke("#4A3018", 2)))
    write("FishingRod", r)

    t = Svg(22, 22, PPU)
    t.add('<circle cx="11" cy="11" r="8" fill="#FF6F91" %s/>' % stroke("#C2416A", 3))
    write("FishingRodTip", t)


def hook():
    s = Svg(70, 110, PPU, pivot=(0.5, 0.9))
    s.add('<circle cx="35" cy="14" r="11" fill="%s" %s/>' % (s.linear("#FF8FA8", "#FF6F91"), stroke("#C2416A", 3)))
    s.add('<path d="M 35 25 L 35 78 Q 35 100 18 96 Q 6 92 10 78" fill="none" %s/>' % stroke("#5E6B78", 7))
    s.add('<path d="M 35 25 L 35 78 Q 35 100 18 96 Q 6 92 10 78" fill="none" %s/>' % stroke("#C9D3DA", 3))
    s.add('<path d="M 10 78 L 4 86 L 15 84 Z" fill="#C9D3DA" %s/>' % stroke("#5E6B78", 2))
    write("FishingHook", s)


def fish(name, body, fin, ppu=PPU):
    """A round friendly fish facing left, about 0.13 units long (an interface icon without `ppu`)."""
    s = Svg(150, 104, ppu)
    o, of = dark(body), dark(fin)
    s.add('<path d="M 100 52 Q 130 16 146 22 Q 136 52 146 82 Q 130 88 100 52 Z" fill="%s" %s/>'
          % (s.linear(light(fin, 0.3), fin, horizontal=True), stroke(of)))
    s.add('<path d="M 58 20 Q 72 2 90 18" fill="%s" %s/>' % (fin, stroke(of, 3)))
    s.add('<ellipse cx="64" cy="54" rx="52" ry="38" fill="%s" %s/>' % (s.linear(light(body, 0.35), body), stroke(o, 4)))
    s.add('<path d="M 72 62 Q 84 74 74 84" fill="%s" %s/>' % (fin, stroke(of, 3)))
    shine(s, 58, 34, 22, 8)
    eye(s, 38, 48, 15, o)
    smile(s, 18, 66, 14, o)
    write(name, s)


def chest(name="FishingChest", ppu=PPU, open_lid=False):
    wood, trim = "#C98F4E", "#FFD23F"
    s = Svg(150, 120, ppu)
    if open_lid:
        # The lid thrown back, the treasure shining out.
        s.add('<path d="M 14 44 Q 20 0 75 -4 Q 130 0 136 44 Z" fill="%s" %s transform="translate(0 -30)"/>'
              % (s.linear(light(wood, 0.3), wood), stroke(dark(wood), 4)))
        s.add('<ellipse cx="75" cy="48" rx="58" ry="14" fill="%s" %s/>' % (s.radial("#FFF4B0", trim), stroke("#E39B0B", 3)))
        s.add('<rect x="10" y="46" width="130" height="66" rx="10" fill="%s" %s/>' % (s.linear(wood, dark(wood, 0.8)), stroke(dark(wood), 4)))
        for x in (30, 112):
            s.add('<rect x="%d" y="46" width="10" height="66" rx="4" fill="%s" %s/>' % (x - 5, trim, stroke("#E39B0B", 2)))
        write(name, s)
        return
    s.add('<path d="M 10 48 Q 10 8 75 8 Q 140 8 140 48 Z" fill="%s" %s/>' % (s.linear(light(wood, 0.3), wood), stroke(dark(wood), 4)))
    s.add('<rect x="10" y="46" width="130" height="66" rx="10" fill="%s" %s/>' % (s.linear(wood, dark(wood, 0.8)), stroke(dark(wood), 4)))
    for x in (30, 112):
        s.add('<rect x="%d" y="10" width="10" height="102" rx="4" fill="%s" %s/>' % (x - 5, trim, stroke("#E39B0B", 2)))
    s.add('<rect x="62" y="40" width="26" height="28" rx="6" fill="%s" %s/>' % (trim, stroke("#E39B0B", 3)))
    s.add('<circle cx="75" cy="54" r="4" fill="#6E4A2A"/>')
    write(name, s)


def decorations():
    grey_top, grey_bottom, line = "#F2F2F2", "#B8B8B8", "#8C8C8C"
    w = Svg(120, 380, PPU, pivot=(0.5, 0.0))
    w.add('<path d="M 60 380 Q 20 300 60 230 Q 100 160 58 90 Q 30 40 62 4 Q 86 50 76 100 Q 122 170 80 240 Q 50 300 84 380 Z"'
          ' fill="%s" %s/>' % (w.linear(grey_top, grey_bottom), stroke(line, 4)))
    write("DeepSeaWeed", w)
    r = Svg(260, 150, PPU, pivot=(0.5, 0.0))
    r.add('<path d="M 8 150 Q 0 70 70 50 Q 110 6 170 30 Q 250 40 252 150 Z" fill="%s" %s/>'
          % (r.linear(grey_top, grey_bottom), stroke(line, 4)))
    write("DeepSeaRock", r)
    c = Svg(200, 200, PPU, pivot=(0.5, 0.0))
    c.add('<path d="M 100 200 L 100 120 Q 60 100 50 40 M 100 130 Q 140 110 150 50 M 100 160 Q 60 150 30 110'
          ' M 100 150 Q 150 150 170 110" fill="none" %s/>' % stroke(line, 22))
    c.add('<path d="M 100 200 L 100 120 Q 60 100 50 40 M 100 130 Q 140 110 150 50 M 100 160 Q 60 150 30 110'
          ' M 100 150 Q 150 150 170 110" fill="none" %s/>' % stroke(grey_top, 14))
    write("DeepSeaCoral", c)


def main():
    sky()
    waves()
    boat()
    hook()
    fish("CoinFishSprite", "#FFD23F", "#E39B0B")
    fish("PearlFishSprite", "#F4F0FF", "#C9B8FF")
    fish("TicketFishSprite", "#FF6F91", "#C2416A")
    chest()
    chest("FishingChestUi", None)
    chest("FishingChestOpen", None, open_lid=True)
    fish("SoftCurrencyFishIcon_Large", "#FFD23F", "#E39B0B", None)
    fish("HardCurrencyFishIcon_Large", "#F4F0FF", "#C9B8FF", None)
    fish("SpinWheelTicketsFishIcon_Large", "#FF6F91", "#C2416A", None)
    decorations()


if __name__ == "__main__":
    main()
