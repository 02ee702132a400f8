#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "modes/autoplay/NaiveStrokes.h"

class AutoPlayer;

// What the naive strokes made of one level.
struct NaiveLevelResult {
    int level = 0;
    int tried = 0;           // attempts played
    std::string fallsTo;     // the first attempt that won it within its budget (empty: none did)
    std::string error;       // the level could not be opened or read (empty when it could)
    bool falls() const { return !fallsTo.empty(); }
};

// Tries every naive attempt on a level, each on a fresh start of it, through the same screens and
// pointer path as the other modes, and stops at the first that wins.
class NaivePlayer {
public:
    // From this level on (the second chapter) a level should hold against every naive attempt...
    static constexpr int FIRST_GUARDED_LEVEL = 11;
    // ...and at most one guarded level in this many may fall.
    static constexpr int GUARDED_SHARE = 5;

    // Every attempt starts from `seed`, so what one attempt makes of a level does not hang on the
    // attempts and levels played before it.
    NaivePlayer(AutoPlayer& player, uint32_t seed) : m_Player(player), m_Seed(seed) {}
    NaiveLevelResult Play(const std::string& game, int level);

private:
    AutoPlayer& m_Player;
    uint32_t m_Seed;
};

// Writes the table per chapter (levels that fall and to what) and says whether the guarded levels
// stay within their bound: true when no more than one in GUARDED_SHARE of them falls.
bool ReportNaiveTable(const std::vector<NaiveLevelResult>& results, int levelsPerChapter, std::ostream& out);
