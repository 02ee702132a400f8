#include "platform/render/PlayColumn.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

Rect PlayColumn::For(PixelSize output)
{
    if (output.width <= 0 || output.height <= 0) return {};
    int width = int(std::lround(float(output.height) * MAX_ASPECT));
    // A pixel or so to spare is no reason for bars: the canvases stretch that far unseen.
    if (output.width - width < MIN_BARS) return {0.0f, 0.0f, float(output.width), float(output.height)};
    width = std::max(width, 1);
    int left = (output.width - width) / 2;
    return {float(left), 0.0f, float(width), float(output.height)};
}

Color PlayColumn::BarColor(Color background)
{
    Color dark{0.08f, 0.07f, 0.10f, 1.0f};
    Color c = Color::Lerp(background, dark, BAR_DARKEN);
    c.a = 1.0f;
    return c;
}

void PlayColumn::DrawBars(SDL_Renderer* renderer, PixelSize output, const Rect& column, Color background)
{
    if (renderer == nullptr || column.x <= 0.0f) return;
    Color bar = BarColor(background);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bar.R8(), bar.G8(), bar.B8(), 255);
    float right = column.x + column.w;
    SDL_FRect sides[2] = {{0.0f, 0.0f, column.x, float(output.height)},
                          {right, 0.0f, float(output.width) - right, float(output.height)}};
    SDL_RenderFillRectsF(renderer, sides, 2);

    // A shadow fading away from the column's edges, so the column reads as a sheet on a table.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int steps = std::max(1, int(std::lround(column.h * SHADOW_WIDTH)));
    steps = std::min(steps, int(column.x));
    for (int i = 0; i < steps; ++i) {
        float t = 1.0f - float(i) / float(steps);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, Uint8(std::lround(70.0f * t * t)));
        SDL_FRect strips[2] = {{column.x - float(i) - 1.0f, 0.0f, 1.0f, column.h}, {right + float(i), 0.0f, 1.0f, column.h}};
        SDL_RenderFillRectsF(renderer, strips, 2);
    }
}

} // namespace eng
