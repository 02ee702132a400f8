#pragma once

// Process-wide flags shared by the screens.
struct GameStatics {
    // A pop-up open or close animation is running; pop-up buttons wait while it is set.
    static inline bool IsAnimating = false;
};
