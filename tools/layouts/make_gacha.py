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

ROOT = pathlib.Path(__file__).resolve().parents[2]
PRIZES = {0: ("hint", "1"), 1: ("coin", "150"), 2: ("coin", "50"), 3: ("hint", "3"),
          4: ("coin", "250"), 5: ("coin", "100"), 6: ("coin", "25")}
SEGMENT = 360.0 / 7
WHEEL = 860
LABEL_RADIUS = 250


def rect(pos, size, anchor_min=None, anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "m_AnchoredPosition": list(pos), "m_SizeDelta": list(size)}
    if anchor_min is not None:
        r["m_AnchorMin"], r["m_AnchorMax"] = list(anchor_min), list(anchor_max)
    if pivot is not None:
        r["m_Pivot"] = list(pivot)
    return r


def full(name, components, active=True):
    node = {"name": name, "components": [rect((0, 0), (0, 0), (0, 0), (1, 1))] + components}
    if not active:
        node["active"] = False
    return node


def text(value, size, color, outline=None, outline_width=5):
    t = {"type": "Text", "m_Text": value, "m_FontSize": size, "m_Bold": True, "m_Alignment": "MiddleCenter",
         "m_Color": color, "m_BestFit": True, "m_MinSize": 20, "m_MaxSize": size}
    if outline:
        t["m_OutlineWidth"], t["m_OutlineColor"] = outline_width, outline
    return t


def image(sprite, sliced=False, raycast=False):
    i = {"type": "Image", "m_Sprite": sprite, "m_RaycastTarget": raycast}
    if sliced:
        i.update({"m_Type": "Sliced", "m_Border": [56, 56, 56, 70]})
    else:
        i["m_PreserveAspect"] = True
    return i


def button(name, pos, size, sprite, label, outline, method, icon=None, active=True):
    children = []
    label_x = 0
    if icon:
        children.append({"name": "Icon", "components": [rect((-size[0] / 2 + 90, 8), (100, 100)), image(icon)]})
        label_x = 45
    children.append({"name": "Label", "components": [rect((label_x, 10), (size[0] - 160 if icon else size[0] - 80, 120)),
                                                     text(label, 68, "#FFFFFF", outline)]})
    node = {"name": name, "components": [rect(pos, size), image(sprite, sliced=True, raycast=True),
                                         {"type": "Button", "m_OnClick": [{"target": "/", "component": "Gacha", "method": method}]},
                                         {"type": "ButtonClick"}],
            "children": children}
    if not active:
        node["active"] = False
    return node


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
            full("Blocker", [{"type": "Image", "m_Color": [0.05, 0.1, 0.2, 0.55], "m_RaycastTarget": True}]),
            {"name": "Header", "components": [rect((0, 760), (1000, 236)),
                                              {"type": "Image", "m_Sprite": "Sprites/UI/panel_header", "m_Type": "Sliced",
                                               "m_Border": [140, 0, 140, 0], "m_RaycastTarget": False}],
             "children": [{"name": "Title", "components": [rect((0, 26), (700, 150)), text("LUCKY WHEEL", 84, "#FFFFFF", "#B43670")]}]},
            {"name": "Wheel Root", "components": [rect((0, 90), (WHEEL + 40, WHEEL + 120))],
             "children": [wheel,
                          {"name": "Pointer", "components": [rect((0, WHEEL / 2 + 20), (130, 160)), image("Sprites/UI/wheel_pointer")]}]},
            button("Spin", (0, -560), (560, 190), "Sprites/UI/btn_green", "SPIN", "#2E8B45", "OnButtonSkin"),
            button("Double Up", (0, -560), (640, 190), "Sprites/UI/btn_pink", "DOUBLE IT", "#B0245E", "OnButtonDoubleUp",
                   icon="Sprites/UI/icon_video", active=False),
            button("Spin Again", (0, -560), (640, 190), "Sprites/UI/btn_blue", "SPIN AGAIN", "#2A5DA8", "OnButtonSpinAgain",
                   icon="Sprites/UI/icon_video", active=False),
            {"name": "Skip", "active": False,
             "components": [rect((0, -760), (420, 120)), {"type": "Image", "m_Color": [1, 1, 1, 0], "m_RaycastTarget": True},
                            {"type": "Button", "m_OnClick": [{"target": "/", "component": "Gacha", "method": "OnButtonSkip"}]}],
             "children": [full("Label", [text("No, thanks", 56, "#FFFFFF", "#2A3550", 4)])]},
            # Takes every tap while the wheel turns.
            full("Shield", [{"type": "Image", "m_Color": [1, 1, 1, 0], "m_RaycastTarget": True}], active=False),
        ],
    }


def main():
    header = ("// The prize wheel pop-up. Written by tools/layouts/make_gacha.py (the prize labels must match the\n"
              "// segment rule of the code); change the script and run it again rather than editing this file.\n")
    out = ROOT / "assets" / "States" / "Gacha.json"
    out.write_text(header + json.dumps(layout(), indent=1) + "\n")


if __name__ == "__main__":
    main()
