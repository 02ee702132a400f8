#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The player's writable folder: the stored settings, the save file, the copied database,
// thumbnails and the log live here.
class DataFolder {
public:
    static constexpr const char* ENV_VARIABLE = "INKFROG_DATA_DIR";

    // The folder to use, by priority: `override` (the --data-dir option), $INKFROG_DATA_DIR,
    // $XDG_DATA_HOME/inkfrog, ~/.local/share/inkfrog. Empty values count as unset, and a
    // relative XDG_DATA_HOME is ignored as the XDG rules say. Does not create anything.
    static std::filesystem::path Resolve(const std::optional<std::string>& override);

    // Makes `path` the process-wide folder and creates it. Returns false (and logs) when the
    // folder cannot be created; it is remembered anyway so the failure shows up as logged
    // write errors rather than files silently landing elsewhere.
    static bool Set(const std::filesystem::path& path);

    // The process-wide folder; the first call without a Set resolves it from the environment
    // and creates it.
    static std::filesystem::path Get();

    // Forgets the process-wide folder (the next Get resolves it again).
    static void Reset();
};

} // namespace eng
