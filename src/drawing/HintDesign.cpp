/*
 * Copies `points` into a line renderer on the same object, adding one if there is none; edits to
 * the points show after the next Refresh.
 */
#include "drawing/HintDesign.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

INKFROG_REGISTER_COMPONENT(HintDesign)

namespace {
constexpr float DESIGN_LINE_WIDTH = 0.05f;
constexpr eng::Color DESIGN_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
}

void HintDesign::Reflect(eng::TypeBuilder<HintDesign>& t)
{
    t.Field("points", &HintDesign::points);
    t.Method("Refresh", &HintDesign::Refresh);
}

void HintDesign::Refresh()
{
    eng::LineRenderer* r = gameObject().GetComponent<eng::LineRenderer>();
    if (!r) {
        r = gameObject().AddComponent<eng::LineRenderer>();
        // The width is set just on a renderer added here, so an existing one keeps its own.
        r->SetWidth(DESIGN_LINE_WIDTH);
    }
    r->SetUseWorldSpace(false);
    r->SetColors(DESIGN_COLOR, DESIGN_COLOR);
    r->SetPositionCount(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i) r->SetPosition(int(i), eng::Vec3(points[i], 0.0f));
}
