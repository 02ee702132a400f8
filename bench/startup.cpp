// Start-up: the time from starting the game's process to its first drawn frame (goal: under
// 150 ms, and at most 1.2 times the plain program's) and the peak memory (the RSS high-water mark
// from /proc/self/status) after a few frames.
//
// Each iteration starts two small programs of their own and times each from starting its process
// to its "first-frame" line: startup_engine (child/startup_engine.cpp), linked with the game's
// modules as the game is, opens the headless application (data folder, log, output, caches,
// systems), builds a small scene (a camera, sprites, a label) and draws one frame; startup_plain
// (plain/startup_plain.cpp), on SDL2 alone, does the same work directly: SDL's video, a software
// renderer over a surface, the same sprites copied from a texture and one text texture, one
// frame. Both then draw a few more frames and report their memory high-water mark. Neither is
// this program, so neither pays for the benchmark library. The times are medians over the
// iterations; "ratio" is the median of each iteration's engine time over its direct time.
#include <benchmark/benchmark.h>

#include "plain/ChildReport.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"

extern char** environ;

namespace {

const char* const SPRITE_PATH = "Sprites/Candy/candy_red";

struct ChildRun {
    double firstFrameSeconds = -1.0;
    long peakRssKb = -1;
};

// Starts a child program, timing from the spawn to its "first-frame" line.
ChildRun RunChild(const std::string& program, std::vector<std::string> args)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    auto start = std::chrono::steady_clock::now();
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    FILE* out = fdopen(fds[0], "r");
    char line[128];
    while (out && std::fgets(line, sizeof line, out)) {
        if (std::strncmp(line, "first-frame", 11) == 0)
            run.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else if (std::strncmp(line, "hwm ", 4) == 0)
            run.peakRssKb = std::strtol(line + 4, nullptr, 10);
    }
    if (out) fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.firstFrameSeconds = -1.0;
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    // The machine is shared: each iteration times the two programs back to back, and the figures
    // are medians, the ratio the median of each pair's own ratio, so one slow moment of the
    // machine moves neither much.
    std::vector<double> engine, direct, ratios;
    double worst = 0.0;
    long engineRss = 0, directRss = 0;
    // The plain program is given what the engine finds on its own: the picture and the font.
    const std::string picture = (std::filesystem::path(INKFROG_SOURCE_DIR) / "assets" / (std::string(SPRITE_PATH) + ".svg")).string();
    const auto font = eng::Fonts::FindFile("DejaVu Sans", 200);
    const std::vector<std::string> plainArgs = {picture, font ? *font : std::string()};
    const std::vector<std::string> engineArgs = {
        (std::filesystem::path(INKFROG_SOURCE_DIR) / "assets").string(),
        (std::filesystem::temp_directory_path() / "inkfrog-bench-startup").string()};
    bool engineFirst = true;
    for (auto _ : state) {
        // Which goes first changes every time, so neither always finds the other's files warm.
        ChildRun e, d;
        if (engineFirst) {
            e = RunChild(INKFROG_ENGINE_STARTUP, engineArgs);
            d = RunChild(INKFROG_PLAIN_STARTUP, plainArgs);
        } else {
            d = RunChild(INKFROG_PLAIN_STARTUP, plainArgs);
            e = RunChild(INKFROG_ENGINE_STARTUP, engineArgs);
        }
        engineFirst = !engineFirst;
        if (e.firstFrameSeconds < 0.0 || d.firstFrameSeconds < 0.0) {
            state.SkipWithError("a start-up child failed");
            return;
        }
        engine.push_back(e.firstFrameSeconds);
        direct.push_back(d.firstFrameSeconds);
        ratios.push_back(e.firstFrameSeconds / d.firstFrameSeconds);
        worst = std::max(worst, e.firstFrameSeconds);
        engineRss = std::max(engineRss, e.peakRssKb);
        directRss = std::max(directRss, d.peakRssKb);
    }
    if (engine.empty()) return;
    state.counters["first_frame_ms"] = Median(engine) * 1e3;
    state.counters["worst_first_frame_ms"] = worst * 1e3;
    state.counters["direct_first_frame_ms"] = Median(direct) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["peak_rss_mb"] = double(engineRss) / 1024.0;
    state.counters["direct_peak_rss_mb"] = double(directRss) / 1024.0;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
