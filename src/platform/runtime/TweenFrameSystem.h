#pragma once

#include "platform/core/FrameSystem.h"

namespace eng {

// Advances every tween once per frame, after LateUpdate, so a tween sees the positions the
// frame's scripts left and its result is what gets drawn.
class TweenFrameSystem : public FrameSystem {
public:
    int Order() const override { return 50; }
    void AfterLateUpdate() override;
};

} // namespace eng
