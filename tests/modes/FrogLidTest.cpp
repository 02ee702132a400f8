#include "EndlessChallengeFixture.h"
#include "economy/CosmeticDatabase.h"
#include "level/props/StaticShapes.h"
#include "platform/render/SpriteRenderer.h"

namespace modestest {
namespace {

// The shipped challenges that put a lid on the frog (Flip and Don't Drop).
class FrogLidTest : public EndlessChallengeTest {
protected:
    LidStatic* Lid() const
    {
        auto lids = controller->gameMode()->levelTransform()->gameObject().GetComponentsInChildren<LidStatic>();
        return lids.empty() ? nullptr : lids.front();
    }
    Glass* Frog() const
    {
        auto frogs = controller->gameMode()->levelTransform()->gameObject().GetComponentsInChildren<Glass>();
        return frogs.empty() ? nullptr : frogs.front();
    }
};

// The lid stands in for the hat, so a skin with a hat lends the lid that hat's picture.
TEST_F(FrogLidTest, TheLidOnTheFrogShowsTheHatOfThePlayersSkin)
{
    struct Case {
        const char* game;
        const char* skin;
        const char* picture;
    };
    const Case cases[] = {
        {LevelController::FLIP, "frog_green", "Sprites/Items/lid_static"},
        {LevelController::FLIP, "frog_gold", "Cosmetics/Hat/hat_crown"},
        {LevelController::DONT_DROP, "frog_green", "Sprites/Items/lid_static"},
        {LevelController::DONT_DROP, "frog_purple", "Cosmetics/Hat/hat_top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " with " << c.skin);
        CosmeticDatabase::Instance()->UnlockGlass(c.skin);
        record().usedGlass = c.skin;
        record().Save();
        controller->StartGame(c.game, 1, false);
        ASSERT_NE(controller->gameMode(), nullptr);
        Frames(3);
        LidStatic* lid = Lid();
        Glass* frog = Frog();
        ASSERT_NE(lid, nullptr);
        ASSERT_NE(frog, nullptr);
        EXPECT_EQ(lid->transform().parent(), &frog->transform());
        EXPECT_EQ(lid->gameObject().GetComponent<eng::SpriteRenderer>()->sprite().path(), c.picture);
        EXPECT_FALSE(frog->hat->enabled()) << "the frog wears the lid, not its hat";
        if (frog->hat->sprite()) {
            // The lent hat is drawn where the frog's own would be, on its head.
            const auto lidPlace = lid->gameObject().GetComponent<eng::SpriteRenderer>()->bounds();
            const auto hatPlace = frog->hat->bounds();
            ASSERT_TRUE(lidPlace && hatPlace);
            EXPECT_NEAR(lidPlace->Center().x, hatPlace->Center().x, 0.01f);
            EXPECT_NEAR(lidPlace->Center().y, hatPlace->Center().y, 0.01f);
        }
        controller->TearDown();
        Frame();
    }
}

} // namespace
} // namespace modestest
