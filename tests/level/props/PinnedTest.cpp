/*
 * Checks pieces that hang from a pin: they take size, mass and pivot from their data, swing about
 * the pin without leaving it, and spring back when balanced. The tests spawn a piece at the pin's
 * position, then watch its separate swinging body through rb. Peaks are gathered frame by frame,
 * since the last frame alone would hide a short slip or swing.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "PropsScene.h"
#include "level/props/PinBoard1.h"
#include "level/props/PinShapeBase.h"
#include "platform/physics/Joint2D.h"

namespace {

class PinnedTest : public PropsScene {};

TEST_F(PinnedTest, APinnedBoardSizesItselfAndHangsFromItsPivot)
{
    auto* pin = Spawn<PinBoard1>("PinBoard1", {0, 2}, R"({"mass":2,"size":{"x":3,"y":0.3},"pivot":{"x":1,"y":0}})");
    Frames(1);
    EXPECT_EQ(pin->boxCollider->size(), (eng::Vec2{3, 0.3f}));
    EXPECT_EQ(pin->spriteRenderer->size(), (eng::Vec2{3, 0.3f}));
    EXPECT_FLOAT_EQ(pin->rb->mass(), 2.0f);
    EXPECT_EQ(pin->fixedJoint->connectedAnchor(), (eng::Vec2{1, 0}));
    // The board's centre sits left of the pin, so the pin is 1 unit right of the centre.
    eng::Vec2 centre = pin->rb->gameObject().transform().position();
    // The pin stays at the spawn point and the centre is offset by the pivot: 0 - 1 = -1 across, 2
    // - 0 = 2 up.
    EXPECT_NEAR(centre.x, -1.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-4f);
}

// Pinned pieces swing when candy or their own weight turns them, but never leave their pin.
TEST_F(PinnedTest, PinnedPiecesSwingAboutTheirPinAndStayOnIt)
{
    struct Case {
        const char* kind;
        const char* data;
        // For the boards this equals the pivot in the data; for the shapes it is the pivot
        // negated, so a pivot y of -0.57 gives 0.57 here.
        eng::Vec2 pinOnBody; // where the pin is in the swinging body's own space
    } cases[] = {
        {"PinBoard1", R"({"mass":1,"size":{"x":3,"y":0.3},"pivot":{"x":1,"y":0}})", {1, 0}},
        {"PinBoard1", R"({"mass":1,"size":{"x":2,"y":0.3},"pivot":{"x":0,"y":0}})", {0, 0}},
        {"PinShape1", R"({"mass":1,"pivot":{"x":0,"y":0}})", {0, 0}},
        {"PinShape3", R"({"mass":1,"pivot":{"x":0,"y":-0.57}})", {0, 0.57f}},
        {"PinShape7", R"({"mass":1,"pivot":{"x":0,"y":0.6}})", {0, -0.6f}},
    };
    for (const Case& c : cases) {
        // Each case starts in a reset world with the fixture's set-up run again by hand, so candy
        // from the case before cannot strike this piece.
        eng::World::Get().Reset();
        SetUp();
        const eng::Vec2 pinAt{0, 1};
        Item* item = Spawn(c.kind, pinAt, c.data);
        ASSERT_NE(item, nullptr) << c.kind;
        eng::Rigidbody2D* body = nullptr;
        // Boards and shapes each keep their own rb member, so both types are tried; a kind that is
        // neither leaves body null and stops at the assertion.
        if (auto* b = dynamic_cast<PinBoard1*>(item)) body = b->rb.Get();
        if (auto* s = dynamic_cast<PinShapeBase*>(item)) body = s->rb.Get();
        ASSERT_NE(body, nullptr) << c.kind;
        // A shower of candy on the right-hand side.
        for (int i = 0; i < 12; ++i) Drop({0.6f + 0.05f * float(i % 3), 2.5f + 0.3f * float(i)});
        float maxDrift = 0.0f, maxTurn = 0.0f;
        for (int f = 0; f < 180; ++f) {
            Frames(1);
            // The pin's place on the body is turned into world space each frame; its distance from
            // the spawn point is how far the piece has slipped.
            eng::Vec2 pin = body->gameObject().transform().TransformPoint(c.pinOnBody);
            maxDrift = std::max(maxDrift, (pin - pinAt).Length());
            maxTurn = std::max(maxTurn, std::fabs(body->rotation()));
        }
        EXPECT_LT(maxDrift, 0.05f) << c.kind << " " << c.data;
        EXPECT_GT(maxTurn, 5.0f) << c.kind << " " << c.data;
    }
}

TEST_F(PinnedTest, ABalancedPinnedBoardSpringsBackTowardsRest)
{
    auto* pin = Spawn<PinBoard1>("PinBoard1", {0, 0}, R"({"mass":1,"size":{"x":2,"y":0.3},"pivot":{"x":0,"y":0}})");
    Frames(1);
    // With the pin at the centre, weight has no lever to turn the board, so gravity cannot be what
    // brings it back.
    pin->rb->SetAngularVelocity(-240.0f);
    float maxTurn = 0.0f;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        maxTurn = std::max(maxTurn, std::fabs(pin->rb->rotation()));
    }
    Frames(360);
    // Asks for a real swing first, so that the next check means something: a peak of 30 degrees
    // must have shrunk below 10.
    EXPECT_GT(maxTurn, 10.0f);
    EXPECT_LT(std::fabs(pin->rb->rotation()), maxTurn / 3.0f);
}

} // namespace
