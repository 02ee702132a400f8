#include "DrawingFixture.h"

#include "platform/core/Layers.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

using drawingtest::DrawingTest;

// A frog checks its mouth with overlap queries in the very frame a stroke is released, before any
// physics step: the finished line must already be where it was drawn, or a frog far away from it
// dies from a line that is not there.
TEST_F(DrawingTest, AReleasedLineIsWhereItWasDrawnForQueriesInTheSameFrame)
{
    Press({1.0f, 3.0f});
    for (float x = 1.25f; x <= 3.01f; x += 0.25f) MoveTo({x, 3.0f});
    Release();
    ASSERT_EQ(draw->Lines().size(), 1u);

    const uint32_t lineMask = 1u << eng::Layers::Line;
    for (float x : {1.2f, 2.0f, 2.8f}) {
        SCOPED_TRACE(x);
        EXPECT_NE(eng::Physics2D::OverlapPoint({x, 3.0f}, lineMask), nullptr) << "on the drawn line";
    }
    // The line's origin moved to the stroke's middle (2, 3); nothing of it may be left around
    // the place its body stood while the stroke grew.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0.0f, 0.0f}, lineMask), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({-0.5f, 0.0f}, lineMask), nullptr);
}

} // namespace
