#pragma once

#include <cstdint>

namespace eng {

// The game clock. Scaled time stands still when timeScale is 0 (used as a pause);
// unscaled time always runs. In headless mode every frame is exactly 1/60 s.
struct Time {
    static inline float time = 0.0f;              // scaled seconds since start
    static inline float deltaTime = 0.0f;         // scaled seconds of this frame (fixedDeltaTime inside a physics step)
    static inline float unscaledTime = 0.0f;      // real seconds since start
    static inline float unscaledDeltaTime = 0.0f; // real seconds of this frame
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;   // the physics step
    static inline float fixedTime = 0.0f;         // scaled time of the last physics step
    static inline float maximumDeltaTime = 1.0f / 3.0f; // longest frame the physics catches up on
    static inline int64_t frameCount = 0;
    static inline bool inFixedStep = false;
    static inline int targetFrameRate = 60;

    static void Reset()
    {
        time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        frameCount = 0;
        inFixedStep = false;
    }
};

} // namespace eng
