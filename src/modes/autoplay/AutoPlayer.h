#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modes/autoplay/AutoplayOptions.h"
#include "platform/math/Vec.h"

namespace eng {
class Application;
}
class Metadata;

// What one automatic attempt of a level came to.
struct AutoplayLevelResult {
    int level = 0;
    bool won = false;        // every frog smiled
    int stars = 0;           // stars of the win (0 when lost)
    float inkUsed = 0.0f;    // world units of line drawn
    float inkBudget = 0.0f;  // the level's budget
    // World units of line in play at the outcome. Drawn lines cost their length in ink; the lines
    // a traced hint turns into cost none (only the tracing stroke's own ink counts), so in trace
    // mode this is the figure to set beside the ink of drawing the solution.
    float lineLength = 0.0f;
    float seconds = 0.0f;    // game time from the level's first frame to its outcome
    long frames = 0;         // frames from the level's first frame to its outcome
    uint64_t drops = 0;      // digest of where every drop in play was at the outcome (DropDigest)
    std::string reason;      // why it did not pass (empty when it did)

    // A level passes when it is won within its ink budget: a solution that needs more ink than
    // the level offers means the level is not solvable as authored.
    bool passed() const { return won && reason.empty(); }
};

// Plays levels of a running game through its real screens, as a player would: it opens the game
// screen for a level the way the menus do, solves it with scripted pointer input through the
// mouse's own path (or buys the hint on the play screen and crosses it), and watches the game
// controller until the level is won, restarted or out of time.
class AutoPlayer {
public:
    // Game time a level may take before it counts as lost.
    static constexpr float LEVEL_TIME_LIMIT = 60.0f;
    // Longest finger move between two frames while drawing, in world units.
    static constexpr float DRAW_STEP = 0.25f;
    // Frames the game may take to reach its menu, or to open a level.
    static constexpr long BOOT_FRAME_LIMIT = 3000;
    static constexpr long OPEN_FRAME_LIMIT = 600;
    // Game time after the strokes at which the "_flow" screenshot is taken.
    static constexpr float FLOW_SCREENSHOT_DELAY = 1.5f;

    AutoPlayer(eng::Application& app, AutoplayMode mode) : m_App(app), m_Mode(mode) {}

    // Runs frames until the game has left its loading scene and rests on its first screen.
    // False (with `error` filled) when it does not get there.
    bool WaitForMenu(std::string& error);
    // Plays one level and reports it; `screenshot` receives the frame of the outcome, and the
    // same name with "_start" and "_flow" the level as it opened and the candy on its way.
    AutoplayLevelResult Play(const std::string& game, int level, const std::optional<std::filesystem::path>& screenshot);

    // The world points of each solution stroke of a level, as the hints show them.
    static std::vector<std::vector<eng::Vec2>> SolutionStrokes(const Metadata& metadata);
    // One stroke that crosses every shown hint's touch area: it starts just above the first one
    // and passes through the centre of each in turn. Taps are left out: they are not traced.
    static std::vector<eng::Vec2> TraceStroke(const Metadata& metadata);
    // The world points of the hints that are a single point: taps on a piece the player removes.
    // A player following the shown hint makes the taps listed before the first line before
    // tracing (`beforeLines`), the others after it.
    static std::vector<eng::Vec2> Taps(const Metadata& metadata, bool beforeLines);

    // A digest of the exact place of every candy drop in play, the same whatever order the drops
    // are kept in: two runs of a level that agree on it (and on the frame) played the same.
    static uint64_t DropDigest();
    // The length of every line in play, in world units.
    static float LineLength();

    // Opens a level the way the menus do and waits until its play screen is up.
    bool OpenLevel(const std::string& game, int level, std::string& error);
    // The strokes the naive mode draws on its next Play, instead of the level's own.
    void SetNaiveStrokes(std::vector<std::vector<eng::Vec2>> strokes) { m_NaiveStrokes = std::move(strokes); }
    // One frame of the game.
    void Frame();
    // Writes the frame now on screen as a PNG.
    void SaveScreenshot(const std::filesystem::path& file);
    eng::Application& app() const { return m_App; }

private:
    void Draw(const std::vector<eng::Vec2>& stroke);
    bool BuyHint(std::string& error);

    eng::Application& m_App;
    AutoplayMode m_Mode;
    std::vector<std::vector<eng::Vec2>> m_NaiveStrokes;
};
