/*
 * Draws sprites into the fixture's output and checks the exact pixels they cover, their stacking
 * order, and how the sliced and tiled modes fill a given size. The pictures are small and made in
 * memory at 100 pixels per unit, which matches the camera, so an unscaled picture pixel becomes
 * one output pixel. White pictures are tinted to tell sprites apart, while the sliced and tiled
 * tests use coloured pictures to show which part landed where. A change to the fixture's camera or
 * output size would shift nearly all the numbers here.
 */
#include <gtest/gtest.h>

#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "RenderTestSupport.h"

using namespace eng;
using namespace rendertest;
using gfxtest::PixelNear;

namespace {

class SpriteRendererTest : public RenderTest {
protected:
    // The pivot is the fraction of the picture that sits on position: {0, 0} is the bottom-left
    // corner and the default is the centre.
    SpriteRenderer* AddSprite(const Image& picture, Vec2 position, Color tint = Color::White(), Vec2 pivot = {0.5f, 0.5f})
    {
        auto* r = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
        r->SetSprite(SpriteOf(picture, pivot));
        r->SetColor(tint);
        r->transform().SetPosition(position);
        return r;
    }
};

TEST_F(SpriteRendererTest, DrawsAtItsPlaceSizeAndColour)
{
    // 20 picture pixels = 0.2 units = 20 output pixels, centred on (0.5, 1) -> pixel (150, 100).
    AddSprite(Image(20, 20, gfxtest::WHITE), {0.5f, 1.0f}, Color::FromHex(0xFF0000));
    Image frame = Frame();
    Box red = Find(frame, [](Rgba8 p) { return Close(p, gfxtest::RED); });
    EXPECT_EQ(red.x0, 140);
    EXPECT_EQ(red.x1, 159);
    EXPECT_EQ(red.y0, 90);
    EXPECT_EQ(red.y1, 109);
    // 20 * 20 = 400 matching pixels in a box of that size means the square is solid, with no gaps
    // or blended edges.
    EXPECT_EQ(red.count, 400);
    EXPECT_TRUE(PixelNear(frame, 100, 200, BACKGROUND));
}

TEST_F(SpriteRendererTest, PivotScaleAndRotationMoveThePicture)
{
    // A 40 x 20 picture, pivot at its bottom-left corner, on the world origin (pixel 100, 200).
    SpriteRenderer* r = AddSprite(Image(40, 20, gfxtest::WHITE), {0, 0}, Color::FromHex(0x00FF00), {0, 0});
    Box b = Find(Frame(), [](Rgba8 p) { return Close(p, gfxtest::GREEN); });
    EXPECT_EQ(b.x0, 100);
    EXPECT_EQ(b.x1, 139);
    // The picture rises 20 pixels from the pivot at row 200, and rows count downwards, so it fills
    // 180 to 199.
    EXPECT_EQ(b.y0, 180);
    EXPECT_EQ(b.y1, 199);

    r->transform().SetLocalScale({2, 1});
    b = Find(Frame(), [](Rgba8 p) { return Close(p, gfxtest::GREEN); });
    // Doubling x stretches 40 pixels to 80, from the pivot at 100 to 179; the height is unchanged.
    EXPECT_EQ(b.x1, 179);
    EXPECT_EQ(b.y0, 180);

    // A quarter turn anticlockwise stands the 80 x 20 picture up to the left of the pivot.
    r->transform().SetRotation(90);
    b = Find(Frame(), [](Rgba8 p) { return Close(p, gfxtest::GREEN); });
    // Rotated edges may round to a neighbouring pixel, so from here one pixel of error is allowed.
    EXPECT_NEAR(b.x0, 80, 1);
    EXPECT_NEAR(b.x1, 99, 1);
    EXPECT_NEAR(b.y0, 120, 1);
    EXPECT_NEAR(b.y1, 199, 1);

    // Flipping mirrors about the pivot.
    r->transform().SetRotation(0);
    r->transform().SetLocalScale({1, 1});
    r->SetFlipX(true);
    b = Find(Frame(), [](Rgba8 p) { return Close(p, gfxtest::GREEN); });
    // The 40 pixels that lay right of the pivot now lie left of it, 60 to 99.
    EXPECT_NEAR(b.x0, 60, 1);
    EXPECT_NEAR(b.x1, 99, 1);
}

TEST_F(SpriteRendererTest, SortingLayerThenOrderThenDepthThenCreationDecideWhatIsOnTop)
{
    // The cases below rely on Items coming before Frog in the layer order. The names must exist,
    // as the results are dereferenced unchecked.
    const int items = *SortingLayers::NameToID("Items"), frog = *SortingLayers::NameToID("Frog");
    struct Side {
        int layer;
        int order;
        float z;
    };
    struct Case {
        const char* name;
        Side first, second; // the second is made later
        bool firstOnTop;
    } cases[] = {
        {"later layer wins over order", {frog, -5, 0}, {items, 10, 0}, true},
        {"earlier layer loses", {items, 10, 0}, {frog, -5, 0}, false},
        {"higher order wins", {items, 2, 0}, {items, 1, 0}, true},
        {"nearer (smaller z) wins", {items, 0, -1}, {items, 0, 0}, true},
        {"farther loses even if made later", {items, 0, 0}, {items, 0, 3}, true},
        {"ties go to the later one", {items, 0, 0}, {items, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world, so sprites of the previous case cannot cover the
        // probed pixel; the camera goes too and is made again.
        World::Get().Reset();
        camera = AddCamera({0, 0}, 2, BACKGROUND.ToColor());
        Image white(30, 30, gfxtest::WHITE);
        SpriteRenderer* first = AddSprite(white, {0, 0}, Color::FromHex(0xFF0000));
        SpriteRenderer* second = AddSprite(white, {0, 0}, Color::FromHex(0x0000FF));
        // Sorting values are set after both sprites exist, so the second is the later one in every
        // case and creation order can decide the tie.
        for (auto [r, s] : {std::pair{first, c.first}, {second, c.second}}) {
            r->SetSortingLayerID(s.layer);
            r->SetSortingOrder(s.order);
            r->transform().SetLocalZ(s.z);
        }
        EXPECT_TRUE(PixelNear(Frame(), 100, 200, c.firstOnTop ? gfxtest::RED : gfxtest::BLUE));
    }
}

TEST_F(SpriteRendererTest, RenderersOffScreenOrSwitchedOffAreNotDrawn)
{
    Image white(20, 20, gfxtest::WHITE);
    AddSprite(white, {0, 0});
    // x = 5 maps to pixel 600, far right of the 200-pixel output. It is active and enabled, so
    // being out of view is the one reason to skip it.
    SpriteRenderer* off = AddSprite(white, {5, 0});
    SpriteRenderer* disabled = AddSprite(white, {0.5f, 0});
    disabled->SetEnabled(false);
    SpriteRenderer* hidden = AddSprite(white, {-0.5f, 0});
    hidden->gameObject().SetActive(false);
    Image frame = Frame();
    // An off-screen sprite leaves no pixel to probe, so the drawn count is what shows that it was
    // skipped.
    EXPECT_EQ(RenderSystem::lastDrawnCount(), 1u);
    EXPECT_TRUE(PixelNear(frame, 150, 200, BACKGROUND));
    EXPECT_TRUE(PixelNear(frame, 50, 200, BACKGROUND));
    (void)off;
}

// A 30 x 30 picture with 10-pixel borders: red corners, green edges, a blue middle.
Image NineSlicePicture()
{
    Image picture(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Counts the border bands the pixel lies in: (5, 5) is in two and a corner, (15, 5) in
            // one and an edge, (15, 15) in none and the middle.
            int edges = (x < 10 || x >= 20) + (y < 10 || y >= 20);
            picture.SetPixel(x, y, edges == 2 ? gfxtest::RED : edges == 1 ? gfxtest::GREEN : gfxtest::BLUE);
        }
    return picture;
}

TEST_F(SpriteRendererTest, SlicedKeepsItsCornersWhileTheMiddleStretches)
{
    Sprite sprite = SpriteOf(NineSlicePicture(), {0, 0});
    // Borders are in picture pixels, so 10 is 0.1 units or 10 output pixels here, however large
    // the board is.
    sprite.border = {10, 10, 10, 10};
    auto* r = GameObject::Create("board")->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    r->SetSize({1.5f, 0.6f}); // 150 x 60 pixels from (20, 140) at the bottom-left world point (-0.8, 0.6)
    r->transform().SetPosition({-0.8f, 0.6f});
    Image frame = Frame();
    // Output rectangle: x 20..169, y 80..139.
    struct Probe {
        int x, y;
        Rgba8 colour;
    } probes[] = {
        {24, 84, gfxtest::RED},    {165, 84, gfxtest::RED},   {24, 135, gfxtest::RED}, {165, 135, gfxtest::RED},
        {95, 84, gfxtest::GREEN},  {24, 110, gfxtest::GREEN}, {165, 110, gfxtest::GREEN},
        {95, 110, gfxtest::BLUE},  {33, 110, gfxtest::BLUE},  {156, 95, gfxtest::BLUE},
        {18, 110, BACKGROUND},     {172, 110, BACKGROUND},    {95, 77, BACKGROUND},    {95, 142, BACKGROUND},
    };
    // (33, 110) and (156, 95) lie just inside the middle, which spans columns 30 to 159 and rows
    // 90 to 129.
    for (const Probe& p : probes) EXPECT_TRUE(PixelNear(frame, p.x, p.y, p.colour));
    // The corners stay 10 pixels: pixel 28 is already edge (green), not corner.
    EXPECT_TRUE(PixelNear(frame, 33, 84, gfxtest::GREEN));

    // Smaller than its two borders: the corners shrink to share what there is.
    r->SetSize({0.1f, 0.6f});
    frame = Frame();
    // The width is now 10 pixels where two corners want 20, so each gets 5: 20 to 24 and 25 to 29.
    // Column 31 is past the end.
    EXPECT_TRUE(PixelNear(frame, 22, 84, gfxtest::RED));
    EXPECT_TRUE(PixelNear(frame, 27, 84, gfxtest::RED));
    EXPECT_TRUE(PixelNear(frame, 31, 84, BACKGROUND));
}

TEST_F(SpriteRendererTest, TiledRepeatsTheMiddleAtItsOwnSize)
{
    // A 30 x 10 picture without borders: left half red, right half blue, tiled over 0.9 units.
    Image picture(30, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) picture.SetPixel(x, y, x < 15 ? gfxtest::RED : gfxtest::BLUE);
    auto* r = GameObject::Create("tiles")->AddComponent<SpriteRenderer>();
    r->SetSprite(SpriteOf(picture, {0, 0}));
    r->SetDrawMode(SpriteRenderer::DrawMode::Tiled);
    // 0.8 units are 80 pixels: two whole 30-pixel tiles and 20 pixels of a third.
    r->SetSize({0.8f, 0.1f});
    Image frame = Frame();
    // Tiles start at pixel 100: red 100..114, blue 115..129, red 130..144, ... the last one cut at 180.
    for (int x : {105, 135, 165}) EXPECT_TRUE(PixelNear(frame, x, 195, gfxtest::RED)) << x;
    for (int x : {120, 150}) EXPECT_TRUE(PixelNear(frame, x, 195, gfxtest::BLUE)) << x;
    // The third tile starts at 160 with its full 15 red pixels, which leaves blue just 175 to 179.
    EXPECT_TRUE(PixelNear(frame, 177, 195, gfxtest::BLUE));
    EXPECT_TRUE(PixelNear(frame, 183, 195, BACKGROUND));
}

} // namespace
