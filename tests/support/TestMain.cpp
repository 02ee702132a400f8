#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/World.h"

int main(int argc, char** argv)
{
    // Every test is headless: no window on screen, no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Objects a test left in the world go now, while the services they unsubscribe from still
    // exist; at exit the order in which statics are destroyed is not ours to choose.
    eng::World::Get().Reset();
    return result;
}
