#include <cmath>

#include "DrawingFixture.h"
#include "drawing/HintDesign.h"

using drawingtest::DrawingTest;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kEps = 1e-3f;

Metadata::Hint MakeHint(Vec2 position, float rotation, std::vector<Vec2> points)
{
    Metadata::Hint h;
    h.position = Vec3(position, 0.0f);
    h.rotation = rotation;
    h.points = std::move(points);
    return h;
}

TEST_F(DrawingTest, AHintsTouchAreaIsItsStrokesBoxPlusAMargin)
{
    struct Case {
        std::vector<Vec2> points;
        Vec2 offset;
        Vec2 size;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, {0.5f, 0}, {1.1f, 0.1f}},           // flat: the margin gives it height
        {{{0, 0}, {2, 1}, {1, 3}}, {1, 1.5f}, {2.1f, 3.1f}},
        {{{-1, -1}}, {-1, -1}, {0.1f, 0.1f}},                   // a dot
    };
    for (const Case& c : cases) {
        eng::GameObject* o = eng::Templates::Instantiate("Items/Hint");
        ASSERT_NE(o, nullptr);
        auto* hint = o->GetComponent<Hint>();
        hint->SetData(c.points);
        ASSERT_EQ(hint->lineRenderer->positionCount(), int(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(hint->lineRenderer->GetPosition(int(i)), Vec3(c.points[i], 0.0f));
        EXPECT_NEAR(hint->boxCollider->offset().x, c.offset.x, kEps);
        EXPECT_NEAR(hint->boxCollider->offset().y, c.offset.y, kEps);
        EXPECT_NEAR(hint->boxCollider->size().x, c.size.x, kEps);
        EXPECT_NEAR(hint->boxCollider->size().y, c.size.y, kEps);
        EXPECT_TRUE(hint->boxCollider->isTrigger()) << "candy must pass through hints";
        EXPECT_TRUE(o->CompareTag("Hint"));
    }
}

TEST_F(DrawingTest, AOnePointHintIsATapShownByTheHandAndALineHintHidesTheHandAgain)
{
    eng::GameObject* o = eng::Templates::Instantiate("Items/Hint");
    ASSERT_NE(o, nullptr);
    auto* hint = o->GetComponent<Hint>();
    ASSERT_NE(hint->tapMark.Get(), nullptr);
    o->transform().SetPosition({2, 1});
    const std::vector<Vec2> tap = {{0.5f, -0.5f}};
    hint->SetData(tap);
    EXPECT_TRUE(hint->tapMark->gameObject().activeSelf());
    const Vec2 fingertip = hint->tapMark->transform().position() + Hint::TAP_MARK_FINGERTIP;
    EXPECT_NEAR(fingertip.x, 2.5f, kEps);
    EXPECT_NEAR(fingertip.y, 0.5f, kEps);
    // The same hint made again for a stroke (hints are reused) shows no hand.
    const std::vector<Vec2> line = {{0, 0}, {1, 0}};
    hint->SetData(line);
    EXPECT_FALSE(hint->tapMark->gameObject().activeSelf());
}

TEST_F(DrawingTest, HintShowsEverySolutionStrokeInPlace)
{
    LevelWithHints({MakeHint({-2, 3}, 0, {{0, 0}, {1, 0}}), MakeHint({2, -1}, 90, {{0, 0}, {0.5f, 0.5f}, {1, 0}})});
    draw->Hint();
    EXPECT_TRUE(draw->isHintShown());
    ASSERT_EQ(draw->Hints().size(), 2u);
    Hint* second = draw->Hints()[1].Get();
    EXPECT_NEAR(second->transform().position().x, 2.0f, kEps);
    EXPECT_NEAR(second->transform().position().y, -1.0f, kEps);
    EXPECT_NEAR(second->transform().rotation(), 90.0f, kEps);
    EXPECT_EQ(second->lineRenderer->positionCount(), 3);
    EXPECT_TRUE(second->gameObject().activeSelf());

    // Shown hints go with the level's lines.
    draw->ClearLines();
    EXPECT_TRUE(draw->Hints().empty());
    Frame();
    EXPECT_EQ(eng::World::Get().FindObjectOfType<Hint>(), nullptr);
}

TEST_F(DrawingTest, AStrokeThroughTwoHintsTracesBothInTouchOrderAndLeavesNoLineOfItsOwn)
{
    // Two upright hints; the stroke crosses the right one first.
    LevelWithHints({MakeHint({-1, 0}, 0, {{0, -1}, {0, 0}, {0.2f, 1}}), MakeHint({1, 0}, 0, {{0, -1}, {0, 1}})});
    draw->Hint();
    Frame(); // the hints' touch areas enter the physics world

    Stroke({{2, 0}, {0, 0}, {-2, 0}});
    EXPECT_NEAR(draw->InkUsed(), 4.0f, kEps) << "the thrown-away stroke's ink stays spent";
    ASSERT_EQ(draw->Lines().size(), 2u);
    EXPECT_TRUE(draw->Hints().empty());
    EXPECT_EQ(flow.simulations, 1);

    struct Expect {
        Vec2 position;
        std::vector<Vec2> points;
    };
    const Expect expected[] = {{{1, 0}, {{0, -1}, {0, 1}}}, {{-1, 0}, {{0, -1}, {0, 0}, {0.2f, 1}}}};
    for (size_t i = 0; i < 2; ++i) {
        Line* line = draw->Lines()[i].Get();
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->transform().position().x, expected[i].position.x, kEps) << "line " << i;
        EXPECT_NEAR(line->transform().position().y, expected[i].position.y, kEps) << "line " << i;
        const auto& pts = line->lineRenderer->positions();
        ASSERT_EQ(pts.size(), expected[i].points.size());
        for (size_t k = 0; k < pts.size(); ++k) EXPECT_EQ(pts[k].xy(), expected[i].points[k]);
        EXPECT_EQ(line->colliders.size(), pts.size() - 1);
        EXPECT_EQ(EnabledColliders(*line), int(pts.size() - 1));
        EXPECT_TRUE(line->rb->simulated());
        EXPECT_NEAR(line->rb->mass(), i == 0 ? 1.0f : (1.0f + std::sqrt(1.04f)) * 0.5f, kEps);
    }
    // Only the last traced line turns black; the other keeps the ink colour.
    EXPECT_EQ(draw->Lines()[0]->lineRenderer->startColor(), draw->UsedPencil().inkColor);
    EXPECT_EQ(draw->Lines()[1]->lineRenderer->startColor(), eng::Color::Black());

    Frame();
    EXPECT_EQ(eng::World::Get().FindObjectOfType<Hint>(), nullptr);
}

TEST_F(DrawingTest, ATurnedHintIsTracedUnturnedAndItsWholeBoxCountsAsTouch)
{
    // A diagonal stroke turned by 90: its touch box reaches far from the drawn outline.
    LevelWithHints({MakeHint({0, 0}, 90, {{0, 0}, {2, 2}})});
    draw->Hint();
    Frame();
    // The turned box spans x -2.05..0.05, y -0.05..2.05; the outline runs from (0,0) to (-2,2).
    // This stroke crosses the box near its corner (-1.9, 0.1), far from the outline.
    Stroke({{-1.9f, -0.5f}, {-1.9f, 0.3f}, {-2.5f, 0.3f}});
    ASSERT_EQ(draw->Lines().size(), 1u);
    Line* line = draw->Lines()[0].Get();
    EXPECT_NEAR(line->transform().rotation(), 0.0f, kEps);
    const auto& pts = line->lineRenderer->positions();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].xy(), Vec2(2, 2));
    EXPECT_NEAR(line->colliders[0]->transform().rotation(), 45.0f, 0.01f);
}

TEST_F(DrawingTest, WithoutMetadataHintsTheTutorialDoesNothing)
{
    draw->ShowTutorial();
    EXPECT_FALSE(draw->isTutorial());
    LevelWithHints({});
    draw->ShowTutorial();
    EXPECT_FALSE(draw->isTutorial());
    Frames(10);
    EXPECT_EQ(draw->pencil()->color().a, 0.0f) << "no hand appears";
}

TEST_F(DrawingTest, TheTutorialHandTracesTheFirstHintUntilTheFirstStrokeWhichClearsTheHints)
{
    LevelWithHints({MakeHint({1, 2}, 90, {{0, 0}, {2, 0}}), MakeHint({-3, -3}, 0, {{0, 0}, {0, 1}})});
    draw->ShowTutorial();
    draw->Hint();
    ASSERT_TRUE(draw->isTutorial());
    ASSERT_EQ(draw->TutorialPath().size(), 2u);
    EXPECT_EQ(draw->TutorialPath()[0], Vec3(1, 2, 0)) << "points plus position, no turn";
    EXPECT_EQ(draw->TutorialPath()[1], Vec3(3, 2, 0));

    // One trace: starts at the first point, ends at the last after 1.25 s, fades out 0.2 s, and
    // starts over on the next frame.
    Frame();
    EXPECT_NEAR(draw->pencil()->transform().position().x, 1.0f, 0.01f);
    Frames(38); // ~0.65 s: near the middle (eased in and out)
    EXPECT_NEAR(draw->pencil()->transform().position().x, 2.0f, 0.15f);
    EXPECT_GT(draw->pencil()->color().a, 0.99f);
    Frames(38); // ~1.28 s: at the end, fading out
    EXPECT_NEAR(draw->pencil()->transform().position().x, 3.0f, 0.01f);
    EXPECT_LT(draw->pencil()->color().a, 1.0f);
    Frames(16); // ~1.55 s: the next trace has begun
    EXPECT_LT(draw->pencil()->transform().position().x, 1.2f);

    // A first stroke that touches no hint becomes a normal line; every hint disappears.
    Stroke({{-1, -5}, {1, -5}});
    EXPECT_FALSE(draw->isTutorial());
    EXPECT_TRUE(draw->Hints().empty());
    ASSERT_EQ(draw->Lines().size(), 1u);
    EXPECT_EQ(draw->Lines()[0]->colliders.size(), 1u);
    Frames(30);
    EXPECT_EQ(eng::World::Get().FindObjectOfType<Hint>(), nullptr);
    EXPECT_EQ(draw->pencil()->color().a, 0.0f) << "the pencil faded out after the stroke and the hand is gone";
}

TEST_F(DrawingTest, HintDesignDrawsItsPointsInRed)
{
    auto* design = eng::GameObject::Create("Design")->AddComponent<HintDesign>();
    design->points = {{0, 0}, {1, 1}, {2, 0}};
    design->Refresh();
    auto* r = design->gameObject().GetComponent<eng::LineRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->useWorldSpace());
    EXPECT_EQ(r->positionCount(), 3);
    EXPECT_EQ(r->startColor(), eng::Color(1, 0, 0, 1));
}

} // namespace
