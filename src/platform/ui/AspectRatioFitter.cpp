/*
 * Resizes an element so that its width over its height equals the loaded ratio.
 * Canvas::UpdateLayout calls Apply after the content size fitters of the same object, so the side
 * read here already includes their result. Nothing is cached, so a new mode or ratio takes effect
 * at the next Apply.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(AspectRatioFitter)

void AspectRatioFitter::Reflect(TypeBuilder<AspectRatioFitter>& t)
{
    UIField(t, "m_AspectMode", &AspectRatioFitter::m_AspectMode);
    UIField(t, "m_AspectRatio", &AspectRatioFitter::m_AspectRatio);
}

void AspectRatioFitter::Apply()
{
    auto* rt = gameObject().GetComponent<RectTransform>();
    // Written as a negated comparison so that a NaN ratio is turned away along with zero and
    // negative ones, before the divisions below.
    if (!rt || m_AspectMode == Mode::None || !(m_AspectRatio > 0.0f)) return;
    using A = RectTransform::Axis;
    switch (m_AspectMode) {
    case Mode::None:
        break;
    case Mode::WidthControlsHeight:
        rt->SetSizeWithCurrentAnchors(A::Vertical, rt->size().x / m_AspectRatio);
        break;
    case Mode::HeightControlsWidth:
        rt->SetSizeWithCurrentAnchors(A::Horizontal, rt->size().y * m_AspectRatio);
        break;
    case Mode::FitInParent:
    case Mode::EnvelopeParent: {
        const Transform* parent = transform().parent();
        if (!parent) return;
        Vec2 p = ResolvePlacement(parent->gameObject()).rect.Size();
        if (p.x <= 0.0f || p.y <= 0.0f) return;
        // In a 1000 x 500 parent with ratio 1, fitting goes by the height and gives 500 x 500,
        // while enveloping goes by the width and gives 1000 x 1000.
        bool widthLimits = (p.x / p.y < m_AspectRatio) == (m_AspectMode == Mode::FitInParent);
        Vec2 size = widthLimits ? Vec2{p.x, p.x / m_AspectRatio} : Vec2{p.y * m_AspectRatio, p.y};
        // Centred on the parent, the size given through stretched anchors.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetAnchoredPosition({0, 0});
        // With stretched anchors the delta is added to the parent's size, so the fitted 500 x 500
        // above is stored as (-500, 0).
        rt->SetSizeDelta(size - p);
        break;
    }
    }
}

} // namespace eng::ui

namespace eng {

void FieldCodec<ui::AspectRatioFitter::Mode>::Read(ui::AspectRatioFitter::Mode& v, const Json& j, LoadContext& c)
{
    using M = ui::AspectRatioFitter::Mode;
    ReadUIEnum(v, j, c,
               {{"None", M::None}, {"WidthControlsHeight", M::WidthControlsHeight}, {"HeightControlsWidth", M::HeightControlsWidth},
                {"FitInParent", M::FitInParent}, {"EnvelopeParent", M::EnvelopeParent}});
}

} // namespace eng
