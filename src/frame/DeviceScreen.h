#pragma once

#include <string>

// What the game asks of the device's screen.
struct DeviceScreen {
    // Keeps the device from dimming or sleeping while the game runs.
    static void KeepAwake();
    // The device model ("iPhone6,1" on phones); on a computer $INKFROG_DEVICE_MODEL, else "Desktop".
    static std::string DeviceModel();
    // The output's size in pixels.
    static int Width();
    static int Height();
};
