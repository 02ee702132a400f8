#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Template.h"

class Item;
namespace eng {
class Image;
class Texture;
} // namespace eng

// The one place that turns names into resource paths and loads them. Every load is synchronous,
// from the game's built-in resources.
class GameAssets {
public:
    static constexpr const char* ITEM_PATH_FORMAT = "Items/{0}";
    static constexpr const char* LEVEL_COUNT_PATH_FORMAT = "Levels/{0}/count";
    static constexpr const char* LEVEL_DATA_PATH_FORMAT = "Levels/{0}/level_{1}";
    static constexpr const char* GAME_MODE_PATH_FORMAT = "Modes/{0}";
    static constexpr const char* LEVEL_PREVIEW_NAME_FORMAT = "{0}{1}.png";
    static constexpr const char* DEFAULT_LEVEL_PREVIEW_PATH_FORMAT = "Levels/main/thumbs/level_{0}";
    static constexpr const char* DEFAULT_LEVEL_PREVIEW_NAME_PREFIX = "thumbs_";

    // Fills "{0}" and "{1}" of a format.
    static std::string Format(std::string_view format, std::string_view arg0, std::string_view arg1 = {});

    // An item template instantiated under `parent`; its item component, or null (error logged).
    static ::Item* Item(const std::string& name, eng::Transform* parent);
    // The number of levels of a level class; 0 and an error in the log when the count resource
    // is missing or is not a decimal number.
    static int LevelCount(const std::string& name);
    // The number a count file's text holds (blanks around it allowed); nothing when it holds no
    // decimal number of zero or more.
    static std::optional<int> ParseLevelCount(std::string_view text);
    // The text of a level file (level numbers count from 1); nothing when there is no such file.
    static std::optional<std::string> Level(const std::string& name, int level);

    // A resource of type T by path: eng::Sprite (a picture), std::string (a text),
    // eng::AnimatorControllerPtr (an animator set). Nothing, and an error in the log, when
    // there is no such resource.
    template <class T>
    static std::optional<T> GetAsset(const std::string& path);

    static eng::GameObject* Clone(eng::GameObject* original, eng::Transform* parent = nullptr)
    {
        return eng::Templates::Clone(original, parent);
    }
    // A template instantiated under `parent` and its first component of type T (null when it has
    // none; the instance is then destroyed).
    template <class T>
    static T* Instantiate(const std::string& path, eng::Transform* parent = nullptr)
    {
        eng::GameObject* o = eng::Templates::Instantiate(path, parent);
        if (!o) return nullptr;
        if (T* c = o->GetComponent<T>()) return c;
        DiscardInstance(o, path);
        return nullptr;
    }

    // ---- Level pictures ----
    // A solved level's own picture lives in the player's data folder as "{prefix}{level}.png";
    // the game ships a built-in one per main level. The selection screens prefer the former.

    // Where the picture of `level` with `filePrefix` is (or would be) stored in the data folder.
    static std::filesystem::path LevelPreviewFile(int level, const std::string& filePrefix);
    // Encodes `picture` as PNG and writes it over any earlier file of that level. The write goes
    // through a temporary file, so a failure never leaves a broken picture behind; false (logged)
    // when the picture is empty or cannot be written.
    static bool SaveLevelPreview(int level, const eng::Image& picture, const std::string& filePrefix);
    // True when the level has a picture of its own in the data folder.
    static bool HasCustomLevelPreview(int level, const std::string& filePrefix);
    // The level's own picture decoded into a new texture when there is one, else the built-in
    // picture (null when there is neither, or nothing to draw with). A texture decoded from the
    // file belongs to the caller: it goes when the caller lets go of it. The built-in one is
    // shared with the texture cache.
    static std::shared_ptr<eng::Texture> LevelPreview(int level, const std::string& filePrefix);

private:
    static void MissingAsset(const std::string& path, const std::string& why);
    static void DiscardInstance(eng::GameObject* o, const std::string& path);
};

template <>
std::optional<eng::Sprite> GameAssets::GetAsset<eng::Sprite>(const std::string& path);
template <>
std::optional<std::string> GameAssets::GetAsset<std::string>(const std::string& path);
template <>
std::optional<eng::AnimatorControllerPtr> GameAssets::GetAsset<eng::AnimatorControllerPtr>(const std::string& path);
