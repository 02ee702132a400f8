#!/usr/bin/env python3
"""Writes assets/States/Challenge Choose.json, the challenge selection screen.

Three cards, one per challenge, each with its own picture (tools/art/make_challenge_art.py), its
name, a line about how it plays, the player's progress (Don't Drop's levels solved with a DONE
ribbon once all are, the best score of the other two) and a PLAY button; the whole card starts it.
Run it again after changing the layout: python3 tools/layouts/make_challenge_choose.py
"""
import json
import pathlib

from ui_nodes import full, image, rect, text

ROOT = pathlib.Path(__file__).resolve().parents[2]
CARD = (1000, 430)
NODE_NAMES = ["DontDrop", "CatchThemAll", "Flip"]

CHALLENGES = [
    # name on screen, picture, how it plays, method, stat label, stat object, outline colour
    ("DON'T DROP", "challenge_dont_drop", "Tap things away, land\nthe frog softly", "OnButtonDontDrop", "LEVELS", "Progress", "#2E7FC0"),
    ("CATCH THEM ALL", "challenge_catch_them_all", "Slide the leaf, catch\nevery candy", "OnButtonCatchThemAll", "BEST", "Best", "#C0397A"),
    ("FLIP", "challenge_flip", "Swipe up, spin the frog,\nland on its feet", "OnButtonFlip", "BEST", "Best", "#6A4BC8"),
]


def card(index, title, picture, blurb, method, stat_label, stat_name, outline):
    y = 400 - index * 470
    stat_icon = "Sprites/UI/icon_frog" if stat_name == "Progress" else "Sprites/UI/icon_trophy"
    stat = {"name": stat_name, "components": [rect((200, -50), (420, 100)),
                                              {"type": "Image", "m_Sprite": "Sprites/UI/counter_bg", "m_Type": "Sliced",
                                               "m_Border": [48, 0, 48, 0], "m_ScaleBordersToHeight": True, "m_RaycastTarget": False}],
            "children": [
                {"name": "Icon", "components": [rect((-160, 2), (96, 96)), image(stat_icon)]},
                {"name": "Label", "components": [rect((-50, 2), (130, 60)), text(stat_label, 34, "#9A7A5A")]},
                {"name": "Value", "components": [rect((100, 2), (180, 80)), text("0", 56, "#7A4B2A")]},
            ]}
    children = [
        {"name": "Picture", "components": [rect((-260, 0), (420, 360)), image("Sprites/UI/" + picture)]},
        {"name": "Title", "components": [rect((200, 130), (520, 100)), text(title, 64, "#FFFFFF", outline, 5)]},
        {"name": "About", "components": [rect((200, 50), (520, 90)),
                                          dict(text(blurb, 32, "#6A5A7A"), m_BestFit=False)]},
        stat,
        {"name": "Play", "components": [rect((200, -150), (300, 100)), image("Sprites/UI/btn_green", sliced=True)],
         "children": [{"name": "Label", "components": [rect((0, 6), (260, 80)), text("PLAY", 50, "#FFFFFF", "#237A3C", 4)]}]},
    ]
    if stat_name == "Progress":
        children.append({"name": "Completed", "active": False,
                         "components": [rect((430, 140), (100, 100)), image("Sprites/UI/icon_check")]})
    return {"name": NODE_NAMES[index],
            "components": [rect((0, y), CARD),
                           {"type": "Image", "m_Sprite": "Sprites/UI/panel", "m_Type": "Sliced", "m_Border": [60, 60, 60, 60],
                            "m_RaycastTarget": True},
                           {"type": "Button", "m_OnClick": [{"target": "/", "component": "ChallengeChoose", "method": method}]},
                           {"type": "ButtonClick"}],
            "children": children}


def layout():
    cards = [card(i, *c) for i, c in enumerate(CHALLENGES)]
    return {
        "name": "Challenge Choose",
        "components": [{"type": "Canvas", "m_SortingOrder": 0, "m_MatchWidthOrHeight": 1},
                       {"type": "ChallengeChoose", "m_ShieldColor": [0.05, 0.1, 0.2, 0.6],
                        "m_DontDropText": "Cards/DontDrop/Progress/Value", "m_DontDropCompleted": "Cards/DontDrop/Completed",
                        "m_FlipText": "Cards/Flip/Best/Value", "m_CatchThemText": "Cards/CatchThemAll/Best/Value"}],
        "children": [
            full("Background", [image("Sprites/UI/bg_menu")]),
            {"name": "Header", "components": [rect((0, -200), (1000, 236), (0.5, 1), (0.5, 1)),
                                              {"type": "Image", "m_Sprite": "Sprites/UI/panel_header", "m_Type": "Sliced",
                                               "m_Border": [140, 0, 140, 0], "m_RaycastTarget": False}],
             "children": [{"name": "Title", "components": [rect((0, 26), (700, 150)), text("CHALLENGES", 84, "#FFFFFF", "#B43670")]}]},
            {"name": "Button Back", "components": [rect((120, -200), (170, 170), (0, 1), (0, 1)),
                                                   {"type": "Image", "m_Sprite": "Sprites/UI/btn_round_blue", "m_PreserveAspect": True},
                                                   {"type": "Button", "m_OnClick": [{"target": "/", "component": "ChallengeChoose", "method": "OnButtonBack"}]},
                                                   {"type": "ButtonClick"}],
             "children": [{"name": "Icon", "components": [rect((0, 8), (92, 92)), image("Sprites/UI/icon_back")]}]},
            {"name": "Cards", "components": [rect((0, -60), (1000, 1400))], "children": cards},
        ]}


if __name__ == "__main__":
    out = ROOT / "assets" / "States" / "Challenge Choose.json"
    text_out = ("// The challenge selection screen: a card per challenge with its picture, progress and PLAY button.\n"
                "// Made by tools/layouts/make_challenge_choose.py; edit the script, not this file.\n")
    out.write_text(text_out + json.dumps(layout(), indent=1) + "\n")
    print("wrote", out.relative_to(ROOT))
