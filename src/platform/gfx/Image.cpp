/*
 * Holds pictures as tightly packed RGBA bytes and moves them between memory, SDL surfaces and PNG
 * files. Both loading routes end in DecodeFrom, which lets SDL_image decode and then has
 * FromSurface convert whatever pixel format came out. Saving goes the other way: SavePNG takes the
 * bytes from EncodePNG, which has SDL_image write into a vector through VectorSink, and only then
 * touches the disk.
 */
#include "platform/gfx/Image.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace eng {

namespace {

// SDL_RWops that appends everything written to a byte vector (IMG_SavePNG_RW needs a stream).
struct VectorSink {
    // The stream keeps only a pointer to the vector, which has to outlive it; closing frees the
    // stream and leaves the bytes.
    static SDL_RWops* Open(std::vector<uint8_t>& out)
    {
        SDL_RWops* rw = SDL_AllocRW();
        if (rw == nullptr) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        rw->hidden.unknown.data2 = nullptr; // write position, as an integer in a pointer
        rw->size = [](SDL_RWops* ops) -> Sint64 { return Sint64(Bytes(ops).size()); };
        rw->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
            Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Position(ops) : Sint64(Bytes(ops).size());
            Sint64 pos = base + offset;
            // Only positions before the start are refused. One past the end is accepted, and the
            // next write fills the gap with zero bytes.
            if (pos < 0) return SDL_SetError("seek before start");
            ops->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos));
            return pos;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
            auto& bytes = Bytes(ops);
            size_t n = size * count;
            size_t pos = size_t(Position(ops));
            // Grows only by what is missing, since a write after a seek back overwrites: with 10
            // bytes, position 8 and 4 to write, the size becomes 12.
            if (bytes.size() < pos + n) bytes.resize(pos + n);
            std::memcpy(bytes.data() + pos, data, n);
            ops->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + n));
            return count;
        };
        rw->close = [](SDL_RWops* ops) -> int {
            SDL_FreeRW(ops);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Bytes(SDL_RWops* ops) { return *static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1); }
    static Sint64 Position(SDL_RWops* ops) { return Sint64(reinterpret_cast<intptr_t>(ops->hidden.unknown.data2)); }
};

std::optional<Image> DecodeFrom(SDL_RWops* rw, const std::string& what)
{
    sdl::EnsureImageLoaders();
    if (rw == nullptr) {
        gfxlog::Error("cannot open picture ", what, ": ", SDL_GetError());
        return std::nullopt;
    }
    // The 1 hands the stream over: SDL_image closes it whether or not decoding works, so neither
    // path below may close it again.
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (surface == nullptr) {
        gfxlog::Error("cannot decode PNG ", what, ": ", IMG_GetError());
        return std::nullopt;
    }
    auto image = Image::FromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

} // namespace

// If either side is not positive both become 0, so Image(5, -1) is 0 by 0 and its buffer is empty.
Image::Image(int width, int height, Rgba8 fill)
    : m_Width(width > 0 && height > 0 ? width : 0), m_Height(width > 0 && height > 0 ? height : 0)
{
    // Widened before multiplying, since an int would overflow for 30000 by 30000 pixels, which
    // need 3,600,000,000 bytes.
    m_Pixels.resize(size_t(m_Width) * size_t(m_Height) * 4);
    Fill(fill);
}

Rgba8 Image::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {};
    // Rows follow each other without gaps: in a picture 10 wide, (2, 1) is pixel 12 and starts at
    // byte 48.
    const uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Rgba8 pixel)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

void Image::Fill(Rgba8 pixel)
{
    for (size_t i = 0; i + 3 < m_Pixels.size(); i += 4) {
        m_Pixels[i] = pixel.r;
        m_Pixels[i + 1] = pixel.g;
        m_Pixels[i + 2] = pixel.b;
        m_Pixels[i + 3] = pixel.a;
    }
}

std::optional<Image> Image::FromSurface(SDL_Surface* surface)
{
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return std::nullopt;
    // RGBA32 means bytes in the order r, g, b, a on any processor, matching m_Pixels. The result
    // is a new surface, freed here; the caller keeps its own.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        gfxlog::Error("cannot convert picture to RGBA: ", SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    size_t row = size_t(rgba->w) * 4;
    // Copied row by row because SDL may pad rows, making pitch larger than width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.m_Pixels[size_t(y) * row], src + size_t(y) * size_t(rgba->pitch), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::optional<Image> Image::LoadPNG(const std::string& path)
{
    return DecodeFrom(SDL_RWFromFile(path.c_str(), "rb"), path);
}

std::optional<Image> Image::DecodePNG(std::span<const uint8_t> bytes)
{
    if (bytes.empty()) {
        gfxlog::Error("cannot decode PNG from memory: no data");
        return std::nullopt;
    }
    return DecodeFrom(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), "from memory");
}

std::vector<uint8_t> Image::EncodePNG() const
{
    std::vector<uint8_t> bytes;
    if (Empty()) {
        gfxlog::Error("cannot encode an empty picture as PNG");
        return bytes;
    }
    sdl::EnsureImageLoaders();
    // The surface only borrows our pixels; IMG_SavePNG_RW does not modify them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(m_Pixels.data()), m_Width, m_Height, 32, m_Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        gfxlog::Error("cannot wrap picture for PNG encoding: ", SDL_GetError());
        return bytes;
    }
    SDL_RWops* sink = VectorSink::Open(bytes);
    // Closing the sink is left to SDL_image through the last argument.
    bool ok = sink != nullptr && IMG_SavePNG_RW(surface, sink, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        gfxlog::Error("PNG encoding failed: ", IMG_GetError());
        // A failure can leave part of a PNG behind, and SavePNG tells failure by an empty result.
        bytes.clear();
    }
    return bytes;
}

bool Image::SavePNG(const std::string& path) const
{
    std::vector<uint8_t> bytes = EncodePNG();
    if (bytes.empty()) {
        gfxlog::Error("picture not saved to ", path);
        return false;
    }
    std::filesystem::path target(path);
    std::filesystem::path temp = target;
    // The temporary file sits beside the target, so the rename normally stays within one file
    // system.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // Checked after close, which flushes: this one test covers a failed open, write or flush.
        if (!out) {
            gfxlog::Error("cannot write picture ", path);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        gfxlog::Error("cannot write picture ", path, ": ", ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace eng
