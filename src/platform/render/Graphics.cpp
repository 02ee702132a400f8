/*
 * Holds the display and drawing services for the whole program and draws each frame by running the
 * registered passes in order. Passes are confined to the game area, a part of the output chosen by
 * PlayColumn, and the bars are painted after them. Install must come before drawing; without a
 * display, sizes fall back to a fixed value and DrawFrame does nothing.
 */
#include "platform/render/Graphics.h"

#include <algorithm>

#include <SDL.h>

#include "platform/gfx/Display.h"
#include "platform/gfx/Draw.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PlayColumn.h"

namespace eng {

void Graphics::Install(Display* display, TextureCache* textures, Fonts* fonts, TextRenderer* text)
{
    s_Display = display;
    s_Textures = textures;
    s_Fonts = fonts;
    s_Text = text;
    // The canvas is the only thing owned here, so installing again has to free the old one.
    delete s_Canvas;
    s_Canvas = display ? new Canvas2D(*display, text) : nullptr;
    // The area is worked out on each call, so input follows a resized window.
    if (display) Input::SetGameArea([] { return gameArea(); });
    else Input::SetGameArea(nullptr);
}

void Graphics::Uninstall()
{
    s_Display = nullptr;
    s_Textures = nullptr;
    s_Fonts = nullptr;
    s_Text = nullptr;
    delete s_Canvas;
    s_Canvas = nullptr;
    Input::SetGameArea(nullptr);
}

PixelSize Graphics::wholeOutputSize()
{
    if (!s_Display) return fallbackOutputSize;
    PixelSize size = s_Display->OutputSize();
    // An empty size would give the sums that follow nothing to work with.
    return size.Empty() ? fallbackOutputSize : size;
}

Rect Graphics::gameArea() { return PlayColumn::For(wholeOutputSize()); }

PixelSize Graphics::outputSize()
{
    Rect area = gameArea();
    return {int(area.w), int(area.h)};
}

std::unique_ptr<RenderTarget> Graphics::CreateRenderTarget(int width, int height)
{
    if (!s_Display) return nullptr;
    return RenderTarget::Create(s_Display->Renderer(), width, height);
}

int Graphics::AddPass(int order, std::string name, Pass pass)
{
    // Ids are not reused, so an old id cannot remove a newer pass.
    int id = s_NextId++;
    s_Passes.push_back({id, order, std::move(name), std::move(pass)});
    // Stable, so passes of equal order run in the order they were added.
    std::stable_sort(s_Passes.begin(), s_Passes.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return id;
}

void Graphics::RemovePass(int id)
{
    s_Passes.erase(std::remove_if(s_Passes.begin(), s_Passes.end(), [id](const Entry& e) { return e.id == id; }), s_Passes.end());
}

void Graphics::DrawFrame()
{
    if (!s_Display) return;
    s_Display->Clear(clearColor);
    // Every pass draws in the game's area as if it were the whole output.
    SDL_Renderer* renderer = s_Display->Renderer();
    Rect area = gameArea();
    SDL_Rect viewport{int(area.x), int(area.y), int(area.w), int(area.h)};
    // SDL now measures coordinates from this corner, so passes draw from 0, 0.
    SDL_RenderSetViewport(renderer, &viewport);
    // Copy: a pass may add or remove passes (a screen opening).
    std::vector<Pass> passes;
    passes.reserve(s_Passes.size());
    // A pass removed during the frame still runs in it, and one added waits for the next.
    for (auto& e : s_Passes) passes.push_back(e.pass);
    for (auto& p : passes)
        if (p) p();
    // Back to the whole output, as the bars lie outside the game area.
    SDL_RenderSetViewport(renderer, nullptr);
    Camera* main = Camera::main();
    PlayColumn::DrawBars(renderer, wholeOutputSize(), area, main ? main->backgroundColor() : clearColor);
    ++framesDrawn;
}

} // namespace eng
