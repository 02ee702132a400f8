/*
 * Reads an effect's settings, steps its particles and draws them as one batch of triangles. Play()
 * resets the clocks and fires the bursts due at once; each Update() then calls Simulate(), which
 * moves the living particles before it emits new ones through EmitAt(). Draw() and bounds() only
 * read the particles, through WorldPosition(), so both simulation spaces share one path. Reserve()
 * has to run before the first random number, since it seeds the generator as well as making room.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gfx/Draw.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderFields.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(ParticleSystem)

namespace {

// Particles without a sprite are discs of this many sides.
constexpr int DISC_SIDES = 10;

SDL_Color ToSdl(const Color& c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; }

// The first name wins when both are present. Null means neither is there, and the callers then
// leave the field at the value it had.
const Json* Member(const Json& j, const char* a, const char* b)
{
    if (j.contains(a)) return &j[a];
    if (j.contains(b)) return &j[b];
    return nullptr;
}

} // namespace

// A single number fills both bounds, so Pick() gives exactly that value, though it still uses up
// one random number.
void FieldCodec<MinMaxFloat>::Read(MinMaxFloat& v, const Json& j, LoadContext& c)
{
    if (j.is_number()) {
        v = MinMaxFloat(j.get<float>());
        return;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = MinMaxFloat(j[0].get<float>(), j[1].get<float>());
        return;
    }
    detail::Expect(j.is_object() && j.contains("min") && j.contains("max"), c, "a number, [min, max] or {\"min\", \"max\"}");
    FieldCodec<float>::Read(v.min, j["min"], c);
    FieldCodec<float>::Read(v.max, j["max"], c);
}

// Only an object is taken as a pair; every other form goes to the colour codec and becomes both
// bounds.
void FieldCodec<MinMaxColor>::Read(MinMaxColor& v, const Json& j, LoadContext& c)
{
    if (j.is_object()) {
        detail::Expect(j.contains("min") && j.contains("max"), c, "{\"min\": colour, \"max\": colour}");
        FieldCodec<Color>::Read(v.min, j["min"], c);
        FieldCodec<Color>::Read(v.max, j["max"], c);
        return;
    }
    Color one;
    FieldCodec<Color>::Read(one, j, c);
    v = MinMaxColor(one);
}

void FieldCodec<FloatOverLifetime>::Read(FloatOverLifetime& v, const Json& j, LoadContext& c)
{
    if (j.is_number()) {
        v.start = v.end = j.get<float>();
        return;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v.start = j[0].get<float>();
        v.end = j[1].get<float>();
        return;
    }
    detail::Expect(j.is_object(), c, "a number, [start, end] or {\"start\", \"end\"}");
    if (const Json* s = Member(j, "start", "from")) FieldCodec<float>::Read(v.start, *s, c);
    if (const Json* e = Member(j, "end", "to")) FieldCodec<float>::Read(v.end, *e, c);
}

void FieldCodec<ColorOverLifetime>::Read(ColorOverLifetime& v, const Json& j, LoadContext& c)
{
    detail::Expect(j.is_object(), c, "{\"start\": colour, \"end\": colour}");
    if (const Json* s = Member(j, "start", "from")) FieldCodec<Color>::Read(v.start, *s, c);
    if (const Json* e = Member(j, "end", "to")) FieldCodec<Color>::Read(v.end, *e, c);
}

void FieldCodec<ParticleBurst>::Read(ParticleBurst& v, const Json& j, LoadContext& c)
{
    detail::Expect(j.is_object() && j.contains("count"), c, "a burst {\"time\": seconds, \"count\": n}");
    // A burst without a time keeps the default 0 and so is fired by Play().
    if (j.contains("time")) FieldCodec<float>::Read(v.time, j["time"], c);
    FieldCodec<int>::Read(v.count, j["count"], c);
}

void FieldCodec<ParticleSystem::SimulationSpace>::Read(ParticleSystem::SimulationSpace& v, const Json& j, LoadContext& c)
{
    using S = ParticleSystem::SimulationSpace;
    ReadNamedEnum(v, j, c, {{"Local", S::Local}, {"World", S::World}});
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t)
{
    RenderField(t, "duration", &ParticleSystem::duration);
    RenderField(t, "looping", &ParticleSystem::looping);
    RenderField(t, "playOnAwake", &ParticleSystem::playOnAwake);
    RenderField(t, "startLifetime", &ParticleSystem::startLifetime);
    RenderField(t, "startSpeed", &ParticleSystem::startSpeed);
    RenderField(t, "startSize", &ParticleSystem::startSize);
    RenderField(t, "startRotation", &ParticleSystem::startRotation);
    RenderField(t, "startColor", &ParticleSystem::startColor);
    RenderField(t, "gravityModifier", &ParticleSystem::gravityModifier);
    RenderField(t, "simulationSpace", &ParticleSystem::simulationSpace);
    RenderField(t, "maxParticles", &ParticleSystem::maxParticles);
    RenderField(t, "rateOverTime", &ParticleSystem::rateOverTime);
    RenderField(t, "rateOverDistance", &ParticleSystem::rateOverDistance);
    RenderField(t, "bursts", &ParticleSystem::bursts);
    RenderField(t, "shapeAngle", &ParticleSystem::shapeAngle);
    RenderField(t, "shapeRadius", &ParticleSystem::shapeRadius);
    RenderField(t, "sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    RenderField(t, "colorOverLifetime", &ParticleSystem::colorOverLifetime);
    RenderField(t, "sprite", &ParticleSystem::sprite);
    RenderField(t, "useUnscaledTime", &ParticleSystem::useUnscaledTime);
    RenderField(t, "randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::OnRendererEnable()
{
    Reserve();
    // An effect that is still playing when it is enabled again carries on; calling Play() here
    // would fire its opening bursts a second time.
    if (playOnAwake && !m_Playing) Play();
}

void ParticleSystem::Reserve()
{
    size_t wanted = size_t(std::max(0, maxParticles));
    if (m_Particles.capacity() < wanted) m_Particles.reserve(wanted);
    // Seeded once: a later change of randomSeed has no effect after this. Zero marks the unseeded
    // state and is also the one value xorshift can never leave, so a seed that comes out as 0 is
    // replaced by 1.
    if (m_RandomState == 0) {
        m_RandomState = randomSeed != 0 ? randomSeed : uint32_t(creationIndex() * 2654435761u) ^ 0x5BD1E995u;
        if (m_RandomState == 0) m_RandomState = 1;
    }
}

float ParticleSystem::Random01()
{
    // xorshift32: cheap, and the same sequence on every machine.
    uint32_t x = m_RandomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_RandomState = x;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return float(x >> 8) / float(1u << 24);
}

void ParticleSystem::Play()
{
    Reserve();
    // Calling Play() on a running effect keeps its clocks and carries, but still restarts the
    // trail and fires the opening bursts again.
    if (!m_Playing) {
        m_Time = 0.0f;
        m_TimeCarry = 0.0f;
        m_DistanceCarry = 0.0f;
    }
    m_Playing = true;
    // The trail starts where the emitter is at its first step, not where it stopped last time nor
    // where it stood when it woke up: an effect made from a template plays on waking, before
    // whoever spawned it has put it in its place, and must not streak there from the origin.
    m_TrailFromHere = true;
    // These have to be fired here, because Simulate() takes only bursts strictly later than the
    // time before its step, which leaves out time 0 of the first cycle.
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear)
{
    m_Playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { m_Particles.clear(); }

void ParticleSystem::Emit(int count)
{
    Reserve();
    Vec2 at = transform().position();
    for (int i = 0; i < count; ++i) EmitAt(at, 0.0f);
}

// Makes one particle at a world position, already `preAge` seconds old. The random draws happen in
// a fixed order, so moving, adding or removing one changes how every effect with a set seed looks.
void ParticleSystem::EmitAt(Vec2 worldPosition, float preAge)
{
    // A dropped particle returns before any draw and leaves the random sequence where it was.
    if (int(m_Particles.size()) >= maxParticles) return;
    const Transform& t = transform();
    Particle p;
    // Maps [0, 1) to either side of straight up: with shapeAngle 25, a draw of 0.75 gives 12.5
    // degrees.
    float spread = (Random01() * 2.0f - 1.0f) * shapeAngle;
    Vec2 direction = Vec2{0.0f, 1.0f}.Rotated(spread);
    Vec2 offset{};
    if (shapeRadius > 0.0f) {
        // The square root spreads particles evenly over the disc's area. A draw of 0.25 gives half
        // the radius, and a quarter of the area does lie within it; without the root they would
        // crowd the centre.
        float r = shapeRadius * std::sqrt(Random01());
        offset = Vec2{r, 0.0f}.Rotated(360.0f * Random01());
    }
    // Direction and offset are in the emitter's own axes. World space turns them now, once and for
    // all; local space leaves them, as WorldPosition() applies the transform later.
    if (simulationSpace == SimulationSpace::World) {
        p.position = worldPosition + offset.Rotated(t.rotation());
        p.velocity = direction.Rotated(t.rotation()) * Pick(startSpeed);
    } else {
        p.position = t.InverseTransformPoint(worldPosition) + offset;
        p.velocity = direction * Pick(startSpeed);
    }
    // The floor keeps Draw() from dividing by zero when it works out age / lifetime.
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.color = Color::Lerp(startColor.min, startColor.max, Random01());
    p.age = 0.0f;
    m_Particles.push_back(p);
    if (preAge > 0.0f) {
        Particle& q = m_Particles.back();
        // Held just under the lifetime so that the particle is still alive when first drawn. The
        // catch-up move is a straight line at the starting velocity, without gravity.
        q.age = std::min(preAge, q.lifetime * 0.999f);
        q.position += q.velocity * q.age;
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::Simulate(float dt)
{
    if (dt < 0.0f) dt = 0.0f;
    const Transform& t = transform();
    // Gravity pulls down in the world, whatever way a local-space emitter is turned.
    Vec2 gravity{0.0f, -GRAVITY * gravityModifier};
    // Turning by the opposite angle cancels the emitter's own turn: at 90 degrees, world down (0,
    // -1) is stored as (-1, 0), which the transform turns back to (0, -1).
    if (simulationSpace == SimulationSpace::Local) gravity = gravity.Rotated(-t.rotation());
    for (size_t i = 0; i < m_Particles.size();) {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the one moved in is stepped
            // too. Removal is cheap this way, but particles do not keep their order.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    Vec2 here = t.position();
    if (m_TrailFromHere) {
        m_LastEmitterPosition = here;
        m_TrailFromHere = false;
    }
    if (m_Playing && dt > 0.0f) {
        float before = m_Time;
        float emitting = dt;
        // A one-shot effect emits only up to its end: with duration 5, a step of 0.3 from 4.9
        // emits for 0.1 seconds.
        if (!looping && before + dt >= duration) emitting = std::max(0.0f, duration - before);
        m_Time += dt;
        // Steady emission, spread over the frame so a slow frame gives no clump.
        m_TimeCarry += rateOverTime * emitting;
        // Only whole particles are emitted and the fraction waits. At 10 a second and steps of
        // 0.016, each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        int n = int(m_TimeCarry);
        m_TimeCarry -= float(n);
        // Ages are staggered: 4 particles over 0.1 seconds start at 0, 0.025, 0.05 and 0.075
        // seconds old.
        for (int k = 0; k < n; ++k) EmitAt(here, emitting * float(k) / float(n));
        // The trail: particles laid along the way the emitter went this frame.
        if (rateOverDistance > 0.0f) {
            float travelled = Vec2::Distance(m_LastEmitterPosition, here);
            m_DistanceCarry += travelled * rateOverDistance;
            int m = int(m_DistanceCarry);
            m_DistanceCarry -= float(m);
            // With k + 1 the last particle lands at the emitter and none on the previous position,
            // where the step before may have put one. For m = 4 they lie at 1/4, 1/2, 3/4 and the
            // end of the way.
            for (int k = 0; k < m; ++k) EmitAt(Vec2::Lerp(m_LastEmitterPosition, here, float(k + 1) / float(m)), 0.0f);
        }
        // Bursts whose moment came this frame, in this cycle or the next ones it ran into (the
        // bursts at time 0 of the first cycle were fired by Play).
        if (duration > 0.0f && !bursts.empty()) {
            // With duration 1, a step of 0.3 from 0.9 ends at 1.2 and covers cycles 0 and 1: a
            // burst at 0.95 fires in cycle 0, and one at time 0 fires again at 1.0.
            long first = long(std::floor(before / duration)), last = long(std::floor(m_Time / duration));
            if (!looping) last = 0;
            for (long k = first; k <= last; ++k)
                for (const ParticleBurst& b : bursts) {
                    float at = float(k) * duration + std::max(0.0f, b.time);
                    // Open at the start and closed at the end, so a burst that falls exactly on a
                    // step boundary fires in one step, not in both.
                    if (at > before && at <= m_Time && (looping || at <= duration)) Emit(b.count);
                }
        }
        // Both adjustments come after the bursts, which need the unwrapped time. Stopping ends
        // emission only; the loop at the top goes on moving the particles that are left.
        if (!looping && m_Time >= duration) m_Playing = false;
        if (looping && duration > 0.0f) m_Time = std::fmod(m_Time, duration);
    }
    m_LastEmitterPosition = here;
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const
{
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

std::optional<Rect> ParticleSystem::bounds() const
{
    if (m_Particles.empty()) return std::nullopt;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    float largest = 0.0f;
    for (const Particle& p : m_Particles) {
        Vec2 w = WorldPosition(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        largest = std::max(largest, p.size);
    }
    // A sprite's corner, when turned, reaches about 0.71 of its size from the centre, so half a
    // size would be too little; a whole one covers it. The 1 keeps the pad from shrinking below
    // the starting size.
    float pad = largest * std::max({1.0f, sizeOverLifetime.start, sizeOverLifetime.end});
    return Rect(lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad);
}

void ParticleSystem::Draw(const RenderView& view)
{
    if (m_Particles.empty() || !view.canvas) return;
    float largest = 0.0f;
    for (const Particle& p : m_Particles) largest = std::max(largest, p.size);
    // One texture serves the whole batch, asked for at the largest starting size in pixels. The
    // local pointer keeps it alive until DrawGeometry() has returned. Without a texture, discs are
    // drawn.
    std::shared_ptr<Texture> texture = sprite ? sprite.texture(largest * view.pixelsPerUnit) : nullptr;
    // A sprite takes 4 vertices and 6 indices; a disc takes its centre plus 10 rim points, so 11
    // vertices and 30 indices.
    const size_t perParticle = texture ? 4 : DISC_SIDES + 1;
    if (m_Vertices.capacity() < size_t(maxParticles) * perParticle) {
        m_Vertices.reserve(size_t(maxParticles) * perParticle);
        m_Indices.reserve(size_t(maxParticles) * (texture ? 6 : 3 * DISC_SIDES));
    }
    m_Vertices.clear();
    m_Indices.clear();
    for (const Particle& p : m_Particles) {
        // Stays below 1, as Simulate() removes a particle once its age reaches its lifetime.
        float life = p.age / p.lifetime;
        float size = p.size * Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, life);
        Color c = p.color * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, life);
        if (size <= 0.0f || c.a <= 0.0f) continue;
        Vec2 centre = view.ToScreen(WorldPosition(p));
        float half = 0.5f * size * view.pixelsPerUnit;
        SDL_Color colour = ToSdl(c);
        // Taken from the vertices written so far, not from the particle's index, because skipped
        // particles add none.
        int base = int(m_Vertices.size());
        if (texture) {
            // Screen angles run clockwise, the world's anticlockwise.
            Vec2 a = Vec2{half, 0.0f}.Rotated(-p.rotation), b = Vec2{0.0f, half}.Rotated(-p.rotation);
            // The corners go round the quad in the same order as the texture coordinates below,
            // and the triangles 0-1-2 and 0-2-3 share its diagonal.
            Vec2 corners[4] = {centre - a - b, centre + a - b, centre + a + b, centre - a + b};
            const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) m_Vertices.push_back({{corners[k].x, corners[k].y}, colour, {u[k], v[k]}});
            for (int k : {0, 1, 2, 0, 2, 3}) m_Indices.push_back(base + k);
        } else {
            m_Vertices.push_back({{centre.x, centre.y}, colour, {0, 0}});
            for (int k = 0; k < DISC_SIDES; ++k) {
                float a = 2.0f * Mathf::PI * float(k) / float(DISC_SIDES);
                m_Vertices.push_back({{centre.x + half * std::cos(a), centre.y + half * std::sin(a)}, colour, {0, 0}});
            }
            for (int k = 0; k < DISC_SIDES; ++k) {
                m_Indices.push_back(base);
                m_Indices.push_back(base + 1 + k);
                // The remainder closes the fan: the last triangle, k = 9, joins rim point base +
                // 10 back to base + 1.
                m_Indices.push_back(base + 1 + (k + 1) % DISC_SIDES);
            }
        }
    }
    if (!m_Indices.empty()) view.canvas->DrawGeometry(m_Vertices, m_Indices, texture.get());
}

} // namespace eng
