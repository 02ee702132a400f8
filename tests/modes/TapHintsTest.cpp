#include <string>

#include "OnScreenFixture.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "level/props/RemoveOnTouch.h"
#include "platform/physics/Physics2D.h"

namespace modestest {
namespace {

// A hint of one point is a tap on a piece the player removes. Moved in the editor, a piece can
// leave its tap on empty ground, where the "tap" would draw a crumb of line and start the candy.
class TapHintsTest : public OnScreenTest {
protected:
    void SetUp() override { Start(INKFROG_SOURCE_DIR "/assets"); }
};

TEST_F(TapHintsTest, EveryShippedTapLandsOnAPieceThePlayerRemoves)
{
    ForEachMainLevel([](Mode&) {
        eng::Physics2D::SyncTransforms();
        const Metadata* metadata = LevelController::Instance() ? LevelController::Instance()->metadata() : nullptr;
        ASSERT_NE(metadata, nullptr);
        for (const Metadata::Hint& hint : metadata->data.hints) {
            if (hint.points.size() != 1) continue;
            const eng::Vec2 at = hint.position.xy() + hint.points.front().Rotated(hint.rotation);
            EXPECT_NE(RemoveOnTouch::Under(at), nullptr) << "the tap at " << at.x << ", " << at.y << " lands on no removable piece";
        }
    });
}

} // namespace
} // namespace modestest
