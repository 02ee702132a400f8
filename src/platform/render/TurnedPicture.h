#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <SDL.h>

namespace eng {

class Texture;

// A picture drawn turned (or mirrored, or skewed) straight into the software renderer's
// output. SDL fills each of its two triangles pixel by pixel with a generic blitter, which
// for a prize wheel filling half the screen costs more than the rest of the frame; here each
// row of the output is walked once in fixed point, its opaque pixels stored and only the
// see-through ones (the rim, soft edges) blended. Pixels are sampled nearest, as SDL's
// triangles sample them, so the picture looks the same either way.
class TurnedPicture {
public:
    // Draws `texture` over `quad`: four corners in order around a parallelogram with their
    // texture positions, all of one white colour (any alpha). False where it cannot (no direct
    // output, a tinted or uneven quad, an unreadable picture): the caller draws the triangles.
    bool Draw(SDL_Renderer* renderer, const Texture& texture, std::span<const SDL_Vertex> quad);

private:
    bool ReadSource(SDL_Renderer* renderer, const Texture& texture);

    unsigned long long m_Serial = 0; // the texture whose pixels are held
    int m_Width = 0, m_Height = 0;
    std::vector<uint32_t> m_Pixels; // premultiplied ARGB
};

} // namespace eng
