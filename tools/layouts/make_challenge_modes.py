"""Writes the mode templates of the two endless challenges, assets/Modes/Catch Them All.json and
assets/Modes/Flip.json: the rules component with its events wired to the play screen, the play
screen (score, best, tutorial, home and retry, coins) and the result screen (revive or skip)."""
import json
from pathlib import Path

from ui_nodes import full, image, rect, text

ROOT = Path(__file__).resolve().parents[2]


def round_button(name, pos, anchor, sprite, icon, target, component, method, size=140):
    return {"name": name,
            "components": [rect(pos, (size, size), anchor, anchor), image(sprite, raycast=True),
                           {"type": "Button", "m_OnClick": [{"target": target, "component": component, "method": method}]},
                           {"type": "ButtonClick"}],
            "children": [{"name": "Icon", "components": [rect((0, 6), (size * 0.58, size * 0.58)), image(icon)]}]}


def coins_panel():
    return {"template": "Prefabs/PanelCoins", "name": "Coins",
            "fields": {"RectTransform": {"m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1], "m_AnchoredPosition": [-200, -110]}}}


def play_screen(screen_type, tutorial_picture, tutorial_text, tutorial_y):
    top = (0.5, 1)
    return {"name": "Game",
            "components": [{"type": "Canvas", "m_SortingOrder": 10},
                           {"type": screen_type, "m_ScoreText": "Score/Value", "m_BestScoreText": "Best/Value",
                            "m_Tutorial": "Tutorial"}],
            "children": [
                round_button("Home", (110, -110), (0, 1), "Sprites/UI/btn_round_blue", "Sprites/UI/icon_home",
                             "/Game", screen_type, "OnHomeButton", 130),
                round_button("Retry", (110, -270), (0, 1), "Sprites/UI/btn_round_orange", "Sprites/UI/icon_retry",
                             "/Game", screen_type, "OnRetryButton", 130),
                coins_panel(),
                {"name": "Score", "components": [rect((0, -330), (600, 260), top, top)],
                 "children": [
                     {"name": "Caption", "components": [rect((0, 95), (500, 70)), text("SCORE", 56, "#FFFFFF", "#3A2A1E", 4)]},
                     {"name": "Value", "components": [rect((0, -30), (600, 190)), text("0", 180, "#FFFFFF", "#3A2A1E", 8)]}]},
                {"name": "Best", "components": [rect((0, -520), (420, 90), top, top),
                                                {"type": "Image", "m_Sprite": "Sprites/UI/counter_bg", "m_Type": "Sliced",
                                                 "m_Border": [48, 0, 48, 0], "m_ScaleBordersToHeight": True,
                                                 "m_RaycastTarget": False}],
                 "children": [
                     {"name": "Icon", "components": [rect((-150, 4), (90, 90)), image("Sprites/UI/icon_trophy")]},
                     {"name": "Caption", "components": [rect((-40, 2), (130, 70)), text("BEST", 44, "#5A3A1E")]},
                     {"name": "Value", "components": [rect((110, 2), (160, 80)), text("0", 56, "#5A3A1E")]}]},
                {"name": "Tutorial", "components": [rect((0, tutorial_y), (700, 560))],
                 "children": [
                     {"name": "Picture", "components": [rect((0, 60), (520, 420)), image(tutorial_picture)]},
                     {"name": "Hand", "components": [rect((90, -40), (200, 200)), image("Sprites/Items/hand")]},
                     {"name": "Label", "components": [rect((0, -230), (700, 110)), text(tutorial_text, 72, "#FFFFFF", "#3A2A1E", 6)]}]},
            ]}


def result_screen(screen_type, title):
    return {"name": "Result",
            "components": [{"type": "Canvas", "m_SortingOrder": 10},
                           {"type": screen_type, "m_Overlay": "Panel", "m_PriceText": "Panel/Revive/Price",
                            "m_ScoreText": "Panel/Score/Value", "m_BestScoreText": "Panel/Best/Value",
                            "m_OnRevive": [{"target": "/", "component": "ScoreChallenge", "method": "OnRevive"}]}],
            "children": [
                full("Backdrop", [{"type": "Image", "m_Sprite": "Sprites/UI/bg_game", "m_RaycastTarget": False}]),
                full("Dim", [{"type": "Image", "m_Color": [0.1, 0.05, 0.15, 0.35], "m_RaycastTarget": False}]),
                coins_panel(),
                {"name": "Panel",
                 "components": [rect((0, 0), (940, 1180)),
                                {"type": "Image", "m_Sprite": "Sprites/UI/panel", "m_Type": "Sliced",
                                 "m_Border": [60, 60, 60, 60], "m_RaycastTarget": True}],
                 "children": [
                     {"name": "Header", "components": [rect((0, 560), (900, 236)),
                                                       {"type": "Image", "m_Sprite": "Sprites/UI/panel_header", "m_Type": "Sliced",
                                                        "m_Border": [140, 0, 140, 0], "m_RaycastTarget": False}],
                      "children": [{"name": "Title", "components": [rect((0, 26), (660, 150)), text(title, 84, "#FFFFFF", "#B43670")]}]},
                     {"name": "Score", "components": [rect((0, 260), (700, 300))],
                      "children": [
                          {"name": "Caption", "components": [rect((0, 100), (600, 80)), text("SCORE", 60, "#8A6A4A")]},
                          {"name": "Value", "components": [rect((0, -40), (700, 200)), text("0", 190, "#F39C12", "#7A4A10", 8)]}]},
                     {"name": "Best", "components": [rect((0, 40), (460, 100)),
                                                     {"type": "Image", "m_Sprite": "Sprites/UI/counter_bg", "m_Type": "Sliced",
                                                      "m_Border": [48, 0, 48, 0], "m_ScaleBordersToHeight": True,
                                                      "m_RaycastTarget": False}],
                      "children": [
                          {"name": "Icon", "components": [rect((-165, 4), (96, 96)), image("Sprites/UI/icon_trophy")]},
                          {"name": "Caption", "components": [rect((-40, 2), (150, 76)), text("BEST", 48, "#5A3A1E")]},
                          {"name": "Value", "components": [rect((120, 2), (180, 84)), text("0", 60, "#5A3A1E")]}]},
                     {"name": "Revive",
                      "components": [rect((0, -170), (640, 200)), image("Sprites/UI/btn_green", raycast=True),
                                     {"type": "Button", "m_OnClick": [{"target": "/Result", "component": screen_type, "method": "OnButtonRevive"}]},
                                     {"type": "ButtonClick"}],
                      "children": [
                          {"name": "Label", "components": [rect((-110, 12), (340, 120)), text("REVIVE", 76, "#FFFFFF", "#2E8B45")]},
                          {"name": "Coin", "components": [rect((100, 10), (84, 84)), image("Sprites/UI/icon_coin")]},
                          {"name": "Price", "components": [rect((205, 10), (130, 84)), text("-100", 52, "#FFFFFF", "#2E8B45", 4)]}]},
                     {"name": "Skip",
                      "components": [rect((0, -380), (520, 160)), image("Sprites/UI/btn_blue", raycast=True),
                                     {"type": "Button", "m_OnClick": [{"target": "/Result", "component": screen_type, "method": "OnButtonSkip"}]},
                                     {"type": "ButtonClick"}],
                      "children": [{"name": "Label", "components": [rect((0, 10), (440, 110)), text("PLAY AGAIN", 62, "#FFFFFF", "#2A5DA8")]}]},
                     round_button("Home", (-340, -470), (0.5, 0.5), "Sprites/UI/btn_round_orange", "Sprites/UI/icon_home",
                                  "/Result", screen_type, "OnButtonHome", 120),
                 ]},
            ]}


def mode(name, rules, namespace, title, tutorial_picture, tutorial_text, tutorial_y):
    game, result = namespace + "::Game", namespace + "::Result"
    wire = lambda method: [{"target": "/Game", "component": game, "method": method}]
    return {"name": name,
            "components": [{"type": rules, "m_FirstState": "Game", "m_States": ["Game", "Result"],
                            "m_OnScoreChanged": wire("OnScoreChange"), "m_OnBestScoreChanged": wire("OnBestScoreChange"),
                            "m_OnEngagement": wire("OnEngagement"), "m_OnLose": wire("OnLost")}],
            "children": [play_screen(game, tutorial_picture, tutorial_text, tutorial_y), result_screen(result, title)]}


def quiet_texts(node):
    """Texts are pictures here: taps pass through them to the buttons and the play field."""
    for c in node.get("components", []):
        if c.get("type") == "Text":
            c.setdefault("m_RaycastTarget", False)
    for child in node.get("children", []):
        quiet_texts(child)
    return node


def main():
    note = ("// Written by tools/layouts/make_challenge_modes.py; change the script and run it again rather\n"
            "// than editing this file.\n")
    modes = {
        "Catch Them All": mode("Catch Them All", "CatchThemAll", "CatchThemAllMode", "MISSED ONE!",
                               "Sprites/UI/tutorial_drag", "DRAG THE LEAF", -40),
        "Flip": mode("Flip", "Flip", "FlipMode", "OOPS!", "Sprites/UI/tutorial_swipe", "SWIPE UP TO FLIP", 250),
    }
    for file, layout in modes.items():
        (ROOT / "assets" / "Modes" / (file + ".json")).write_text(note + json.dumps(quiet_texts(layout), indent=1) + "\n")


if __name__ == "__main__":
    main()
