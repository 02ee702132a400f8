#pragma once

#include <filesystem>
#include <string>

#include "platform/math/Vec.h"

namespace eng {
class Application;
}
class AutoPlayer;
class CatchThemAll;
class Flip;

// What one automatic run of an endless challenge came to.
struct ChallengeRunResult {
    int score = 0;
    float seconds = 0.0f; // game time of the run
    bool lost = false;    // the run ended by losing (else the time cap ended it)
    std::string error;    // the run could not be played (empty when it was)
};

// Plays the endless challenges through the same pointer path a player uses: in Catch Them All
// it holds the leaf and slides it under the next drop to arrive; in Flip it swipes straight up
// from the frog, finding by trial a swipe length whose jump lands upright and then repeating it.
class ChallengePlayer {
public:
    // Catch Them All must reach this score before it loses; Flip must reach its score in time.
    static constexpr int CATCH_THEM_ALL_TARGET = 30;
    static constexpr int FLIP_TARGET = 10;
    // Game time a run may take.
    static constexpr float CATCH_THEM_ALL_TIME_CAP = 90.0f;
    static constexpr float FLIP_TIME_CAP = 240.0f;
    // Longest finger move between two frames, in world units.
    static constexpr float FINGER_STEP = 0.5f;

    // Game time into a run at which the "_play" picture is taken.
    static constexpr float PLAY_SCREENSHOT_AT = 20.0f;
    // Frames after a loss before the "_result" picture, so that its screen is up.
    static constexpr int RESULT_SCREENSHOT_FRAMES = 150;

    // `screenshots`: a file name ("shots/catch.png") whose "_start", "_play" and "_result"
    // variants receive pictures of the run; none when empty.
    explicit ChallengePlayer(AutoPlayer& player, std::filesystem::path screenshots = {})
        : m_Player(player), m_Screenshots(std::move(screenshots))
    {
    }

    ChallengeRunResult PlayCatchThemAll(int level);
    ChallengeRunResult PlayFlip(int level);

private:
    // Moves the held finger towards `world` by at most FINGER_STEP per frame until it is there.
    void SlideFinger(eng::Vec2& finger, eng::Vec2 world);
    // One upward swipe of `length` world units starting just below the frog.
    void Swipe(eng::Vec2 from, float length);

    void Picture(const std::string& suffix);

    AutoPlayer& m_Player;
    std::filesystem::path m_Screenshots;
};
