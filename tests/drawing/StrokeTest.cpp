/*
 * Draws strokes with scripted pointer moves and checks the preview, the ink, the resulting lines
 * and what is asked of the game. While the finger is down, accepted points gather in the preview
 * and the current line collects disabled segment colliders. The release centres the line on its
 * stroke, switches its body and colliders on and requests the simulation. Other tests cover
 * blocked paths, presses that must not draw, pooling, teardown, pencils and the falling line. Ink
 * adds up over strokes, even across ClearLines, until Initialize sets it back to zero.
 */
#include <cmath>

#include "DrawingFixture.h"
#include "level/props/RemoveOnTouch.h"
#include "frame/Sounds.h"
#include "platform/log/LogCapture.h"

using drawingtest::DrawingTest;
using eng::Vec2;
using eng::Vec3;

namespace {

// Points travel from world to screen and back before they are stored, so they are compared with a
// tolerance.
constexpr float kEps = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

TEST_F(DrawingTest, AStrokeBecomesALineWithItsPointsItsInkAndItsColliders)
{
    int begins = 0, ends = 0;
    draw->onDrawBegin().AddListener([&] { ++begins; });
    draw->onDrawEnded().AddListener([&] { ++ends; });

    Press({-2, 0});
    ASSERT_NE(draw->currentLine(), nullptr);
    EXPECT_TRUE(draw->isDrawing());
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(flow.preSimulations, 1);
    EXPECT_EQ(flow.simulations, 0);
    MoveTo({-1, 0});
    MoveTo({0, 0});
    MoveTo({1, 0});
    MoveTo({1, 1});
    const std::vector<Vec2> drawn{{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {1, 1}};
    ASSERT_EQ(StrokePoints().size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) ExpectNear(StrokePoints()[i].xy(), drawn[i], "preview point");
    // The first point costs nothing; the four segments after it are 1 unit long each, which makes
    // 4.
    EXPECT_NEAR(draw->InkUsed(), 4.0f, kEps);
    // Fetched before the release, which clears currentLine, to prove that the listed line is the
    // same object and not a copy.
    Line* line = draw->currentLine();
    Release();

    EXPECT_EQ(draw->currentLine(), nullptr);
    EXPECT_FALSE(draw->isDrawing());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(flow.simulations, 1);
    EXPECT_TRUE(StrokePoints().empty());
    ASSERT_EQ(draw->Lines().size(), 1u);
    EXPECT_EQ(draw->Lines()[0].Get(), line);

    // The line's origin is the middle of the stroke's box; its points are drawn around it.
    const Vec2 c{-0.5f, 0.5f};
    // The stroke's box spans x -2 to 1 and y 0 to 1, so its middle is (-0.5, 0.5) and the first
    // point (-2, 0) is stored as (-1.5, -0.5).
    ExpectNear(line->transform().position(), c, "line origin");
    const auto& local = line->lineRenderer->positions();
    ASSERT_EQ(local.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) ExpectNear(local[i].xy(), drawn[i] - c, "line point");
    EXPECT_EQ(line->lineRenderer->startColor(), eng::Color::Black());

    // One collider per segment, still where it was drawn, spanning point to point.
    ASSERT_EQ(line->colliders.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        eng::BoxCollider2D* box = line->colliders[i].Get();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->transform().parent(), &line->transform());
        // The segments are children of the line, yet moving the line's origin on release must not
        // shift them in the world: the last one stays centred on (1, 0.5).
        ExpectNear(box->transform().position(), (drawn[i] + drawn[i + 1]) * 0.5f, "segment centre");
        EXPECT_NEAR(box->size().x, 1.0f, kEps);
        EXPECT_NEAR(box->size().y, draw->strokeRenderer()->startWidth(), kEps);
        // Adding 360 before the remainder maps equal angles to one value, such as -270 to 90.
        // Segment 3 runs from (1, 0) to (1, 1) and is the upright one.
        EXPECT_NEAR(std::fmod(box->transform().rotation() + 360.0f, 360.0f), i == 3 ? 90.0f : 0.0f, 0.01f);
    }
    EXPECT_TRUE(line->rb->simulated());
    // Mass is half the length drawn: 4 units give 2.
    EXPECT_NEAR(line->rb->mass(), 2.0f, kEps);

    // A second stroke adds to the ink; the simulation request is repeated (the game acts once).
    Stroke({{-2, -3}, {0, -3}});
    EXPECT_NEAR(draw->InkUsed(), 6.0f, kEps);
    EXPECT_EQ(draw->Lines().size(), 2u);
    EXPECT_EQ(flow.preSimulations, 2);
}

TEST_F(DrawingTest, APointIsTestedOnlyOnceTheFingerIsMoreThanTheMinimumStepAway)
{
    Press({0, 0});
    MoveTo({0.04f, 0});
    EXPECT_EQ(StrokePoints().size(), 1u) << "0.04 is under the minimum step";
    MoveTo({0.05f, 0});
    EXPECT_EQ(StrokePoints().size(), 1u) << "exactly the minimum step is not more than it";
    // The finger is just 0.03 from its previous position but 0.08 from the last accepted point,
    // and it is the latter distance that counts.
    MoveTo({0.08f, 0});
    ASSERT_EQ(StrokePoints().size(), 2u);
    ExpectNear(StrokePoints()[1].xy(), {0.08f, 0}, "accepted point");

    // Slow movement: 0.03 a frame adds a point every second frame.
    for (int i = 1; i <= 6; ++i) MoveTo({0.08f + 0.03f * float(i), 0});
    // The finger passes 0.11, 0.14, 0.17, 0.20, 0.23 and 0.26. At 0.11 it is 0.03 past the
    // accepted 0.08 and is skipped; at 0.14 it is 0.06 past and accepted. Three new points join
    // the two earlier ones.
    ASSERT_EQ(StrokePoints().size(), 5u);
    ExpectNear(StrokePoints()[2].xy(), {0.14f, 0}, "slow point 1");
    ExpectNear(StrokePoints()[4].xy(), {0.26f, 0}, "slow point 3");
    // Skipped positions lose no ink, because the next accepted segment covers their distance: 0.08
    // + 3 x 0.06 = 0.26.
    EXPECT_NEAR(draw->InkUsed(), 0.26f, kEps);
    Release();
}

TEST_F(DrawingTest, ABlockedPathShowsTheInvalidSegmentAndGetsNoCollider)
{
    // The wall covers x -0.25 to 0.25 and y -1 to 1.
    Wall({0, 0}, {0.5f, 2.0f});
    Press({-2, 0});
    MoveTo({-1, 0});
    MoveTo({1, 0}); // through the wall
    ASSERT_EQ(StrokePoints().size(), 2u);
    eng::LineRenderer* invalid = draw->invalidRenderer();
    ASSERT_EQ(invalid->positionCount(), 2);
    ExpectNear(invalid->GetPosition(0).xy(), {-1, 0}, "invalid start is the last accepted point");
    ExpectNear(invalid->GetPosition(1).xy(), {1, 0}, "invalid end is the finger");
    // The refused segment costs no ink; what is paid for is the step from -2 to -1.
    EXPECT_NEAR(draw->InkUsed(), 1.0f, kEps);
    EXPECT_EQ(draw->currentLine()->colliders.size(), 1u);

    MoveTo({2, 0}); // still blocked: the ray starts at the last accepted point
    EXPECT_EQ(StrokePoints().size(), 2u);
    ExpectNear(invalid->GetPosition(0).xy(), {-1, 0}, "invalid start");

    MoveTo({-1, 2}); // clear again: the stroke resumes from the last accepted point
    ASSERT_EQ(StrokePoints().size(), 3u);
    EXPECT_EQ(invalid->positionCount(), 0);
    Line* line = draw->currentLine();
    Release();

    ASSERT_EQ(line->colliders.size(), 2u);
    for (auto& c : line->colliders) {
        // The bounds start at their left edge, so a collider clears the wall if its right edge is
        // left of -0.25 or its left edge is right of 0.25.
        eng::Rect b = c->bounds();
        EXPECT_TRUE(b.x + b.w < -0.25f || b.x > 0.25f) << "a collider reaches into the wall";
    }
}

TEST_F(DrawingTest, ABlockedStrokeBuzzesOnceAStroke)
{
    Sounds* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
    sounds->Sfx_Line_Blocked = SoundClip::Load("Audio/line_blocked");
    int buzzes = 0;
    // The comparison adds 1 for the blocked sound and 0 for any other clip.
    Sounds::OnPlayed = [&buzzes](const std::string& path) { buzzes += path == "Audio/line_blocked"; };
    Wall({0, 0}, {0.5f, 2.0f});
    for (int stroke = 1; stroke <= 2; ++stroke) {
        const float side = stroke == 1 ? -1.0f : 1.0f; // the second stroke on the other side of the wall
        Press({2 * side, 0});
        MoveTo({side, 0});
        EXPECT_EQ(buzzes, stroke - 1) << "a free path is silent";
        MoveTo({-side, 0});
        MoveTo({-2 * side, 0});
        MoveTo({side, 2});
        MoveTo({-side, 0.5f}); // blocked again in the same stroke
        // The moves to -side and to -2 * side were both blocked, yet the count rises by one for
        // the stroke.
        EXPECT_EQ(buzzes, stroke);
        Release();
    }
    // The hook is static and refers to the local counter, so it must be cleared before this test
    // returns.
    Sounds::OnPlayed = nullptr;
}

TEST_F(DrawingTest, SegmentCollidersWaitForTheReleaseSoAStrokeMayCrossItselfButNotAFinishedLine)
{
    Press({-1, 0});
    MoveTo({1, 0});
    MoveTo({0, 1});
    MoveTo({0, -1}); // crosses its own first segment
    Line* line = draw->currentLine();
    ASSERT_EQ(StrokePoints().size(), 4u);
    EXPECT_EQ(line->colliders.size(), 3u);
    // The colliders already exist but are disabled, so the path check does not hit the stroke's
    // own segments.
    EXPECT_EQ(EnabledColliders(*line), 0);
    EXPECT_FALSE(line->rb->simulated());
    Release();
    EXPECT_EQ(EnabledColliders(*line), 3);
    EXPECT_TRUE(line->rb->simulated());

    // Strokes are blocked by the finished line (layer "Line").
    eng::Physics2D::Get().SetGravity({0, 0});
    // With gravity off the finished line stays where it was drawn, and this path down x = -0.5
    // meets its first segment at y = 0.
    Press({-0.5f, 2});
    MoveTo({-0.5f, -2});
    EXPECT_EQ(StrokePoints().size(), 1u);
    EXPECT_EQ(draw->invalidRenderer()->positionCount(), 2);
    Release();
}

TEST_F(DrawingTest, MassGrowsWithLengthBetweenItsLimits)
{
    struct Case {
        std::vector<Vec2> path;
        float ink;
        float mass;
    };
    // Mass is half the ink, kept between 0.001 and 4. A length of 3.2 gives 1.6; a length of 10
    // would give 5 and is cut to 4; a tap has no length and gets the lower limit.
    const Case cases[] = {
        {{{0, 0}}, 0.0f, 0.001f},                       // a tap: one point, no collider
        {{{0, 0}, {1, 0}}, 1.0f, 0.5f},
        {{{0, 0}, {2, 0}, {2, 1.2f}}, 3.2f, 1.6f},
        {{{-4, -4}, {4, -4}, {4, -2}}, 10.0f, 4.0f},   // capped
    };
    float ink = 0.0f;
    for (const Case& c : cases) {
        draw->ClearLines();
        Stroke(c.path);
        // ClearLines empties the list but leaves the spent ink, so the expected ink is a running
        // total while the mass depends on this stroke alone.
        ink += c.ink;
        ASSERT_EQ(draw->Lines().size(), 1u);
        Line* line = draw->Lines()[0].Get();
        EXPECT_NEAR(line->rb->mass(), c.mass, 1e-4f) << "ink " << c.ink;
        EXPECT_EQ(line->colliders.size(), c.path.size() - 1);
        EXPECT_EQ(line->lineRenderer->positionCount(), int(c.path.size()));
        EXPECT_NEAR(draw->InkUsed(), ink, kEps);
    }
    EXPECT_EQ(flow.simulations, int(std::size(cases))) << "even a tap starts the simulation";
}

TEST_F(DrawingTest, TheLineKeepsTheFirstThousandPointsButCollidersCoverTheWholeStroke)
{
    // Back and forth over the same row (allowed while drawing): 1100 accepted points.
    Press({-3, 0});
    float x = -3.0f, dir = 1.0f;
    // The press itself is the first accepted point.
    int accepted = 1;
    while (accepted < 1100) {
        x += 0.06f * dir;
        if (x > 3.0f || x < -3.0f) {
            dir = -dir;
            // Twice the step back undoes the overshoot and moves one step inwards, so the new
            // point is again 0.06 from the last accepted one, above the minimum step, and is
            // accepted too.
            x += 0.12f * dir;
        }
        MoveTo({x, 0});
        ++accepted;
    }
    ASSERT_EQ(StrokePoints().size(), 1100u);
    Line* line = draw->currentLine();
    Release();
    // The cap applies to the points the line draws. All 1100 accepted points still make 1099
    // segments, so the drawn part can be shorter than the solid part.
    EXPECT_EQ(line->lineRenderer->positionCount(), DrawController::MAX_LINE_POINTS);
    EXPECT_EQ(line->colliders.size(), 1099u);
    EXPECT_EQ(EnabledColliders(*line), 1099);
}

TEST_F(DrawingTest, InvalidOnlyStartsAStrokeThatAcceptsNothing)
{
    draw->SetDrawMode(DrawMode::InvalidOnly);
    Press({0, 0});
    MoveTo({1, 0});
    MoveTo({2, 0});
    // The press point is kept even in this mode; both moves after it are refused.
    EXPECT_EQ(StrokePoints().size(), 1u);
    EXPECT_EQ(draw->invalidRenderer()->positionCount(), 2);
    ExpectNear(draw->invalidRenderer()->GetPosition(0).xy(), {0, 0}, "invalid start");
    Line* line = draw->currentLine();
    Release();
    // The result equals a tap: one point, no segments, the lowest mass and no ink, and the
    // simulation is still requested.
    EXPECT_EQ(line->lineRenderer->positionCount(), 1);
    EXPECT_TRUE(line->colliders.empty());
    EXPECT_NEAR(line->rb->mass(), 0.001f, 1e-5f);
    EXPECT_EQ(draw->InkUsed(), 0.0f);
    EXPECT_EQ(flow.simulations, 1);
}

TEST_F(DrawingTest, DisabledFreezesAStrokeAndForceEndFinishesIt)
{
    Press({0, 0});
    MoveTo({1, 0});
    draw->SetDrawMode(DrawMode::Disabled);
    // The move adds no point, but the stroke is kept open rather than ended or thrown away.
    MoveTo({2, 0});
    EXPECT_EQ(StrokePoints().size(), 2u);
    Line* line = draw->currentLine();
    ASSERT_NE(line, nullptr);
    draw->SetDrawMode(DrawMode::Enabled);
    // Passing true finishes the stroke with no pointer release, so the line becomes solid and the
    // simulation is requested as after a normal lift.
    draw->UpdateDrawings(true); // the level was won with the finger still down
    EXPECT_EQ(draw->currentLine(), nullptr);
    EXPECT_TRUE(line->rb->simulated());
    EXPECT_EQ(flow.simulations, 1);
}

TEST_F(DrawingTest, NoStrokeStartsOnADefaultLayerObjectUntilTheFingerSlidesOff)
{
    Wall({0, 0}, {1, 1}, "Default");
    Press({0, 0});
    EXPECT_EQ(draw->currentLine(), nullptr);
    // The press counts as drawing although no line exists yet: the start is tried again while the
    // finger stays down.
    EXPECT_TRUE(draw->isDrawing());
    // The object reaches to x = 0.5, so 0.3 is still on it and 1 is off it.
    MoveTo({0.3f, 0});
    EXPECT_EQ(draw->currentLine(), nullptr);
    EXPECT_EQ(flow.preSimulations, 0);
    MoveTo({1, 0});
    ASSERT_NE(draw->currentLine(), nullptr);
    ExpectNear(StrokePoints()[0].xy(), {1, 0}, "stroke starts off the object");
    Release();

    // An obstacle (not "Default") does not stop a stroke from starting.
    Wall({0, 3}, {1, 1}, "Obstacle");
    Press({0, 3});
    EXPECT_NE(draw->currentLine(), nullptr);
    Release();
}

TEST_F(DrawingTest, APressOnAPieceThePlayerTapsAwayDrawsNothingEvenOnceThePieceIsGone)
{
    eng::BoxCollider2D* piece = Wall({0, 0}, {1, 1});
    piece->gameObject().AddComponent<RemoveOnTouch>();
    // The piece is on the "Obstacle" layer, which alone would let a stroke start, so it is the tap
    // on the removable piece that uses up this press.
    Press({0, 0});
    // Waiting matters: once the piece is gone the spot is empty, and a check of the spot alone
    // would let the held finger start drawing.
    Frames(3); // held on the spot where the piece was
    // Sliding away does not help either, unlike with a "Default" object.
    MoveTo({2, 0});
    EXPECT_EQ(draw->currentLine(), nullptr);
    Release();
    EXPECT_EQ(flow.preSimulations, 0);
    EXPECT_EQ(flow.simulations, 0) << "the candy waits for a stroke";
    EXPECT_FLOAT_EQ(draw->InkUsed(), 0.0f);

    // The next press, on the empty spot, draws as ever.
    Stroke({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(flow.simulations, 1);
}

TEST_F(DrawingTest, TappingAPieceAwayTakesTheShownTapOnItAndLeavesTheOtherHints)
{
    for (float x : {0.0f, 3.0f}) Wall({x, 0}, {1, 1})->gameObject().AddComponent<RemoveOnTouch>();
    Metadata::Hint line{{-3.0f, 2.0f, 0.0f}, 0.0f, {{0, 0}, {1, 0}}};
    Metadata::Hint tapHere{{0.2f, 0.1f, 0.0f}, 0.0f, {{0, 0}}};
    Metadata::Hint tapThere{{3.0f, 0.0f, 0.0f}, 0.0f, {{0, 0}}};
    LevelWithHints({line, tapHere, tapThere});
    draw->Hint();
    ASSERT_EQ(draw->Hints().size(), 3u);
    // The first piece covers -0.5 to 0.5 both ways, so the press at (-0.3, -0.2) and the tap hint
    // at (0.2, 0.1) are on the same piece. The hint goes because of that shared piece, not because
    // the finger hit its mark.
    Press({-0.3f, -0.2f}); // on the first piece, away from its tap mark
    Release();
    ASSERT_EQ(draw->Hints().size(), 2u);
    EXPECT_FALSE(draw->Hints()[0]->TapPoint()) << "the stroke's hint stays";
    EXPECT_TRUE(draw->Hints()[1]->TapPoint()) << "and so does the other piece's tap";
}

TEST_F(DrawingTest, ClearLinesGivesEveryLineAndSegmentBackToThePool)
{
    Stroke({{-2, 0}, {-1, 0}, {0, 0}});
    Stroke({{-2, 2}, {-1, 2}});
    // ClearLines empties the list, so plain pointers are kept to look at the lines afterwards;
    // pooled objects are switched off, not destroyed.
    std::vector<Line*> drawn;
    for (auto& l : draw->Lines()) drawn.push_back(l.Get());
    draw->ClearLines();
    EXPECT_TRUE(draw->Lines().empty());
    for (Line* l : drawn) {
        EXPECT_FALSE(l->gameObject().activeSelf());
        EXPECT_TRUE(l->colliders.empty());
        // The segments are pooled on their own, so they must be detached from the line before it
        // is used again.
        EXPECT_EQ(l->transform().childCount(), 0);
        EXPECT_EQ(l->lineRenderer->positionCount(), 0);
    }
    // The pool hands the same line and segments out again, segments disabled until release.
    Press({0, -2});
    MoveTo({1, -2});
    Line* again = draw->currentLine();
    // Either line will do; the order in which the pool hands out copies is not part of the check.
    EXPECT_TRUE(again == drawn[0] || again == drawn[1]);
    EXPECT_EQ(EnabledColliders(*again), 0);
    Release();
    EXPECT_EQ(EnabledColliders(*again), 1);
}

TEST_F(DrawingTest, ClearingLinesMidStrokeForgetsTheStrokeAndTheHeldFingerStartsAFreshOne)
{
    Press({0, 0});
    MoveTo({1, 0});
    draw->ClearLines();
    EXPECT_EQ(draw->currentLine(), nullptr);
    EXPECT_TRUE(StrokePoints().empty());
    // A stroke that is cleared away does not count as finished, so the game is not asked to start.
    EXPECT_EQ(flow.simulations, 0);

    // The cleared line is idle in the pool; the finger, still down, begins a new stroke there.
    MoveTo({2, 0});
    ASSERT_NE(draw->currentLine(), nullptr);
    ASSERT_EQ(StrokePoints().size(), 1u);
    ExpectNear(StrokePoints()[0].xy(), {2, 0}, "fresh stroke start");
    EXPECT_TRUE(draw->currentLine()->colliders.empty()) << "nothing of the cleared stroke carries over";
    EXPECT_EQ(draw->Lines().size(), 1u);
    MoveTo({3, 0});
    Release();
    EXPECT_EQ(draw->Lines()[0]->colliders.size(), 1u);
    // The middle of (2, 0) and (3, 0); the points at 0 and 1 from the cleared stroke would have
    // pulled it to the left.
    EXPECT_NEAR(draw->Lines()[0]->transform().position().x, 2.5f, kEps);
}

TEST_F(DrawingTest, ALineThatFallsOutOfTheLevelGoesBackToThePoolButStaysListed)
{
    Stroke({{0, -8}, {1, -8}});
    Line* line = draw->Lines()[0].Get();
    // The line starts close to the lower edge of the view at y = -8.9 and falls. The limit of 300
    // frames, five seconds, ends the test with a failure instead of a hang if it does not come
    // back.
    for (int i = 0; i < 300 && line->gameObject().activeSelf(); ++i) Frame();
    EXPECT_FALSE(line->gameObject().activeSelf());
    EXPECT_TRUE(line->colliders.empty());
    EXPECT_EQ(draw->Lines().size(), 1u);

    // Capturing starts here so that the log holds what ClearLines reports. It has to pass over the
    // listed line that is already in the pool.
    eng::LogCapture log;
    draw->ClearLines();
    EXPECT_FALSE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object")) << "given back twice";
    EXPECT_FALSE(log.Contains(eng::Log::Level::Error, "ClearColliders must be called"));
    EXPECT_TRUE(draw->Lines().empty());
}

TEST_F(DrawingTest, ALineReusedAfterFallingOutIsGivenBackOnceWhenTheLinesAreCleared)
{
    Stroke({{0, -8}, {1, -8}});
    Line* fallen = draw->Lines()[0].Get();
    for (int i = 0; i < 300 && fallen->gameObject().activeSelf(); ++i) Frame();
    ASSERT_FALSE(fallen->gameObject().activeSelf());
    // The pool hands the same copy to the next stroke, so the list holds it twice.
    Stroke({{-3, 2}, {-1, 2}});
    ASSERT_EQ(draw->Lines().size(), 2u);
    ASSERT_EQ(draw->Lines()[1].Get(), fallen);

    eng::LogCapture log;
    // Both entries now point to one active line, so being active does not tell them apart, yet the
    // line may be given back just once.
    draw->ClearLines();
    EXPECT_FALSE(log.Contains(eng::Log::Level::Warning, "Unknown Despawn Object"));
    EXPECT_FALSE(fallen->gameObject().activeSelf());
}

TEST_F(DrawingTest, TearDownStopsDrawingAndInitializeStartsTheNextLevelWithNoInkUsed)
{
    Stroke({{0, 0}, {1, 0}});
    Press({0, 2});
    MoveTo({1, 2});
    // Called with a stroke half drawn, which must be dropped together with the finished line.
    draw->TearDown();
    EXPECT_FALSE(draw->enabled());
    EXPECT_TRUE(draw->Lines().empty());
    EXPECT_EQ(draw->currentLine(), nullptr);
    EXPECT_TRUE(StrokePoints().empty());
    MoveTo({2, 2});
    Release();
    // The finger was still down when the controller was disabled, so neither the later move nor
    // the lift may reach it.
    EXPECT_TRUE(draw->Lines().empty()) << "a disabled controller draws nothing";

    draw->Initialize();
    EXPECT_TRUE(draw->enabled());
    EXPECT_EQ(draw->InkUsed(), 0.0f);
    EXPECT_EQ(draw->currentDrawMode(), DrawMode::Enabled);
}

TEST_F(DrawingTest, ThePencilsInkColourPaintsTheStrokeAndItsBlockedSegment)
{
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    const CosmeticPencil* blue = db->GetPencil("pencil_blue");
    ASSERT_NE(blue, nullptr);
    PlayerData::Load().usedPencil = "pencil_blue";
    // SetUp has already run Initialize with the earlier pencil; running it again takes over the
    // new choice.
    draw->Initialize();
    EXPECT_EQ(draw->UsedPencil().name, "pencil_blue");
    EXPECT_EQ(draw->strokeRenderer()->startColor(), blue->inkColor);
    EXPECT_EQ(draw->strokeRenderer()->endColor(), blue->inkColor);
    EXPECT_EQ(draw->invalidRenderer()->startColor(), DrawController::BLOCKED_SEGMENT_COLOR)
        << "the blocked segment is the warning colour on every pencil";

    // A saved name that is not in the database falls back to the default pencil instead of
    // failing.
    PlayerData::Instance()->usedPencil = "no_such_pencil";
    draw->Initialize();
    EXPECT_EQ(draw->UsedPencil().name, db->GetDefaultPencilName());
}

TEST_F(DrawingTest, TheShippedTemplatesLoad)
{
    for (const char* path : {"Items/Line", "Items/LineSegment", "Items/Hint", "Prefabs/DrawController"}) {
        eng::GameObject* o = eng::Templates::Instantiate(path);
        EXPECT_NE(o, nullptr) << path;
        // The expectation above does not stop the test, so a missing template is skipped here and
        // the remaining paths are still tried.
        if (o) eng::World::Get().DestroyImmediate(o);
    }
}

} // namespace

namespace {

// A UI control covering the top of the screen (above y = 4 in the world).
class TopBarRaycaster : public eng::IPointerRaycaster {
public:
    TopBarRaycaster(eng::Camera* camera, eng::GameObject* control) : m_Camera(camera), m_Control(control) {}
    void Raycast(Vec2 screen, std::vector<eng::RaycastResult>& results) override
    {
        // The pointer arrives in screen coordinates. Below the bar no result is added, so a press
        // there reaches the play field.
        if (m_Camera->ScreenToWorldPoint(screen).y < 4.0f) return;
        eng::RaycastResult r;
        r.gameObject = m_Control;
        r.priority = 100;
        r.isUI = true;
        results.push_back(r);
    }

private:
    eng::Camera* m_Camera;
    eng::GameObject* m_Control;
};

TEST_F(DrawingTest, NoStrokeStartsOverAUIControl)
{
    TopBarRaycaster bar(camera, eng::GameObject::Create("HintButton"));
    eng::EventSystem::Get().AddRaycaster(&bar);
    Press({0, 6});
    EXPECT_TRUE(draw->IsPointerOverControl());
    EXPECT_EQ(draw->currentLine(), nullptr);
    // Sliding along the bar stays over the control, so the held finger still gets no stroke.
    MoveTo({1, 6});
    EXPECT_EQ(draw->currentLine(), nullptr);
    Release();
    EXPECT_TRUE(draw->Lines().empty());
    EXPECT_EQ(flow.simulations, 0);

    Press({0, 0});
    EXPECT_NE(draw->currentLine(), nullptr);
    Release();
    // The raycaster is a local object that the event system refers to, so it must be removed
    // before the test ends. The checks above are non-fatal, which means this line is reached.
    eng::EventSystem::Get().RemoveRaycaster(&bar);
}

} // namespace

namespace {

TEST_F(DrawingTest, AControllerMadeOnDemandBuildsItsOwnPartsAndDraws)
{
    eng::World::Get().DestroyImmediate(&draw->gameObject());
    // The old pointer is dead after the destruction and TearDown uses it, so it is replaced at
    // once. Instance() makes a new controller as none is left.
    draw = DrawController::Instance();
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(draw->strokeRenderer(), nullptr);
    ASSERT_NE(draw->invalidRenderer(), nullptr);
    ASSERT_NE(draw->pencil(), nullptr);
    // No template filled in this controller's fields, so the line template comes from the built-in
    // default.
    EXPECT_EQ(draw->lineTemplate().path, DrawController::DEFAULT_LINE_TEMPLATE);
    draw->Initialize();
    Stroke({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_EQ(draw->Lines().size(), 1u);
    EXPECT_EQ(draw->Lines()[0]->colliders.size(), 2u);
    EXPECT_NEAR(draw->InkUsed(), 2.0f, 1e-3f);
}

} // namespace

namespace {

TEST_F(DrawingTest, AFinishedLineIsOneBodyThatFallsAndCarriesCandy)
{
    Wall({0, -4}, {8, 0.5f}); // the floor's top is at y = -3.75
    Stroke({{-2, -3}, {-1, -3}, {0, -3}, {1, -3}, {2, -3}});
    Line* line = draw->Lines()[0].Get();
    // The segments were enabled at the release; one frame lets physics attach them to the body
    // before they are counted.
    Frame();
    EXPECT_EQ(line->rb->attachedColliderCount(), 4) << "every segment is a shape of the line's body";

    eng::GameObject* candy = eng::GameObject::Create("Drop");
    candy->SetLayer(eng::Layers::Drop);
    candy->transform().SetPosition({0.3f, -1.5f});
    candy->AddComponent<eng::Rigidbody2D>();
    candy->AddComponent<eng::CircleCollider2D>()->SetRadius(0.1f);
    // Three seconds, enough for the line to drop about 0.75 onto the floor and for the candy to
    // land on it and settle.
    Frames(180);

    // The line dropped onto the floor in one piece, flat, and the candy lies on it.
    const float lineTop = -3.75f + draw->strokeRenderer()->startWidth();
    // The origin is the middle of the line, so at rest it lies half a line width above the floor.
    EXPECT_NEAR(line->transform().position().y, -3.75f + draw->strokeRenderer()->startWidth() * 0.5f, 0.03f);
    EXPECT_NEAR(line->transform().rotation(), 0.0f, 1.0f);
    // The candy's position is its centre, one radius of 0.1 above the line's upper side.
    EXPECT_NEAR(candy->transform().position().y, lineTop + 0.1f, 0.03f);
    EXPECT_NEAR(candy->transform().position().x, 0.3f, 0.05f);
}

} // namespace
