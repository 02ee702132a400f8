#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "frame/GameStatics.h"
#include "frame/Scenes.h"
#include "level/Metadata.h"
#include "modes/autoplay/AutoPlayer.h"
#include "modes/autoplay/AutoplayCommand.h"
#include "modes/autoplay/AutoplayOptions.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/resources/Template.h"
#include "platform/tween/Tweens.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";

TEST(AutoplayArguments, LevelListsAndRanges)
{
    struct Case {
        const char* text;
        std::vector<int> levels; // empty: the text is refused
    };
    const Case cases[] = {
        {"3", {3}},
        {"1-4", {1, 2, 3, 4}},
        {"2-2", {2}},
        {"1-3,7,9-10", {1, 2, 3, 7, 9, 10}},
        {"5,1-3,2", {5, 1, 2, 3}}, // each level once, in the order first named
        {"0", {}},
        {"5-3", {}},
        {"1-", {}},
        {"-2", {}},
        {"", {}},
        {"1,,2", {}},
        {"two", {}},
        {"1.5", {}},
        {"99999999999", {}},
        {"2147483647", {}},
        {"1-2147483647", {}},
        {"100001", {}},
        {"100000", {100000}},
        {"99999-100000,99999", {99999, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        std::optional<std::vector<int>> levels = ParseLevelList(c.text, error);
        if (c.levels.empty()) {
            EXPECT_FALSE(levels);
            EXPECT_FALSE(error.empty());
        } else {
            ASSERT_TRUE(levels) << error;
            EXPECT_EQ(*levels, c.levels);
        }
    }
}

TEST(AutoplayArguments, OptionsAndTheirErrors)
{
    AutoplayParse all = ParseAutoplayArguments({});
    EXPECT_TRUE(all.error.empty());
    EXPECT_EQ(all.options.game, "Main");
    EXPECT_TRUE(all.options.levels.empty()) << "no list plays every level";
    EXPECT_EQ(all.options.mode, AutoplayMode::Draw);
    EXPECT_FALSE(all.options.screenshots);

    AutoplayParse some = ParseAutoplayArguments({"--game", "Main", "--levels", "2-3", "--mode", "trace", "--screenshots", "shots"});
    ASSERT_TRUE(some.error.empty()) << some.error;
    EXPECT_EQ(some.options.levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(some.options.mode, AutoplayMode::Trace);
    EXPECT_EQ(some.options.screenshots.value_or(""), "shots");
    EXPECT_EQ(ParseAutoplayArguments({"--seed", "42"}).options.seed, 42u);
    EXPECT_EQ(ParseAutoplayArguments({"--mode", "naive"}).options.mode, AutoplayMode::Naive);
    EXPECT_FALSE(all.options.fingerprint);
    EXPECT_TRUE(ParseAutoplayArguments({"--fingerprint"}).options.fingerprint);

    const std::vector<std::vector<std::string>> refused = {
        {"--mode", "paint"}, {"--mode"}, {"--seed", "-1"}, {"--seed", "x"}, {"--levels", "3-1"}, {"--levels"}, {"--game", ""}, {"--fast"}, {"7"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_FALSE(ParseAutoplayArguments(args).error.empty());
    }
}

TEST(AutoplayStrokes, HintsBecomeWorldStrokesAndOneTraceCrossesThemAll)
{
    Metadata::Data data;
    data.hints.push_back({{1.0f, 2.0f, 0.0f}, 0.0f, {{0, 0}, {2, 0}}});
    data.hints.push_back({{-1.0f, -1.0f, 0.0f}, 90.0f, {{0, 0}, {1, 0}}});
    Metadata metadata;
    metadata.data = data;

    auto strokes = AutoPlayer::SolutionStrokes(metadata);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_FLOAT_EQ(strokes[0][1].x, 3.0f);
    EXPECT_FLOAT_EQ(strokes[0][1].y, 2.0f);
    // Drawn as shown: the turned hint runs upwards.
    EXPECT_NEAR(strokes[1][1].x, -1.0f, 1e-5f);
    EXPECT_NEAR(strokes[1][1].y, 0.0f, 1e-5f);

    auto trace = AutoPlayer::TraceStroke(metadata);
    ASSERT_EQ(trace.size(), 3u);
    // Down outside the first touch area (the box of its points plus the margin), then through the
    // middle of each area in turn.
    EXPECT_FLOAT_EQ(trace[0].x, 2.0f);
    EXPECT_GT(trace[0].y, 2.0f + 0.05f);
    EXPECT_FLOAT_EQ(trace[1].x, 2.0f);
    EXPECT_FLOAT_EQ(trace[1].y, 2.0f);
    EXPECT_NEAR(trace[2].x, -1.0f, 1e-5f);
    EXPECT_NEAR(trace[2].y, -0.5f, 1e-5f);
}

TEST(AutoplayStrokes, ASinglePointHintIsATapThatTheTraceLeavesOut)
{
    Metadata::Data data;
    data.hints.push_back({{0.5f, 0.5f, 0.0f}, 90.0f, {{1, 0}}});
    data.hints.push_back({{1.0f, 2.0f, 0.0f}, 0.0f, {{0, 0}, {2, 0}}});
    data.hints.push_back({{-3.0f, 0.0f, 0.0f}, 0.0f, {{0, 0}}});
    Metadata metadata;
    metadata.data = data;

    auto before = AutoPlayer::Taps(metadata, true);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NEAR(before[0].x, 0.5f, 1e-5f) << "turned with its hint";
    EXPECT_NEAR(before[0].y, 1.5f, 1e-5f);
    auto after = AutoPlayer::Taps(metadata, false);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(after[0].x, -3.0f);
    // Drawn mode presses each where it is, in its turn.
    EXPECT_EQ(AutoPlayer::SolutionStrokes(metadata).size(), 3u);
    // The trace starts above the line's area, not the tap's.
    auto trace = AutoPlayer::TraceStroke(metadata);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_FLOAT_EQ(trace[1].x, 2.0f);
    EXPECT_FLOAT_EQ(trace[1].y, 2.0f);
}

// Runs the command in this process as "inkfrog autoplay ARGS" would, from a clean slate.
class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        eng::World::Get().Reset();
        eng::Input::Reset();
        eng::Tweens::KillAll();
        GStateManager::ResetGlobalStatesForTests();
        Scenes::ResetForTests();
        GameStatics::IsAnimating = false;
        PlayerData::ResetForTests();
        eng::Templates::ClearCache();
    }

    int Run(std::vector<std::string> args)
    {
        std::ostringstream out;
        int code = RunAutoplayCommand(eng::Options{}, args, kAssets, out);
        output = out.str();
        return code;
    }

    // The last run's report line for the level, with its outcome frame and drop digest.
    std::string LevelLine(const std::string& level) const
    {
        std::smatch m;
        const std::regex line("level " + level + ": [^\n]*, frame [0-9]+, drops [0-9a-f]+");
        return std::regex_search(output, m, line) ? m.str() : "no line for level " + level + " in: " + output;
    }

    std::string output;
};

TEST_F(AutoplayRun, ALevelIsWonByDrawingAndByTracingTheBoughtHint)
{
    // Tracing spends only the tracing stroke's ink (the hint's lines cost none), so its report
    // sets the length of the lines it made beside it: the same lines drawing spends its ink on.
    const std::regex drawn(R"(level 1: won, [123] stars?, ink ([0-9.]+) of 18.50, [0-9.]+ s)");
    const std::regex traced(R"(level 1: won, [123] stars?, ink ([0-9.]+) of 18.50 \(the traced lines, ([0-9.]+) long, cost no ink\), [0-9.]+ s)");
    std::smatch draw, trace;
    EXPECT_EQ(Run({"--levels", "1", "--mode", "draw"}), 0) << output;
    const std::string drawOutput = output;
    ASSERT_TRUE(std::regex_search(drawOutput, draw, drawn)) << drawOutput;
    EXPECT_NE(output.find("1 passed, 0 failed"), std::string::npos) << output;
    Clean();
    EXPECT_EQ(Run({"--levels", "1", "--mode", "trace"}), 0) << output;
    ASSERT_TRUE(std::regex_search(output, trace, traced)) << output;
    EXPECT_NE(output.find("1 passed, 0 failed"), std::string::npos) << output;
    const float drawInk = std::stof(draw[1]), traceInk = std::stof(trace[1]), tracedLines = std::stof(trace[2]);
    EXPECT_LT(traceInk, drawInk * 0.5f) << "the tracing stroke is short";
    EXPECT_NEAR(tracedLines, drawInk, 0.1f) << "tracing makes the lines drawing makes";
}

// A level plays the same whatever was played before it in the same game: the frame of its
// outcome and where every drop lay then agree with the level played alone. Each case is a level
// that played differently after the one before it: candy scattered from a random stream drawn on
// by the earlier level, waits that ended a frame apart because the clock had run on, physics steps
// on another beat of the frames, Box2D's ids and memory left over from earlier bodies, and drops
// and line segments taken from the pool where their last level left them.
TEST_F(AutoplayRun, ALevelPlaysTheSameAfterOtherLevelsAsAlone)
{
    struct Case {
        const char* before;
        const char* level;
        const char* mode;
    };
    const Case cases[] = {{"2", "1", "draw"}, {"1", "4", "draw"}, {"12", "3", "draw"}, {"5", "9", "trace"}};
    auto lineOf = [this](const std::string& level) { return LevelLine(level); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.level + " (" + c.mode + ")");
        Clean();
        Run({"--levels", c.level, "--mode", c.mode, "--fingerprint"});
        const std::string alone = lineOf(c.level);
        Clean();
        Run({"--levels", std::string(c.before) + "," + c.level, "--mode", c.mode, "--fingerprint"});
        EXPECT_EQ(lineOf(c.level), alone);
    }
}

// Unseen, autoplay draws into a tiny output; with screenshots, into a phone-sized one. Each case
// is a level whose outcome or drops came out otherwise between the two while a stroke's world
// points carried the last-bit error of the window's pixel scale.
TEST_F(AutoplayRun, ALevelPlaysTheSameUnseenAsWithScreenshots)
{
    struct Case {
        const char* level;
        const char* mode;
    };
    const Case cases[] = {{"2", "draw"}, {"13", "trace"}};
    testsupport::TempDir shots;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level + " (" + c.mode + ")");
        Clean();
        Run({"--levels", c.level, "--mode", c.mode, "--fingerprint"});
        const std::string unseen = LevelLine(c.level);
        Clean();
        Run({"--levels", c.level, "--mode", c.mode, "--fingerprint", "--screenshots", shots.path().string()});
        EXPECT_EQ(LevelLine(c.level), unseen);
    }
}

TEST_F(AutoplayRun, LevelsThatAreNotSolvableAsAuthoredFailTheRun)
{
    // The shipped game, except that level 1 allows almost no ink and level 2 carries a record
    // the game cannot read.
    testsupport::TempDir assets;
    std::filesystem::copy(kAssets, assets.path(), std::filesystem::copy_options::recursive);
    auto edit = [&](int level, const std::function<std::string(const std::string&)>& change) {
        const std::filesystem::path file = assets.path() / "Levels/Main" / ("level_" + std::to_string(level));
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string changed = change(text.str());
        ASSERT_NE(changed, text.str());
        std::ofstream(file, std::ios::trunc) << changed;
    };
    edit(1, [](const std::string& t) { return std::regex_replace(t, std::regex(R"("ink":[0-9.]+)"), R"("ink":0.5)"); });
    edit(2, [](const std::string& t) { return t + "|NoSuchKind|0 0 0 1 1|"; });

    EXPECT_EQ(Run({"--levels", "1-3", "--assets", assets.str()}), 1) << output;
    EXPECT_NE(output.find("level 1: FAILED (won, but over the ink budget)"), std::string::npos) << output;
    EXPECT_NE(output.find("level 2: FAILED (the level file has a record the game cannot read"), std::string::npos) << output;
    EXPECT_NE(output.find("level 3: won"), std::string::npos) << output;
    EXPECT_NE(output.find("1 passed, 2 failed"), std::string::npos) << output;
}

TEST_F(AutoplayRun, BadArgumentsStopBeforeTheGameStarts)
{
    EXPECT_EQ(Run({"--levels", "0"}), 2);
    EXPECT_NE(output.find("usage: inkfrog autoplay"), std::string::npos) << output;
}

TEST_F(AutoplayRun, LevelsPastTheLastOneAreRefusedBeforeAnyIsPlayed)
{
    // The shipped count, so the test follows the levels as chapters are added.
    int last = 0;
    std::ifstream(std::filesystem::path(kAssets) / "Levels/Main/count") >> last;
    ASSERT_GT(last, 1);
    const std::string past = std::to_string(last + 1);
    for (const std::string& list : {past, "1-" + past, std::string("2147483647"), std::string("1-2147483647"),
                                    std::to_string(last - 1) + "," + std::to_string(last) + ",100000"}) {
        SCOPED_TRACE(list);
        Clean();
        EXPECT_EQ(Run({"--levels", list}), 2) << output;
        EXPECT_EQ(output.find("level 1:"), std::string::npos) << "nothing is played: " << output;
        EXPECT_EQ(output.find("passed"), std::string::npos) << output;
        EXPECT_NE(output.find("usage: inkfrog autoplay"), std::string::npos) << output;
    }
    EXPECT_NE(output.find("\"Main\" has levels 1 to " + std::to_string(last) + "; there is no level 100000"), std::string::npos) << output;
}

// The run's own data folder under TMPDIR goes when the run is interrupted or its reader leaves.
// The run plays in a child process whose output is a pipe; the test is the other end.
TEST(AutoplaySignals, TheRunsDataFolderGoesWhenItIsInterruptedOrItsReaderLeaves)
{
    for (int signal : {SIGINT, SIGTERM, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        testsupport::TempDir tmp;
        auto runFolders = [&] {
            int n = 0;
            for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
                n += entry.path().filename().string().rfind("inkfrog-autoplay-", 0) == 0;
            return n;
        };
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("TMPDIR", tmp.str().c_str(), 1);
            close(pipeEnds[0]);
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[1]);
            std::_Exit(RunAutoplayCommand(eng::Options{}, {"--levels", "1-30"}, kAssets, std::cout));
        }
        close(pipeEnds[1]);
        // Wait for the run to make its folder and start playing.
        for (int i = 0; i < 600 && runFolders() == 0; ++i) usleep(10'000);
        EXPECT_EQ(runFolders(), 1);
        usleep(300'000);
        if (signal == SIGPIPE) close(pipeEnds[0]); // the reader leaves; the next line finds no one
        else kill(child, signal);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 1200 && done == 0; ++i) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) usleep(50'000);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the run did not end";
        }
        if (signal != SIGPIPE) close(pipeEnds[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal) << "ends as the signal would have";
        }
        EXPECT_EQ(runFolders(), 0);
    }
}

} // namespace
