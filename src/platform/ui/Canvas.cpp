/*
 * Lays out and draws whole UI trees, measured in canvas units that are scaled to the output size.
 * Enabled canvases sit in one shared list, and the first to be enabled also adds the two render
 * passes. Each pass picks its root canvases from that list, sorts them and draws them. Draw walks
 * the tree to collect graphics in m_Items, lets the layer supply the steady leading part and draws
 * the rest directly. LateUpdate settles the sizes and positions that the walk reads.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Draw.h"
#include "platform/render/Graphics.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UITreeWalk.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Canvas)

namespace {

// Holds plain pointers without owning them: OnEnable adds a canvas and OnDisable must take it out
// again. The local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::vector<Canvas*>& EnabledCanvases()
{
    static std::vector<Canvas*> list;
    return list;
}
long s_NextSerial = 1;

void EnsurePasses()
{
    static bool added = false;
    if (added) return;
    added = true;
    Graphics::AddPass(Graphics::UI, "UI canvases", [] { Canvas::DrawPass(false); });
    Graphics::AddPass(Graphics::OVERLAY, "Top canvases", [] { Canvas::DrawPass(true); });
}

} // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t)
{
    UIField(t, "m_SortingOrder", &Canvas::m_SortingOrder);
    UIField(t, "m_OnTop", &Canvas::m_OnTop);
    UIField(t, "m_ReferenceResolution", &Canvas::m_ReferenceResolution);
    UIField(t, "m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight);
}

float Canvas::ScaleFor(PixelSize output, Vec2 reference, float match)
{
    // The fallback of 1 keeps the result above zero, since size() and ScreenToCanvas divide by it.
    if (output.Empty() || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blending the logarithms keeps a window twice as wide and half as tall at the same scale
    // when matching halfway, which a plain average of the two ratios would not.
    float byWidth = std::log2(float(output.width) / reference.x);
    float byHeight = std::log2(float(output.height) / reference.y);
    // An output of 2484 x 1104 against 1242 x 2208 gives logarithms of 1 and -1. Halfway between
    // them is 0, so the scale is 1, where averaging the ratios 2 and 0.5 would give 1.25.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::DefaultScaleFactor() { return ScaleFor(Graphics::outputSize(), REFERENCE_RESOLUTION, 0.5f); }

Vec2 Canvas::DefaultSize()
{
    PixelSize out = Graphics::outputSize();
    float s = DefaultScaleFactor();
    return {float(out.width) / s, float(out.height) / s};
}

float Canvas::scaleFactor() const { return ScaleFor(Graphics::outputSize(), m_ReferenceResolution, m_MatchWidthOrHeight); }

Vec2 Canvas::size() const
{
    PixelSize out = Graphics::outputSize();
    float s = scaleFactor();
    return {float(out.width) / s, float(out.height) / s};
}

bool Canvas::isRootCanvas() const
{
    // The search starts at the parent, or the canvas would find itself.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const
{
    float s = scaleFactor();
    float h = float(Graphics::outputSize().height);
    // Screen y runs down and canvas y runs up. At scale 0.5 on an output 1104 pixels high, screen
    // (100, 104) becomes canvas (200, 2000).
    return {screen.x / s, (h - screen.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const
{
    float s = scaleFactor();
    float h = float(Graphics::outputSize().height);
    return {p.x * s, h - p.y * s};
}

UIDrawContext Canvas::MakeContext() const
{
    UIDrawContext ctx;
    ctx.canvas = Graphics::canvas();
    ctx.text = Graphics::text();
    ctx.scaleFactor = scaleFactor();
    // The same scale, y flip and height offset as in CanvasToScreen. The two must change together,
    // or touches would land beside what is drawn.
    ctx.canvasToScreen = {ctx.scaleFactor, 0.0f, 0.0f, -ctx.scaleFactor, 0.0f, float(Graphics::outputSize().height)};
    return ctx;
}

void Canvas::Draw()
{
    if (!Graphics::available() || !Graphics::canvas() || !isActiveAndEnabled()) return;
    UIDrawContext ctx = MakeContext();
    m_Items.clear();
    WalkUITree(gameObject(), RootPlacement(gameObject(), size()), [&](const UIWalkNode& node) {
        // A fully transparent branch draws nothing, but still exists for touches.
        if (node.alpha <= 0.0f) return false;
        if (node.clipped && node.clip.w <= 0.0f) return false; // masked away entirely
        // Skips this object's own graphics but still walks on into its children.
        if (node.hideGraphics) return true;
        for (const auto& c : node.object->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled() && !g->isDestroyed()) m_Items.push_back({g, node.placement, node.alpha, node.clipped, node.clip});
        }
        return true;
    });
    ctx.canvas->ResetClip();
    // The layer starts its running digest from this seed, so a new scale or output size changes
    // every item's key and the kept picture is dropped.
    DrawStateHash seed;
    seed.Add(ctx.scaleFactor).Add(int(Graphics::outputSize().width)).Add(int(Graphics::outputSize().height));
    // Returns how many leading items the kept picture covered, or 0 without one, and the next call
    // draws from there on. The callback lets the layer draw items into its own picture when it
    // rebuilds it.
    const size_t held = m_Layer.Draw(*ctx.canvas, m_Items, seed.value(), [&](size_t begin, size_t end) { DrawItems(ctx, begin, end); });
    DrawItems(ctx, held, m_Items.size());
}

void Canvas::DrawItems(UIDrawContext& ctx, size_t begin, size_t end)
{
    Canvas2D& out = *ctx.canvas;
    out.ResetClip();
    bool clipping = false;
    Rect applied;
    for (size_t i = begin; i < end && i < m_Items.size(); ++i) {
        const UIDrawItem& item = m_Items[i];
        // The clip is touched just when it differs from the one in force, so neighbouring items
        // under the same mask share it.
        if (item.clipped != clipping || (item.clipped && !(item.clip == applied))) {
            out.ResetClip();
            if (item.clipped) {
                // The y flip swaps which corner is on top, so the pixel rectangle is built from
                // the smaller coordinates and absolute differences.
                Vec2 a = ctx.canvasToScreen.Apply(item.clip.Min()), b = ctx.canvasToScreen.Apply(item.clip.Max());
                out.PushClip(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
            }
            clipping = item.clipped;
            applied = item.clip;
        }
        ctx.alpha = item.alpha;
        item.graphic->DrawUI(ctx, item.placement);
    }
    // The layer also calls this while drawing its picture, so no clip may be left behind for
    // whatever is drawn next.
    out.ResetClip();
}

std::vector<Canvas*> Canvas::SortedCanvases(bool onTop)
{
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledCanvases())
        if (c->m_OnTop == onTop && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_SortingOrder != b->m_SortingOrder) return a->m_SortingOrder < b->m_SortingOrder;
        // std::sort does not keep equal elements in order, so the serial decides ties: the canvas
        // enabled last is drawn last, on top.
        return a->m_EnableSerial < b->m_EnableSerial;
    });
    return out;
}

void Canvas::DrawPass(bool onTop)
{
    for (Canvas* c : SortedCanvases(onTop)) c->Draw();
}

void Canvas::UpdateLayout()
{
    // An inner canvas is part of the enclosing one's tree and is laid out with it.
    if (!isRootCanvas()) return;
    const UIPlacement root = RootPlacement(gameObject(), size());
    // The fitters run in the second callback, after a node's children, so a parent that fits its
    // content measures children already resized.
    WalkUITree(
        gameObject(), root, [](const UIWalkNode&) { return true; },
        [](const UIWalkNode& node) {
            for (auto* f : node.object->GetComponents<ContentSizeFitter>())
                if (f->isActiveAndEnabled()) f->Apply();
            // Comes after the content size fitters, so the ratio is applied to the fitted width or
            // height.
            for (auto* f : node.object->GetComponents<AspectRatioFitter>())
                if (f->isActiveAndEnabled()) f->Apply();
        });
    // A separate walk from the top, because a group needs its own final rectangle before it can
    // arrange its children.
    WalkUITree(gameObject(), root, [](const UIWalkNode& node) {
        for (auto* g : node.object->GetComponents<LayoutGroup>())
            if (g->isActiveAndEnabled()) {
                g->SetLayout(node.placement.rect);
                // One active group per object does the arranging; a second would overwrite the
                // positions set by the first.
                break;
            }
        return true;
    });
}

void Canvas::ForceUpdateCanvases()
{
    // Copy: laying out may enable or disable canvases.
    std::vector<Canvas*> list = EnabledCanvases();
    for (Canvas* c : list) c->UpdateLayout();
}

void Canvas::LateUpdate() { UpdateLayout(); }

void Canvas::OnEnable()
{
    EnsurePasses();
    // Every screen takes touches: a root canvas made without a raycaster gets one, so a layout
    // cannot end up with buttons that silently ignore the finger.
    if (isRootCanvas() && !gameObject().GetComponent<GraphicRaycaster>()) gameObject().AddComponent<GraphicRaycaster>();
    // A fresh serial on each enabling moves a canvas that was hidden and shown again above others
    // of the same order.
    m_EnableSerial = s_NextSerial++;
    auto& list = EnabledCanvases();
    // A canvas listed twice would be drawn and laid out twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable()
{
    m_Layer.Release(); // a hidden screen holds no picture of itself
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace eng::ui
