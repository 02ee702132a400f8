#pragma once

// The game's window as the desktop sees it: its class name (the desktop entry's StartupWMClass,
// so the dock groups the window under the game's icon), its icon, F11 for borderless fullscreen,
// and its size and place, kept in the stored settings between runs. Headless runs never touch any
// of it.

#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Surface;
struct SDL_Window;

namespace eng {

class Prefs;

// A window's place and size in screen points.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

class DesktopWindow {
public:
    // Stored settings keys of the window's last place and size.
    static constexpr const char* X_PREF = "window_x";
    static constexpr const char* Y_PREF = "window_y";
    static constexpr const char* WIDTH_PREF = "window_width";
    static constexpr const char* HEIGHT_PREF = "window_height";
    // The window keeps at least this much of itself on a screen to be put back where it was.
    static constexpr int MIN_VISIBLE = 64; // points, each way
    static constexpr int MIN_SIZE = 64;    // points a side, as --window accepts
    static constexpr int MAX_SIZE = 16384;
    // The window icon's raster size.
    static constexpr int ICON_SIZE = 128; // pixels

    // Names the window class after the desktop id. Call before the video subsystem starts.
    static void SetIdentity();

    // The last saved place and size; nothing when none was saved or a value is out of range.
    static std::optional<WindowGeometry> Load(const Prefs& prefs);
    static void Save(Prefs& prefs, const WindowGeometry& geometry);
    // Whether enough of the window lies on one of the screens (each given in screen points).
    static bool IsOnScreen(const WindowGeometry& geometry, const std::vector<WindowGeometry>& screens);
    // The screens' bounds as SDL knows them.
    static std::vector<WindowGeometry> Screens();

    // The game's icon drawn at ICON_SIZE pixels from an SVG file; null when it cannot be read.
    // The caller frees the surface.
    static SDL_Surface* LoadIcon(const std::filesystem::path& svg);
    // Gives the window the game's icon (DataPaths::FindIcon); a missing icon is logged.
    static void SetIcon(SDL_Window* window);

    // The window's place and size now; nothing while it fills the screen or is maximised, when its
    // size says nothing about the window the player arranged.
    static std::optional<WindowGeometry> CurrentGeometry(SDL_Window* window);
};

} // namespace eng
