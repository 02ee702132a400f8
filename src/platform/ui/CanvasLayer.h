#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

#include "platform/math/Rect.h"
#include "platform/ui/RectTransform.h"

namespace eng {
class Canvas2D;
struct OutputPixels;
}

namespace eng::ui {

class Graphic;

// One graphic of a canvas as this frame draws it.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    UIPlacement placement;
    float alpha = 1.0f; // canvas groups' alpha product
    bool clipped = false;
    Rect clip;          // canvas units, when clipped
};

// The steady part of a canvas kept as one picture. Each frame every graphic's look (its digest,
// colour, placement, clip) is folded into a running digest in drawing order; the leading
// graphics whose digest has not changed for a while are drawn once into a picture of the whole
// output, and then that picture is copied instead (only its covered parts, the opaque ones
// without blending, the see-through ones blended by the engine itself where it can reach the
// output), while the graphics after them are drawn as usual. Anything that changes
// in the held part changes its digest, so the next frame draws it afresh: nothing has to
// remember to invalidate the picture.
//
// Only the software renderer keeps layers: it pays for every blended pixel of every picture,
// where a graphics card draws a screen's pictures in far less time than a read-back costs.
class CanvasLayer {
public:
    // Frames a part must stay the same before it is kept; doubled (up to the most) each time a
    // kept picture is thrown away soon after it was made, so a part that keeps changing every
    // few frames is not redrawn into pictures over and over.
    static constexpr int SETTLE_FRAMES = 8;
    static constexpr int MAX_SETTLE_FRAMES = 256;
    // Fewer leading graphics than this are drawn as they are: a picture would not pay.
    static constexpr size_t MIN_ITEMS = 2;
    // Rows of the picture measured together when finding its covered and opaque parts.
    static constexpr int BAND_ROWS = 32;

    CanvasLayer() = default;
    ~CanvasLayer();
    CanvasLayer(const CanvasLayer&) = delete;
    CanvasLayer& operator=(const CanvasLayer&) = delete;

    // Draws the leading items it holds (making or remaking its picture when their digest says
    // so, through `drawItems(begin, end)` while the renderer draws into the picture) and returns
    // how many it drew; the caller draws the rest. `seed` covers what every item depends on
    // (output size, scale).
    using DrawRange = std::function<void(size_t begin, size_t end)>;
    size_t Draw(Canvas2D& canvas, const std::vector<UIDrawItem>& items, uint64_t seed, const DrawRange& drawItems);

    // How many leading items the picture holds (0 when there is none).
    size_t heldItems() const { return m_Texture ? m_Held : 0; }
    // Times the picture was made (tests and benchmarks look at it).
    long rebuilds() const { return m_Rebuilds; }
    // Drops the picture (the next frame draws every graphic again).
    void Release();

    // Layers on or off for every canvas (on by default; a benchmark records a frame without).
    static void SetEnabled(bool on) { s_Enabled = on; }
    static bool Enabled() { return s_Enabled; }

private:
    struct Piece {
        SDL_Rect rect;
        bool blend;
    };
    bool Rebuild(Canvas2D& canvas, size_t count, const DrawRange& drawItems);
    void FindPieces(const uint32_t* pixels, int width, int height, int pitchPixels);
    void BlendPiece(const OutputPixels& out, const Piece& piece) const;
    void FindUniformRows();

    static inline bool s_Enabled = true;

    std::vector<uint64_t> m_Keys; // last frame's running digests, one per item
    std::vector<int> m_Ages;      // frames each running digest has stayed the same
    SDL_Texture* m_Texture = nullptr;
    SDL_Renderer* m_Owner = nullptr;
    size_t m_Held = 0;
    uint64_t m_HeldKey = 0;
    int m_Width = 0, m_Height = 0;
    std::vector<Piece> m_Pieces;  // output pixels
    SDL_Point m_Origin{0, 0};     // where the picture's top-left pixel goes
    std::vector<uint32_t> m_Premultiplied; // the picture again, colours times alpha, for the engine's own blend
    int m_CoveredWidth = 0;       // its pixels per row
    // Per row of the picture: all of it one colour (a dimming veil), blended without reading it.
    std::vector<uint8_t> m_RowUniform;
    int m_Settle = SETTLE_FRAMES;
    long m_Frame = 0;
    long m_BuiltAt = 0;
    long m_Rebuilds = 0;
};

} // namespace eng::ui
