#pragma once

// Where the game's data lives on this machine: the content root (levels, templates, pictures,
// sounds) and the packaged read-only database. Nothing here is a path compiled into the binary;
// everything is found at run time, in this order:
//
//   1. the folder asked for: --assets DIR, else $INKFROG_ASSETS;
//   2. the build tree, when the executable was run where it was built: the build writes the file
//      BUILD_TREE_FILE beside each executable, naming the source tree's assets folder and the
//      database the build made;
//   3. the installed data folder <prefix>/share/inkfrog, found from the executable's own place
//      (<prefix>/bin/inkfrog), so an install moved to another prefix still finds its data.
//
// A folder asked for that is not a game data folder is an error of its own: the player meant
// that folder, so the game never falls back to another one behind their back.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The content root that was found, or why none was.
struct GameDataLookup {
    std::filesystem::path assets;             // empty when nothing was found
    std::vector<std::filesystem::path> tried; // every place looked in, in order
    std::string error;                        // the message to show when assets is empty
    explicit operator bool() const { return !assets.empty(); }
};

class DataPaths {
public:
    // The file the build writes beside each executable: lines "assets=DIR" and "database=FILE".
    static constexpr const char* BUILD_TREE_FILE = "inkfrog-build-tree.txt";
    // The packaged database, relative to a content root.
    static constexpr const char* DATABASE_FILE = "Data/database.db";

    // The game's desktop id (reverse-DNS): its desktop entry, icon and window class are named so.
    static const char* AppId();

    // The running executable (/proc/self/exe); empty when the system does not say.
    static std::filesystem::path Executable();

    // A folder holding the game's levels (Levels/) and its templates (Items/).
    static bool IsGameDataFolder(const std::filesystem::path& folder);

    // The content root for this run. `requested` is --assets DIR; $INKFROG_ASSETS stands in when
    // it is not given.
    static GameDataLookup FindGameData(const std::optional<std::filesystem::path>& requested);
    // The same search from an executable at `executable` (for tests and tools).
    static GameDataLookup FindGameData(const std::optional<std::filesystem::path>& requested,
                                       const std::filesystem::path& executable);

    // The installed data folder of an executable at <prefix>/bin/NAME: <prefix>/share/inkfrog.
    static std::filesystem::path InstalledDataFolder(const std::filesystem::path& executable);

    // The game's scalable icon: the one the build tree names, else the installed one
    // (<prefix>/share/icons/hicolor/scalable/apps/<id>.svg). Nothing when neither is there.
    static std::optional<std::filesystem::path> FindIcon();
    static std::optional<std::filesystem::path> FindIcon(const std::filesystem::path& executable);

    // The read-only database shipped with the game, looked for in the same order as the content
    // root: Data/database.db in the current content root (Resources::Root()), the database the
    // build tree made, then the installed data folder. Nothing when none of them has one.
    static std::optional<std::filesystem::path> FindPackagedDatabase();
    static std::optional<std::filesystem::path> FindPackagedDatabase(const std::filesystem::path& contentRoot,
                                                                     const std::filesystem::path& executable);
};

} // namespace eng
