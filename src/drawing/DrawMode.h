#pragma once

#include <cstdint>

// What a stroke may do: the modes switch it as their rules require.
enum class DrawMode : int32_t {
    Enabled = 0,     // strokes add points
    Disabled = 1,    // the drawing controller does nothing each frame
    InvalidOnly = 2, // strokes start but never accept a point; only the blocked segment shows
};
