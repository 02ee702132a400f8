#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// One pixel of an Image, straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr bool operator==(const Rgba8&) const = default;
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    static constexpr Rgba8 From(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
};

// A picture in memory: RGBA8, rows top to bottom, 4 bytes per pixel, no row padding.
// Used for thumbnails, read-back of what was drawn and PNG files.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Empty() const { return m_Width <= 0 || m_Height <= 0; }

    std::span<const uint8_t> Pixels() const { return m_Pixels; }
    std::span<uint8_t> Pixels() { return m_Pixels; }

    // Out-of-range reads give a transparent pixel, out-of-range writes are ignored.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 pixel);
    void Fill(Rgba8 pixel);

    // Failures (missing file, not a PNG, truncated data) log the reason and give nullopt/false.
    static std::optional<Image> LoadPNG(const std::string& path);
    // Writes through a temporary file and a rename, so a failed write never leaves half a file.
    bool SavePNG(const std::string& path) const;
    std::vector<uint8_t> EncodePNG() const; // empty on failure
    static std::optional<Image> DecodePNG(std::span<const uint8_t> bytes);

    // Copies a surface of any pixel format.
    static std::optional<Image> FromSurface(SDL_Surface* surface);

    bool operator==(const Image&) const = default;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

} // namespace eng
