#!/usr/bin/env python3
"""Draws the challenge pictures (the cards of the challenge screen, Don't Drop's result picture) and
the tap tutorial as SVGs in assets/Sprites/UI, composed from the game's own frog, lid, leaf and candy
pictures so that they always match the level art.

    python3 tools/art/make_challenge_art.py

Only what SDL2_image's nanosvg reads is used: no nested <svg> and no <use>; the pieces are inlined
as groups with transforms, their gradient ids made unique per piece.
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sprites")


def piece(relative, prefix, transform):
    """The drawing of one sprite as a <g> with `transform`, its ids prefixed with `prefix`."""
    text = open(os.path.join(ROOT, relative)).read()
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S)
    body = body.replace("</svg>", "")
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (prefix, m.group(1)), body)
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", body, flags=re.S))
    body = re.sub(r"<defs>.*?</defs>", "", body, flags=re.S)
    return defs, '<g transform="%s">%s</g>' % (transform, body)


def frog(prefix, transform, face="face_happy"):
    d1, g1 = piece("Frog/frog_body.svg", prefix + "b", "")
    d2, g2 = piece("Frog/%s.svg" % face, prefix + "f", "")
    return d1 + d2, '<g transform="%s">%s%s</g>' % (transform, g1, g2)


def card(name, w, h, background, parts, extra_defs=""):
    defs = extra_defs + "".join(p[0] for p in parts)
    body = "".join(p[1] for p in parts)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n%s\n</svg>\n'
           % (w, h, w, h, defs, background, body))
    path = os.path.join(ROOT, "UI", name + ".svg")
    open(path, "w").write(svg)
    print("wrote", os.path.relpath(path))


def raw(svg):
    return ("", svg)


def sky(top, bottom, w, h, gid):
    return ('<linearGradient id="%s" x1="0%%" y1="0%%" x2="0%%" y2="100%%"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom),
            '<rect x="6" y="6" width="%d" height="%d" rx="34" fill="url(#%s)" stroke="#FFFFFF" stroke-width="8"/>' % (w - 12, h - 12, gid))


def candy(x, y, r, color):
    return raw('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="#7A2E4A" stroke-width="3"/>'
               '<circle cx="%g" cy="%g" r="%g" fill="#FFFFFF" fill-opacity="0.7"/>' % (x, y, r, color, x - r * 0.35, y - r * 0.35, r * 0.3))


def tap_rings(x, y):
    return raw('<circle cx="%g" cy="%g" r="30" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-opacity="0.9"/>'
               '<circle cx="%g" cy="%g" r="48" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.5"/>' % (x, y, x, y))


def dont_drop():
    w, h = 420, 360
    gdef, bg = sky("#8FD8FF", "#D9F2FF", w, h, "ddsky")
    parts = [
        # The landing board, the frog with its lid resting on it, a crate just tapped away.
        raw('<rect x="70" y="284" width="280" height="30" rx="10" fill="#9AA5B4" stroke="#4A5566" stroke-width="5"/>'
            '<path d="M84,292 L336,292" stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.5" stroke-linecap="round"/>'),
        frog("dd", "translate(130,126) scale(1.0)"),
        piece("Items/lid_static.svg", "ddl", "translate(125,92) scale(0.85)"),
        piece("Items/ball_1.svg", "ddo", "translate(302,96) scale(0.75) rotate(20 50 50)"),
        tap_rings(340, 134),
        piece("Items/hand.svg", "ddh", "translate(320,130) scale(0.9)"),
        raw('<path d="M300,70 Q318,52 336,64" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'),
    ]
    card("challenge_dont_drop", w, h, bg, parts, gdef)


def catch_them_all():
    w, h = 420, 360
    gdef, bg = sky("#FFC7E1", "#FFF0D9", w, h, "cosky")
    parts = [
        candy(96, 70, 16, "#FF6F91"), candy(196, 44, 14, "#FFD23F"), candy(300, 86, 16, "#5FD3F3"),
        candy(232, 132, 15, "#9B7BFF"), candy(128, 168, 13, "#7FE07A"),
        raw('<path d="M300,66 L300,36 M232,113 L232,88 M96,50 L96,26" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-opacity="0.7"/>'),
        piece("Items/leaf.svg", "col", "translate(110,236) scale(1.0)"),
        raw('<path d="M70,310 L150,310 M270,310 L350,310" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-opacity="0.8"/>'
            '<path d="M70,310 L86,298 M70,310 L86,322 M350,310 L334,298 M350,310 L334,322" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-opacity="0.8"/>'),
    ]
    card("challenge_catch_them_all", w, h, bg, parts, gdef)


def flip():
    w, h = 420, 360
    gdef, bg = sky("#B9A7FF", "#E3DBFF", w, h, "flsky")
    parts = [
        raw('<rect x="40" y="296" width="340" height="26" rx="9" fill="#9AA5B4" stroke="#4A5566" stroke-width="5"/>'),
        # The turn: a dashed arc around the spinning frog, an arrow head at its end.
        raw('<path d="M96,220 C60,120 170,30 262,62 C330,86 350,170 312,226" fill="none" stroke="#FFFFFF" stroke-width="8" '
            'stroke-linecap="round" stroke-dasharray="18 14"/>'
            '<path d="M296,214 L314,236 L334,210" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'),
        frog("fl", "rotate(-35 210 160) translate(130,80) scale(1.0)"),
        raw('<path d="M118,290 Q130,270 142,290 M268,290 Q280,270 292,290" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.7"/>'),
    ]
    card("challenge_flip", w, h, bg, parts, gdef)


def tutorial_tap():
    w, h = 260, 260
    parts = [
        raw('<circle cx="140" cy="84" r="56" fill="#FFFFFF" fill-opacity="0.25"/>'),
        tap_rings(140, 84),
        raw('<circle cx="140" cy="84" r="14" fill="#FFFFFF"/>'),
        piece("Items/hand.svg", "tth", "translate(76,80) scale(1.45)"),
    ]
    card("tutorial_tap", w, h, "", parts)


if __name__ == "__main__":
    dont_drop()
    catch_them_all()
    flip()
    tutorial_tap()
