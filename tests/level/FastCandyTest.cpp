// Candy at the highest speed a level can give it never passes through a solid: not the thinnest
// static board a level has, not the frog's walls and not the thinnest line the player can draw.
//
// The fastest candy: the fastest spout in the shipped levels (3.5 units/s) plus a fall through
// the whole visible height (17.8 units) under gravity is about 19 units/s; the shots fly at 25
// (about a third more) with gravity off, so they go straight where they are aimed. At one physics
// step that is half a unit a step, more than a drop's diameter plus the board's thickness, so a
// drop that only meets things where it stands after each step would jump clean over them.
#include <cmath>
#include <functional>
#include <string>

#include "LevelFixture.h"
#include "drawing/Line.h"
#include "platform/core/Layers.h"
#include "platform/physics/CircleCollider2D.h"

namespace leveltest {
namespace {

constexpr float SHOT_SPEED = 25.0f;        // units per second
constexpr float START_DISTANCE = 2.2f;     // from the point aimed at, clear of every target
constexpr int SHOT_STEPS = 40;             // about two and a half shot lengths
constexpr int PHASES = 5;                  // start distances spread over one step's travel
constexpr int ANGLE_STEP_DEGREES = 15;

struct Target {
    const char* name;
    // Builds the target around the origin and returns the point the shots aim at.
    std::function<eng::Vec2()> build;
};

eng::Vec2 ThinnestBoard()
{
    // The thinnest static board of the shipped levels: 3.4 by 0.2.
    eng::GameObject* board = eng::Templates::InstantiateOrThrow("Items/BoardStatic");
    board->transform().SetPosition({0, 0});
    board->GetComponent<eng::BoxCollider2D>()->SetSize({3.4f, 0.2f});
    return {0, 0};
}

eng::Vec2 Frog()
{
    eng::GameObject* frog = eng::Templates::InstantiateOrThrow("Items/Glass");
    frog->transform().SetPosition({0, 0});
    // The middle of the bowl: shots from below and the sides meet the walls and the floor,
    // shots from above fall into the open mouth and meet the floor.
    return {0, -0.3f};
}

eng::Vec2 DrawnLine()
{
    // A drawn line as the drawing controller builds it: the line body and one segment as wide as
    // the stroke, the thinnest the game draws (0.15).
    eng::GameObject* line = eng::Templates::InstantiateOrThrow("Items/Line");
    line->GetComponent<Line>()->Init();
    eng::GameObject* segment = eng::Templates::InstantiateOrThrow("Items/LineSegment");
    segment->transform().SetParent(&line->transform(), false);
    segment->GetComponent<eng::BoxCollider2D>()->SetSize({3.0f, 0.15f});
    return {0, 0};
}

class FastCandyTest : public LevelTest {
protected:
    // Fires one drop from `start` at `speed` towards `aim` and returns the first step at which the
    // drop's centre crossed into a solid of the target's layers, or -1 when it never did.
    int Shoot(eng::Vec2 aim, eng::Vec2 start)
    {
        eng::GameObject* drop = eng::Templates::InstantiateOrThrow("Items/Drop");
        drop->transform().SetPosition(start);
        auto* body = drop->GetComponent<eng::Rigidbody2D>();
        body->SetPosition(start);
        body->SetVelocity((aim - start).Normalized() * SHOT_SPEED);
        const uint32_t solids = (1u << eng::Layers::Obstacle) | (1u << eng::Layers::Line);
        eng::Vec2 was = start;
        for (int step = 0; step < SHOT_STEPS; ++step) {
            Frame();
            const eng::Vec2 now = drop->transform().position();
            eng::RaycastHit2D hits[4];
            if (eng::Physics2D::Linecast(was, now, solids, hits, 4) > 0) return step;
            was = now;
        }
        return -1;
    }
};

TEST_F(FastCandyTest, FastCandyFromEveryAngleStaysOutOfBoardsFrogWallsAndDrawnLines)
{
    const Target targets[] = {
        {"the thinnest static board", ThinnestBoard},
        {"the frog's walls", Frog},
        {"the thinnest drawn line", DrawnLine},
    };
    const float stepTravel = SHOT_SPEED * eng::Time::fixedDeltaTime;
    // With Box2D's continuous pass on every step (the game's default) and with the sweep alone.
    for (bool sweepOnly : {false, true})
    for (const Target& target : targets) {
        int failures = 0;
        std::string failed;
        for (int degrees = 0; degrees < 360; degrees += ANGLE_STEP_DEGREES) {
            for (int phase = 0; phase < PHASES; ++phase) {
                eng::World::Get().Reset();
                eng::Physics2D::SetGravity({0, 0});
                eng::Physics2D::sweepRoundBodiesOnly = sweepOnly;
                LoadEmptyScene("FastCandy");
                const eng::Vec2 aim = target.build();
                const float radians = float(degrees) * 3.14159265f / 180.0f;
                const float distance = START_DISTANCE + stepTravel * float(phase) / float(PHASES);
                const eng::Vec2 start = aim + eng::Vec2{std::cos(radians), std::sin(radians)} * distance;
                const int step = Shoot(aim, start);
                if (step >= 0) {
                    ++failures;
                    failed += " " + std::to_string(degrees) + "deg/phase" + std::to_string(phase) + "@step" + std::to_string(step);
                }
            }
        }
        EXPECT_EQ(failures, 0) << "candy passed into " << target.name << (sweepOnly ? " (sweep alone)" : "") << ":" << failed;
    }
}

} // namespace
} // namespace leveltest
