#include "modes/autoplay/AutoplayCommand.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <optional>
#include <ostream>
#include <random>

#include "economy/FreePrizeManager.h"
#include "economy/PlayerData.h"
#include "frame/GameManager.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "modes/autoplay/AutoPlayer.h"
#include "modes/autoplay/ChallengePlayer.h"
#include "modes/autoplay/DontDropPlayer.h"
#include "modes/autoplay/NaivePlayer.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"

namespace {

constexpr const char* BOOT_SCENE = "Loading";
// The output size of a run without screenshots (the game's own proportions).
constexpr int UNSEEN_WIDTH = 90;
constexpr int UNSEEN_HEIGHT = 160;

// A folder of its own for the run's saves, removed when the run ends, also when the run is
// interrupted (Ctrl-C, a kill) or its output goes away (the reader of a pipe quits).
//
// SIGINT, SIGTERM and SIGPIPE are blocked for the whole run, in every thread the game starts,
// and a watcher thread takes the first two with sigtimedwait: it removes the folder in ordinary
// code, not in a signal handler, then lets the signal end the process as it would have. A closed
// pipe makes the writes fail instead (the run stops at its next line); the SIGPIPE kept pending
// ends the process once the folder is gone and the signals are unblocked again.
class RunDataFolder {
public:
    RunDataFolder()
    {
        sigemptyset(&m_Signals);
        sigaddset(&m_Signals, SIGINT);
        sigaddset(&m_Signals, SIGTERM);
        sigaddset(&m_Signals, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_Signals, &m_PreviousMask);
        std::random_device rd;
        m_Path = std::filesystem::temp_directory_path() / ("inkfrog-autoplay-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_Path);
        m_Watcher = std::thread([this] { Watch(); });
    }
    ~RunDataFolder()
    {
        m_Stop = true;
        m_Watcher.join();
        Remove();
        pthread_sigmask(SIG_SETMASK, &m_PreviousMask, nullptr);
    }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    void Remove() const
    {
        // The game may still be writing its log into the folder while the watcher removes it (a
        // file made between emptying the folder and removing it leaves it standing): try again.
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::error_code ec;
            std::filesystem::remove_all(m_Path, ec);
            if (!std::filesystem::exists(m_Path, ec)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Watch()
    {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        sigaddset(&interrupts, SIGINT);
        sigaddset(&interrupts, SIGTERM);
        const timespec poll{0, 100'000'000}; // how soon the end of the run is noticed
        while (!m_Stop) {
            int signal = sigtimedwait(&interrupts, nullptr, &poll);
            if (signal != SIGINT && signal != SIGTERM) continue;
            Remove();
            // End as the signal would have, so the shell sees the usual status.
            std::signal(signal, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            raise(signal);
            _exit(128 + signal);
        }
    }

    std::filesystem::path m_Path;
    sigset_t m_Signals;
    sigset_t m_PreviousMask;
    std::atomic<bool> m_Stop{false};
    std::thread m_Watcher;
};

std::string Fixed(float value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
    return text;
}

std::string Describe(const AutoplayLevelResult& r, AutoplayMode mode, bool fingerprint)
{
    std::string line = "level " + std::to_string(r.level) + ": ";
    if (r.passed()) line += "won, " + std::to_string(r.stars) + (r.stars == 1 ? " star" : " stars");
    else line += "FAILED (" + r.reason + ")";
    // Levels without drawing (the challenges) have no ink to report.
    if (r.inkBudget > 0.0f || r.inkUsed > 0.0f) line += ", ink " + Fixed(r.inkUsed, 2) + " of " + Fixed(r.inkBudget, 2);
    // Traced hints turn into lines that cost no ink: only the tracing stroke's ink is spent, which
    // says nothing about the ink the solution takes. Say so, with the length of the lines made.
    if (mode == AutoplayMode::Trace && r.inkBudget > 0.0f)
        line += " (the traced lines, " + Fixed(r.lineLength, 2) + " long, cost no ink)";
    line += ", " + Fixed(r.seconds, 1) + " s";
    if (fingerprint) {
        char digest[40];
        std::snprintf(digest, sizeof digest, ", frame %ld, drops %016llx", r.frames, static_cast<unsigned long long>(r.drops));
        line += digest;
    }
    return line;
}

// Tries the naive strokes on every level, one line per level, then the table; fails when a level
// cannot be played or too many of the guarded levels fall.
int RunNaive(AutoPlayer& player, const AutoplayOptions& options, const std::vector<int>& levels, std::ostream& out)
{
    NaivePlayer naive(player, options.seed);
    std::vector<NaiveLevelResult> results;
    bool broken = false;
    for (int level : levels) {
        // One game for every level: each starts as in a game just started (LevelController::
        // StartFresh), so the table is the one each level would give played alone.
        NaiveLevelResult r = naive.Play(options.game, level);
        out << "level " << level << ": ";
        if (!r.error.empty()) out << "FAILED (" << r.error << ")";
        else if (r.falls()) out << "falls to the " << r.fallsTo << " (attempt " << r.tried << ")";
        else out << "holds against all " << r.tried << " naive attempts";
        out << "\n";
        out.flush();
        if (!out) return 1;
        broken = broken || !r.error.empty();
        results.push_back(std::move(r));
    }
    const bool within = ReportNaiveTable(results, LevelController::LEVELS_PER_CHAPTER, out);
    out.flush();
    player.app().World().SendApplicationQuit();
    return within && !broken ? 0 : 1;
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

    // A game without a count file (one that makes its levels itself) takes the list as given.
    const int count = GameAssets::LevelCount(options.game);
    const bool endless = options.game == LevelController::CATCH_THEM_ALL || options.game == LevelController::FLIP;
    std::vector<int> levels = options.levels;
    // An endless challenge plays the level the player record names, as the challenge screen does.
    if (levels.empty() && endless) levels.push_back(PlayerData::Current().CurrentLevel(options.game));
    if (levels.empty()) {
        for (int level = 1; level <= count; ++level) levels.push_back(level);
    }
    if (levels.empty()) {
        out << "autoplay: \"" << options.game << "\" has no levels\n";
        return 1;
    }
    for (int level : levels) {
        if (count <= 0 || level <= count) continue;
        out << "autoplay: \"" << options.game << "\" has levels 1 to " << count << "; there is no level " << level << "\n"
            << AUTOPLAY_USAGE;
        out.flush();
        return 2;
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
    DontDropPlayer dontDrop(player);
    std::string error;
    if (!player.WaitForMenu(error)) {
        out << "autoplay: " << error << "\n";
        return 1;
    }

    if (options.mode == AutoplayMode::Naive) return RunNaive(player, options, levels, out);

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
        AutoplayLevelResult r = options.game == LevelController::DONT_DROP ? dontDrop.Play(level, shot) : player.Play(options.game, level, shot);
        (r.passed() ? passed : failed) += 1;
        out << Describe(r, options.mode, options.fingerprint) << "\n";
        out.flush();
        // Nobody reads the rest (the pipe was closed): stop rather than play on unseen.
        if (!out) return 1;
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
