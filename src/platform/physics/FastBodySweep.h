#pragma once

#include <vector>

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

namespace eng {

// Keeps fast small round bodies (candy, balls) from jumping through what they meet, at a cost
// that grows with the number of fast bodies only.
//
// Box2D's own continuous pass looks at every contact of every awake body with a static or bullet
// body on every step, and rescans all contacts after each impact it finds: with a pile of a
// thousand drops against walls that pass costs more than the rest of the step. Instead, a round
// body that moved more than half its radius in a step is swept here: before the step its place is
// remembered, after it the way it went is checked against the solids it may not enter (anything
// but other free round bodies), and a body that hit one is put back where it first touched. Its
// velocity is kept, so the next step's contact stops or bounces it as usual. A slower round body
// cannot get through anything in one step: its centre would have to cross a surface it already
// touches.
//
// Box2D's own pass is left to this one (Physics2D::sweepRoundBodiesOnly), except in steps where
// another body needs it, judged by velocities before the step: any other fast body (a loose
// board, the frog in a jump, a kinematic paddle), and any moving bullet. A bullet asks for
// continuous collision against other moving bodies too, which this pass does not give: a pinned
// gate that candy pushes open is one: without Box2D's pass the candy piles up on it and the
// gate stays shut.
class FastBodySweep {
public:
    // Looks at the bodies about to be stepped by `dt` seconds with `gravity`; returns whether a
    // body that is not round moves fast enough in this step to need Box2D's own continuous pass.
    bool Prepare(b2World& world, float dt, b2Vec2 gravity);
    // After the step: puts every swept body that entered a solid back at its first touch.
    // `filter` decides which fixtures meet, as it does for contacts.
    void Resolve(b2World& world, b2ContactFilter& filter);

    // Round bodies swept in the last step (tests, benchmarks).
    size_t sweptCount() const { return m_SweptCount; }

    // A round body that moved more than this share of its smallest radius in a step is swept.
    static constexpr float kSweepShareOfRadius = 0.5f;

private:
    struct Round {
        b2Body* body;
        b2Vec2 center0; // the mass centre before the step
        float angle0;   // radians
        float radius;   // of its smallest circle
        float offset;   // of its farthest circle from the mass centre
    };

    std::vector<Round> m_Round;
    std::vector<b2Fixture*> m_Candidates;
    size_t m_SweptCount = 0;
};

} // namespace eng
