#pragma once

#include "platform/gfx/Display.h"
#include "platform/gfx/Draw.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include "support/EnvironmentSkip.h"

namespace gfxtest {

// The two ways the game draws without a screen: the headless software renderer, and the
// offscreen video driver's window with its own (GL) renderer. The second one may be missing on
// a machine without EGL; tests using it then skip.
enum class Backend { Software, OffscreenWindow };

inline const char* BackendName(Backend backend)
{
    return backend == Backend::Software ? "Software" : "OffscreenWindow";
}

inline std::unique_ptr<eng::Display> MakeDisplay(Backend backend, int width, int height)
{
    if (backend == Backend::Software) return eng::Display::CreateForTests(width, height);
    eng::DisplayOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.resizable = true;
    return eng::Display::Create(options);
}

inline std::string Hex(eng::Rgba8 p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", p.r, p.g, p.b, p.a);
    return text;
}

// Each channel within tolerance.
inline ::testing::AssertionResult Near(eng::Rgba8 actual, eng::Rgba8 expected, int tolerance = 8)
{
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel #" << Hex(actual) << ", expected #" << Hex(expected) << " (+-"
                                         << tolerance << ")";
}

inline ::testing::AssertionResult PixelNear(const eng::Image& image, int x, int y, eng::Rgba8 expected,
                                            int tolerance = 8)
{
    auto result = Near(image.GetPixel(x, y), expected, tolerance);
    if (!result) result << " at (" << x << ", " << y << ")";
    return result;
}

// Opaque black: what a cleared display shows where nothing was drawn.
inline constexpr eng::Rgba8 BLACK{0, 0, 0, 255};
inline constexpr eng::Rgba8 RED{255, 0, 0, 255};
inline constexpr eng::Rgba8 GREEN{0, 255, 0, 255};
inline constexpr eng::Rgba8 BLUE{0, 0, 255, 255};
inline constexpr eng::Rgba8 WHITE{255, 255, 255, 255};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A w x h SVG filled with one colour; width/height attributes give its natural size.
inline std::string SolidSvg(int width, int height, const char* fill)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"" + fill + "\"/></svg>";
}

// Number of pixels inside the rectangle that differ from the colour.
inline int CountDifferent(const eng::Image& image, int x0, int y0, int x1, int y1, eng::Rgba8 colour, int tolerance = 8)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(image.GetPixel(x, y), colour, tolerance)) ++count;
    return count;
}

// A 100x100 output cleared to black, with a canvas and a texture cache, on either backend.
class CanvasTest : public ::testing::TestWithParam<Backend> {
protected:
    static constexpr int SIZE = 100;

    void SetUp() override
    {
        display = MakeDisplay(GetParam(), SIZE, SIZE);
        if (!display) INKFROG_SKIP_UNLESS_CI() << BackendName(GetParam()) << " is not available here";
        canvas.emplace(*display);
        textures.emplace(display->Renderer());
        display->Clear(eng::Color::Black());
    }

    eng::Image Read() { return display->ReadPixels(); }
    std::shared_ptr<eng::Texture> MakeTexture(const eng::Image& image) { return textures->FromImage(image); }

    // Declared in this order so textures go before the renderer that owns them.
    std::unique_ptr<eng::Display> display;
    std::optional<eng::Canvas2D> canvas;
    std::optional<eng::TextureCache> textures;
};

inline std::string ParamName(const ::testing::TestParamInfo<Backend>& info)
{
    return BackendName(info.param);
}

#define GFX_ON_EVERY_BACKEND(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                  \
                             ::testing::Values(gfxtest::Backend::Software, gfxtest::Backend::OffscreenWindow), \
                             gfxtest::ParamName)

} // namespace gfxtest
