#pragma once

#include "platform/gfx/Image.h"
#include "platform/math/Vec.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace eng {

// A picture on the GPU (or in the software renderer), ready to draw. Owns its SDL_Texture.
// Sizes come in two kinds: the raster (pixels actually stored) and the natural size (the
// picture's own size: a PNG's pixels, an SVG's width/height attributes). Source rectangles and
// nine-slice borders are given in natural units, so they stay valid whatever an SVG was
// rasterised at.
class Texture {
public:
    Texture(SDL_Texture* handle, int width, int height, Vec2 naturalSize, std::string path = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null (and a logged error) when the renderer refuses the picture.
    static std::unique_ptr<Texture> FromImage(SDL_Renderer* renderer, const Image& image);
    static std::unique_ptr<Texture> FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                Vec2 naturalSize = {}, std::string path = {});

    SDL_Texture* Handle() const { return m_Handle; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Vec2 NaturalSize() const { return m_NaturalSize; }
    // Raster pixels per natural unit, per axis.
    Vec2 RasterScale() const;
    const std::string& Path() const { return m_Path; }
    // Every pixel of the raster rectangle (all of it when null) fully covers what is behind it,
    // so a copy of it needs no blending.
    bool Opaque(const SDL_Rect* area = nullptr) const;
    // Blends for a copy of `area` (raster pixels; all when null) at this alpha (0..255) unless
    // those pixels cover what is behind them anyway.
    void UseBlendFor(unsigned char alpha, const SDL_Rect* area = nullptr) const;
    void SetBlending(bool blend) const;
    // Learns which pixels are opaque from a copy of the raster (for pictures drawn offscreen).
    void LearnOpacity(SDL_Surface* pixels);
    // Different for every texture made in the process (a handle's address can be reused).
    unsigned long long Serial() const { return m_Serial; }

private:
    SDL_Texture* m_Handle = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    Vec2 m_NaturalSize;
    std::string m_Path;
    // Per raster row, the longest run of fully opaque pixels [first, last); empty when unknown.
    std::vector<std::pair<int, int>> m_OpaqueRuns;
    mutable bool m_Blending = true; // the blend mode the handle has now
    unsigned long long m_Serial;
};

// Pictures loaded by file path, shared between everything that draws them.
// PNG (and whatever else SDL_image reads) is loaded once. SVG is rasterised at the height it is
// drawn at, rounded up to a multiple of SVG_SIZE_STEP pixels, so a zoom does not re-rasterise
// every frame and the picture stays sharp. A picture asked for at the same height again and
// again (one that stands still on the screen) gets a raster of exactly that height, so it is
// copied pixel for pixel instead of scaled every frame; at most SVG_EXACT_SIZES such rasters
// are kept per picture, so one that pulses forever does not pile them up.
// Whether an SVG document names a size to render at (plain width and height, or a viewBox on its
// root element). SDL_image leaks the document it parsed from one that does not, so such a file is
// refused before it gets there.
bool SvgHasSizeToRender(std::string_view svg);

class TextureCache {
public:
    static constexpr int SVG_SIZE_STEP = 32;
    static constexpr int SVG_MAX_SIZE = 4096; // largest side of an SVG raster
    static constexpr int SVG_SETTLE_REQUESTS = 3; // asks at one height before it gets its own raster
    static constexpr int SVG_EXACT_SIZES = 4;

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // drawHeight: the pixel height the picture will be drawn at (SVG only; 0 = natural size).
    // A missing or unreadable file gives null and logs the path once; later calls try again,
    // so a file written at run time (a thumbnail) is picked up.
    std::shared_ptr<Texture> Load(std::string_view path, float drawHeight = 0.0f);
    // Natural size without keeping a raster around (zero size when the file cannot be read).
    Vec2 NaturalSize(std::string_view path);
    // Makes the raster of an SVG at rasterHeight pixels ahead of its first draw (a picture the
    // next screen is known to need); false when it cannot be made. Nothing happens when it exists.
    bool Prepare(std::string_view path, int rasterHeight);
    // Told of every SVG raster the cache makes, with its path and raster height (null: nobody).
    using RasterMade = std::function<void(std::string_view path, int rasterHeight)>;
    void OnRasterMade(RasterMade listener) { m_RasterMade = std::move(listener); }
    // A texture made from pixels in memory (thumbnails, captures); not cached.
    std::shared_ptr<Texture> FromImage(const Image& image);

    // Drops every cached texture nobody else holds; returns how many were dropped.
    std::size_t UnloadUnused();
    // Forgets everything; textures still held elsewhere stay valid until released.
    void Clear();
    // Number of rasters held (an SVG at two sizes counts twice).
    std::size_t Count() const;

    // Counts the pictures loaded and rasters made by every cache of the process: a picture
    // drawn earlier may come out differently (sharper, or found at last) once it changes.
    static unsigned long long Generation() { return s_Generation; }

    // The raster height an SVG drawn at drawHeight gets (before a wide picture's width limit).
    static int SvgRasterHeight(float drawHeight);
    // The raster height of a picture that stands still at drawHeight (0 for no height).
    static int SvgExactHeight(float drawHeight);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        std::shared_ptr<Texture> raster;                              // PNG and other bitmaps
        bool isSvg = false;
        std::string svgBytes;                                         // kept to re-rasterise
        Vec2 naturalSize;
        std::vector<std::pair<int, std::shared_ptr<Texture>>> svgRasters; // by raster height
        std::vector<std::pair<int, int>> heightRequests;                 // exact height, times asked
        int exactRasters = 0;
    };
    int WidthLimitedHeight(const Entry& entry, int height) const;
    std::shared_ptr<Texture> FindSvgRaster(const Entry& entry, int rasterHeight) const;
    Entry* EntryFor(std::string_view path);
    std::shared_ptr<Texture> RasteriseSvg(Entry& entry, std::string_view path, int rasterHeight);
    void ReportFailure(std::string_view path, const char* what, const char* detail);

    static inline unsigned long long s_Generation = 0;
    SDL_Renderer* m_Renderer;
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> m_Entries;
    std::unordered_set<std::string> m_ReportedFailures;
    RasterMade m_RasterMade;
};

} // namespace eng
