"""Small builders of UI nodes for the layout scripts (rectangles, images, texts, buttons)."""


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


def button(name, pos, size, sprite, label, outline, component, method, icon=None, active=True):
    children = []
    label_x = 0
    if icon:
        children.append({"name": "Icon", "components": [rect((-size[0] / 2 + 90, 8), (100, 100)), image(icon)]})
        label_x = 45
    children.append({"name": "Label", "components": [rect((label_x, 10), (size[0] - 160 if icon else size[0] - 80, 120)),
                                                     text(label, 68, "#FFFFFF", outline)]})
    node = {"name": name, "components": [rect(pos, size), image(sprite, sliced=True, raycast=True),
                                         {"type": "Button", "m_OnClick": [{"target": "/", "component": component, "method": method}]},
                                         {"type": "ButtonClick"}],
            "children": children}
    if not active:
        node["active"] = False
    return node


def blocker(alpha=0.55):
    """The dark veil behind a pop-up, which also takes the taps meant for the screen below."""
    return full("Blocker", [{"type": "Image", "m_Color": [0.05, 0.1, 0.2, alpha], "m_RaycastTarget": True}])


def coins_panel():
    """The coins counter in the top right corner, where won coins fly to."""
    return {"template": "Prefabs/PanelCoins", "name": "Coins",
            "fields": {"RectTransform": {"m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1], "m_AnchoredPosition": [-230, -110]}}}


def header(title, y=760, width=1000):
    """The pink ribbon with the pop-up's title."""
    return {"name": "Header", "components": [rect((0, y), (width, 236)),
                                             {"type": "Image", "m_Sprite": "Sprites/UI/panel_header", "m_Type": "Sliced",
                                              "m_Border": [140, 0, 140, 0], "m_RaycastTarget": False}],
            "children": [{"name": "Title", "components": [rect((0, 26), (width - 240, 150)), text(title, 84, "#FFFFFF", "#B43670")]}]}


def skip_button(y, component, method="OnButtonSkip"):
    """A quiet "No, thanks" that closes the pop-up; hidden until the machine offers it."""
    return {"name": "Skip", "active": False,
            "components": [rect((0, y), (420, 120)), {"type": "Image", "m_Color": [1, 1, 1, 0], "m_RaycastTarget": True},
                           {"type": "Button", "m_OnClick": [{"target": "/", "component": component, "method": method}]}],
            "children": [full("Label", [text("No, thanks", 56, "#FFFFFF", "#2A3550", 4)])]}


def shield():
    """An invisible cover that takes every tap while a machine runs."""
    return full("Shield", [{"type": "Image", "m_Color": [1, 1, 1, 0], "m_RaycastTarget": True}], active=False)
