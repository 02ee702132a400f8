#include "modes/autoplay/NaiveStrokes.h"

#include <cstdio>

using eng::Vec2;

namespace {

// The frog's mouth opens this far above its centre, between its lips this far either side.
constexpr float MOUTH_RIM = 0.35f;   // world units above the frog's position
constexpr float MOUTH_HALF = 0.75f;  // world units from the middle to just outside a lip
// Where the candy is first caught: a little past the spout's opening, in its direction.
constexpr float SPOUT_CLEARANCE = 0.4f;
constexpr float SHELF_HALF = 1.5f; // world units either side of the spout

std::string Height(float h)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", double(h));
    return text;
}

Vec2 Below(const NaiveSpout& spout, float height)
{
    return spout.position + spout.direction * SPOUT_CLEARANCE - Vec2{0.0f, height};
}

} // namespace

std::vector<NaiveAttempt> NaiveAttempts(const std::vector<NaiveSpout>& spouts, const std::vector<Vec2>& frogs)
{
    std::vector<NaiveAttempt> attempts;
    for (float h : NAIVE_HEIGHTS) {
        for (size_t s = 0; s < spouts.size(); ++s) {
            const std::string spout = "spout " + std::to_string(s + 1);
            for (size_t f = 0; f < frogs.size(); ++f) {
                // The ramp ends above the near lip, so the candy runs off it into the mouth.
                const Vec2 from = Below(spouts[s], h);
                const Vec2 mouth = frogs[f] + Vec2{0.0f, MOUTH_RIM + 0.6f};
                const float side = from.x < mouth.x ? -1.0f : 1.0f;
                attempts.push_back({"ramp from " + spout + " to frog " + std::to_string(f + 1) + ", " + Height(h) + " below",
                                    {{from, mouth + Vec2{side * 0.3f, 0.0f}}}});
            }
            const Vec2 mid = Below(spouts[s], h);
            attempts.push_back({"shelf under " + spout + ", " + Height(h) + " below",
                                {{mid - Vec2{SHELF_HALF, 0.0f}, mid + Vec2{SHELF_HALF, 0.0f}}}});
        }
        for (size_t f = 0; f < frogs.size(); ++f) {
            // Two wings rising from just outside the lips, opening the mouth wider.
            const Vec2 rim = frogs[f] + Vec2{0.0f, MOUTH_RIM};
            const Vec2 reach{h * 0.6f + 0.4f, h * 0.6f + 0.4f};
            attempts.push_back({"cup over frog " + std::to_string(f + 1) + ", " + Height(h) + " wide",
                                {{rim + Vec2{-MOUTH_HALF - reach.x, reach.y}, rim + Vec2{-MOUTH_HALF, 0.0f}},
                                 {rim + Vec2{MOUTH_HALF + reach.x, reach.y}, rim + Vec2{MOUTH_HALF, 0.0f}}}});
        }
    }
    return attempts;
}
