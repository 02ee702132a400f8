#include "platform/gfx/PolylineMesh.h"

#include "GfxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using eng::Color;
using eng::Image;
using eng::PolylineMesh;
using eng::Rgba8;
using eng::Vec2;
using gfxtest::BLACK;
using gfxtest::PixelNear;

constexpr float HALF = 8.0f; // half of the thickness used below
// SDL's software rasteriser snaps vertices to half pixels and samples pixel corners, so an
// outline is only trusted to this many pixels; a missing join leaves gaps far wider.
constexpr float EDGE = 1.5f;

// Distance from p to segment ab, and whether p projects onto it a pixel or more from its ends.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, bool* inside = nullptr)
{
    Vec2 ab = b - a;
    float t = Vec2::Dot(p - a, ab) / ab.SqrLength();
    float margin = EDGE / ab.Length();
    if (inside) *inside = t > margin && t < 1.0f - margin;
    return Vec2::Distance(p, a + ab * std::clamp(t, 0.0f, 1.0f));
}

float PolylineDistance(Vec2 p, const std::vector<Vec2>& points)
{
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) best = std::min(best, SegmentDistance(p, points[i], points[i + 1]));
    return best;
}

// Two 35 px segments meeting at the centre, the second turned by the angle.
std::vector<Vec2> Bend(float turnDegrees, float length = 35.0f)
{
    Vec2 corner{50, 50};
    Vec2 out = Vec2(1, 0).Rotated(turnDegrees);
    return {corner - Vec2(length, 0), corner, corner + out * length};
}

bool Lit(Rgba8 p)
{
    return p.r > 40 || p.g > 40 || p.b > 40;
}

class PolylineTest : public gfxtest::CanvasTest {};

TEST_P(PolylineTest, CoversItsPathWithColourInterpolatedAlongTheLength)
{
    // 20 px across, then 80 px down: colour follows the distance travelled, not the point index.
    std::vector<Vec2> path{{10, 10}, {30, 10}, {30, 90}};
    canvas->DrawPolyline(path, 6.0f, Color(1, 0, 0, 1), Color(0, 0, 1, 1), false);
    Image image = Read();
    EXPECT_TRUE(PixelNear(image, 11, 10, gfxtest::RED, 12));
    EXPECT_TRUE(PixelNear(image, 30, 50, {102, 0, 153, 255}, 10)); // 60% of the way
    EXPECT_TRUE(PixelNear(image, 30, 88, gfxtest::BLUE, 12));
    // Flat ends, 3 px either side of the path, nothing elsewhere.
    EXPECT_TRUE(PixelNear(image, 8, 10, BLACK));
    EXPECT_TRUE(PixelNear(image, 30, 92, BLACK));
    EXPECT_TRUE(PixelNear(image, 20, 14, BLACK));
    EXPECT_TRUE(PixelNear(image, 34, 50, BLACK));
    EXPECT_TRUE(PixelNear(image, 60, 60, BLACK));
}

TEST_P(PolylineTest, RoundJoinsAndCapsCoverExactlyTheThickPath)
{
    // Every turn, from straight on to a U-turn, and a sharp turn between short segments.
    const std::vector<std::vector<Vec2>> shapes = {Bend(0),   Bend(15),  Bend(60),  Bend(90), Bend(-90),
                                                   Bend(135), Bend(170), Bend(180), Bend(150, 6)};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << "to " << shape[2].x << "," << shape[2].y);
        display->Clear(Color::Black());
        canvas->DrawPolyline(shape, 2.0f * HALF, Color::White(), Color::White(), true);
        Image image = Read();
        int gaps = 0, spills = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                float d = PolylineDistance({x + 0.5f, y + 0.5f}, shape);
                bool lit = Lit(image.GetPixel(x, y));
                if (d <= HALF - EDGE && !lit) ++gaps;
                if (d >= HALF + EDGE && lit) ++spills;
            }
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(spills, 0);
    }
}

TEST_P(PolylineTest, SquareJoinsLeaveNoGapAndStayWithinTheMiterLimit)
{
    // Mitred, bevelled (135 degrees between long segments) and square-ended (sharper, shorter).
    const std::pair<float, float> bends[] = {{15.0f, 35.0f}, {60.0f, 35.0f}, {90.0f, 35.0f}, {135.0f, 40.0f},
                                             {135.0f, 35.0f}, {170.0f, 35.0f}};
    for (auto [turn, length] : bends) {
        SCOPED_TRACE(testing::Message() << "turn " << turn << " length " << length);
        std::vector<Vec2> shape = Bend(turn, length);
        display->Clear(Color::Black());
        canvas->DrawPolyline(shape, 2.0f * HALF, Color::White(), Color::White(), false);
        Image image = Read();
        float cornerReach = HALF * std::cos(turn * 0.5f * 3.14159265f / 180.0f) - EDGE; // bevel chord
        int gaps = 0, spills = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                Vec2 p{x + 0.5f, y + 0.5f};
                bool insideIn = false, insideOut = false;
                float dIn = SegmentDistance(p, shape[0], shape[1], &insideIn);
                float dOut = SegmentDistance(p, shape[1], shape[2], &insideOut);
                bool mustCover = (insideIn && dIn <= HALF - EDGE) || (insideOut && dOut <= HALF - EDGE) ||
                                 Vec2::Distance(p, shape[1]) <= cornerReach;
                bool lit = Lit(image.GetPixel(x, y));
                if (mustCover && !lit) ++gaps;
                if (std::min(dIn, dOut) >= PolylineMesh::MITER_LIMIT * HALF + EDGE && lit) ++spills;
            }
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(spills, 0);
        EXPECT_TRUE(PixelNear(image, int(shape[0].x) - 2, 50, BLACK)); // flat start, not round
    }
}

TEST_P(PolylineTest, TranslucentLinesKeepAnEvenToneAtJoins)
{
    // Overlapping triangles would blend twice and show darker/lighter patches.
    for (bool round : {true, false}) {
        for (float turn : {0.0f, 20.0f, 60.0f, 90.0f, -100.0f}) {
            SCOPED_TRACE(testing::Message() << (round ? "round" : "square") << " turn " << turn);
            display->Clear(Color::Black());
            canvas->DrawPolyline(Bend(turn), 2.0f * HALF, Color(1, 1, 1, 0.5f), Color(1, 1, 1, 0.5f), round);
            Image image = Read();
            int uneven = 0, lit = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    int v = image.GetPixel(x, y).r;
                    if (v != 0) ++lit;
                    if (v != 0 && std::abs(v - 128) > 3) ++uneven;
                }
            EXPECT_GT(lit, 800);
            EXPECT_EQ(uneven, 0);
        }
    }
}

TEST_P(PolylineTest, ManyPointsRepeatsAndSpikesAreDrawnWhole)
{
    // 1000 points: a tight zig-zag with every point repeated and a few U-turn spikes.
    std::vector<Vec2> points;
    for (int i = 0; i < 500; ++i) {
        Vec2 p{5.0f + 90.0f * float(i) / 499.0f, i % 2 == 0 ? 30.0f : 70.0f};
        if (i % 97 == 0) p.y = 50.0f;
        points.push_back(p);
        points.push_back(p);
    }
    points[10] = {std::nanf(""), 1.0f}; // rubbish input is skipped, not drawn to infinity
    canvas->DrawPolyline(points, 4.0f, Color(0, 1, 0, 1), Color(0, 1, 0, 1), true);
    Image image = Read();
    EXPECT_TRUE(PixelNear(image, 50, 50, gfxtest::GREEN));
    EXPECT_TRUE(PixelNear(image, 5, 30, gfxtest::GREEN));
    EXPECT_TRUE(PixelNear(image, 95, 70, gfxtest::GREEN));
    EXPECT_TRUE(PixelNear(image, 50, 20, BLACK));
    EXPECT_TRUE(PixelNear(image, 50, 80, BLACK));
}

GFX_ON_EVERY_BACKEND(PolylineTest);

TEST(PolylineMesh, DegenerateInputGivesADotOrNothing)
{
    PolylineMesh mesh;
    const Color c = Color::White();
    mesh.Build({}, 10.0f, c, c, true);
    EXPECT_TRUE(mesh.Empty());
    std::vector<Vec2> line{{0, 0}, {10, 0}};
    mesh.Build(line, 0.0f, c, c, true);
    EXPECT_TRUE(mesh.Empty());
    mesh.Build(line, std::nanf(""), c, c, true);
    EXPECT_TRUE(mesh.Empty());

    // The same point over and over is a dot of the line's thickness.
    std::vector<Vec2> dot(5, Vec2{20, 20});
    for (bool round : {true, false}) {
        mesh.Build(dot, 10.0f, c, c, round);
        ASSERT_FALSE(mesh.Empty());
        float reach = 0.0f;
        for (const SDL_Vertex& v : mesh.Vertices())
            reach = std::max(reach, Vec2::Distance({v.position.x, v.position.y}, {20, 20}));
        EXPECT_NEAR(reach, round ? 5.0f : 5.0f * std::sqrt(2.0f), 1e-3f);
    }
}

TEST(PolylineMesh, EveryIndexNamesAVertex)
{
    PolylineMesh mesh;
    std::vector<Vec2> points;
    for (int i = 0; i < 300; ++i) points.push_back({float((i * 37) % 101), float((i * 53) % 89)});
    for (bool round : {true, false}) {
        mesh.Build(points, 7.0f, Color::White(), Color::Black(), round);
        ASSERT_EQ(mesh.Indices().size() % 3, 0u);
        for (int index : mesh.Indices()) {
            ASSERT_GE(index, 0);
            ASSERT_LT(size_t(index), mesh.Vertices().size());
        }
    }
}

} // namespace
