#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GfxTestSupport.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"

namespace rendertest {

// What the test camera clears to.
inline constexpr eng::Rgba8 BACKGROUND{0x10, 0x20, 0x30, 0xFF};

// A headless 200 x 400 output watched by one camera of orthographic size 2 at the origin, so one
// world unit is 100 pixels and the world point (0, 0) lands on pixel (100, 200). Frames run
// through the world with the render system, as in the game.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 400;

    void SetUp() override
    {
        eng::World::Get().Reset();
        display = eng::Display::CreateForTests(WIDTH, HEIGHT);
        ASSERT_TRUE(display);
        textures = std::make_unique<eng::TextureCache>(display->Renderer());
        fonts = std::make_unique<eng::Fonts>();
        text = std::make_unique<eng::TextRenderer>(display->Renderer(), *fonts);
        eng::Graphics::Install(display.get(), textures.get(), fonts.get(), text.get());
        eng::World::Get().AddSystem(&eng::RenderSystem::Get());
        camera = AddCamera({0, 0}, 2.0f, BACKGROUND.ToColor());
    }

    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::World::Get().RemoveSystem(&eng::RenderSystem::Get());
        eng::Graphics::Uninstall();
        text.reset();
        fonts.reset();
        textures.reset();
        display.reset();
    }

    static eng::Camera* AddCamera(eng::Vec2 position, float size, eng::Color background)
    {
        auto* o = eng::GameObject::Create("camera");
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<eng::Camera>();
        c->SetOrthographicSize(size);
        c->SetBackgroundColor(background);
        return c;
    }

    // One frame of the game's loop; returns what it drew.
    eng::Image Frame(float dt = 1.0f / 60.0f)
    {
        eng::World::Get().Frame(dt);
        return display->ReadPixels();
    }

    // A sprite of a picture made in memory (100 picture pixels per world unit).
    eng::Sprite SpriteOf(const eng::Image& picture, eng::Vec2 pivot = {0.5f, 0.5f})
    {
        return eng::Sprite::FromTexture(textures->FromImage(picture), pivot);
    }

    std::unique_ptr<eng::Display> display;
    std::unique_ptr<eng::TextureCache> textures;
    std::unique_ptr<eng::Fonts> fonts;
    std::unique_ptr<eng::TextRenderer> text;
    eng::Camera* camera = nullptr;
};

// Bounding box of the pixels that pass a test.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

template <class Pred>
Box Find(const eng::Image& image, Pred pred)
{
    Box b;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (pred(image.GetPixel(x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

// Each channel within tolerance (cheap enough for whole-frame scans).
inline bool Close(eng::Rgba8 a, eng::Rgba8 b, int tolerance = 8)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}
inline bool IsBackground(eng::Rgba8 p) { return Close(p, BACKGROUND, 6); }

} // namespace rendertest
