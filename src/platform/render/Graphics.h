#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/PixelSize.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace eng {

class Canvas2D;
class Display;
class RenderTarget;
class TextureCache;
class Fonts;
class TextRenderer;

// The process-wide drawing context and the ordered drawing passes of a frame.
//
// The application opens the display and installs it here with the caches that go with it; every
// component that draws reads them from here. A frame is drawn by DrawFrame(): clear to the clear
// colour, then each pass in ascending order (the world's cameras at WORLD, the UI canvases at UI,
// full-screen overlays such as the fade and the frame-rate readout at OVERLAY). Without a display
// (pure logic tests) nothing is drawn and every pass is skipped.
class Graphics {
public:
    static constexpr int WORLD = 0;
    static constexpr int UI = 100;
    static constexpr int OVERLAY = 200;

    static void Install(Display* display, TextureCache* textures, Fonts* fonts, TextRenderer* text);
    static void Uninstall();
    static bool available() { return s_Display != nullptr; }

    static Display* display() { return s_Display; }
    static TextureCache* textures() { return s_Textures; }
    static Fonts* fonts() { return s_Fonts; }
    static TextRenderer* text() { return s_Text; }
    // The drawing surface shared by every pass (made by Install, with the text renderer).
    static Canvas2D* canvas() { return s_Canvas; }

    // Size of the game's area in pixels, read again on every call so a resized window is seen
    // at once: the whole output, or the portrait column of a wide one (PlayColumn). Cameras,
    // canvases and passes draw in it as if it were the whole output. Without a display it is
    // `fallbackOutputSize`, so cameras and canvases keep working in logic tests.
    static PixelSize outputSize();
    // Where that area lies on the output, in output pixels.
    static Rect gameArea();
    // The whole output, bars included.
    static PixelSize wholeOutputSize();
    static inline PixelSize fallbackOutputSize{540, 960};

    // An offscreen picture on the installed display's renderer; null without a display.
    static std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height);

    using Pass = std::function<void()>;
    // Returns an id for RemovePass. Passes of equal order run in the order they were added.
    static int AddPass(int order, std::string name, Pass pass);
    static void RemovePass(int id);

    static void DrawFrame();
    static inline Color clearColor = Color::FromHex(0xF4EFE3);
    static inline long framesDrawn = 0;

private:
    struct Entry {
        int id;
        int order;
        std::string name;
        Pass pass;
    };
    static inline Display* s_Display = nullptr;
    static inline TextureCache* s_Textures = nullptr;
    static inline Fonts* s_Fonts = nullptr;
    static inline TextRenderer* s_Text = nullptr;
    static inline Canvas2D* s_Canvas = nullptr; // owned; raw so the header needs no Draw.h
    static inline std::vector<Entry> s_Passes;
    static inline int s_NextId = 1;
};

} // namespace eng
