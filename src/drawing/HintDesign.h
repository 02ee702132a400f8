#pragma once

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

// Authoring aid of the design view: shows a solution stroke being laid out, as a red polyline
// through `points` in the object's own space. The game never creates one.
class HintDesign : public eng::Component {
    INKFROG_COMPONENT(HintDesign, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<HintDesign>& t);

    void OnEnable() override { Refresh(); }
    // Redraws after the points changed.
    void Refresh();

    std::vector<eng::Vec2> points;
};
