#pragma once

#include <cstdint>

namespace eng {

// What a tween does at the end of each loop but the last.
enum class LoopType : uint8_t {
    Restart,     // jump back to the start value and play again
    Yoyo,        // play backwards to the start, then forwards again
    Incremental, // play again from the end value, moving by the same amount each time
};

} // namespace eng
