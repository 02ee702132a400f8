#include "DrawingFixture.h"
#include "support/CountedAllocations.h"

namespace {

using drawingtest::DrawingTest;

class StrokeAllocationTest : public DrawingTest {
protected:
    // A wavy stroke of `points` accepted points, one a frame, with the finger still down at the end.
    void GrowStroke(int points)
    {
        for (int i = 1; i < points; ++i) {
            float x = -4.0f + 0.08f * float(i % 100);
            float y = -6.0f + 0.12f * float(i / 100) + 0.02f * float(i % 2);
            MoveTo({x, y});
        }
    }
};

TEST_F(StrokeAllocationTest, AGrowingStrokeAllocatesNothingOnceThePoolsAreWarm)
{
    // The first stroke fills the pools and the buffers; the level's lines are then cleared.
    constexpr int kPoints = 400;
    Press({-4, -6});
    GrowStroke(kPoints);
    Release();
    ASSERT_EQ(draw->Lines().size(), 1u);
    ASSERT_EQ(draw->Lines()[0]->colliders.size(), size_t(kPoints - 1));
    draw->ClearLines();
    Frames(2);

    Press({-4, -6});
    g_Allocations = 0;
    g_CountAllocations = true;
    GrowStroke(kPoints);
    g_CountAllocations = false;

    ASSERT_NE(draw->currentLine(), nullptr);
    EXPECT_EQ(draw->currentLine()->colliders.size(), size_t(kPoints - 1)) << "every point was accepted";
    EXPECT_EQ(g_Allocations, 0);
    Release();
}

} // namespace
