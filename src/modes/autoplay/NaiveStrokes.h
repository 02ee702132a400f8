#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec.h"

// The generic strokes a player tries before reading a level: they know where the spouts and the
// frogs are and nothing else. A level from the second chapter on should not fall to any of them.
struct NaiveSpout {
    eng::Vec2 position;  // world units
    eng::Vec2 direction; // unit vector the candy leaves in
};

struct NaiveAttempt {
    std::string name;                           // "ramp spout 1 to frog 1, 2 below" ...
    std::vector<std::vector<eng::Vec2>> strokes; // world points, drawn in order
};

// Heights, in world units, at which each stroke kind is tried.
inline constexpr float NAIVE_HEIGHTS[] = {1.0f, 2.0f, 3.0f};

// A straight ramp from below each spout toward each frog, a cup (two wings) over each frog's
// mouth, and a horizontal shelf under each spout, each at every height.
std::vector<NaiveAttempt> NaiveAttempts(const std::vector<NaiveSpout>& spouts, const std::vector<eng::Vec2>& frogs);
