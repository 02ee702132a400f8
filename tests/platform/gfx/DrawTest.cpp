/*
 * Draws sprites, panels, shapes and clipped fills, then reads the canvas back and samples pixels
 * to check where each landed and in what colour. Samples sit a little away from edges and seams,
 * and tolerances allow for filtering and blending. Tests that loop over cases clear to black
 * before each one, so black there means that nothing was drawn. The tests are parameterised by
 * backend and depend on the instantiation at the end.
 */
#include "platform/gfx/Draw.h"

#include "GfxTestSupport.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;
using eng::Image;
using eng::Rect;
using eng::Rgba8;
using eng::Vec2;
using gfxtest::BLACK;
using gfxtest::BLUE;
using gfxtest::GREEN;
using gfxtest::PixelNear;
using gfxtest::RED;
using gfxtest::WHITE;

class DrawTest : public gfxtest::CanvasTest {
protected:
    // Every pixel of r (shrunk by a pixel, against edge rounding) has the colour, and the ring
    // two pixels outside it is still black.
    void ExpectFilledExactly(const Image& image, const SDL_Rect& r, Rgba8 colour)
    {
        // The upper bounds are exclusive: for x 35 and width 30 this looks at columns 36 to 63,
        // leaving out the edge columns 35 and 64.
        EXPECT_EQ(gfxtest::CountDifferent(image, r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, colour), 0)
            << "inside " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // The row just outside each edge is skipped, as rounding may touch it. For y 30 and height
        // 20, rows 28 and 51 are tested and 29 and 50 are not.
        for (int x = r.x - 2; x < r.x + r.w + 2; ++x) {
            EXPECT_TRUE(PixelNear(image, x, r.y - 2, BLACK));
            EXPECT_TRUE(PixelNear(image, x, r.y + r.h + 1, BLACK));
        }
        for (int y = r.y - 2; y < r.y + r.h + 2; ++y) {
            EXPECT_TRUE(PixelNear(image, r.x - 2, y, BLACK));
            EXPECT_TRUE(PixelNear(image, r.x + r.w + 1, y, BLACK));
        }
    }

    // Left half red, right half blue.
    std::shared_ptr<eng::Texture> HalfAndHalf(int w, int h)
    {
        Image image(w, h, RED);
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x) image.SetPixel(x, y, BLUE);
        return MakeTexture(image);
    }
};

// The pivot is a fraction of the size: that point of the sprite lands on position, and the sprite
// turns about it. expected is the box of pixels that results. Centred, 30x20 at (50, 40) starts at
// 50 - 15 = 35 and 40 - 10 = 30.
struct SpriteCase {
    const char* name;
    Vec2 position;
    Vec2 size;
    float rotation;
    Vec2 pivot;
    SDL_Rect expected;
};

TEST_P(DrawTest, TintedSpriteLandsWhereAsked)
{
    // White times the tint is the tint itself, so the sprite must come out pure red.
    auto white = MakeTexture(Image(8, 8, WHITE));
    ASSERT_NE(white, nullptr);
    // The turn about the left end also fixes the direction, which a turn about the centre cannot
    // show: the 40 px length runs down from y 50 to 90, and the 10 px thickness spans x 15 to 25.
    const SpriteCase cases[] = {
        {"centred", {50, 40}, {30, 20}, 0.0f, {0.5f, 0.5f}, {35, 30, 30, 20}},
        {"top-left pivot", {10, 60}, {20, 30}, 0.0f, {0.0f, 0.0f}, {10, 60, 20, 30}},
        {"bottom-right pivot", {90, 30}, {40, 10}, 0.0f, {1.0f, 1.0f}, {50, 20, 40, 10}},
        {"quarter turn about the centre", {50, 50}, {40, 10}, 90.0f, {0.5f, 0.5f}, {45, 30, 10, 40}},
        {"quarter turn about the left end", {20, 50}, {40, 10}, 90.0f, {0.0f, 0.5f}, {15, 50, 10, 40}},
        {"negative size mirrors about the pivot", {30, 30}, {-20, 10}, 0.0f, {0.0f, 0.0f}, {10, 30, 20, 10}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        display->Clear(Color::Black());
        canvas->DrawTexture(*white, std::nullopt, c.position, c.size, c.rotation, c.pivot, Color(1, 0, 0, 1));
        ExpectFilledExactly(Read(), c.expected, RED);
    }
}

TEST_P(DrawTest, TintAlphaBlendsOverWhatIsThere)
{
    auto white = MakeTexture(Image(4, 4, WHITE));
    canvas->FillRect(Rect(0, 0, 100, 100), Color(0, 0, 1, 1));
    canvas->DrawTexture(*white, Rect(10, 10, 20, 20), Color(1, 0, 0, 0.5f));
    canvas->DrawTexture(*white, Rect(50, 10, 20, 20), Color(1, 1, 1, 0.0f)); // invisible
    Image image = Read();
    // Half of red and half of blue give about 128 and 127; the 3 allows for each backend's
    // rounding. The invisible sprite gets no such room, since alpha 0 must leave the blue exactly
    // as it was.
    EXPECT_TRUE(PixelNear(image, 20, 20, {128, 0, 127, 255}, 3));
    EXPECT_TRUE(PixelNear(image, 60, 20, BLUE, 0));
}

TEST_P(DrawTest, FlipsAndSourceRectanglePickTheRightPart)
{
    // Columns 0 to 3 are red and 4 to 7 blue, so the source rectangles in the cases each hold a
    // single colour. The flipped left half must stay red: the flip works inside the source
    // rectangle and does not pick the other half.
    auto halves = HalfAndHalf(8, 4);
    struct Case {
        const char* name;
        std::optional<Rect> source;
        bool flipX;
        Rgba8 left, right;
    } cases[] = {
        {"plain", std::nullopt, false, RED, BLUE},
        {"flipped", std::nullopt, true, BLUE, RED},
        {"right half only", Rect(4, 0, 4, 4), false, BLUE, BLUE},
        {"left half only, flipped", Rect(0, 0, 4, 4), true, RED, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display->Clear(Color::Black());
        canvas->DrawTexture(*halves, c.source, {50, 50}, {80, 40}, 0.0f, {0.5f, 0.5f}, Color::White(), c.flipX);
        Image image = Read();
        // The picture spans x 10 to 90 with its seam at 50; both samples keep well clear of the
        // blur there.
        EXPECT_TRUE(PixelNear(image, 20, 50, c.left));
        EXPECT_TRUE(PixelNear(image, 80, 50, c.right));
    }
}

TEST_P(DrawTest, NineSliceKeepsItsCornersAndStretchesTheRest)
{
    // 12x12: red 4 px corners, green edges, blue middle.
    Image picture(12, 12, BLUE);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Both flags make a corner, one an edge, none the middle: (2, 2) is red, (2, 6) green,
            // (6, 6) blue.
            bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            if (edgeX && edgeY) picture.SetPixel(x, y, RED);
            else if (edgeX || edgeY) picture.SetPixel(x, y, GREEN);
        }
    auto sliced = MakeTexture(picture);
    struct Case {
        float scale;
        Rect dst;
        // Source border times scale, limited by the room there is: 4 * 2 = 8, but 4 * 3 = 12 twice
        // over would need 24 of the 16 px width, so each side gets 8.
        int corner; // expected corner size in pixels
    } cases[] = {
        {1.0f, Rect(10, 10, 80, 60), 4},
        {2.0f, Rect(10, 10, 80, 60), 8},
        {3.0f, Rect(10, 10, 16, 60), 8}, // too narrow for two 12 px borders: they share the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " width " << c.dst.w);
        display->Clear(Color::Black());
        canvas->DrawSliced(*sliced, {4, 4, 4, 4}, c.dst, c.scale);
        Image image = Read();
        int x0 = int(c.dst.x), y0 = int(c.dst.y), x1 = int(c.dst.x + c.dst.w), y1 = int(c.dst.y + c.dst.h);
        int k = c.corner;
        // Every corner square is red right up to its inner edge.
        EXPECT_EQ(gfxtest::CountDifferent(image, x0, y0, x0 + k - 1, y0 + k - 1, RED, 40), 0);
        // Measured from the far corner, again stopping a pixel short of the seam, where filtering
        // may mix in the green edge.
        EXPECT_EQ(gfxtest::CountDifferent(image, x1 - k + 1, y1 - k + 1, x1, y1, RED, 40), 0);
        EXPECT_TRUE(PixelNear(image, x1 - 1, y0, RED, 40));
        EXPECT_TRUE(PixelNear(image, x0, y1 - 1, RED, 40));
        // At width 16 the two corners use up all the room (16 > 20 fails), so there is no top edge
        // or middle to sample.
        if (c.dst.w > 2 * k + 4) {
            EXPECT_TRUE(PixelNear(image, (x0 + x1) / 2, y0 + k / 2, GREEN, 40)); // top edge
            EXPECT_TRUE(PixelNear(image, (x0 + x1) / 2, (y0 + y1) / 2, BLUE, 40)); // middle
        }
        EXPECT_TRUE(PixelNear(image, x0 + k / 2, (y0 + y1) / 2, GREEN, 40)); // left edge
        EXPECT_TRUE(PixelNear(image, x1 + 1, (y0 + y1) / 2, BLACK));
    }
}

TEST_P(DrawTest, TilesRepeatAndTheLastOneIsCutNotSquashed)
{
    auto halves = HalfAndHalf(10, 10);
    canvas->DrawTiled(*halves, Rect(0, 0, 50, 20), {20, 20});
    Image image = Read();
    // Tiles start at 0, 20 and 40, each red for 10 px and then blue. The last has 10 px left and
    // shows just its red half; squashed to fit, it would turn blue at 45 and fail the sample at
    // 48.
    const std::pair<int, Rgba8> samples[] = {{4, RED}, {15, BLUE}, {24, RED}, {35, BLUE}, {44, RED}, {48, RED}};
    for (auto [x, colour] : samples) EXPECT_TRUE(PixelNear(image, x, 10, colour, 40));
    EXPECT_TRUE(PixelNear(image, 52, 10, BLACK));
    EXPECT_TRUE(PixelNear(image, 10, 22, BLACK));
}

TEST_P(DrawTest, RoundedRectanglesLeaveTheirCornersClear)
{
    // The first corner's arc is centred on (25, 25) with radius 15. Pixel (11, 11) is about 19.8
    // px away and stays black, while (16, 16) is about 12.7 px away and is filled.
    canvas->FillRoundedRect(Rect(10, 10, 80, 40), 15.0f, Color(1, 0, 0, 1));
    canvas->StrokeRoundedRect(Rect(10, 60, 80, 30), 10.0f, 3.0f, Color(0, 1, 0, 1));
    Image image = Read();
    // Filled panel: the very corners are outside the rounding, the rest is solid.
    EXPECT_TRUE(PixelNear(image, 11, 11, BLACK));
    EXPECT_TRUE(PixelNear(image, 88, 48, BLACK));
    EXPECT_TRUE(PixelNear(image, 50, 11, RED));
    EXPECT_TRUE(PixelNear(image, 11, 30, RED));
    EXPECT_TRUE(PixelNear(image, 50, 30, RED));
    EXPECT_TRUE(PixelNear(image, 16, 16, RED)); // inside the corner arc
    // Border: a 3 px ring inside the rectangle, hollow middle, clear corners.
    EXPECT_TRUE(PixelNear(image, 50, 61, GREEN));
    EXPECT_TRUE(PixelNear(image, 11, 75, GREEN));
    EXPECT_TRUE(PixelNear(image, 50, 75, BLACK));
    // The top border covers rows 60 to 62, so row 65 shows that it does not grow inwards.
    EXPECT_TRUE(PixelNear(image, 50, 65, BLACK));
    EXPECT_TRUE(PixelNear(image, 10, 60, BLACK));
}

TEST_P(DrawTest, CircleFillsItsDiscOnly)
{
    canvas->FillCircle({50, 50}, 20.0f, Color(0, 0, 1, 1));
    Image image = Read();
    for (auto [x, y] : {std::pair{50, 50}, {50, 32}, {68, 50}, {38, 62}}) EXPECT_TRUE(PixelNear(image, x, y, BLUE));
    // (32, 32) and (68, 68) are inside the disc's bounding square but about 25 px from its centre,
    // so a filled square would fail here. The other two lie 22 px out, just past the radius.
    for (auto [x, y] : {std::pair{32, 32}, {68, 68}, {50, 72}, {28, 50}}) EXPECT_TRUE(PixelNear(image, x, y, BLACK));
}

TEST_P(DrawTest, ClipRectanglesIntersectAndPopBack)
{
    // Paints far more than any clip here allows, so the shape that shows is the clip's own.
    auto fillAll = [&](Color c) { canvas->FillRect(Rect(0, 0, 100, 100), c); };
    canvas->PushClip(Rect(10, 10, 50, 50));
    canvas->PushClip(Rect(30, 30, 50, 50)); // visible: 30..60
    fillAll(Color(1, 0, 0, 1));
    // An empty clip still takes its place on the stack and needs its own PopClip.
    canvas->PushClip(Rect(70, 70, 10, 10)); // outside the others: nothing may show
    EXPECT_TRUE(canvas->ClipIsEmpty());
    fillAll(Color(0, 0, 1, 1));
    // Crosses the red square on its way, so an empty clip mistaken for no clip would leave white
    // there.
    canvas->DrawPolyline(std::vector<Vec2>{{0, 0}, {100, 100}}, 10.0f, Color::White(), Color::White());
    canvas->PopClip();
    canvas->PopClip(); // back to 10..60
    // Spans the full width, but the outer clip keeps x 10 to 60. Rows 15 to 19 stay above the
    // black ring tested around the red square, which begins at row 28.
    canvas->FillRect(Rect(0, 15, 100, 5), Color(0, 1, 0, 1));
    canvas->PopClip();
    canvas->PopClip(); // one too many: ignored
    EXPECT_EQ(canvas->ClipDepth(), 0u);
    // Reaches both sides of the canvas, which shows that no clip is left behind after the extra
    // pop.
    canvas->FillRect(Rect(0, 95, 100, 5), Color(1, 1, 1, 1));

    Image image = Read();
    ExpectFilledExactly(image, {30, 30, 30, 30}, RED);
    EXPECT_TRUE(PixelNear(image, 75, 75, BLACK));
    EXPECT_TRUE(PixelNear(image, 15, 17, GREEN));
    EXPECT_TRUE(PixelNear(image, 58, 17, GREEN));
    EXPECT_TRUE(PixelNear(image, 5, 17, BLACK));
    EXPECT_TRUE(PixelNear(image, 65, 17, BLACK));
    EXPECT_TRUE(PixelNear(image, 2, 97, WHITE));
    EXPECT_TRUE(PixelNear(image, 97, 97, WHITE));
}

// Tests written with TEST_P run only for the parameters a suite is instantiated with; without this
// line none of the bodies above would run.
GFX_ON_EVERY_BACKEND(DrawTest);

} // namespace
