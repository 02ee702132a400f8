#pragma once

// A clean world with input and the event system running, a UI canvas to build on, and, for the
// drawing tests, a headless display installed for the canvases to draw to.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Texture.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

class UITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedFallback = eng::Graphics::fallbackOutputSize;
        eng::World::Get().Reset();
        eng::Input::Reset();
        eng::World::Get().AddSystem(&eng::InputSystem::Get());
        eng::World::Get().AddSystem(&eng::EventSystem::Get());
    }
    void TearDown() override
    {
        eng::World::Get().RemoveSystem(&eng::InputSystem::Get());
        eng::World::Get().RemoveSystem(&eng::EventSystem::Get());
        eng::World::Get().Reset();
        eng::Input::Reset();
        UninstallDisplay();
        eng::Graphics::fallbackOutputSize = m_SavedFallback;
    }

    // Output size seen by canvases without a display.
    static void SetOutputSize(int w, int h) { eng::Graphics::fallbackOutputSize = {w, h}; }

    // A headless display of the given size drawn to by the canvases; false when unavailable.
    bool InstallDisplay(int w, int h)
    {
        m_Display = eng::Display::CreateForTests(w, h);
        if (!m_Display) return false;
        m_Textures.emplace(m_Display->Renderer());
        m_Fonts.emplace();
        m_Text.emplace(m_Display->Renderer(), *m_Fonts);
        eng::Graphics::Install(m_Display.get(), &*m_Textures, &*m_Fonts, &*m_Text);
        eng::Graphics::clearColor = eng::Color::Black();
        return true;
    }
    void UninstallDisplay()
    {
        if (!m_Display) return;
        eng::Graphics::Uninstall();
        m_Text.reset();
        m_Fonts.reset();
        m_Textures.reset();
        m_Display.reset();
    }
    eng::Image ReadPixels() const { return m_Display->ReadPixels(); }

    // A root canvas matched by width to a reference of the output's own size (one canvas unit
    // per pixel), with a raycaster.
    eng::ui::Canvas* MakePixelCanvas(const char* name = "Canvas", int sortingOrder = 0)
    {
        eng::GameObject* go = eng::GameObject::Create(name);
        auto* canvas = go->AddComponent<eng::ui::Canvas>();
        eng::PixelSize out = eng::Graphics::outputSize();
        canvas->SetReferenceResolution({float(out.width), float(out.height)});
        canvas->SetMatchWidthOrHeight(0.0f);
        canvas->SetSortingOrder(sortingOrder);
        go->AddComponent<eng::ui::GraphicRaycaster>();
        return canvas;
    }

    // A child element placed by its bottom-left corner in the parent's box (bottom-left anchors).
    static eng::GameObject* MakeBox(eng::GameObject* parent, const char* name, eng::Rect box)
    {
        eng::GameObject* go = eng::GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<eng::ui::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({box.x, box.y});
        rt->SetSizeDelta({box.w, box.h});
        return go;
    }
    static eng::ui::Image* MakeImage(eng::GameObject* parent, const char* name, eng::Rect box,
                                     eng::Color color = eng::Color::White())
    {
        auto* img = MakeBox(parent, name, box)->AddComponent<eng::ui::Image>();
        img->SetColor(color);
        return img;
    }

    static void Frame() { eng::World::Get().Frame(1.0f / 60.0f); }
    // A press and a release at an output pixel, each in its own frame, then one more frame.
    static void Tap(eng::Vec2 screen)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, screen);
        Frame();
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, screen);
        Frame();
    }

private:
    eng::PixelSize m_SavedFallback;
    // Declared in this order so everything made on the renderer goes before the display.
    std::unique_ptr<eng::Display> m_Display;
    std::optional<eng::TextureCache> m_Textures;
    std::optional<eng::Fonts> m_Fonts;
    std::optional<eng::TextRenderer> m_Text;
};

} // namespace uitest
