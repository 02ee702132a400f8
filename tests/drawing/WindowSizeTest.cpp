#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "platform/render/Graphics.h"

using drawingtest::DrawingTest;
using eng::Vec2;
using eng::Vec3;

namespace {

// What the physics gets from one stroke: the points of its line in the world and the ink spent.
struct DrawnLine {
    Vec2 origin;
    std::vector<Vec3> points;
    float ink = 0.0f;
};

class StrokeAtWindowSize : public DrawingTest {
protected:
    void TearDown() override
    {
        eng::Graphics::fallbackOutputSize = m_SavedOutput;
        DrawingTest::TearDown();
    }

    // Draws the stroke with the window at this size, the finger going through the given world
    // points, and takes the line it left.
    DrawnLine DrawAt(eng::PixelSize window, const std::vector<Vec2>& stroke)
    {
        eng::Graphics::fallbackOutputSize = window;
        draw->ClearLines();
        draw->Initialize();
        Stroke(stroke);
        DrawnLine drawn;
        if (draw->Lines().empty() || !draw->Lines().back()) return drawn;
        Line* line = draw->Lines().back().Get();
        drawn.origin = line->transform().position();
        drawn.points = line->lineRenderer->positions();
        drawn.ink = draw->InkUsed();
        return drawn;
    }

private:
    eng::PixelSize m_SavedOutput = eng::Graphics::fallbackOutputSize;
};

// The candy piles turn a last-bit difference in a line into a different pour, so the same hand
// movement must give the very same line, bit for bit, at every window size: the tiny output
// autoplay draws unseen, the one it saves screenshots at, a phone-sized window and a desktop
// window that shows the play column in the middle.
TEST_F(StrokeAtWindowSize, TheSameHandMovementGivesTheSameLineAtEveryWindowSize)
{
    // Points a finger goes through, none of them on round numbers; the last ones are a slow
    // curve of short steps, as autoplay feeds between a hint's points.
    std::vector<Vec2> stroke{{-2.43f, 0.84f}, {-2.41f, 1.06f}, {-2.35f, 1.26f}, {-2.2f, 1.41f}, {-1.9731f, 1.4537f}};
    for (int i = 1; i <= 12; ++i) stroke.push_back(stroke.back() + Vec2{0.0637f * float(i) / 7.0f, -0.0713f});

    const DrawnLine reference = DrawAt({540, 960}, stroke);
    ASSERT_GT(reference.points.size(), 5u);
    const eng::PixelSize windows[] = {{90, 160}, {1080, 1920}, {333, 592}, {1920, 1080}};
    for (eng::PixelSize window : windows) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        const DrawnLine drawn = DrawAt(window, stroke);
        EXPECT_EQ(drawn.origin.x, reference.origin.x);
        EXPECT_EQ(drawn.origin.y, reference.origin.y);
        EXPECT_EQ(drawn.ink, reference.ink);
        ASSERT_EQ(drawn.points.size(), reference.points.size());
        for (size_t i = 0; i < drawn.points.size(); ++i) {
            EXPECT_EQ(drawn.points[i].x, reference.points[i].x) << "point " << i;
            EXPECT_EQ(drawn.points[i].y, reference.points[i].y) << "point " << i;
        }
    }
}

} // namespace
