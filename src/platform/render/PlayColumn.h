#pragma once

#include "platform/gfx/PixelSize.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

struct SDL_Renderer;

namespace eng {

// The game is laid out for a portrait phone screen. On an output wider than that shape (a
// landscape or square window, a desktop in fullscreen) the whole game is drawn in a centred
// portrait column as tall as the output, and the bars beside it show a quiet backdrop; a taller
// output is used whole. This is the one place that decides the column: cameras, canvases, the
// fade and the banner all see the column as "the output" (Graphics::outputSize), and window
// pointer positions are made relative to it (Input::SetGameArea).
struct PlayColumn {
    // The widest shape drawn without bars: 9 wide for 16 tall.
    static constexpr float MAX_ASPECT = 9.0f / 16.0f; // width over height
    // Fewer spare pixels across than this and the output is used whole.
    static constexpr int MIN_BARS = 2;
    // How far the bars' colour leans from the screen's own background toward dark.
    static constexpr float BAR_DARKEN = 0.35f;
    // Width of the soft shadow the column casts on each bar, in column heights.
    static constexpr float SHADOW_WIDTH = 0.012f;

    // The column in output pixels: whole pixels, centred, the output's full height.
    static Rect For(PixelSize output);
    // The colour of the bars for a screen whose background is `background`.
    static Color BarColor(Color background);
    // Paints the bars beside `column` on the renderer's current target (the whole output).
    static void DrawBars(SDL_Renderer* renderer, PixelSize output, const Rect& column, Color background);
};

} // namespace eng
