/*
 * Turns picture files and in-memory pixels into SDL textures and caches those loaded by path. Load
 * goes through EntryFor, which reads a file on first use and keeps either a finished bitmap
 * texture or the SVG's bytes. RasteriseSvg renders those bytes once per height, and both routes
 * end in Texture::FromSurface. That step also records the longest opaque run of every row, which
 * later lets UseBlendFor switch blending off. Shared ownership decides lifetime: a raster with a
 * use count of 1 is held by the cache alone and may be dropped.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace eng {

namespace {

// Compares only the last four characters, ignoring case, so "icon.SVG" takes the SVG route in
// EntryFor; the file's content is not consulted.
bool HasSvgExtension(std::string_view path)
{
    if (path.size() < 4) return false;
    std::string_view ext = path.substr(path.size() - 4);
    return ext[0] == '.' && std::tolower(ext[1]) == 's' && std::tolower(ext[2]) == 'v' && std::tolower(ext[3]) == 'g';
}

// "120", "120.5px" -> the number; other units (%, mm, em) are not natural pixel sizes.
std::optional<float> ParseSvgLength(std::string_view text)
{
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The negated comparison also turns away NaN, which a plain value <= 0 would let through.
    if (ec != std::errc() || !(value > 0.0f) || !std::isfinite(value)) return std::nullopt;
    // What from_chars left unread is the unit: "120.5px" leaves "px" and passes, "50%" leaves "%"
    // and is refused.
    std::string_view unit(end, size_t(text.data() + text.size() - end));
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

// Value of attribute `name` inside the opening tag `tag` (whole-word match, either quote).
std::optional<std::string_view> FindAttribute(std::string_view tag, std::string_view name)
{
    // A hit counts only with whitespace before it and '=' after it. In <svg stroke-width="2"
    // width="120"> the first "width" follows a '-', so the search moves on and returns 120.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t pos = at + name.size();
        while (pos < tag.size() && std::isspace(static_cast<unsigned char>(tag[pos]))) ++pos;
        if (!wordStart || pos >= tag.size() || tag[pos] != '=') continue;
        ++pos;
        while (pos < tag.size() && std::isspace(static_cast<unsigned char>(tag[pos]))) ++pos;
        if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\'')) continue;
        char quote = tag[pos];
        size_t close = tag.find(quote, pos + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(pos + 1, close - pos - 1);
    }
    return std::nullopt;
}

// The opening tag of the root <svg> element (without its '>'), or nothing when there is none.
std::optional<std::string_view> SvgRootTag(std::string_view svg)
{
    // Skip the XML declaration, comments and doctype in front of the root element.
    size_t open = svg.find('<');
    while (open != std::string_view::npos) {
        std::string_view rest = svg.substr(open);
        // Comments are tested before the general "<!" case because they begin with the same
        // characters but may contain a '>' of their own; only "-->" ends them.
        if (rest.starts_with("<!--")) {
            size_t end = svg.find("-->", open + 4);
            open = end == std::string_view::npos ? end : svg.find('<', end + 3);
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            size_t end = svg.find('>', open);
            open = end == std::string_view::npos ? end : svg.find('<', end + 1);
        } else {
            break;
        }
    }
    // The character after "<svg" must be whitespace or '>', so a longer name such as <svgfoo> is
    // not mistaken for the root. The size test comes first to keep that index in range.
    if (open == std::string_view::npos || !svg.substr(open).starts_with("<svg") || open + 4 >= svg.size() ||
        !(std::isspace(static_cast<unsigned char>(svg[open + 4])) || svg[open + 4] == '>'))
        return std::nullopt;
    size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    // The result is a view into the caller's bytes, as are the attribute values cut from it, so
    // they are usable only while those bytes live.
    return svg.substr(open, close - open);
}

// The width/height attributes of the root <svg> element, when both are plain pixel lengths.
std::optional<Vec2> SvgAttributeSize(std::string_view svg)
{
    std::optional<std::string_view> tag = SvgRootTag(svg);
    if (!tag) return std::nullopt;
    auto w = FindAttribute(*tag, "width");
    auto h = FindAttribute(*tag, "height");
    // One usable length is not enough: without both, EntryFor takes the size from a trial render
    // instead.
    if (!w || !h) return std::nullopt;
    auto wv = ParseSvgLength(*w);
    auto hv = ParseSvgLength(*h);
    if (!wv || !hv) return std::nullopt;
    return Vec2{*wv, *hv};
}

// An empty file yields an empty string, not nullopt, so only a failure to open or read counts as
// missing.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Per row of a 32-bit surface with alpha, the longest run of fully opaque pixels; empty for
// other formats (they are then always blended).
std::vector<std::pair<int, int>> OpaqueRuns(SDL_Surface* surface)
{
    std::vector<std::pair<int, int>> runs;
    const SDL_PixelFormat* format = surface->format;
    // A surface that must be locked has no directly readable pixels, so it is treated as unknown,
    // like formats without a 32-bit alpha layout.
    if (format->BytesPerPixel != 4 || format->Amask == 0 || SDL_MUSTLOCK(surface)) return runs;
    const Uint32 mask = format->Amask;
    runs.reserve(size_t(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        // The pitch is in bytes and may include padding, so the row offset is applied before the
        // cast to 32-bit pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        std::pair<int, int> best{0, 0};
        for (int x = 0; x < surface->w;) {
            while (x < surface->w && (row[x] & mask) != mask) ++x;
            const int first = x;
            while (x < surface->w && (row[x] & mask) == mask) ++x;
            // With opaque pixels at 0-1 and 3-5, {0,2} is replaced by {3,6}. Equal lengths keep
            // the leftmost run, and a row with no opaque pixel keeps {0,0}.
            if (x - first > best.second - best.first) best = {first, x};
        }
        runs.push_back(best);
    }
    return runs;
}

// Width 0 lets SDL_image derive the width from the aspect ratio; a height of 0 or less renders at
// the document's own size. The stream only borrows the bytes and is closed here, while the surface
// belongs to the caller.
SDL_Surface* RasteriseSvgBytes(const std::string& bytes, int height)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* surface = height > 0 ? IMG_LoadSizedSVG_RW(rw, 0, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

} // namespace

// The viewBox only has to be present; its numbers are not checked here.
bool SvgHasSizeToRender(std::string_view svg)
{
    if (auto size = SvgAttributeSize(svg)) return size->x > 0.0f && size->y > 0.0f;
    std::optional<std::string_view> root = SvgRootTag(svg);
    return root && FindAttribute(*root, "viewBox");
}

// ---- Texture ------------------------------------------------------------------------------

Texture::Texture(SDL_Texture* handle, int width, int height, Vec2 naturalSize, std::string path)
    : m_Handle(handle), m_Width(width), m_Height(height), m_NaturalSize(naturalSize), m_Path(std::move(path))
{
    static unsigned long long serials = 0;
    // Counting starts at 1, so no texture gets serial 0 and a caller can use that for "none yet".
    m_Serial = ++serials;
    // Callers without a separate natural size pass zero, which makes one natural unit equal one
    // raster pixel.
    if (m_NaturalSize.x <= 0.0f || m_NaturalSize.y <= 0.0f) m_NaturalSize = Vec2(float(width), float(height));
}

Texture::~Texture()
{
    if (m_Handle != nullptr) SDL_DestroyTexture(m_Handle);
}

// Needs one recorded run per row, and each must span the area: for x 4 and width 5, a run [3,10)
// passes and [5,10) fails. An opaque area lying in a shorter run of its row is reported as not
// opaque, which costs only a needless blend. An area past the right edge fails too, since no run
// ends beyond the width.
bool Texture::Opaque(const SDL_Rect* area) const
{
    if (m_OpaqueRuns.size() != size_t(m_Height) || m_Height == 0) return false;
    const SDL_Rect all{0, 0, m_Width, m_Height};
    const SDL_Rect& a = area ? *area : all;
    if (a.w <= 0 || a.h <= 0 || a.x < 0 || a.y < 0 || a.y + a.h > m_Height) return false;
    for (int y = a.y; y < a.y + a.h; ++y) {
        const auto& [first, last] = m_OpaqueRuns[size_t(y)];
        if (first > a.x || last < a.x + a.w) return false;
    }
    return true;
}

void Texture::UseBlendFor(unsigned char alpha, const SDL_Rect* area) const
{
    SetBlending(alpha < 255 || !Opaque(area));
}

void Texture::SetBlending(bool blend) const
{
    // The mode is compared with the remembered one to spare SDL a call on every draw. Changing the
    // handle's blend mode elsewhere would leave m_Blending stale and make this skip a needed
    // change.
    if (blend == m_Blending || m_Handle == nullptr) return;
    SDL_SetTextureBlendMode(m_Handle, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    m_Blending = blend;
}

void Texture::LearnOpacity(SDL_Surface* pixels)
{
    // A missing copy or one of another size clears the runs, so the texture goes back to being
    // blended instead of relying on outdated rows.
    m_OpaqueRuns = pixels != nullptr && pixels->w == m_Width && pixels->h == m_Height ? OpaqueRuns(pixels)
                                                                                   : std::vector<std::pair<int, int>>{};
}

// An SVG of natural size 100x50 rasterised at 256x128 gives 2.56 on both axes; multiply a
// natural-unit source rectangle by this to reach raster pixels.
Vec2 Texture::RasterScale() const
{
    return {m_NaturalSize.x > 0.0f ? float(m_Width) / m_NaturalSize.x : 1.0f,
            m_NaturalSize.y > 0.0f ? float(m_Height) / m_NaturalSize.y : 1.0f};
}

// The caller keeps ownership of the surface and frees it afterwards, whatever the result.
std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, Vec2 naturalSize,
                                              std::string path)
{
    if (renderer == nullptr || surface == nullptr) return nullptr;
    // Pictures are kept in the output's own pixel order (SVG and PNG decoders hand back RGBA):
    // the software renderer then copies them straight, where another order is converted pixel by
    // pixel on every draw.
    SDL_Surface* converted = nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // If the conversion fails, the original surface is still uploaded; only the cheaper copy
        // is lost.
        if (converted != nullptr) surface = converted;
    }
    // Frees the converted copy on every return path; when nothing was converted it holds null,
    // which SDL_FreeSurface ignores.
    struct FreeConverted {
        SDL_Surface* s;
        ~FreeConverted() { SDL_FreeSurface(s); }
    } freeConverted{converted};
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (handle == nullptr) {
        gfxlog::Error("cannot create texture", path.empty() ? "" : " for ", path, ": ", SDL_GetError());
        return nullptr;
    }
    // Has to agree with the initial value of m_Blending, or the first SetBlending(true) would be
    // skipped as already done.
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    auto texture = std::make_unique<Texture>(handle, surface->w, surface->h, naturalSize, std::move(path));
    // Read from the surface that was uploaded, so the runs match the texture's pixels; after
    // conversion it has the 32-bit alpha layout OpaqueRuns asks for.
    texture->m_OpaqueRuns = OpaqueRuns(surface);
    return texture;
}

std::unique_ptr<Texture> Texture::FromImage(SDL_Renderer* renderer, const Image& image)
{
    if (image.Empty()) {
        gfxlog::Error("cannot create a texture from an empty picture");
        return nullptr;
    }
    // The surface wraps the image's pixels without copying them, so the image must outlive it. The
    // const_cast is there because SDL takes a mutable pointer; FromSurface only reads through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels().data()),
                                                              image.Width(), image.Height(), 32,
                                                              image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        gfxlog::Error("cannot wrap picture for a texture: ", SDL_GetError());
        return nullptr;
    }
    auto texture = FromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// ---- TextureCache -------------------------------------------------------------------------

TextureCache::TextureCache(SDL_Renderer* renderer) : m_Renderer(renderer) {}

TextureCache::~TextureCache() = default;

// A height of 100 needs ceil(3.125) = 4 steps and becomes 128. Zero, negative and NaN give 0,
// meaning natural size. Limiting the float before the cast keeps huge values from overflowing the
// int.
int TextureCache::SvgRasterHeight(float drawHeight)
{
    if (!(drawHeight > 0.0f)) return 0;
    float clamped = std::min(drawHeight, float(SVG_MAX_SIZE));
    int steps = int(std::ceil(clamped / float(SVG_SIZE_STEP)));
    return std::clamp(steps * SVG_SIZE_STEP, SVG_SIZE_STEP, SVG_MAX_SIZE);
}

// Rounds to the nearest pixel: 100.4 becomes 100, and 0.3 becomes 1 because 0 would mean natural
// size.
int TextureCache::SvgExactHeight(float drawHeight)
{
    if (!(drawHeight > 0.0f)) return 0;
    return std::clamp(int(std::lround(std::min(drawHeight, float(SVG_MAX_SIZE)))), 1, SVG_MAX_SIZE);
}

// For a natural size of 8000x2000 the height is capped at 4096 * 2000 / 8000 = 1024, which keeps
// the width at 4096; a request for 512 stays 512. Height 0 passes through unchanged.
int TextureCache::WidthLimitedHeight(const Entry& entry, int height) const
{
    // Wide pictures are limited by their width instead.
    if (height > 0 && entry.naturalSize.x > entry.naturalSize.y)
        height = std::clamp(int(float(SVG_MAX_SIZE) * entry.naturalSize.y / entry.naturalSize.x), 1, height);
    return height;
}

std::shared_ptr<Texture> TextureCache::FindSvgRaster(const Entry& entry, int rasterHeight) const
{
    for (const auto& [height, texture] : entry.svgRasters)
        if (height == rasterHeight) return texture;
    return nullptr;
}

void TextureCache::ReportFailure(std::string_view path, const char* what, const char* detail)
{
    // The insertion succeeds only the first time, so repeated tries stay quiet until EntryFor
    // loads the path and removes it from the set.
    if (m_ReportedFailures.emplace(path).second) gfxlog::Error(what, " ", path, ": ", detail);
}

// Finds or loads the entry for a path. Failures are not stored, which is why a later call reads
// the disk again. The pointer stays valid while other entries are added, but not after
// UnloadUnused or Clear removes this one.
TextureCache::Entry* TextureCache::EntryFor(std::string_view path)
{
    if (auto it = m_Entries.find(path); it != m_Entries.end()) return &it->second;

    std::string file(path);
    Entry entry;
    if (HasSvgExtension(path)) {
        auto bytes = ReadFile(file);
        if (!bytes) {
            ReportFailure(path, "picture not found:", "cannot open file");
            return nullptr;
        }
        entry.isSvg = true;
        entry.svgBytes = std::move(*bytes);
        if (auto size = SvgAttributeSize(entry.svgBytes)) {
            entry.naturalSize = *size;
        } else {
            // No plain width/height: the size the SVG renders at on its own. A file without even a
            // root element with a viewBox has no size to render at, and SDL_image would leak the
            // document it parsed from it: it is refused before parsing.
            if (!SvgHasSizeToRender(entry.svgBytes)) {
                ReportFailure(path, "cannot read SVG", "no width and height or viewBox on its root element");
                return nullptr;
            }
            // Rendered only to learn its dimensions and then freed; the rasters to draw are made
            // later at the heights asked for.
            SDL_Surface* natural = RasteriseSvgBytes(entry.svgBytes, 0);
            if (natural == nullptr) {
                ReportFailure(path, "cannot read SVG", IMG_GetError());
                return nullptr;
            }
            entry.naturalSize = Vec2(float(natural->w), float(natural->h));
            SDL_FreeSurface(natural);
        }
    } else {
        sdl::EnsureImageLoaders();
        SDL_Surface* surface = IMG_Load(file.c_str());
        if (surface == nullptr) {
            ReportFailure(path, "cannot load picture", IMG_GetError());
            return nullptr;
        }
        entry.raster = Texture::FromSurface(m_Renderer, surface, {}, file);
        SDL_FreeSurface(surface);
        if (!entry.raster) return nullptr;
        entry.naturalSize = entry.raster->NaturalSize();
    }
    // Lets a path that failed before and has now loaded be logged again if it fails later.
    m_ReportedFailures.erase(file);
    ++s_Generation;
    return &m_Entries.emplace(std::move(file), std::move(entry)).first->second;
}

std::shared_ptr<Texture> TextureCache::RasteriseSvg(Entry& entry, std::string_view path, int rasterHeight)
{
    // An existing raster returns early, so neither the generation nor the listener reacts to it.
    if (auto found = FindSvgRaster(entry, rasterHeight)) return found;

    SDL_Surface* surface = RasteriseSvgBytes(entry.svgBytes, rasterHeight);
    if (surface == nullptr) {
        ReportFailure(path, "cannot rasterise SVG", IMG_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture = Texture::FromSurface(m_Renderer, surface, entry.naturalSize, std::string(path));
    SDL_FreeSurface(surface);
    if (texture) {
        entry.svgRasters.emplace_back(rasterHeight, texture);
        ++s_Generation;
        if (m_RasterMade) m_RasterMade(path, rasterHeight);
    }
    return texture;
}

// Takes the height as given, while Load searches for heights already limited by width. For a wide
// picture, pass a limited height, such as one reported to the OnRasterMade listener, or Load will
// not find the raster.
bool TextureCache::Prepare(std::string_view path, int rasterHeight)
{
    if (rasterHeight <= 0 || rasterHeight > SVG_MAX_SIZE) return false;
    Entry* entry = EntryFor(path);
    if (entry == nullptr || !entry->isSvg) return false;
    return RasteriseSvg(*entry, path, rasterHeight) != nullptr;
}

// A square SVG drawn at 100 pixels has exact height 100 and bucket 128. The first two calls return
// the 128 raster; the third makes one of 100 and drops the 128 if nobody else holds it. With
// drawHeight 0 both heights are 0 and counting is skipped.
std::shared_ptr<Texture> TextureCache::Load(std::string_view path, float drawHeight)
{
    Entry* entry = EntryFor(path);
    if (entry == nullptr) return nullptr;
    if (!entry->isSvg) return entry->raster;
    const int exact = WidthLimitedHeight(*entry, SvgExactHeight(drawHeight));
    const int bucket = WidthLimitedHeight(*entry, SvgRasterHeight(drawHeight));
    if (exact > 0) {
        if (auto found = FindSvgRaster(*entry, exact)) return found;
        // Counted until the picture has shown that it stands still at this height.
        auto& requests = entry->heightRequests;
        auto it = std::find_if(requests.begin(), requests.end(), [exact](const auto& r) { return r.first == exact; });
        if (it == requests.end()) {
            // Bounds the list for a picture that is being animated; clearing it merely makes every
            // height start counting again.
            if (requests.size() >= 64) requests.clear(); // a picture that keeps changing size
            it = requests.insert(requests.end(), {exact, 0});
        }
        // If the exact raster cannot be made, or the limit is reached, control falls through to
        // the bucket raster, so the picture is still drawn, only scaled.
        if (++it->second >= SVG_SETTLE_REQUESTS && entry->exactRasters < SVG_EXACT_SIZES) {
            if (auto texture = RasteriseSvg(*entry, path, exact)) {
                ++entry->exactRasters;
                requests.erase(it);
                // The rounded-up raster it stood in for goes, unless something still holds it.
                std::erase_if(entry->svgRasters, [&](const auto& r) { return r.first == bucket && r.first != exact && r.second.use_count() == 1; });
                return texture;
            }
        }
    }
    return RasteriseSvg(*entry, path, bucket);
}

// For an SVG no raster stays behind, but a bitmap is loaded whole and remains cached for the next
// Load.
Vec2 TextureCache::NaturalSize(std::string_view path)
{
    Entry* entry = EntryFor(path);
    return entry != nullptr ? entry->naturalSize : Vec2{};
}

std::shared_ptr<Texture> TextureCache::FromImage(const Image& image)
{
    return Texture::FromImage(m_Renderer, image);
}

// An SVG that was only measured has no rasters and adds nothing.
std::size_t TextureCache::Count() const
{
    std::size_t count = 0;
    for (const auto& [path, entry] : m_Entries) count += entry.raster ? 1 : entry.svgRasters.size();
    return count;
}

// A use count of 1 means only the cache holds the texture. An entry left without rasters goes
// entirely, including SVG bytes and height counts, so its next use reads the file again.
std::size_t TextureCache::UnloadUnused()
{
    std::size_t dropped = 0;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        Entry& entry = it->second;
        if (entry.raster && entry.raster.use_count() == 1) {
            entry.raster.reset();
            ++dropped;
        }
        auto unused = [](const auto& raster) { return raster.second.use_count() == 1; };
        auto keep = std::remove_if(entry.svgRasters.begin(), entry.svgRasters.end(), unused);
        dropped += size_t(std::distance(keep, entry.svgRasters.end()));
        entry.svgRasters.erase(keep, entry.svgRasters.end());
        // The list does not mark which rasters are exact, so the count is only capped by what
        // remains: 3 exact with 2 rasters left becomes 2.
        entry.exactRasters = std::min(entry.exactRasters, int(entry.svgRasters.size()));
        if (!entry.raster && entry.svgRasters.empty())
            it = m_Entries.erase(it);
        else
            ++it;
    }
    return dropped;
}

// Forgetting the reported failures as well means a path that is still missing is logged once more.
void TextureCache::Clear()
{
    m_Entries.clear();
    m_ReportedFailures.clear();
}

} // namespace eng
