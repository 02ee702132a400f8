/*
 * Puts the frog into a running physics world, places still candy circles and line boxes in its
 * mouth zones, steps time, and checks the state, fill volume, face picture and recorded losses and
 * retries that follow. Most cases build the frog from its item template through the fixture's
 * helper, because the zones, the animator and the pictures come from there; one case adds the bare
 * component instead. What lies in a zone is noticed only as frames run, so checks on candy and
 * lines come after some stepping, while direct calls such as ForceSmile show their result at once.
 */
#include "LevelFixture.h"
#include "level/FlipGlass.h"
#include "level/GameAssets.h"
#include "level/Glass.h"
#include "level/Pipe.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace leveltest {
namespace {

class GlassTest : public LevelTest {
protected:
    // A frog standing on a board, settled.
    Glass* MakeFrog(const std::string& data = "{}")
    {
        Ground({0, -1.0f}, {4, 0.4f});
        auto* parent = eng::GameObject::Create("Level");
        Glass* frog = static_cast<Glass*>(GameAssets::Item("Glass", &parent->transform()));
        EXPECT_NE(frog, nullptr);
        frog->transform().SetPosition({0, -0.02f});
        // The data goes in before any step runs, so a flag such as manualSmile is already in force
        // at the frog's first check.
        frog->Deserialize(data);
        Seconds(0.5f);
        return frog;
    }
    // A still candy drop at the centre of mouth zone `i`.
    eng::GameObject* CandyIn(Glass* frog, int i)
    {
        // at() throws for an index the frog has no zone for, so a wrong index fails here and never
        // reads past the end.
        eng::CircleCollider2D* zone = frog->triggers().at(size_t(i)).Get();
        auto* drop = eng::GameObject::Create("Candy");
        drop->SetLayer(eng::Layers::Drop);
        drop->SetTag("Drop");
        drop->transform().SetPosition(zone->transform().position());
        // Gravity does not pull a kinematic body, so the candy stays in its zone however long the
        // test runs.
        drop->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
        drop->AddComponent<eng::CircleCollider2D>()->SetRadius(0.1f);
        return drop;
    }
    static std::string FacePicture(Glass* frog)
    {
        // Needs the Art/Face child that comes with the template; a frog made by adding the bare
        // component cannot be passed here.
        return frog->transform().Find("Art/Face")->gameObject().GetComponent<eng::SpriteRenderer>()->sprite().path();
    }
};

TEST_F(GlassTest, TheShippedFrogStandsStillWithThreeZonesInItsMouth)
{
    Glass* frog = MakeFrog();
    ASSERT_EQ(frog->triggers().size(), 3u);
    for (auto& zone : frog->triggers()) {
        EXPECT_TRUE(zone->isTrigger());
        // Measured in the frog's own space, so the limits hold wherever the frog came to rest.
        eng::Vec2 local = frog->transform().InverseTransformPoint(zone->transform().position());
        EXPECT_LT(std::abs(local.x), 0.54f) << "inside the lips";
        EXPECT_LT(local.y, 0.0f) << "down in the bowl";
    }
    eng::Vec2 settled = frog->transform().position();
    Seconds(3.0f);
    EXPECT_NEAR(frog->transform().position().y, settled.y, 0.01f);
    EXPECT_NEAR(frog->transform().rotation(), 0.0f, 1.0f);
    EXPECT_EQ(frog->state, Glass::FrogState::Sad);
    EXPECT_EQ(FacePicture(frog), "Sprites/Frog/face_sad");
}

TEST_F(GlassTest, CandyInSomeZonesExcitesItAndInEveryZoneAtOnceFillsIt)
{
    Glass* frog = MakeFrog();
    eng::GameObject* a = CandyIn(frog, 0);
    CandyIn(frog, 2);
    Frames(3);
    EXPECT_EQ(frog->state, Glass::FrogState::Excited);
    EXPECT_TRUE(frog->IsExcited());
    // Two of the three zones are filled: the count says 2, but the volume stays at 0 instead of
    // two thirds, and there is no smile yet.
    EXPECT_EQ(frog->statusCount(), 2);
    EXPECT_EQ(frog->Volume(), 0.0f);
    EXPECT_FALSE(frog->isSmiling());

    eng::World::Get().DestroyImmediate(a);
    Frames(3);
    EXPECT_EQ(frog->state, Glass::FrogState::Excited) << "excitement is never taken back";

    // Zone 2 still holds its candy from the start of the test, so filling 0 and 1 makes all three
    // occupied at the same time.
    CandyIn(frog, 0);
    CandyIn(frog, 1);
    Frames(3);
    EXPECT_TRUE(frog->isSmiling());
    EXPECT_EQ(frog->state, Glass::FrogState::Happy);
    EXPECT_EQ(frog->Volume(), 1.0f);
    EXPECT_EQ(FacePicture(frog), "Sprites/Frog/face_happy");

    // Full for good: candy leaving and a line in the mouth change nothing now.
    for (auto* c : eng::World::Get().FindObjectsOfType<eng::CircleCollider2D>())
        if (c->gameObject().name() == "Candy") eng::World::Get().DestroyImmediate(&c->gameObject());
    LineBox(frog->triggers()[1]->transform().position(), {0.4f, 0.1f});
    // Longer than the three seconds between a death and its retry, so a loss started by this line
    // would also show up in the retry count.
    Seconds(4.0f);
    EXPECT_TRUE(frog->isSmiling());
    EXPECT_EQ(frog->state, Glass::FrogState::Happy);
    EXPECT_EQ(flow.retries, 0);
    EXPECT_TRUE(flow.losses.empty());
}

TEST_F(GlassTest, ALineTouchingAnyZoneKillsItEvenWhenEveryZoneHoldsCandy)
{
    Glass* frog = MakeFrog();
    for (int i = 0; i < 3; ++i) CandyIn(frog, i);
    // No frame runs between placing the candy and the line, so the frog meets both together and
    // the line has to win.
    LineBox(frog->triggers()[2]->transform().position() + eng::Vec2{0.1f, 0}, {0.3f, 0.08f});
    Frames(2);
    EXPECT_EQ(frog->state, Glass::FrogState::Die);
    EXPECT_FALSE(frog->isSmiling());
    EXPECT_EQ(FacePicture(frog), "Sprites/Frog/face_dead");
    EXPECT_EQ(flow.losses, std::vector<LossReason>{LossReason::FrogScared}) << "the player is told at once";
    // The level starts again three seconds later, asked once.
    Seconds(2.8f);
    // Two frames and 2.8 seconds are still short of the delay; 0.4 more pass it. The last 4
    // seconds leave room for a second request to show itself.
    EXPECT_EQ(flow.retries, 0);
    Seconds(0.4f);
    EXPECT_EQ(flow.retries, 1);
    Seconds(4.0f);
    EXPECT_EQ(flow.retries, 1);
}

TEST_F(GlassTest, AManualFrogOnlySmilesWhenTold)
{
    Glass* frog = MakeFrog(R"({"manualSmile":true})");
    for (int i = 0; i < 3; ++i) CandyIn(frog, i);
    LineBox(frog->triggers()[1]->transform().position(), {0.3f, 0.08f});
    Seconds(1.0f);
    EXPECT_EQ(frog->state, Glass::FrogState::Sad);
    EXPECT_FALSE(frog->isSmiling());
    frog->ForceSmile();
    EXPECT_TRUE(frog->isSmiling());
    EXPECT_EQ(frog->state, Glass::FrogState::Happy);
    // No frame runs after the reset, so this sees the effect of the call alone, with the candy and
    // the line still in the mouth.
    frog->ResetState();
    EXPECT_EQ(frog->state, Glass::FrogState::Sad);
    EXPECT_FALSE(frog->isSmiling());
}

TEST_F(GlassTest, AFrogWithoutZonesSmilesAtItsFirstCheck)
{
    auto* o = eng::GameObject::Create("Bare");
    Glass* frog = o->AddComponent<Glass>();
    EXPECT_EQ(frog->Volume(), 0.0f);
    // With no zones, "every zone holds candy" is true of the empty list, so a single frame is
    // enough to fill the frog. Before it, the volume is still 0.
    Frame();
    EXPECT_TRUE(frog->isSmiling());
    EXPECT_EQ(frog->state, Glass::FrogState::Happy);
}

TEST_F(GlassTest, TheFaceFollowsTheTriggersAndTheFlipFlag)
{
    Glass* frog = MakeFrog();
    eng::Animator* anim = frog->frogAnim.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsInState("Sad"));
    frog->OnStartDrawing();
    // A trigger only moves the animator at its next update, so a frame has to pass before the
    // state or the picture is read. The flip flag below is a plain parameter and can be read back
    // at once.
    Frame();
    EXPECT_TRUE(anim->IsInState("Look"));
    EXPECT_EQ(FacePicture(frog), "Sprites/Frog/face_look");
    frog->PlayAnimDie();
    Frame();
    EXPECT_TRUE(anim->IsInState("Dead"));
    EXPECT_NE(frog->state, Glass::FrogState::Die) << "the animation alone changes no state";
    frog->SetupInFlipMode();
    EXPECT_TRUE(anim->GetBool("IsInFlip"));
}

TEST_F(GlassTest, TheSkinGivesTheBodyPictureAndTheHat)
{
    struct Case {
        const char* skin;
        const char* body;
        const char* hat;
    };
    const Case cases[] = {{"frog_green", "Sprites/Frog/frog_body", ""},
                          {"frog_pink", "Sprites/Frog/frog_body_pink", "Cosmetics/Hat/hat_flower"},
                          {"frog_gold", "Sprites/Frog/frog_body_gold", "Cosmetics/Hat/hat_crown"}};
    for (const Case& c : cases) {
        // Has to be set before the frog is made, since the skin is expected to be on by the time
        // MakeFrog returns.
        PlayerData::Instance()->usedGlass = c.skin;
        Glass* frog = MakeFrog();
        auto* body = frog->transform().Find("Art/Body")->gameObject().GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(body->sprite().path(), c.body) << c.skin;
        EXPECT_EQ(frog->hat->sprite().path(), c.hat) << c.skin;
        // The skin stays on when the face changes.
        frog->ForceSmile();
        Frame();
        EXPECT_EQ(body->sprite().path(), c.body) << c.skin;
        // The next frog is placed at the same spot, so this one must be gone or the two would
        // collide.
        eng::World::Get().DestroyImmediate(&frog->gameObject());
    }
}

TEST_F(GlassTest, FillWithWaterPutsADropOnEveryZoneWithoutCountingIt)
{
    Glass* frog = MakeFrog();
    frog->FillWithWater();
    ASSERT_NE(Pipe::waterContainer(), nullptr);
    ASSERT_EQ(Pipe::waterContainer()->childCount(), 3);
    // Compared before any frame runs, while each drop still sits exactly on its zone; later the
    // physics could have moved it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Pipe::waterContainer()->GetChild(i)->position(), frog->triggers()[size_t(i)]->transform().position());
    EXPECT_EQ(WaterDrop::Count(), 0);
    Frames(5);
    EXPECT_TRUE(frog->isSmiling());
}

TEST_F(GlassTest, FlipGlassHearsTheStartAndTheStayOfACollision)
{
    Glass* frog = MakeFrog();
    // MakeFrog has already let the frog settle, so its first contact came before FlipGlass
    // existed. Lifting it makes it land again with the listeners in place.
    frog->transform().SetPosition({0, 1.0f});
    auto* flip = frog->gameObject().AddComponent<FlipGlass>();
    int collided = 0, stuck = 0;
    flip->onCollided.AddListener([&] { ++collided; });
    flip->onStick.AddListener([&] { ++stuck; });
    Seconds(1.5f);
    EXPECT_GE(collided, 1);
    EXPECT_GT(stuck, 20) << "every step while it rests on the board";
}

} // namespace
} // namespace leveltest
