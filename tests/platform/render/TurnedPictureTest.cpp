#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/render/OutputPixels.h"
#include "platform/render/TurnedPicture.h"

using namespace eng;

namespace {

// A picture like the prize wheel: an opaque disc of four coloured quarters with a soft rim and
// clear corners.
eng::Image Disc(int size)
{
    eng::Image image(size, size, Rgba8{0, 0, 0, 0});
    const float centre = size / 2.0f, radius = size / 2.0f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float coverage = std::clamp(radius - std::hypot(dx, dy), 0.0f, 2.0f) / 2.0f;
            if (coverage <= 0.0f) continue;
            const Rgba8 quarter = dx < 0 ? (dy < 0 ? Rgba8{230, 60, 60, 255} : Rgba8{60, 200, 80, 255})
                                         : (dy < 0 ? Rgba8{50, 90, 230, 255} : Rgba8{250, 220, 40, 255});
            image.SetPixel(x, y, Rgba8{quarter.r, quarter.g, quarter.b, uint8_t(std::lround(coverage * 255.0f))});
        }
    return image;
}

// The four corners of a square of `side` pixels centred at `centre`, turned by `degrees`, as a
// turned image sends them to the renderer.
std::vector<SDL_Vertex> Quad(SDL_FPoint centre, float side, float degrees, Uint8 alpha)
{
    const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r) * side / 2, s = std::sin(r) * side / 2;
    auto at = [&](float u, float v) { return SDL_FPoint{centre.x + u * c - v * s, centre.y + u * s + v * c}; };
    const SDL_Color colour{255, 255, 255, alpha};
    return {{at(-1, -1), colour, {0, 0}}, {at(1, -1), colour, {1, 0}}, {at(1, 1), colour, {1, 1}}, {at(-1, 1), colour, {0, 1}}};
}

class TurnedPictureTest : public rendertest::RenderTest {
protected:
    SDL_Renderer* renderer() { return display->Renderer(); }
    eng::Image Backdrop()
    {
        SDL_SetRenderDrawColor(renderer(), 40, 70, 90, 255);
        SDL_RenderClear(renderer());
        return display->ReadPixels();
    }
};

// What a turned picture changes on the output, and where it differs from another drawing of it.
struct Versus {
    int covered = 0, coveredOther = 0, far = 0; // far: pixels more than 40 apart in a channel
};

Versus Measure(const eng::Image& ours, const eng::Image& other, const eng::Image& back)
{
    Versus v;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const Rgba8 p = ours.GetPixel(x, y), q = other.GetPixel(x, y), b = back.GetPixel(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 40) ++v.far;
            if (p.r != b.r || p.g != b.g || p.b != b.b) ++v.covered;
            if (q.r != b.r || q.g != b.g || q.b != b.b) ++v.coveredOther;
        }
    return v;
}

constexpr int SIDE = 96;

// Drawn by rows, a turned picture looks as SDL's triangles draw it at any angle: the same
// pixels covered (the soft rim included) and the same colours, but for single pixels along
// the quarters' edges where the two round their positions apart (SDL's triangles put some
// turns a whole pixel off; the quarter turn below is checked exactly).
TEST_F(TurnedPictureTest, LooksAsSdlDrawsItAtEveryAngle)
{
    auto texture = textures->FromImage(Disc(SIDE));
    const int indices[] = {0, 1, 2, 0, 2, 3};
    for (float angle : {0.0f, 17.0f, 45.0f, 90.0f, 133.0f, 301.0f}) {
        SCOPED_TRACE("turned " + std::to_string(angle));
        const auto quad = Quad({100.5f, 200.25f}, float(SIDE), angle, 255);
        Backdrop();
        texture->SetBlending(true);
        SDL_RenderGeometry(renderer(), texture->Handle(), quad.data(), 4, indices, 6);
        const eng::Image sdl = display->ReadPixels();
        Backdrop();
        TurnedPicture turned;
        ASSERT_TRUE(turned.Draw(renderer(), *texture, quad));
        const eng::Image ours = display->ReadPixels();
        const Versus v = Measure(ours, sdl, Backdrop());
        EXPECT_GT(v.covered, 6500);
        EXPECT_NEAR(v.covered, v.coveredOther, v.coveredOther / 30) << "covered pixels";
        EXPECT_LT(v.far, v.coveredOther / 6) << "pixels of another colour";
    }
}

// A quarter turn moves every pixel to a whole position: exactly the picture turned.
TEST_F(TurnedPictureTest, AQuarterTurnIsExact)
{
    const eng::Image disc = Disc(SIDE);
    auto texture = textures->FromImage(disc);
    const eng::Image back = Backdrop();
    TurnedPicture turned;
    ASSERT_TRUE(turned.Draw(renderer(), *texture, Quad({100.0f, 200.0f}, float(SIDE), 90.0f, 255)));
    const eng::Image ours = display->ReadPixels();
    int wrong = 0;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            // Turned a quarter clockwise on the screen: picture (x, y) lands at (SIDE - 1 - y, x).
            const Rgba8 s = disc.GetPixel(x, y), b = back.GetPixel(0, 0);
            const Rgba8 o = ours.GetPixel(100 - SIDE / 2 + SIDE - 1 - y, 200 - SIDE / 2 + x);
            auto mix = [&](int c, int under) { return (c * s.a + under * (255 - s.a) + 127) / 255; };
            if (std::abs(o.r - mix(s.r, b.r)) > 2 || std::abs(o.g - mix(s.g, b.g)) > 2 || std::abs(o.b - mix(s.b, b.b)) > 2) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// Faded (a pop-up coming in), it blends as the triangles would; outside the clip it draws nothing.
TEST_F(TurnedPictureTest, FadesAndKeepsToTheClip)
{
    auto texture = textures->FromImage(Disc(SIDE));
    const auto quad = Quad({100.0f, 200.0f}, float(SIDE), 30.0f, 128);
    const int indices[] = {0, 1, 2, 0, 2, 3};
    Backdrop();
    texture->SetBlending(true);
    SDL_SetTextureScaleMode(texture->Handle(), SDL_ScaleModeNearest);
    SDL_RenderGeometry(renderer(), texture->Handle(), quad.data(), 4, indices, 6);
    const eng::Image sdl = display->ReadPixels();
    Backdrop();
    const SDL_Rect clip{0, 0, 200, 200}; // the upper half of the disc
    SDL_RenderSetClipRect(renderer(), &clip);
    TurnedPicture turned;
    ASSERT_TRUE(turned.Draw(renderer(), *texture, quad));
    SDL_RenderSetClipRect(renderer(), nullptr);
    const eng::Image ours = display->ReadPixels();
    const eng::Image back = Backdrop();
    int far = 0, below = 0;
    for (int y = 150; y < 250; ++y)
        for (int x = 50; x < 150; ++x) {
            const Rgba8 p = ours.GetPixel(x, y), q = y < 200 ? sdl.GetPixel(x, y) : back.GetPixel(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 24) ++far;
            if (y >= 200 && (p.r != q.r || p.g != q.g || p.b != q.b)) ++below;
        }
    EXPECT_LT(far, 200);
    EXPECT_EQ(below, 0) << "drawn outside the clip";
}

// Where the output cannot be reached (an offscreen picture), SDL draws it instead.
TEST_F(TurnedPictureTest, LeavesOffscreenPicturesToSdl)
{
    auto texture = textures->FromImage(Disc(SIDE));
    auto target = Graphics::CreateRenderTarget(200, 400);
    ASSERT_TRUE(target);
    target->Begin();
    TurnedPicture turned;
    EXPECT_FALSE(turned.Draw(renderer(), *texture, Quad({100.0f, 200.0f}, float(SIDE), 30.0f, 255)));
    target->End();
}

} // namespace
