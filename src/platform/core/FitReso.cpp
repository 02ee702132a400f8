/*
 * Puts the device in at most one screen class per call; flags are only raised here, so classifying
 * again needs Reset first.
 */
#include "platform/core/FitReso.h"

#include <array>

void FitReso::Classify(const std::string& deviceModel, int width, int height)
{
    static const std::array<const char*, 7> oldModels = {"iPhone4,1", "iPhone5,1", "iPhone5,2", "iPhone5,3",
                                                          "iPhone5,4", "iPhone6,1", "iPhone6,2"};
    for (const char* m : oldModels) {
        if (deviceModel == m) {
            IS_IPHONE_5S_BELOW = true;
            return;
        }
    }
    if (height <= 0) return;
    // 1080x1920 gives 0.5625, which falls between the two ranges, so no flag is set.
    float r = float(width) / float(height);
    if (r <= 0.54f) IS_ASPECT_9_18_ABOVE = true;
    else if (r > 0.7f && r <= 0.8f) IS_IPAD = true;
}
