#pragma once

// The game's authored content: templates, scenes, level files, pictures and sounds under one
// root folder (assets/). Content is named by resource paths as the game writes them: relative,
// "/"-separated and without extension ("Items/Pipe", "Levels/Main/level_3", "States/Shop Coin").
// A path never leaves the root: absolute paths, ".." segments and symlinks that lead outside
// are refused and logged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// A JSON resource: the parsed document (shared, read-only, cached) or why there is none.
struct JsonDocument {
    std::shared_ptr<const nlohmann::json> json;
    std::string file;  // "Items/Pipe.json", the file that was read (for messages)
    std::string error; // empty when json is set; "" with no json means "not found"
    explicit operator bool() const { return json != nullptr; }
};

class Resources {
public:
    // Extensions tried in order for each kind of resource.
    static constexpr std::array<std::string_view, 3> kTextExtensions{"", ".txt", ".json"};
    static constexpr std::array<std::string_view, 1> kTemplateExtensions{".json"};
    static constexpr std::array<std::string_view, 2> kPictureExtensions{".svg", ".png"};
    static constexpr std::array<std::string_view, 2> kAudioExtensions{".wav", ".ogg"};

    // The content root. Until one is set: $INKFROG_ASSETS, else "assets" in the working folder.
    static void SetRoot(const std::filesystem::path& dir);
    // For the application: $INKFROG_ASSETS when set, else the folder the build was made for.
    static void UseDefaultRoot(const std::filesystem::path& compiledDefault);
    static std::filesystem::path Root();

    // The file for a resource path, trying the extensions in order. Nothing when there is no such
    // file; nothing and an error in the log when the path is not a safe resource path.
    static std::optional<std::filesystem::path> Resolve(std::string_view path, std::span<const std::string_view> extensions);
    static std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<std::string_view> extensions)
    {
        return Resolve(path, std::span<const std::string_view>(extensions.begin(), extensions.size()));
    }
    static bool Exists(std::string_view path, std::span<const std::string_view> extensions)
    {
        return Resolve(path, extensions).has_value();
    }
    static bool Exists(std::string_view path, std::initializer_list<std::string_view> extensions)
    {
        return Resolve(path, extensions).has_value();
    }

    // The whole text of a text resource (tried as is, then .txt, then .json). Nothing when missing.
    static std::optional<std::string> LoadText(std::string_view path);

    // A parsed JSON resource (".json"); parsed once and kept until the root changes or the cache
    // is cleared. Comments in the file are allowed.
    static JsonDocument LoadJson(std::string_view path);

    // Resource paths (without extension, sorted) of the files under `folder` with one of the
    // extensions; the whole subtree when `recursive`.
    static std::vector<std::string> List(std::string_view folder, std::span<const std::string_view> extensions, bool recursive);

    // Forgets every cached document (content changed on disk).
    static void ClearCache();
    // Bumped whenever cached content may be stale (root changed, cache cleared); caches built on
    // top of resources (templates, scenes) compare it to know when to start over.
    static uint64_t Generation();

    // Whether `path` is a resource path at all: relative, "/"-separated, no "." or ".." segment,
    // no empty segment, no backslash or NUL. `why` receives the reason when it is not.
    static bool IsValidPath(std::string_view path, std::string* why = nullptr);
};

} // namespace eng
