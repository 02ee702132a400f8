#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the automatic player solves a level: by drawing every solution stroke itself, or by buying
// the hint on the play screen and crossing the shown hints with one stroke, or (naive) by trying
// generic strokes that know only where the spouts and frogs are, to see which levels fall to them.
enum class AutoplayMode { Draw, Trace, Naive };

// The arguments of "inkfrog autoplay":
//
//   autoplay [--game NAME] [--levels LIST] [--mode draw|trace|naive] [--screenshots DIR] [--assets DIR]
//            [--seed N] [--fingerprint]
//
// LIST is a comma-separated list of level numbers and ranges ("1-30", "3", "1-5,9,12-14");
// without it every level of the game is played. Levels are played in the order given, each once.
// The seed of the game's random numbers (the candy's scatter) makes a run repeatable: a level
// that fails, fails again with the same seed, alone or in any list (each level's candy comes
// from the seed and the level only). --fingerprint adds to each level's line the frame
// of its outcome and a digest of where every drop was then: a level played after others must
// show the same figures as the level played alone.
struct AutoplayOptions {
    std::string game = "Main";
    std::vector<int> levels; // empty: every level of the game
    AutoplayMode mode = AutoplayMode::Draw;
    std::optional<std::string> screenshots;
    std::optional<std::string> assets;
    uint32_t seed = 1;
    bool fingerprint = false;
};

struct AutoplayParse {
    AutoplayOptions options;
    std::string error; // empty when the arguments were understood
};

// Reads the command's own arguments (without the word "autoplay").
AutoplayParse ParseAutoplayArguments(const std::vector<std::string>& args);
// No game has more levels than this; a list naming a higher one is refused before anything is
// made of it (a range up to 2147483647 would otherwise be billions of levels).
constexpr int MAX_LEVEL_NUMBER = 100000;

// Reads a level list such as "1-5,9"; nothing (and `error` filled) when it is malformed, a number
// is below 1 or above MAX_LEVEL_NUMBER, or a range runs backwards.
std::optional<std::vector<int>> ParseLevelList(const std::string& text, std::string& error);

extern const char* const AUTOPLAY_USAGE;
