/*
 * Carries a window's identity, icon, place and size between SDL, the stored settings and the icon
 * file, and keeps no state of its own. Load and CurrentGeometry answer with nothing rather than a
 * geometry that should not be reused. A loaded place is checked for size only, so IsOnScreen with
 * the list from Screens has to judge whether it can still be seen.
 */
#include "platform/runtime/DesktopWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/resources/DataPaths.h"
#include "platform/storage/Prefs.h"

namespace eng {

namespace {

bool SizeInRange(int side) { return side >= DesktopWindow::MIN_SIZE && side <= DesktopWindow::MAX_SIZE; }

// How far two spans [a, a + aLength) and [b, b + bLength) overlap.
long Overlap(long a, long aLength, long b, long bLength)
{
    // For spans that do not touch the difference is negative, hence the clamp to 0. For example
    // [0, 540) and [500, 2420) give 540 - 500 = 40.
    return std::max(0L, std::min(a + aLength, b + bLength) - std::max(a, b));
}

} // namespace

void DesktopWindow::SetIdentity()
{
    // X11 takes the window class from this variable, Wayland its app id; a player's own setting wins.
    setenv("SDL_VIDEO_X11_WMCLASS", DataPaths::AppId(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", DataPaths::AppId(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "inkfrog");
}

std::optional<WindowGeometry> DesktopWindow::Load(const Prefs& prefs)
{
    // All four keys must be there: a partly stored geometry counts as none.
    for (const char* key : {X_PREF, Y_PREF, WIDTH_PREF, HEIGHT_PREF})
        if (!prefs.HasKey(key)) return std::nullopt;
    WindowGeometry g{prefs.GetInt(X_PREF), prefs.GetInt(Y_PREF), prefs.GetInt(WIDTH_PREF), prefs.GetInt(HEIGHT_PREF)};
    // Only the size is checked here. A negative x or y is valid, as a screen may lie left of or
    // above the main one.
    if (!SizeInRange(g.width) || !SizeInRange(g.height)) return std::nullopt;
    return g;
}

void DesktopWindow::Save(Prefs& prefs, const WindowGeometry& geometry)
{
    Prefs::Batch batch(prefs);
    prefs.SetInt(X_PREF, geometry.x);
    prefs.SetInt(Y_PREF, geometry.y);
    prefs.SetInt(WIDTH_PREF, geometry.width);
    prefs.SetInt(HEIGHT_PREF, geometry.height);
}

bool DesktopWindow::IsOnScreen(const WindowGeometry& g, const std::vector<WindowGeometry>& screens)
{
    return std::any_of(screens.begin(), screens.end(), [&](const WindowGeometry& s) {
        // One screen must pass both ways by itself; parts on two screens are not added up. A
        // window at x 1860 on a screen 1920 wide shows 60 points, less than 64, and fails.
        return Overlap(g.x, g.width, s.x, s.width) >= MIN_VISIBLE && Overlap(g.y, g.height, s.y, s.height) >= MIN_VISIBLE;
    });
}

std::vector<WindowGeometry> DesktopWindow::Screens()
{
    std::vector<WindowGeometry> screens;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        // A screen whose bounds cannot be read is left out, and a failed count is negative, so the
        // list may come back empty and IsOnScreen is then false.
        if (SDL_GetDisplayBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

SDL_Surface* DesktopWindow::LoadIcon(const std::filesystem::path& svg)
{
    std::ifstream in(svg, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || !SvgHasSizeToRender(bytes)) return nullptr;
    // SDL reads straight from this buffer without copying it, so bytes must stay alive and
    // unchanged until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, ICON_SIZE, ICON_SIZE);
    // The SVG loader leaves the stream open, so it is closed here whether or not a surface came
    // back.
    SDL_RWclose(rw);
    return surface;
}

void DesktopWindow::SetIcon(SDL_Window* window)
{
    auto svg = DataPaths::FindIcon();
    if (!svg) {
        Log::Warning("the game's icon ", DataPaths::AppId(), ".svg is not installed; the window has none");
        return;
    }
    SDL_Surface* icon = LoadIcon(*svg);
    if (icon == nullptr) {
        Log::Warning("cannot read the game's icon ", svg->string(), ": ", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so this one can go at once.
    SDL_FreeSurface(icon);
}

std::optional<WindowGeometry> DesktopWindow::CurrentGeometry(SDL_Window* window)
{
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return std::nullopt;
    WindowGeometry g;
    SDL_GetWindowPosition(window, &g.x, &g.y);
    SDL_GetWindowSize(window, &g.width, &g.height);
    return g;
}

} // namespace eng
