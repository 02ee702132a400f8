#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modes/autoplay/AutoPlayer.h"
#include "platform/math/Vec.h"

class DontDrop;
class Item;

// Plays Don't Drop levels as a player who has bought the hint would: it reads the order written
// on the objects, taps them away one after another through the pointer's own path, and watches
// the level until it is solved, restarted or out of time.
class DontDropPlayer {
public:
    // Game time the pile gets to settle before the first tap, and between two taps.
    static constexpr float SETTLE_TIME = 0.5f;
    static constexpr float TAP_GAP = 1.2f;
    // Game time after the last tap within which the level must be solved.
    static constexpr float FINISH_TIME_LIMIT = 20.0f;
    // How far around a tap point the object must cover, in world units.
    static constexpr float TAP_MARGIN = 0.06f;

    explicit DontDropPlayer(AutoPlayer& player) : m_Player(player) {}

    // Plays one level; `screenshot` receives the frame of the outcome, the same name with
    // "_start" the level as it opened.
    AutoplayLevelResult Play(int level, const std::optional<std::filesystem::path>& screenshot);

    // The labelled objects of the level in tap order: labels that are numbers by their value,
    // others after them by their text; objects without a label are left out.
    static std::vector<Item*> TapOrder(const std::vector<Item*>& objects);
    // A world point on the object's own shape that a tap there would hit first, if there is one.
    static std::optional<eng::Vec2> TapPoint(Item& item);

private:
    void Tap(eng::Vec2 world);
    void Wait(float seconds);

    AutoPlayer& m_Player;
};
