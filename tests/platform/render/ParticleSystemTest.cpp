/*
 * Runs particle emitters for a counted number of 1/60 second frames and checks how many particles
 * exist, where they are and what is drawn. AddEmitter builds a quiet emitter that makes nothing by
 * itself, and a test then switches on just the setting it is about. Particles come from Emit at
 * once, or from the frames that run after Play. Tests that look at pixels need a camera, while
 * those that count or read positions advance the world directly.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystem* AddEmitter(bool play)
    {
        auto* o = GameObject::Create("effect");
        // The object stays inactive while its fields are filled in, so that waking, which
        // playOnAwake depends on, happens with the settings in place.
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = play;
        ps->rateOverTime = 0;
        // With no speed the particles stay where they were emitted, so twenty of them stack into
        // one disc.
        ps->startSpeed = 0;
        ps->startLifetime = 1;
        ps->startSize = 0.2f;
        ps->startColor = Color::FromHex(0xFF00FF);
        // A fixed seed keeps random lifetimes the same from run to run.
        ps->randomSeed = 7;
        o->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmittedParticlesAreDrawnAndDieAtTheEndOfTheirLife)
{
    ParticleSystem* ps = AddEmitter(false);
    ps->startLifetime = {0.5f, 1.0f};
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 20);
    Image frame = Frame();
    EXPECT_TRUE(gfxtest::PixelNear(frame, 100, 200, Rgba8{0xFF, 0x00, 0xFF, 0xFF}));
    // 0.2 units across: about 20 pixels.
    Box disc = Find(frame, [](Rgba8 p) { return p.r > 200 && p.b > 200 && p.g < 60; });
    EXPECT_NEAR(disc.x1 - disc.x0 + 1, 20, 2);

    for (int i = 0; i < 44; ++i) Frame(); // 0.75 s: about half have lived out their 0.5 to 1 s
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 20);
    // This makes 1 + 44 + 16 = 61 frames, just past the longest lifetime of 1 second.
    for (int i = 0; i < 16; ++i) Frame();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(Find(Frame(), [](Rgba8 p) { return !IsBackground(p); }).count, 0);
}

TEST_F(ParticleSystemTest, RatesBurstsAndTheCapDecideHowManyAreMade)
{
    // The expected count is rate times time: 30 per second over 30 frames is 15. The later burst
    // is due after 15 frames, so 20 are enough to see it.
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        int frames;
        int expected;
    } cases[] = {
        {"rate over time", 30, {}, 1000, 30, 15},
        {"burst at the start", 0, {{0, 12}}, 1000, 1, 12},
        {"burst later in the cycle", 0, {{0.25f, 5}}, 1000, 20, 5},
        {"the cap drops the rest", 0, {{0, 50}}, 8, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        ParticleSystem* ps = AddEmitter(false);
        // Far longer than the half second run at most, so no particle dies and the count equals
        // the number made.
        ps->startLifetime = 10;
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->maxParticles = c.maxParticles;
        ps->Play();
        for (int i = 0; i < c.frames; ++i) World::Get().Frame(1.0f / 60.0f);
        // One either way allows for rounding where an emission falls on a frame boundary.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
        EXPECT_LE(ps->particleCount(), c.maxParticles);
    }
}

TEST_F(ParticleSystemTest, AnEffectThatDoesNotLoopStopsAfterItsDuration)
{
    ParticleSystem* ps = AddEmitter(false);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = 0.25f;
    ps->Play();
    // Emission ends at 0.5 s and the last particle dies by 0.75 s, so 60 frames leave room. A
    // looping emitter would still hold about 20 * 0.25 = 5.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesFollow)
{
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        SCOPED_TRACE(int(space));
        World::Get().Reset();
        camera = AddCamera({0, 0}, 2, BACKGROUND.ToColor());
        ParticleSystem* ps = AddEmitter(false);
        ps->simulationSpace = space;
        ps->Emit(1);
        // Moved after emitting: world particles stay at pixel (100, 200), local ones shift 50
        // right and 100 up to (150, 100).
        ps->transform().SetPosition({0.5f, 1.0f});
        Box disc = Find(Frame(), [](Rgba8 p) { return p.r > 200 && p.b > 200 && p.g < 60; });
        ASSERT_FALSE(disc.empty());
        Vec2 centre{(disc.x0 + disc.x1) / 2.0f, (disc.y0 + disc.y1) / 2.0f};
        Vec2 expected = space == ParticleSystem::SimulationSpace::World ? Vec2{100, 200} : Vec2{150, 100};
        EXPECT_NEAR(centre.x, expected.x, 1.5f);
        EXPECT_NEAR(centre.y, expected.y, 1.5f);
    }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown)
{
    ParticleSystem* ps = AddEmitter(false);
    ps->gravityModifier = 1;
    ps->Emit(1);
    for (int i = 0; i < 30; ++i) World::Get().Frame(1.0f / 60.0f);
    // Half a second is within the 1 second lifetime; the check also guards the index below.
    ASSERT_EQ(ps->particleCount(), 1);
    // Half a second of fall: about g t^2 / 2 = 1.2 units.
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * ParticleSystem::GRAVITY * 0.25f, 0.1f);
}

TEST_F(ParticleSystemTest, ATrailIsLaidAlongTheWayTheEmitterMovesFromWhereItWasPlaced)
{
    // Playing from the moment it wakes, then put in its place before its first frame, as a
    // spawned effect is: that first move is not part of the trail.
    ParticleSystem* ps = AddEmitter(true);
    ps->rateOverDistance = 10;
    ps->startLifetime = 10;
    // Counted as travel, these 3 units would lay 30 particles.
    ps->transform().SetPosition({3, 0});
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->transform().SetPosition({3, 1});
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 10);
    for (const auto& p : ps->particles()) {
        Vec2 w = ps->transform().TransformPoint(p.position);
        EXPECT_NEAR(w.x, 3.0f, 1e-4f);
        // The start of the move is excluded and its end included, so joined moves do not double a
        // particle.
        EXPECT_GT(w.y, 0.0f);
        EXPECT_LE(w.y, 1.0f + 1e-4f);
    }
}

} // namespace
