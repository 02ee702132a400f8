#!/usr/bin/env python3
"""Writes assets/States/GachaBall.json, the capsule machine pop-up.

The capsules lie in the lower half of the glass dome of Sprites/UI/capsule_box; the prize capsule
comes out of the chute in the base (the start marker) and bounces down to the end marker.
Run it again after changing the layout: python3 tools/layouts/make_gacha_ball.py
"""
import json
import pathlib

from ui_nodes import blocker, button, coins_panel, full, header, image, rect, shield, skip_button, text

ROOT = pathlib.Path(__file__).resolve().parents[2]
BOX_POS = (0, 140)
BOX_SIZE = (700, 820)
CAPSULE = 130
COLOURS = ["red", "blue", "yellow", "green", "purple"]
# The buttons sit right under the machine, clear of the result screen's row of offers beneath the
# pop-up; the payout reads where the prize capsule opened.
BUTTON_Y = -560
SKIP_Y = -740
# Where the capsules lie in the dome, from the box's centre: on the floor of the glass, which
# meets the base at y = -60 (the dome's centre is at y = 120).
PILE = [(-150, 15), (-50, 5), (50, 5), (150, 15), (-100, 100), (0, 90), (100, 100), (-50, 180), (50, 180)]


def capsule(i, pos):
    return {"name": f"Capsule {i + 1}", "components": [rect(pos, (CAPSULE, CAPSULE)),
                                                        image(f"Sprites/UI/capsule_{COLOURS[i % len(COLOURS)]}")],
            "rotation": (i * 37) % 50 - 25}


def layout():
    capsules = [capsule(i, p) for i, p in enumerate(PILE)]
    paths = [f"Machine/Box/Capsule {i + 1}" for i in range(len(PILE))]
    chute_y = BOX_POS[1] - 265
    return {
        "name": "GachaBall",
        "components": [
            {"type": "Canvas", "m_SortingOrder": 60, "m_MatchWidthOrHeight": 1},
            {"type": "GraphicRaycaster"},
            {"type": "GachaBall", "m_ShieldColor": [0.05, 0.1, 0.2, 0.6],
             "m_ButtonGet": "Get", "m_ButtonRollAgain": "Roll Again", "m_ButtonDoubleUp": "Double Up",
             "m_ButtonSkip": "Skip", "m_GachaBox": "Machine/Box", "m_GachaBalls": paths,
             "m_GachaBallStartPos": "Machine/Start", "m_GachaBallEndPos": "Machine/End",
             "m_RewardedGachaBall": "Machine/Prize", "m_RewardedGachaBallImage": "Machine/Prize/Picture",
             "m_GachaBallSprites": [f"Sprites/UI/capsule_{c}" for c in COLOURS],
             "m_BallParent": "Machine/Capsules", "m_Shield": "Shield", "m_TextReward": "Machine/Reward"},
        ],
        "children": [
            # Nearly opaque: the machine is the whole screen while it runs.
            blocker(0.85),
            header("LUCKY CAPSULE", y=690),
            coins_panel(),
            {"name": "Machine", "components": [rect((0, 0), (0, 0), (0, 0), (1, 1))],
             "children": [
                 {"name": "Box", "components": [rect(BOX_POS, BOX_SIZE), image("Sprites/UI/capsule_box")], "children": capsules},
                 # Holds the capsules while the box shakes; it covers the box's rectangle.
                 {"name": "Capsules", "components": [rect(BOX_POS, BOX_SIZE)]},
                 {"name": "Start", "components": [rect((0, chute_y), (10, 10))]},
                 {"name": "End", "components": [rect((0, BOX_POS[1] - 520), (10, 10))]},
                 {"name": "Prize", "components": [rect((0, chute_y), (170, 170))],
                  "children": [{"name": "Picture", "active": False,
                                "components": [rect((0, 0), (0, 0), (0, 0), (1, 1)), image("Sprites/UI/capsule_red")]}]},
                 {"name": "Reward", "active": False,
                  "components": [rect((0, BOX_POS[1] - 520), (700, 130)), text("+0 coins", 96, "#FFD54A", "#8A4B00", 6)]},
             ]},
            button("Get", (0, BUTTON_Y), (560, 190), "Sprites/UI/btn_green", "GET", "#2E8B45", "GachaBall", "OnButtonGet"),
            button("Double Up", (0, BUTTON_Y), (640, 190), "Sprites/UI/btn_pink", "DOUBLE IT", "#B0245E", "GachaBall",
                   "OnButtonDoubleUp", icon="Sprites/UI/icon_video", active=False),
            button("Roll Again", (0, BUTTON_Y), (640, 190), "Sprites/UI/btn_blue", "ROLL AGAIN", "#2A5DA8", "GachaBall",
                   "OnButtonRollAgain", icon="Sprites/UI/icon_video", active=False),
            skip_button(SKIP_Y, "GachaBall"),
            shield(),
        ],
    }


def main():
    header = ("// The capsule machine pop-up. Written by tools/layouts/make_gacha_ball.py; change the script and\n"
              "// run it again rather than editing this file.\n")
    out = ROOT / "assets" / "States" / "GachaBall.json"
    out.write_text(header + json.dumps(layout(), indent=1) + "\n")


if __name__ == "__main__":
    main()
