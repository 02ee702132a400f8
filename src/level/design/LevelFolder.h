#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The files of a level class's folder as the editor writes them: each is written beside itself
// and renamed over the old one, so an interrupted save leaves either the old file or the new one,
// never half of one; and the folder's "count" grows only without leaving a gap in the levels.
namespace LevelFolder {

struct Result {
    std::string error;         // why not (empty when it went well)
    std::optional<int> count;  // CountAfterSaving: the count to write once the level is written
    bool ok() const { return error.empty(); }
};

// Writes `text` to `path` through a temporary file beside it.
Result Replace(const std::filesystem::path& path, const std::string& text);

// The count file beside a level file.
std::filesystem::path CountFile(const std::filesystem::path& levelFile);

// What saving level `level` as `levelFile` does to the count beside it: nothing (a level the game
// already counts, or a folder without a count), a count raised to `level` (every level between
// the count and it exists), or a refusal (a gap would break the chapter grid, an unreadable count).
Result CountAfterSaving(const std::filesystem::path& levelFile, int level);

} // namespace LevelFolder
