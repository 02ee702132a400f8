/*
 * Opens a drawing surface through SDL, either a real window or an in-memory surface, and puts one
 * renderer on top so callers can clear, present and read back either kind the same way. Creation
 * returns a display only once its renderer exists. Sizes come in two units, window units and
 * output pixels, and the ratio between them converts window points to pixels. Window events and
 * fullscreen switches both lead to one size check, which compares against the last known pixel
 * size and tells the resize listeners only when it differs.
 */
#include "platform/gfx/Display.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/RendererState.h"
#include "platform/gfx/SdlLibraries.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

// On failure the half-built display goes out of scope here, and its destructor frees whatever was
// opened before the failing step. The starting size is stored so the first resize check reports
// only a real change.
std::unique_ptr<Display> Display::Create(const DisplayOptions& options)
{
    std::unique_ptr<Display> display(new Display());
    bool ok = options.headless ? display->OpenHeadless(options.width, options.height) : display->OpenWindow(options);
    if (!ok) return nullptr;
    display->m_LastSize = display->OutputSize();
    return display;
}

std::unique_ptr<Display> Display::CreateForTests(int width, int height)
{
    DisplayOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    return Create(options);
}

bool Display::OpenWindow(const DisplayOptions& options)
{
    m_VideoAcquired = sdl::AcquireVideo(false);
    if (!m_VideoAcquired) return false;

    // With high-DPI allowed, the output can have more pixels than the window has units, so the two
    // sizes must not be mixed.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
    if (m_Window == nullptr) {
        gfxlog::Error("cannot open a window: ", SDL_GetError());
        return false;
    }

    // Best first: accelerated with vsync, accelerated, then the software renderer.
    const Uint32 attempts[] = {
        Uint32(SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0)),
        Uint32(SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE),
        Uint32(SDL_RENDERER_SOFTWARE),
    };
    for (Uint32 attempt : attempts) {
        m_Renderer = SDL_CreateRenderer(m_Window, -1, attempt);
        if (m_Renderer != nullptr) break;
    }
    if (m_Renderer == nullptr) {
        gfxlog::Error("cannot create a renderer for the window: ", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_Renderer, &info) == 0) m_RendererName = info.name;
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool Display::OpenHeadless(int width, int height)
{
    // The video subsystem is not needed to draw into memory, but other code expects it (events,
    // clipboard); a failure here is not fatal.
    m_VideoAcquired = sdl::AcquireVideo(true);
    if (width <= 0 || height <= 0) {
        gfxlog::Error("headless display needs a positive size, got ", width, "x", height);
        return false;
    }
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_Surface == nullptr) {
        gfxlog::Error("cannot allocate a ", width, "x", height, " headless surface: ", SDL_GetError());
        return false;
    }
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    if (m_Renderer == nullptr) {
        gfxlog::Error("cannot create the software renderer: ", SDL_GetError());
        return false;
    }
    m_RendererName = "software";
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    return true;
}

Display::~Display()
{
    // The renderer goes first because it draws into the surface or window, and the video subsystem
    // goes last because the window depends on it.
    if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface != nullptr) SDL_FreeSurface(m_Surface);
    if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
    if (m_VideoAcquired) sdl::ReleaseVideo();
}

SDL_Surface* Display::SoftwareSurface() const
{
    // Headless drawing lands in our own surface. A window's surface is handed out only under the
    // software renderer, since SDL does not allow it to be combined with an accelerated one.
    if (m_Surface != nullptr) return m_Surface;
    SDL_RendererInfo info{};
    if (m_Window == nullptr || m_Renderer == nullptr || SDL_GetRendererInfo(m_Renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        return nullptr;
    return SDL_GetWindowSurface(m_Window);
}

PixelSize Display::OutputSize() const
{
    PixelSize size;
    if (m_Surface != nullptr) return {m_Surface->w, m_Surface->h};
    if (m_Renderer != nullptr && SDL_GetRendererOutputSize(m_Renderer, &size.width, &size.height) == 0) return size;
    if (m_Window != nullptr) SDL_GetWindowSizeInPixels(m_Window, &size.width, &size.height);
    return size;
}

PixelSize Display::WindowSize() const
{
    if (m_Window == nullptr) return OutputSize();
    PixelSize size;
    SDL_GetWindowSize(m_Window, &size.width, &size.height);
    return size;
}

// Output pixels per window unit on each axis: an 800x600 window with a 1600x1200 output gives (2,
// 2), so window point (10, 20) becomes pixel (20, 40). Headless displays give (1, 1) because both
// sizes are the same, and an empty size gives (1, 1) too, which avoids dividing by zero.
Vec2 Display::PixelRatio() const
{
    PixelSize output = OutputSize();
    PixelSize window = WindowSize();
    if (window.Empty() || output.Empty()) return {1.0f, 1.0f};
    return {float(output.width) / float(window.width), float(output.height) / float(window.height)};
}

Vec2 Display::WindowToPixels(Vec2 windowPoint) const
{
    return Vec2::Scale(windowPoint, PixelRatio());
}

void Display::Clear(Color color)
{
    SDL_SetRenderDrawColor(m_Renderer, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderClear(m_Renderer);
}

void Display::Present()
{
    SDL_RenderPresent(m_Renderer);
}

Image Display::ReadPixels() const
{
    // Reads the output even while an offscreen target is being drawn to.
    RendererStateSaver saved(m_Renderer);
    if (SDL_GetRenderTarget(m_Renderer) != nullptr) SDL_SetRenderTarget(m_Renderer, nullptr);
    PixelSize size = OutputSize();
    Image image(size.width, size.height);
    if (image.Empty()) return image;
    // The row pitch is four bytes per pixel with no padding, so a 100-pixel row takes 400 bytes.
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), size.width * 4) != 0) {
        gfxlog::Error("cannot read back the output: ", SDL_GetError());
        return Image();
    }
    return image;
}

void Display::SetTitle(const std::string& title)
{
    if (m_Window != nullptr) SDL_SetWindowTitle(m_Window, title.c_str());
}

void Display::SetFullscreen(bool fullscreen)
{
    if (m_Window == nullptr) return;
    if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        gfxlog::Warning("cannot switch fullscreen: ", SDL_GetError());
    // Listeners hear of the new size at once; a later window event with the same size then changes
    // nothing.
    RefreshSize();
}

bool Display::IsFullscreen() const
{
    return m_Window != nullptr && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// True means the pixel size changed and listeners were called, not merely that the event belonged
// to this window.
bool Display::HandleEvent(const SDL_Event& event)
{
    if (m_Window == nullptr || event.type != SDL_WINDOWEVENT) return false;
    if (event.window.windowID != SDL_GetWindowID(m_Window)) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return RefreshSize();
    default:
        return false;
    }
}

bool Display::RefreshSize()
{
    PixelSize size = OutputSize();
    if (size == m_LastSize) return false;
    // Stored before the listeners run, so a listener that triggers another check at the same size
    // does not start a second round.
    m_LastSize = size;
    // A copy, so a listener may remove itself.
    auto listeners = m_Listeners;
    // Because this walks the copy, a listener removed during the round is still called if its turn
    // has not come.
    for (auto& [id, listener] : listeners) listener(size);
    return true;
}

int Display::AddResizeListener(ResizeListener listener)
{
    int id = m_NextListenerId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

// Unknown or already removed ids are ignored.
void Display::RemoveResizeListener(int id)
{
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace eng
