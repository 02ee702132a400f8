/*
 * Holds an RGBA colour as floats and converts it to and from 8-bit channels. Products and blends
 * are not clamped; a channel is only forced into [0, 1] when ToByte turns it into a byte.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace eng {

// Colour with float channels in [0, 1] (the editor's RGBA floats).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // 0xRRGGBB, fully opaque.
    static constexpr Color FromHex(uint32_t rgb)
    {
        // Each cast keeps the low 8 bits, so no masks are needed: 0xFF8000 gives 0xFF, 0x80 and
        // 0x00. Bits above the low 24 are dropped.
        return FromBytes(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // `t` is not clamped, so 1.5 runs past `y`.
    static constexpr Color Lerp(const Color& x, const Color& y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr uint8_t ToByte(float v)
    {
        // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 and so
        // 128.
        return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    constexpr uint8_t R8() const { return ToByte(r); }
    constexpr uint8_t G8() const { return ToByte(g); }
    constexpr uint8_t B8() const { return ToByte(b); }
    constexpr uint8_t A8() const { return ToByte(a); }
};

} // namespace eng
