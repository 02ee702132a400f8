#pragma once

#include <string>

// Screen-shape classes, set once when the game starts.
struct FitReso {
    static inline bool IS_ASPECT_9_18_ABOVE = false; // tall screens (width/height <= 0.54)
    static inline bool IS_IPAD = false;              // tablet shape (0.7 < width/height <= 0.8)
    static inline bool IS_IPHONE_5S_BELOW = false;   // old small phones: no banner advert

    // Sets the flags from the device model and the screen size in pixels.
    static void Classify(const std::string& deviceModel, int width, int height);
    static void Reset() { IS_ASPECT_9_18_ABOVE = IS_IPAD = IS_IPHONE_5S_BELOW = false; }
};
