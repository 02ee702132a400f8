/*
 * Replaces a file's contents in one rename and works out whether saving a level should raise the
 * level count kept beside it. CountAfterSaving writes nothing: it reads the count, looks on disk
 * for the levels in between and hands back the new count, or an error, for the caller to act on.
 * Failures come back as text in the Result.
 */
#include "level/design/LevelFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "level/GameAssets.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace LevelFolder {
namespace {

bool LevelFileExists(const std::filesystem::path& folder, int level)
{
    std::error_code ec;
    std::string name =
        std::filesystem::path(GameAssets::Format(GameAssets::LEVEL_DATA_PATH_FORMAT, "", std::to_string(level))).filename().string();
    // The extension is appended to the name, not substituted. A lookup error lands in ec and
    // counts as "not there".
    for (std::string_view extension : eng::Resources::kTextExtensions)
        if (std::filesystem::is_regular_file(folder / (name + std::string(extension)), ec)) return true;
    return false;
}

} // namespace

Result Replace(const std::filesystem::path& path, const std::string& text)
{
    std::error_code ec;
    std::filesystem::path temp = path;
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings a buffered write failure to light before the old file is replaced;
        // the enclosing block then closes the stream ahead of the rename.
        out.flush();
        if (!out) {
            eng::Log::Error("design: cannot write ", temp.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return {"cannot write " + temp.string(), {}};
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        eng::Log::Error("design: cannot replace ", path.string(), ": ", ec.message());
        // This reuses ec, so the rename's message has to be logged first.
        std::filesystem::remove(temp, ec);
        return {"cannot replace " + path.string(), {}};
    }
    return {};
}

std::filesystem::path CountFile(const std::filesystem::path& levelFile)
{
    return levelFile.parent_path() / std::filesystem::path(GameAssets::LEVEL_COUNT_PATH_FORMAT).filename();
}

Result CountAfterSaving(const std::filesystem::path& levelFile, int level)
{
    // A folder without a count is no level class of the game's: there is nothing to keep in step.
    std::filesystem::path countFile = CountFile(levelFile);
    std::ifstream in(countFile, std::ios::binary);
    if (!in || level <= 0) return {};
    std::stringstream s;
    s << in.rdbuf();
    std::optional<int> count = GameAssets::ParseLevelCount(s.str());
    if (!count) return {countFile.filename().string() + " holds no level count", {}};
    if (level <= *count) return {};
    // The chapter grid shows levels 1 to count: a missing one in between would be a hole in it.
    for (int n = *count + 1; n < level; ++n) {
        // With a count of 10, saving level 13 needs levels 11 and 12 on disk; saving level 11
        // checks nothing.
        if (!LevelFileExists(levelFile.parent_path(), n))
            return {"level " + std::to_string(n) + " does not exist; the game has " + std::to_string(*count) +
                        " levels and a gap would break the chapter grid",
                    {}};
    }
    return {{}, level};
}

} // namespace LevelFolder
