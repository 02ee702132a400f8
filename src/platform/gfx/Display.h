#pragma once

#include "platform/gfx/Image.h"
#include "platform/gfx/PixelSize.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace eng {

struct DisplayOptions {
    int width = 540;  // window size in screen points (portrait by default)
    int height = 960;
    std::string title = "inkfrog";
    bool headless = false;   // no window: a software renderer drawing into memory
    bool fullscreen = false; // desktop fullscreen
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;     // create the window without showing it
};

// The output everything is drawn to: a window with its renderer, or, headless, a software
// renderer over a surface in memory (far cheaper than the offscreen driver's GL framebuffer).
// Coordinates are output pixels: on a high-DPI screen these outnumber the window's points.
class Display {
public:
    using ResizeListener = std::function<void(PixelSize outputSize)>;

    // Null when SDL cannot give a window or a renderer (the reason is logged).
    static std::unique_ptr<Display> Create(const DisplayOptions& options = {});
    // A headless display of the given pixel size.
    static std::unique_ptr<Display> CreateForTests(int width, int height);

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool IsHeadless() const { return m_Window == nullptr; }
    SDL_Renderer* Renderer() const { return m_Renderer; }
    SDL_Window* Window() const { return m_Window; }
    // The pixels the software renderer draws the output into (the headless picture, or the
    // window's surface); null when a graphics card draws.
    SDL_Surface* SoftwareSurface() const;
    const std::string& RendererName() const { return m_RendererName; }

    // Drawable size in pixels.
    PixelSize OutputSize() const;
    // Window size in screen points (mouse coordinates); the output size when headless.
    PixelSize WindowSize() const;
    // Output pixels per window point, per axis (2 on a typical high-DPI screen).
    Vec2 PixelRatio() const;
    // Mouse position (window points) to output pixels.
    Vec2 WindowToPixels(Vec2 windowPoint) const;

    void Clear(Color color);
    void Present();
    // What has been drawn to the output so far (the window's back buffer, or the surface).
    Image ReadPixels() const;

    void SetTitle(const std::string& title);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

    // Feed every SDL event; returns true when it changed the output size (listeners have run).
    bool HandleEvent(const SDL_Event& event);
    // Checks the output size and tells the listeners when it changed.
    bool RefreshSize();
    int AddResizeListener(ResizeListener listener);
    void RemoveResizeListener(int id);

private:
    Display() = default;
    bool OpenWindow(const DisplayOptions& options);
    bool OpenHeadless(int width, int height);

    SDL_Window* m_Window = nullptr;
    SDL_Surface* m_Surface = nullptr; // headless target
    SDL_Renderer* m_Renderer = nullptr;
    bool m_VideoAcquired = false;
    std::string m_RendererName;
    PixelSize m_LastSize;
    std::vector<std::pair<int, ResizeListener>> m_Listeners;
    int m_NextListenerId = 1;
};

} // namespace eng
