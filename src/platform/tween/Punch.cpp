#include "platform/tween/Punch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

float PunchCurve(float t, int vibrato, float elasticity)
{
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    const int swings = std::max(1, vibrato);
    const float bounce = std::clamp(elasticity, 0.0f, 1.0f);
    const float u = t * static_cast<float>(swings);
    const int swing = std::min(static_cast<int>(u), swings - 1);
    const float within = u - static_cast<float>(swing);
    float size = 1.0f - static_cast<float>(swing) / static_cast<float>(swings);
    if (swing % 2 == 1) size *= -bounce;
    return size * std::sin(std::numbers::pi_v<float> * within);
}

} // namespace eng
