#!/usr/bin/env python3
"""Draws the six chapter backdrops (assets/Sprites/Chapters/*.svg): sky, far scenery and a ground
strip for each chapter, so that a glance at a level tells its chapter. Run it again after changing
a recipe; the output is the same on every run (the scattered details use fixed seeds).

    python3 tools/art/make_chapter_backdrops.py

Each is drawn on a 2000 x 2200 px canvas (20 x 22 world units) centred on the play field, which spans
x 500..1500 and y 210..1990 there; the picture written out is the column x 450..1550 of it (11 x 22
units): the play column is never wider than the field, but a tall window shows more above and below.
The ground's top edge sits near y 1680, under the play screen's bottom buttons, and everything in the middle of the field stays pale so that lines and candy read clearly. Only what
SDL2_image's nanosvg reads is used: paths, basic shapes, linear/radial gradients in user space and
opacity.
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sprites", "Chapters")
W, H = 2000, 2200
# The part of the drawing that is written out: the play column never shows more than the field's
# width (wider windows get bars at the sides), so half a unit each side of it is plenty, and the
# smaller picture rasterises in half the time.
CROP_LEFT, CROP_WIDTH = 450, 1100
FIELD_LEFT, FIELD_RIGHT, FIELD_TOP, FIELD_BOTTOM = 500, 1500, 210, 1990
GROUND = 1680


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def gradient(gid, stops, y0=0, y1=H):
    s = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
    return '<linearGradient id="%s" x1="0" y1="%s" x2="0" y2="%s" gradientUnits="userSpaceOnUse">%s</linearGradient>' % (gid, f(y0), f(y1), s)


def glow(gid, cx, cy, r, colour, opacity):
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s" stop-opacity="%s"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient>') % (gid, f(cx), f(cy), f(r), colour, f(opacity), colour)


def wave_band(top, amplitude, wavelength, phase, fill, bottom=H, opacity=1.0, x0=0, x1=W):
    """A filled band whose top edge is a gentle wave; closed down to `bottom`."""
    pts = []
    x = x0
    while x <= x1:
        y = top + amplitude * math.sin((x / wavelength) * 2 * math.pi + phase)
        pts.append("%s,%s" % (f(x), f(y)))
        x += 40
    d = "M%s,%s L%s L%s,%s L%s,%s Z" % (f(x0), f(bottom), " ".join(pts), f(x1), f(bottom), f(x0), f(bottom))
    return '<path d="%s" fill="%s"%s/>' % (d, fill, op(opacity))


def hills(top, heights, fill, opacity=1.0, bottom=H):
    """Rounded hills: one quadratic bump per entry of `heights`, side by side over the width."""
    step = W / len(heights)
    d = "M0,%s L0,%s" % (f(bottom), f(top))
    for i, h in enumerate(heights):
        x0 = i * step
        d += " Q%s,%s %s,%s" % (f(x0 + step / 2), f(top - 2 * h), f(x0 + step), f(top))
    d += " L%s,%s Z" % (f(W), f(bottom))
    return '<path d="%s" fill="%s"%s/>' % (d, fill, op(opacity))


def op(opacity):
    return "" if opacity >= 1 else ' opacity="%s"' % f(opacity)


def circle(cx, cy, r, fill, opacity=1.0, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (f(cx), f(cy), f(r), fill, op(opacity), extra)


def cloud(cx, cy, s, opacity=0.85):
    puffs = [(-70, 10, 45), (-25, -20, 60), (35, -10, 55), (80, 15, 40), (0, 20, 50)]
    return "".join(circle(cx + dx * s, cy + dy * s, r * s, "#FFFFFF", opacity) for dx, dy, r in puffs)


def polygon(points, fill, opacity=1.0, extra=""):
    return '<path d="M%s Z" fill="%s"%s%s/>' % (" L".join("%s,%s" % (f(x), f(y)) for x, y in points), fill, op(opacity), extra)


def star(cx, cy, r, fill, opacity=1.0, points=5, inner=0.45, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = turn - math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, fill, opacity)


def gear(cx, cy, r, teeth, fill, opacity=1.0, hole="#000000"):
    pts = []
    for i in range(teeth * 4):
        a = i * 2 * math.pi / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.84
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, fill, opacity) + circle(cx, cy, r * 0.32, hole, opacity)


def grassy_ground(rng, rim, lower, soil, blades, phase=0.0):
    """The ground strip: a grassy rim, a second wave a little lower, the soil under it and tufts."""
    return [wave_band(GROUND, 14, 560, phase, rim), wave_band(GROUND + 40, 10, 400, phase + 1.1, lower),
            '<rect y="%d" width="%d" height="%d" fill="%s"/>' % (GROUND + 210, W, H - GROUND - 210, soil),
            tufts(rng, 60, GROUND + 16, blades)]


def tufts(rng, count, y, colour, x0=0, x1=W, height=(18, 34)):
    out = []
    for _ in range(count):
        x = rng.uniform(x0, x1)
        h = rng.uniform(*height)
        d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
            f(x - 12), f(y), f(x - 8), f(y - h * 0.7), f(x - 2), f(y - 4), f(x + 3), f(y - h), f(x + 12), f(y))
        out.append('<path d="%s" fill="%s"/>' % (d, colour))
    return "".join(out)


def sky(stops, light, extra_defs=()):
    """The picture's background: a vertical gradient with a soft round light (cx, cy, r, colour,
    opacity) over it. Gives the defs and the first drawn layers."""
    defs = [gradient("sky", stops), glow("light", *light)] + list(extra_defs)
    cx, cy, r = light[:3]
    return defs, ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H),
                  '<rect x="%s" y="%s" width="%s" height="%s" fill="url(#light)"/>' % (f(cx - r), f(cy - r), f(2 * r), f(2 * r))]


def svg(defs, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
            % (CROP_WIDTH, H, CROP_LEFT, CROP_WIDTH, H, "".join(defs), "\n".join(body)))


def meadow():
    rng = random.Random(1)
    defs, body = sky([(0, "#8FD1F5"), (0.45, "#CDEEFC"), (0.72, "#EAF8F4")], (1330, 560, 260, "#FFF6C8", 0.9))
    body.append(circle(1330, 560, 80, "#FFF4B8", 0.95))
    body += [cloud(720, 520, 1.0), cloud(1100, 760, 0.7, 0.7), cloud(300, 500, 0.9), cloud(1750, 300, 1.1)]
    body.append(hills(1460, [70, 110, 60, 130, 80, 100, 60], "#C8E8B0", 0.9))
    body.append(hills(1560, [50, 90, 70, 60, 110, 50], "#AEDC95"))
    body.append(wave_band(GROUND, 14, 520, 0.4, "#86C862"))
    body.append(wave_band(GROUND + 40, 10, 380, 1.3, "#74B853"))
    body.append('<rect y="%d" width="%d" height="%d" fill="#A77B52"/>' % (GROUND + 200, W, H - GROUND - 200))
    body.append(wave_band(GROUND + 195, 8, 300, 0.0, "#8FCB6A", bottom=GROUND + 215))
    body.append(tufts(rng, 70, GROUND + 16, "#5FA843"))
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(GROUND + 40, GROUND + 180)
        petal = rng.choice(["#FFFFFF", "#FFE36B", "#FFB3C8"])
        body.append("".join(circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7, petal) for a in (0, 1.26, 2.51, 3.77, 5.03)))
        body.append(circle(x, y, 5, "#F4A623"))
    return svg(defs, body)


def dunes():
    rng = random.Random(2)
    defs, body = sky([(0, "#9CD6F0"), (0.5, "#E3F2EE"), (0.66, "#FDEFD2")], (1250, 560, 300, "#FFF1B0", 0.8),
                     [gradient("sea", [(0, "#7CCFD6"), (1, "#B6E6DC")], 1390, 1540)])
    body.append(circle(1250, 560, 105, "#FFE9A0", 0.95))
    for x, y in ((620, 520), (760, 470), (1650, 640)):
        body.append('<path d="M%s,%s q22,-20 44,0 q22,-20 44,0" fill="none" stroke="#8AA6B4" stroke-width="6" stroke-linecap="round" opacity="0.6"/>' % (f(x), f(y)))
    body.append('<rect y="1390" width="%d" height="160" fill="url(#sea)"/>' % W)
    for i in range(18):
        x = rng.uniform(0, W)
        y = rng.uniform(1420, 1520)
        body.append('<rect x="%s" y="%s" width="%s" height="6" rx="3" fill="#FFFFFF" opacity="0.55"/>' % (f(x), f(y), f(rng.uniform(40, 110))))
    body.append(hills(1560, [40, 70, 30, 90, 50, 60, 40, 80], "#F6DCA6"))
    body.append(wave_band(GROUND - 10, 22, 700, 2.0, "#F0CB8A"))
    body.append(wave_band(GROUND + 60, 16, 560, 0.7, "#E9BE79"))
    for i in range(14):
        y = GROUND + 100 + i * 34
        body.append('<path d="M0,%s Q500,%s 1000,%s T2000,%s" fill="none" stroke="#D8A862" stroke-width="5" opacity="0.5"/>' % (f(y), f(y - 18), f(y), f(y)))
    for _ in range(7):
        body.append(star(rng.uniform(520, 1480), rng.uniform(GROUND + 60, GROUND + 220), 26, "#F3A35C", 1.0, turn=rng.uniform(0, 1)))
    for _ in range(8):
        x, y = rng.uniform(0, W), rng.uniform(GROUND + 50, GROUND + 240)
        body.append('<path d="M%s,%s a26,22 0 0,1 52,0 Z" fill="#FFF3E2" stroke="#E6B78E" stroke-width="4"/>' % (f(x), f(y)))
    return svg(defs, body)


def orchard():
    rng = random.Random(3)
    defs, body = sky([(0, "#FFD29A"), (0.45, "#FFEBD0"), (0.7, "#FFF4E4")], (1250, 420, 320, "#FFE2A8", 0.7))
    crowns = ["#F2B27A", "#EC9A6C", "#F4C67E", "#E7A35E"]
    body.append(hills(1580, [30, 50, 30, 40, 60, 30], "#EBC9A0", 0.9))
    x = -40
    while x < W + 80:
        h = rng.uniform(120, 190)
        base = rng.uniform(1560, 1610)
        body.append('<rect x="%s" y="%s" width="22" height="%s" rx="8" fill="#B98A66" opacity="0.85"/>' % (f(x - 11), f(base - h * 0.55), f(h * 0.55)))
        body.append(circle(x, base - h * 0.75, h * 0.42, rng.choice(crowns), 0.85))
        # Pale pears, not red fruit: red is the candy's colour.
        for _ in range(3):
            body.append(circle(x + rng.uniform(-h * 0.3, h * 0.3), base - h * 0.75 + rng.uniform(-h * 0.25, h * 0.25), 9, "#F3DC78", 0.8))
        x += rng.uniform(150, 210)
    body += grassy_ground(rng, "#C99A52", "#B5844A", "#9A6B44", "#A7873E", 1.0)
    leaves = ["#E8842F", "#E6B040", "#F2A93B", "#C8702A"]  # autumn, but never candy red

    def leaf(x, y, s, colour, a):
        return ('<path d="M0,-20 Q14,-6 0,20 Q-14,-6 0,-20 Z" fill="%s" transform="translate(%s %s) rotate(%s) scale(%s)"/>'
                % (colour, f(x), f(y), f(a), f(s)))
    for _ in range(40):
        body.append(leaf(rng.uniform(0, W), rng.uniform(GROUND + 40, GROUND + 260), rng.uniform(0.9, 1.5), rng.choice(leaves), rng.uniform(0, 360)))
    # A few leaves drifting down at the edges of the field, out of the way of the pieces.
    for x, y in ((560, 420), (1440, 700), (600, 1120), (1420, 1300), (1000, 300)):
        body.append(leaf(x, y, 1.4, rng.choice(leaves), rng.uniform(0, 360)).replace("/>", ' opacity="0.75"/>'))
    return svg(defs, body)


def dusk():
    rng = random.Random(4)
    defs, body = sky([(0, "#C4B0E6"), (0.4, "#E2D9F3"), (0.7, "#F6DCE8")], (1230, 600, 220, "#FFF8E6", 0.55))
    body += ['<path d="M1250,510 A95,95 0 1,0 1250,690 A75,75 0 1,1 1250,510 Z" fill="#FFF6D6"/>']
    for _ in range(40):
        body.append(star(rng.uniform(0, W), rng.uniform(60, 1000), rng.uniform(6, 13), "#FFFFFF", rng.uniform(0.5, 0.9), 4, 0.35))
    body.append(hills(1470, [90, 60, 120, 70, 100, 60, 80], "#D2BFEA", 0.9))
    body.append(hills(1570, [60, 80, 50, 100, 60, 70], "#BFA7E0"))
    body += grassy_ground(rng, "#A58ED3", "#937BC6", "#7C66AE", "#7E68B8", 0.9)
    for _ in range(30):
        x, y = rng.uniform(0, W), rng.uniform(GROUND + 50, GROUND + 190)
        body.append(circle(x, y, 7, rng.choice(["#F3E6FF", "#FFD6EC", "#E3C8FF"])) + circle(x, y - 14, 5, "#F3E6FF", 0.9))
    return svg(defs, body)


def cave():
    rng = random.Random(5)
    defs, body = sky([(0, "#9FA9E0"), (0.4, "#C3CAF1"), (0.75, "#CBD1F4")], (1000, 900, 700, "#E8ECFF", 0.7))
    # The ceiling and its stalactites, the side walls kept to the edges of the field.
    body.append(wave_band(140, 30, 300, 0.5, "#8E96D2", bottom=0))
    x = 20
    while x < W:
        w, h = rng.uniform(50, 90), rng.uniform(90, 260)
        body.append(polygon([(x - w / 2, 120), (x + w / 2, 120), (x + rng.uniform(-8, 8), 120 + h)], "#8E96D2"))
        body.append(polygon([(x - w / 6, 120), (x + w / 10, 120), (x, 120 + h * 0.7)], "#A9B0E2", 0.8))
        x += rng.uniform(90, 170)
    for side in (0, 1):
        pts = []
        for i in range(12):
            y = 120 + i * 150
            depth = 520 + 30 * math.sin(i * 1.7) + rng.uniform(0, 40)
            pts.append((depth if side == 0 else W - depth, y))
        edge = 0 if side == 0 else W
        body.append(polygon([(edge, 0)] + pts + [(edge, H)], "#949CD6"))
    for _ in range(34):
        body.append(circle(rng.uniform(0, W), rng.uniform(300, 1500), rng.uniform(4, 9), "#FFFFFF", rng.uniform(0.35, 0.7)))
    body.append(wave_band(GROUND - 10, 18, 460, 0.2, "#8A90C8"))
    body.append(wave_band(GROUND + 50, 12, 330, 1.8, "#7A7FB9"))
    body.append('<rect y="%d" width="%d" height="%d" fill="#686CA6"/>' % (GROUND + 220, W, H - GROUND - 220))
    for _ in range(18):
        cx, cy = rng.uniform(0, W), rng.uniform(GROUND + 60, GROUND + 250)
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#6E73AE"/>' % (f(cx), f(cy), f(rng.uniform(20, 40)), f(rng.uniform(10, 18))))

    def crystal(x, y, s, colour, light):
        out = []
        for dx, h, lean in ((-22, 120, -14), (0, 170, 0), (24, 110, 16)):
            b = x + dx * s
            out.append(polygon([(b - 14 * s, y), (b - 12 * s + lean * s, y - h * s * 0.8), (b + lean * s, y - h * s),
                                (b + 12 * s + lean * s, y - h * s * 0.8), (b + 14 * s, y)], colour))
            out.append(polygon([(b, y), (b + lean * s, y - h * s), (b + 12 * s + lean * s, y - h * s * 0.8), (b + 14 * s, y)], light, 0.6))
        return "".join(out)
    for x, s, c, l in ((560, 0.9, "#8FD8F0", "#D8F6FF"), (1440, 1.0, "#E59AD8", "#FCD9F4"), (1000, 0.6, "#9FB5F7", "#E1E9FF"),
                       (230, 1.1, "#8FD8F0", "#D8F6FF"), (1780, 1.1, "#E59AD8", "#FCD9F4")):
        body.append(crystal(x, GROUND + 30, s, c, l))
    return svg(defs, body)


def workshop():
    rng = random.Random(6)
    defs = [gradient("wall", [(0, "#EBD3AE"), (0.5, "#F4E4CA"), (0.76, "#F1DFC2")]),
            gradient("floor", [(0, "#C9A56E"), (1, "#A98556")], GROUND, H)]
    body = ['<rect width="%d" height="%d" fill="url(#wall)"/>' % (W, H)]
    # Wall panels with rivets; faint, so the pieces stand out in front of them.
    for row in range(4):
        for col in range(5):
            x, y = col * 400 + 20, 120 + row * 380
            body.append('<rect x="%d" y="%d" width="360" height="340" rx="18" fill="#F7EAD4" stroke="#E2C9A2" stroke-width="6"/>' % (x, y))
            for rx, ry in ((x + 24, y + 24), (x + 336, y + 24), (x + 24, y + 316), (x + 336, y + 316)):
                body.append(circle(rx, ry, 8, "#DDBF92"))
    body.append(gear(560, 260, 170, 12, "#E3C596", 0.75, "#F4E4CA"))
    body.append(gear(760, 120, 100, 9, "#DDB985", 0.7, "#F4E4CA"))
    body.append(gear(1460, 1180, 140, 10, "#E3C596", 0.6, "#F4E4CA"))
    # A copper pipe along the top with its joints.
    body.append('<rect x="0" y="40" width="%d" height="44" fill="#D49A62"/>' % W)
    body.append('<rect x="0" y="48" width="%d" height="10" fill="#EDC193" opacity="0.8"/>' % W)
    for x in range(100, W, 300):
        body.append('<rect x="%d" y="30" width="34" height="64" rx="6" fill="#B97C48"/>' % x)
    # Bench top and floor: warm metal plates, rivets and a hazard stripe.
    body.append('<rect y="%d" width="%d" height="%d" fill="url(#floor)"/>' % (GROUND, W, H - GROUND))
    body.append('<rect y="%d" width="%d" height="20" fill="#E6C48A"/>' % (GROUND, W))
    stripes = []
    for x in range(-60, W + 60, 60):
        stripes.append(polygon([(x, GROUND + 60), (x + 30, GROUND + 60), (x + 60, GROUND + 100), (x + 30, GROUND + 100)], "#7A5A3A", 0.55))
    body.append('<rect y="%d" width="%d" height="40" fill="#F0C65C" opacity="0.8"/>' % (GROUND + 60, W))
    body += stripes
    for x in range(0, W, 250):
        body.append('<rect x="%d" y="%d" width="6" height="%d" fill="#9A7648"/>' % (x, GROUND + 100, H - GROUND - 100))
        for y in (GROUND + 130, GROUND + 280, GROUND + 430):
            body.append(circle(x + 30, y, 8, "#E0BC86") + circle(x + 220, y, 8, "#E0BC86"))
    for _ in range(3):
        body.append(gear(rng.uniform(600, 1400), GROUND + 200, 34, 8, "#8E6C45", 0.8, "#B89064"))
    return svg(defs, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (("meadow", meadow), ("dunes", dunes), ("orchard", orchard), ("dusk", dusk), ("cave", cave), ("workshop", workshop)):
        with open(os.path.join(OUT, name + ".svg"), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
