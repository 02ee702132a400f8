/*
 * Finds a picture by resource path, measures it, and hands out its texture when something draws.
 * Find does the checking and measuring; Load wraps it for callers that accept an empty sprite, and
 * the JSON reader reports its error through the LoadContext. A sprite from a file keeps just the
 * file name and natural size, so texture() goes back to the installed cache at each call, while
 * one made by FromTexture returns the texture it holds. Sizes measured without a cache are
 * remembered in a map for the life of the process.
 */
#include "platform/render/Sprite.h"

#include <SDL_image.h>

#include <unordered_map>

#include "platform/gfx/SdlLibraries.h"
#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/resources/Resources.h"

namespace eng {

namespace {

// The length test comes first because file.size() - 4 would wrap round on a shorter name. The
// match is case-sensitive: "a.SVG" does not count.
bool IsSvg(const std::string& file)
{
    return file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
}

// Natural size of a picture file. Through the installed texture cache when there is one;
// without a display (logic tests) SVGs are measured by a cache without a renderer and other
// pictures are decoded once.
Vec2 NaturalSizeOf(const std::string& file)
{
    if (TextureCache* cache = Graphics::textures()) return cache->NaturalSize(file);
    static std::unordered_map<std::string, Vec2> s_Sizes;
    if (auto it = s_Sizes.find(file); it != s_Sizes.end()) return it->second;
    Vec2 size{};
    if (IsSvg(file)) {
        static TextureCache s_Measurer(nullptr);
        size = s_Measurer.NaturalSize(file);
    } else {
        sdl::EnsureImageLoaders();
        if (SDL_Surface* surface = IMG_Load(file.c_str())) {
            size = {float(surface->w), float(surface->h)};
            SDL_FreeSurface(surface);
        }
    }
    // A picture that could not be decoded is stored too, with size (0, 0), so it is not tried
    // again.
    s_Sizes.emplace(file, size);
    return size;
}

// Built piece by piece: g++ 12 warns (wrongly) about overlapping copies in "\"" + s + "\"".
std::string Quoted(std::string_view s)
{
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted.append(s);
    quoted += '"';
    return quoted;
}

} // namespace

std::optional<Sprite> Sprite::Find(std::string_view path, std::string* error)
{
    std::string why;
    if (!Resources::IsValidPath(path, &why)) {
        if (error) *error = Quoted(path) + " is not a resource path: " + why;
        return std::nullopt;
    }
    auto file = Resources::Resolve(path, Resources::kPictureExtensions);
    if (!file) {
        if (error) *error = "no picture " + Quoted(path) + " (.svg or .png) under " + Resources::Root().string();
        return std::nullopt;
    }
    Sprite s;
    s.m_Path = std::string(path);
    s.m_File = file->string();
    s.m_PixelSize = NaturalSizeOf(s.m_File);
    return s;
}

Sprite Sprite::Load(std::string_view path)
{
    std::string error;
    if (auto s = Find(path, &error)) return *s;
    Log::Error("sprite: ", error);
    return {};
}

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot)
{
    Sprite s;
    // A null texture gives the empty sprite, with the default pivot rather than the one passed.
    if (!texture) return s;
    s.m_PixelSize = texture->NaturalSize();
    s.m_Texture = std::move(texture);
    s.pivot = pivot;
    return s;
}

std::shared_ptr<Texture> Sprite::texture(float drawHeightPixels) const
{
    if (m_Texture) return m_Texture;
    if (m_File.empty()) return nullptr;
    TextureCache* cache = Graphics::textures();
    if (!cache) return nullptr;
    return cache->Load(m_File, drawHeightPixels);
}

void FieldCodec<Sprite>::Read(Sprite& v, const Json& j, LoadContext& c)
{
    if (j.is_null()) {
        v = Sprite();
        return;
    }
    const Json* path = &j;
    if (j.is_object()) {
        if (!j.contains("path")) c.Fail("a sprite object needs a \"path\"");
        path = &j["path"];
    }
    detail::Expect(path->is_string(), c, "a picture path (\"Sprites/Items/board_wood\")");
    std::string error;
    auto found = Sprite::Find(path->get<std::string>(), &error);
    if (!found) c.Fail(error);
    // Read into a copy, so v changes only once the whole value has been accepted. The code after a
    // Fail relies on it not returning: *found here and b[3] below would otherwise read what is not
    // there.
    Sprite s = *found;
    if (j.is_object()) {
        if (j.contains("pivot")) FieldCodec<Vec2>::Read(s.pivot, j["pivot"], c);
        if (j.contains("pixelsPerUnit")) {
            FieldCodec<float>::Read(s.pixelsPerUnit, j["pixelsPerUnit"], c);
            // Written as a negated test so that NaN is refused too; Sprite::size() divides by this
            // value.
            if (!(s.pixelsPerUnit > 0.0f)) c.Fail("pixelsPerUnit must be above 0");
        }
        if (j.contains("border")) {
            std::vector<float> b;
            FieldCodec<std::vector<float>>::Read(b, j["border"], c);
            if (b.size() != 4) c.Fail("a sprite border is [left, top, right, bottom] in picture pixels");
            s.border = {b[0], b[1], b[2], b[3]};
        }
    }
    v = std::move(s);
}

} // namespace eng
