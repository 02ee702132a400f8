#include "modes/autoplay/AutoplayCommand.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>

#include "economy/FreePrizeManager.h"
#include "economy/PlayerData.h"
#include "frame/GameManager.h"
#include "level/GameAssets.h"
#include "modes/autoplay/AutoPlayer.h"
#include "modes/autoplay/ChallengePlayer.h"
#include "level/LevelController.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"

namespace {

constexpr const char* BOOT_SCENE = "Loading";
// The output size of a run without screenshots (the game's own proportions).
constexpr int UNSEEN_WIDTH = 90;
constexpr int UNSEEN_HEIGHT = 160;

// A folder of its own for the run's saves, removed when the run ends.
class RunDataFolder {
public:
    RunDataFolder()
    {
        std::random_device rd;
        m_Path = std::filesystem::temp_directory_path() / ("inkfrog-autoplay-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_Path);
    }
    ~RunDataFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

std::string Fixed(float value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
    return text;
}

std::string Describe(const AutoplayLevelResult& r)
{
    std::string line = "level " + std::to_string(r.level) + ": ";
    if (r.passed()) line += "won, " + std::to_string(r.stars) + (r.stars == 1 ? " star" : " stars");
    else line += "FAILED (" + r.reason + ")";
    line += ", ink " + Fixed(r.inkUsed, 2) + " of " + Fixed(r.inkBudget, 2) + ", " + Fixed(r.seconds, 1) + " s";
    return line;
}

} // namespace

int RunAutoplayCommand(eng::Options gameOptions, const std::vector<std::string>& args,
                       const std::filesystem::path& defaultAssets, std::ostream& out)
{
    AutoplayParse parsed = ParseAutoplayArguments(args);
    if (!parsed.error.empty()) {
        out << "autoplay: " << parsed.error << "\n" << AUTOPLAY_USAGE;
        out.flush();
        return 2;
    }
    AutoplayOptions& options = parsed.options;

    RunDataFolder data;
    gameOptions.headless = true;
    gameOptions.dataDir = data.path().string();
    gameOptions.frames = -1;
    gameOptions.inputScript.reset();
    gameOptions.screenshot.reset();
    // Nobody looks at the frames unless they are saved: a small output draws them far faster.
    if (!options.screenshots) {
        gameOptions.windowWidth = UNSEEN_WIDTH;
        gameOptions.windowHeight = UNSEEN_HEIGHT;
    }
    eng::Application app(gameOptions);
    app.SetDefaultAssetsRoot(options.assets ? std::filesystem::path(*options.assets) : defaultAssets);
    app.SetLogFile({});
    FreePrizeManager::ConnectToPlayerRecord();
    GameManager::SetPlayerRecordLoader([] { PlayerData::Load(); });
    if (!app.Start()) {
        out << "autoplay: the game could not start: " << app.lastError() << "\n";
        return 1;
    }
    if (options.assets) eng::Resources::SetRoot(*options.assets);

    const bool endless = options.game == LevelController::CATCH_THEM_ALL || options.game == LevelController::FLIP;
    std::vector<int> levels = options.levels;
    // An endless challenge plays the level the player record names, as the challenge screen does.
    if (levels.empty() && endless) levels.push_back(PlayerData::Current().CurrentLevel(options.game));
    if (levels.empty()) {
        const int count = GameAssets::LevelCount(options.game);
        for (int level = 1; level <= count; ++level) levels.push_back(level);
    }
    if (levels.empty()) {
        out << "autoplay: \"" << options.game << "\" has no levels\n";
        return 1;
    }
    std::optional<std::filesystem::path> shots;
    if (options.screenshots) {
        shots = std::filesystem::path(*options.screenshots);
        std::error_code ec;
        std::filesystem::create_directories(*shots, ec);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const long framesStart = app.frameCount();
    eng::Random::InitState(options.seed);
    app.World().LoadScene(BOOT_SCENE);
    AutoPlayer player(app, options.mode);
    std::string error;
    if (!player.WaitForMenu(error)) {
        out << "autoplay: " << error << "\n";
        return 1;
    }

    int passed = 0, failed = 0;
    if (endless) {
        for (int level : levels) {
            ChallengePlayer challenge(player, shots ? *shots / ("level_" + std::to_string(level) + ".png") : std::filesystem::path());
            const bool flip = options.game == LevelController::FLIP;
            ChallengeRunResult r = flip ? challenge.PlayFlip(level) : challenge.PlayCatchThemAll(level);
            const int target = flip ? ChallengePlayer::FLIP_TARGET : ChallengePlayer::CATCH_THEM_ALL_TARGET;
            const bool ok = r.error.empty() && r.score >= target;
            (ok ? passed : failed) += 1;
            out << "level " << level << ": " << (ok ? "passed" : "FAILED") << ", score " << r.score << " of " << target
                << (r.lost ? ", lost" : ", still going") << " after " << Fixed(r.seconds, 1) << " s" << (r.error.empty() ? "" : " (" + r.error + ")")
                << "\n";
            out.flush();
        }
        levels.clear();
    }
    for (int level : levels) {
        std::optional<std::filesystem::path> shot;
        if (shots) shot = *shots / ("level_" + std::to_string(level) + ".png");
        AutoplayLevelResult r = player.Play(options.game, level, shot);
        (r.passed() ? passed : failed) += 1;
        out << Describe(r) << "\n";
        out.flush();
    }

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = double(app.frameCount() - framesStart) * eng::Application::HEADLESS_FRAME_SECONDS;
    out << "game time " << Fixed(float(game), 1) << " s in " << Fixed(float(wall), 1) << " s of wall time ("
        << Fixed(float(wall > 0.0 ? game / wall : 0.0), 1) << "x real time)\n";
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    app.World().SendApplicationQuit();
    return failed == 0 ? 0 : 1;
}
