/*
 * Finds the content root, the icon and the packaged database by testing candidate places on disk
 * in a fixed order and taking the first that passes. The overloads that take an executable path do
 * the searching; the shorter ones hand them the running executable and, for the database, the
 * current content root. Candidates are worked out from the executable's folder, through the build
 * tree file beside it or the relative install paths compiled in. Nothing is cached here, so a
 * repeated search looks at the disk again.
 */
#include "platform/resources/DataPaths.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// The installed data folder and icon relative to the folder of the executable, and the desktop
// id. cmake/Install.cmake sets them from its install folders (bin/ and share/ by default); they
// are relative, so the install can move.
#if !defined(INKFROG_DATA_FROM_BINDIR) || !defined(INKFROG_ICON_FROM_BINDIR) || !defined(INKFROG_APP_ID)
#error "cmake/Install.cmake defines INKFROG_DATA_FROM_BINDIR, INKFROG_ICON_FROM_BINDIR and INKFROG_APP_ID"
#endif

bool IsDirectory(const fs::path& path)
{
    // With an error code the query does not throw for a missing or unreadable path; it just
    // answers false.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// What the build tree file beside the executable says. Relative paths are taken from the file's
// own folder.
struct BuildTree {
    // A path stays empty when the file has no line for it, and callers take that as "not named".
    fs::path assets;
    fs::path database;
    fs::path icon;
};

std::optional<BuildTree> ReadBuildTree(const fs::path& executable)
{
    if (executable.empty()) return std::nullopt;
    fs::path file = executable.parent_path() / DataPaths::BUILD_TREE_FILE;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    BuildTree tree;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The split is at the first "=", so a value may hold further ones. Spaces are not trimmed
        // and count as part of the key or value.
        auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        // An absolute value replaces the folder on the left of the "/". A relative one is joined:
        // "../../assets" in /src/build/bin becomes /src/assets once normalized.
        fs::path value = file.parent_path() / fs::path(line.substr(equals + 1));
        // Unknown keys are ignored, and the last line wins when a key is repeated.
        if (key == "assets") tree.assets = value.lexically_normal();
        else if (key == "database") tree.database = value.lexically_normal();
        else if (key == "icon") tree.icon = value.lexically_normal();
    }
    return tree;
}

std::string JoinPaths(const std::vector<fs::path>& paths)
{
    std::string joined;
    for (const fs::path& p : paths) joined += (joined.empty() ? "" : ", ") + p.string();
    return joined;
}

} // namespace

const char* DataPaths::AppId() { return INKFROG_APP_ID; }

fs::path DataPaths::Executable()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

bool DataPaths::IsGameDataFolder(const fs::path& folder)
{
    return IsDirectory(folder / "Levels") && IsDirectory(folder / "Items");
}

fs::path DataPaths::InstalledDataFolder(const fs::path& executable)
{
    // An empty path has an empty parent, so without this check the result would be relative to the
    // working folder.
    if (executable.empty()) return {};
    return (executable.parent_path() / INKFROG_DATA_FROM_BINDIR).lexically_normal();
}

GameDataLookup DataPaths::FindGameData(const std::optional<fs::path>& requested)
{
    return FindGameData(requested, Executable());
}

GameDataLookup DataPaths::FindGameData(const std::optional<fs::path>& requested, const fs::path& executable)
{
    GameDataLookup lookup;
    std::optional<fs::path> asked = requested;
    std::string askedBy = "--assets";
    if (!asked) {
        const char* env = std::getenv("INKFROG_ASSETS");
        // A variable set to an empty string counts as unset, and the search goes on to the build
        // tree.
        if (env && *env) {
            asked = fs::path(env);
            askedBy = "INKFROG_ASSETS";
        }
    }
    // This branch returns whether or not the folder passes, so `tried` then holds just that one
    // place.
    if (asked) {
        lookup.tried.push_back(*asked);
        if (IsGameDataFolder(*asked)) {
            lookup.assets = *asked;
        } else if (!IsDirectory(*asked)) {
            lookup.error = askedBy + " names " + asked->string() + ", which is not a folder";
        } else {
            lookup.error = askedBy + " names " + asked->string() +
                           ", which is not a game data folder (it has no Levels and Items folders)";
        }
        return lookup;
    }

    // A build tree folder that fails the test is still recorded in `tried`, then the installed
    // folder gets its turn.
    if (auto tree = ReadBuildTree(executable); tree && !tree->assets.empty()) {
        lookup.tried.push_back(tree->assets);
        if (IsGameDataFolder(tree->assets)) {
            lookup.assets = tree->assets;
            return lookup;
        }
    }
    if (fs::path installed = InstalledDataFolder(executable); !installed.empty()) {
        lookup.tried.push_back(installed);
        if (IsGameDataFolder(installed)) {
            lookup.assets = installed;
            return lookup;
        }
    }
    // `tried` is empty here only when the executable is unknown, since an installed candidate is
    // added otherwise.
    lookup.error = "the game's data folder is missing; looked in: " +
                   (lookup.tried.empty() ? std::string("nowhere (the executable's own place is unknown)") : JoinPaths(lookup.tried)) +
                   ". Give the folder with --assets DIR or INKFROG_ASSETS";
    return lookup;
}

std::optional<fs::path> DataPaths::FindIcon() { return FindIcon(Executable()); }

std::optional<fs::path> DataPaths::FindIcon(const fs::path& executable)
{
    if (executable.empty()) return std::nullopt;
    // An icon the build tree does not name is an empty path, which IsFile rejects, so the
    // installed icon is tried next.
    if (auto tree = ReadBuildTree(executable); tree && IsFile(tree->icon)) return tree->icon;
    fs::path installed = (executable.parent_path() / INKFROG_ICON_FROM_BINDIR).lexically_normal();
    if (IsFile(installed)) return installed;
    return std::nullopt;
}

std::optional<fs::path> DataPaths::FindPackagedDatabase()
{
    // Root() settles the default content root if none has been set yet.
    return FindPackagedDatabase(Resources::Root(), Executable());
}

std::optional<fs::path> DataPaths::FindPackagedDatabase(const fs::path& contentRoot, const fs::path& executable)
{
    // The order of insertion is the order of preference. Empty paths are kept out because joining
    // DATABASE_FILE to one would look in the working folder.
    std::vector<fs::path> candidates;
    if (!contentRoot.empty()) candidates.push_back(contentRoot / DATABASE_FILE);
    if (auto tree = ReadBuildTree(executable); tree && !tree->database.empty()) candidates.push_back(tree->database);
    if (fs::path installed = InstalledDataFolder(executable); !installed.empty())
        candidates.push_back(installed / DATABASE_FILE);
    for (const fs::path& candidate : candidates)
        if (IsFile(candidate)) return candidate;
    return std::nullopt;
}

} // namespace eng
