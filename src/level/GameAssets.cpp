/*
 * Builds resource paths from format strings and loads item templates, level texts, sprites,
 * animators and level pictures with them. A failed load comes back as null, zero or an empty
 * optional, so callers must test the result. Level pictures have two sources: a PNG in the data
 * folder, written by SaveLevelPreview and found again by the same prefix and level, and a built-in
 * picture used when that file is absent or cannot be decoded.
 */
#include "level/GameAssets.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "level/Item.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataFolder.h"

std::string GameAssets::Format(std::string_view format, std::string_view arg0, std::string_view arg1)
{
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (size_t i = 0; i < format.size(); ++i) {
        // Swaps a three-character placeholder for its argument and copies everything else, other
        // braces included. "Levels/{0}/level_{1}" with "main" and "7" gives "Levels/main/level_7".
        // Inserted text is not scanned again, so an argument that contains "{1}" stays as it is.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? arg0 : arg1;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Instantiate has already created the object when its component turns out to be missing, so it is
// destroyed at once instead of staying in the scene.
void GameAssets::DiscardInstance(eng::GameObject* o, const std::string& path)
{
    eng::Log::Error("template \"", path, "\" does not carry the expected component");
    eng::World::Get().DestroyImmediate(o);
}

::Item* GameAssets::Item(const std::string& name, eng::Transform* parent)
{
    return Instantiate<::Item>(Format(ITEM_PATH_FORMAT, name), parent);
}

int GameAssets::LevelCount(const std::string& name)
{
    std::string path = Format(LEVEL_COUNT_PATH_FORMAT, name);
    std::optional<std::string> text = eng::Resources::LoadText(path);
    if (!text) {
        eng::Log::Error("level count \"", path, "\" not found");
        return 0;
    }
    std::optional<int> count = ParseLevelCount(*text);
    if (!count) {
        eng::Log::Error("level count \"", path, "\" is not a number: \"", std::string_view(*text).substr(0, 40), "\"");
        return 0;
    }
    // A file may also hold a plain 0, so only the log tells that apart from a failure.
    return *count;
}

std::optional<int> GameAssets::ParseLevelCount(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
    int count = 0;
    // from_chars reports errors through ec instead of throwing, and stops at the first character
    // that is not part of the number. Requiring end to be the end of the text refuses "12a", and
    // ec refuses a number too large for int.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), count);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || count < 0) return std::nullopt;
    return count;
}

// A missing level is not logged here; the caller learns of it from the empty optional.
std::optional<std::string> GameAssets::Level(const std::string& name, int level)
{
    return eng::Resources::LoadText(Format(LEVEL_DATA_PATH_FORMAT, name, std::to_string(level)));
}

void GameAssets::MissingAsset(const std::string& path, const std::string& why)
{
    eng::Log::Error("asset \"", path, "\" cannot be loaded", why.empty() ? std::string() : ": " + why);
}

template <>
std::optional<eng::Sprite> GameAssets::GetAsset<eng::Sprite>(const std::string& path)
{
    std::string error;
    auto sprite = eng::Sprite::Find(path, &error);
    if (!sprite) MissingAsset(path, error);
    return sprite;
}

template <>
std::optional<std::string> GameAssets::GetAsset<std::string>(const std::string& path)
{
    auto text = eng::Resources::LoadText(path);
    if (!text) MissingAsset(path, "no such text");
    return text;
}

template <>
std::optional<eng::AnimatorControllerPtr> GameAssets::GetAsset<eng::AnimatorControllerPtr>(const std::string& path)
{
    std::string error;
    eng::AnimatorControllerPtr controller = eng::AnimatorController::Load(path, &error);
    // A null pointer becomes an empty optional, so a result that has a value never holds a null
    // controller.
    if (!controller) {
        MissingAsset(path, error);
        return std::nullopt;
    }
    return controller;
}

// ---- Level pictures ------------------------------------------------------------------------

std::filesystem::path GameAssets::LevelPreviewFile(int level, const std::string& filePrefix)
{
    return eng::DataFolder::Get() / Format(LEVEL_PREVIEW_NAME_FORMAT, filePrefix, std::to_string(level));
}

bool GameAssets::SaveLevelPreview(int level, const eng::Image& picture, const std::string& filePrefix)
{
    std::filesystem::path file = LevelPreviewFile(level, filePrefix);
    if (picture.Empty()) {
        // Writing nothing would replace a good picture with none; keep what is there.
        eng::Log::Error("level picture of level ", level, " is empty; ", file.string(), " left as it is");
        return false;
    }
    return picture.SavePNG(file.string());
}

bool GameAssets::HasCustomLevelPreview(int level, const std::string& filePrefix)
{
    // The error_code overload does not throw on a file system error; such a file counts as no
    // picture.
    std::error_code ec;
    return std::filesystem::is_regular_file(LevelPreviewFile(level, filePrefix), ec);
}

std::shared_ptr<eng::Texture> GameAssets::LevelPreview(int level, const std::string& filePrefix)
{
    eng::TextureCache* textures = eng::Graphics::textures();
    if (HasCustomLevelPreview(level, filePrefix)) {
        std::filesystem::path file = LevelPreviewFile(level, filePrefix);
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<eng::Image> image = eng::Image::DecodePNG(bytes);
        // With a decoded picture but no texture cache, neither this return nor the warning
        // applies, and the null return below ends the call.
        if (image && textures) return textures->FromImage(*image);
        // A damaged file must not hide the level's picture altogether: fall back to the built-in one.
        if (!image) eng::Log::Warning("level picture ", file.string(), " cannot be read; the built-in one is shown");
    }
    if (!textures) return nullptr;
    // The built-in path uses the level number but not filePrefix, so every prefix falls back to
    // the same picture: level 3 gives "Levels/main/thumbs/level_3".
    std::string path = Format(DEFAULT_LEVEL_PREVIEW_PATH_FORMAT, std::to_string(level));
    std::optional<std::filesystem::path> builtIn = eng::Resources::Resolve(path, eng::Resources::kPictureExtensions);
    if (!builtIn) return nullptr;
    return textures->Load(builtIn->string());
}
