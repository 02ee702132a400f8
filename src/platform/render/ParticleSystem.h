#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace eng {

// A value picked at random between two bounds for each new particle.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};
// A colour picked at random between two colours for each new particle.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    MinMaxColor() = default;
    MinMaxColor(Color c) : min(c), max(c) {}
    MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
};
// A multiplier that runs from `start` at a particle's birth to `end` at its death.
struct FloatOverLifetime {
    float start = 1.0f;
    float end = 1.0f;
};
struct ColorOverLifetime {
    Color start = Color::White();
    Color end = Color::White();
};
struct ParticleBurst {
    float time = 0.0f; // seconds into each cycle of `duration`
    int count = 0;
};

// A simple emitter of round (or sprite) particles: a steady rate over time, a rate over the
// distance the emitter travels (the pencil's trail), bursts, and Emit(n) from code. Each particle
// gets a lifetime, speed, size, rotation and colour picked between bounds; it falls with gravity
// times `gravityModifier` and its size and colour are multiplied along its life. Particles leave
// upwards from the emitter (its y axis), spread up to `shapeAngle` degrees to either side, from
// within `shapeRadius` of it. In World space particles stay where they were emitted when the
// emitter moves; in Local space they move with it.
//
// Storage for `maxParticles` is made once; emission beyond it is dropped, so a running effect
// allocates nothing. Each system has its own random sequence (set by `randomSeed`), so effects
// never disturb the game's random numbers.
//
// Template fields: "duration", "looping", "playOnAwake", "startLifetime", "startSpeed",
// "startSize", "startRotation" (a number or [min, max]), "startColor" (a colour or
// {"min": colour, "max": colour}), "gravityModifier", "simulationSpace" ("Local", "World"),
// "maxParticles", "rateOverTime", "rateOverDistance", "bursts" ([{"time": 0, "count": 10}]),
// "shapeAngle", "shapeRadius", "sizeOverLifetime" ([start, end]), "colorOverLifetime"
// ({"start": colour, "end": colour}), "sprite", "useUnscaledTime", "randomSeed", plus the
// sorting fields of Renderer.
class ParticleSystem : public Renderer {
    INKFROG_COMPONENT(ParticleSystem, Renderer)
public:
    enum class SimulationSpace { Local = 0, World = 1 };

    struct Particle {
        Vec2 position; // world, or local to the emitter in Local space
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
        Color color;
    };

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // Starts (or restarts after Stop) the emission; particles alive stay.
    void Play();
    // Stops emitting; particles alive finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Emits n particles now, playing or not.
    void Emit(int count);
    // Removes every particle.
    void Clear();
    // Advances the particles and the emission by dt seconds (the frame does this itself).
    void Simulate(float dt);

    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return int(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    // Room reserved for particles (never grows while the effect runs).
    size_t capacity() const { return m_Particles.capacity(); }

    // Settings (public: effects are tuned from templates and code alike).
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{1.0f};
    MinMaxFloat startSpeed{1.0f};
    MinMaxFloat startSize{0.1f};
    MinMaxFloat startRotation{0.0f};
    MinMaxColor startColor;
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    float rateOverDistance = 0.0f;
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    FloatOverLifetime sizeOverLifetime;
    ColorOverLifetime colorOverLifetime;
    Sprite sprite;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0; // 0: a seed of its own, different for each system

    static constexpr float GRAVITY = 9.81f;

    void Update() override;
    std::optional<Rect> bounds() const override;
    void Draw(const RenderView& view) override;

protected:
    void OnRendererEnable() override;

private:
    void Reserve();
    void EmitAt(Vec2 worldPosition, float preAge);
    float Random01();
    float Pick(const MinMaxFloat& range) { return range.min + (range.max - range.min) * Random01(); }
    Vec2 WorldPosition(const Particle& p) const;

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    float m_Time = 0.0f;           // into the current cycle
    float m_TimeCarry = 0.0f;      // emission owed by rate over time
    float m_DistanceCarry = 0.0f;  // emission owed by rate over distance
    Vec2 m_LastEmitterPosition{};
    bool m_TrailFromHere = true;   // the next step starts the trail where the emitter is then
    uint32_t m_RandomState = 0;

    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
};

template <>
struct FieldCodec<MinMaxFloat> {
    static void Read(MinMaxFloat& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<MinMaxColor> {
    static void Read(MinMaxColor& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<FloatOverLifetime> {
    static void Read(FloatOverLifetime& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ColorOverLifetime> {
    static void Read(ColorOverLifetime& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ParticleBurst> {
    static void Read(ParticleBurst& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ParticleSystem::SimulationSpace> {
    static void Read(ParticleSystem::SimulationSpace& v, const Json& j, LoadContext& c);
};

} // namespace eng
