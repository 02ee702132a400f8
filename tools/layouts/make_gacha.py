#!/usr/bin/env python3
"""Writes assets/States/Gacha.json, the prize wheel pop-up.

The seven prize labels sit on the wheel so that the rule of the code holds: with the wheel turned
by -theta degrees the pointer at the top shows segment e = floor(theta / (360 / 7)) counted
counter-clockwise from the top, and that segment carries the prize of index 6 - e.
Run it again after changing the layout: python3 tools/layouts/make_gacha.py
"""
import json
import math
import pathlib

from ui_nodes import blocker, button, full, header, image, rect, shield, skip_button, text

ROOT = pathlib.Path(__file__).resolve().parents[2]
PRIZES = {0: ("hint", "1"), 1: ("coin", "150"), 2: ("coin", "50"), 3: ("hint", "3"),
          4: ("coin", "250"), 5: ("coin", "100"), 6: ("coin", "25")}
SEGMENT = 360.0 / 7
WHEEL = 860
LABEL_RADIUS = 250


def prize_label(e):
    index = 6 - e
    kind, amount = PRIZES[index]
    phi = (e + 0.5) * SEGMENT  # counter-clockwise from the top
    x = -math.sin(math.radians(phi)) * LABEL_RADIUS
    y = math.cos(math.radians(phi)) * LABEL_RADIUS
    return {"name": f"Prize {index}",
            "components": [rect((round(x, 1), round(y, 1)), (200, 230)), ],
            "rotation": round(phi, 3),
            "children": [
                {"name": "Amount", "components": [rect((0, 60), (190, 100)), text(amount, 70, "#FFFFFF", "#7A4B2A", 6)]},
                {"name": "Icon", "components": [rect((0, -45), (105, 105)), image(f"Sprites/UI/icon_{kind}")]},
            ]}


def layout():
    wheel = {"name": "Wheel", "components": [rect((0, 0), (WHEEL, WHEEL)), image("Sprites/UI/wheel")],
             "children": [prize_label(e) for e in range(7)]}
    return {
        "name": "Gacha",
        "components": [
            {"type": "Canvas", "m_SortingOrder": 60, "m_MatchWidthOrHeight": 1},
            {"type": "GraphicRaycaster"},
            {"type": "Gacha", "m_ShieldColor": [0.05, 0.1, 0.2, 0.6],
             "m_Wheel": "Wheel Root/Wheel", "m_ButtonSpin": "Spin", "m_ButtonSpinAgain": "Spin Again",
             "m_ButtonDoubleUp": "Double Up", "m_ButtonSkip": "Skip", "m_Shield": "Shield"},
        ],
        "children": [
            blocker(),
            header("LUCKY WHEEL"),
            {"name": "Wheel Root", "components": [rect((0, 90), (WHEEL + 40, WHEEL + 120))],
             "children": [wheel,
                          {"name": "Pointer", "components": [rect((0, WHEEL / 2 + 20), (130, 160)), image("Sprites/UI/wheel_pointer")]}]},
            button("Spin", (0, -560), (560, 190), "Sprites/UI/btn_green", "SPIN", "#2E8B45", "Gacha", "OnButtonSkin"),
            button("Double Up", (0, -560), (640, 190), "Sprites/UI/btn_pink", "DOUBLE IT", "#B0245E", "Gacha", "OnButtonDoubleUp",
                   icon="Sprites/UI/icon_video", active=False),
            button("Spin Again", (0, -560), (640, 190), "Sprites/UI/btn_blue", "SPIN AGAIN", "#2A5DA8", "Gacha", "OnButtonSpinAgain",
                   icon="Sprites/UI/icon_video", active=False),
            skip_button(-760, "Gacha"),
            shield(),
        ],
    }


def main():
    header = ("// The prize wheel pop-up. Written by tools/layouts/make_gacha.py (the prize labels must match the\n"
              "// segment rule of the code); change the script and run it again rather than editing this file.\n")
    out = ROOT / "assets" / "States" / "Gacha.json"
    out.write_text(header + json.dumps(layout(), indent=1) + "\n")


if __name__ == "__main__":
    main()
