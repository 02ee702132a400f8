#pragma once

#include <memory>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/gfx/PixelSize.h"
#include "platform/math/Vec.h"
#include "platform/ui/CanvasLayer.h"
#include "platform/ui/RectTransform.h"

namespace eng {
class Canvas2D;
class TextRenderer;
} // namespace eng

namespace eng::ui {

// What a graphic is given to draw itself.
struct UIDrawContext {
    Canvas2D* canvas = nullptr;
    TextRenderer* text = nullptr;
    float scaleFactor = 1.0f; // output pixels per canvas unit
    float alpha = 1.0f;       // product of the canvas groups above
    UIMatrix canvasToScreen;  // canvas units (y up) to output pixels (y down)
};

// The root of a screen's UI: an overlay over the whole output, drawn after the world in the UI
// pass (or, with "m_OnTop", in the overlay pass with the fades), lowest sorting order first.
//
// Everything inside is measured in canvas units. The canvas scales them from a reference
// resolution (the art's 1242 x 2208) to whatever window it is shown in: by width when
// "m_MatchWidthOrHeight" is 0, by height when it is 1, in between on a logarithmic scale, so a
// phone, a tablet and a desktop window all show the whole screen at a sensible size.
//
// A canvas inside another canvas is only a grouping of the outer one.
//
// Template fields: "m_SortingOrder", "m_OnTop", "m_ReferenceResolution", "m_MatchWidthOrHeight".
class Canvas : public Component {
    INKFROG_COMPONENT(Canvas, Component)
public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1242.0f, 2208.0f};

    static void Reflect(TypeBuilder<Canvas>& t);

    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool onTop() const { return m_OnTop; }
    void SetOnTop(bool onTop) { m_OnTop = onTop; }
    Vec2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 r) { m_ReferenceResolution = r; }
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { m_MatchWidthOrHeight = m; }

    // Output pixels per canvas unit, for the current output size.
    float scaleFactor() const;
    // The canvas's size in canvas units (the output size over the scale factor).
    Vec2 size() const;
    // The scale for an output size: reference resolution matched by width (0) to height (1).
    static float ScaleFor(PixelSize output, Vec2 reference, float matchWidthOrHeight);
    // Scale and size used for UI objects outside any canvas.
    static float DefaultScaleFactor();
    static Vec2 DefaultSize();

    // True when no canvas encloses this one (only those draw and take touches).
    bool isRootCanvas() const;

    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // Draws this canvas's tree now (the passes call it; tests may too). Nothing without a display.
    // The leading graphics that have stayed the same for a few frames come from one kept
    // picture (see CanvasLayer).
    void Draw();
    // The kept picture of this canvas's steady part.
    const CanvasLayer& layer() const { return m_Layer; }
    // Draws every enabled root canvas of one pass, lowest sorting order first.
    static void DrawPass(bool onTop);
    // Enabled root canvases sorted for drawing (lowest first; equal orders in enabling order).
    static std::vector<Canvas*> SortedCanvases(bool onTop);

    // Lays out this canvas's tree: content size and aspect ratio fitters (children first), then
    // layout groups (parents first). Runs after every frame's updates; call it to see a layout at once.
    void UpdateLayout();
    // Every enabled root canvas's layout, now.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    UIDrawContext MakeContext() const;
    // Draws items [begin, end) of m_Items.
    void DrawItems(UIDrawContext& context, size_t begin, size_t end);

    int m_SortingOrder = 0;
    bool m_OnTop = false;
    Vec2 m_ReferenceResolution = REFERENCE_RESOLUTION;
    float m_MatchWidthOrHeight = 0.5f;
    long m_EnableSerial = 0;
    std::vector<UIDrawItem> m_Items; // this frame's graphics in drawing order
    CanvasLayer m_Layer;
};

} // namespace eng::ui
