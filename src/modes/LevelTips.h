#pragma once

#include <optional>
#include <string>
#include <vector>

// A short tip shown once on the play screen of the level that first brings an idea ("Red things
// burn your lines" on the first level with hot items). The tips are data: Levels/Main/tips.json.
struct LevelTip {
    std::string id;      // kept in the player's record once shown
    int level = 0;       // the main level that introduces the idea
    std::string text;    // one short line
    std::string picture; // sprite resource path
};

class LevelTips {
public:
    static constexpr const char* TIPS_PATH = "Levels/Main/tips";
    // The player's record keeps the ids of the tips already shown, separated by this.
    static constexpr char SEEN_SEPARATOR = ',';

    // Reads the tips from JSON text; a malformed entry is skipped (and named in `error`), the
    // others are kept.
    static std::vector<LevelTip> Parse(const std::string& text, std::string& error);
    // The tips of the game's own file (none when it is missing).
    static std::vector<LevelTip> Shipped();

    // The tip a level should show now: the one it introduces, unless `seen` already lists it.
    static std::optional<LevelTip> Due(const std::vector<LevelTip>& tips, int level, const std::string& seen);
    // `seen` with `id` added (unchanged when it is there already).
    static std::string MarkSeen(const std::string& seen, const std::string& id);
    static bool IsSeen(const std::string& seen, const std::string& id);
};
