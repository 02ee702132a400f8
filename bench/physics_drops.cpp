// 500 candy drops (circles of radius 0.1) poured into an open box and left to pile up: the cost of
// one physics frame (push moved transforms, step, write back, deliver contact events) once the
// pile has formed and the contact buffers are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

// Every C++ allocation is counted, so "allocs/step" shows whether the warm step allocates.
static std::atomic<long> s_Allocations{0};
void* operator new(std::size_t n)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that the replaced new above is malloc underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace eng;

constexpr int DROP_COUNT = 500;

// Counts what a drop hears, so the event delivery is part of the measured work.
struct DropListener : Component {
    static inline long events = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++events; }
    void OnCollisionStay2D(const Collision2D&) override { ++events; }
};

void Wall(Vec2 at, Vec2 size)
{
    auto* go = GameObject::Create("Wall");
    go->SetLayer(Layers::Obstacle);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
}

void BuildScene()
{
    World::Get().Reset();
    Physics2D::Install();
    Physics2D::ResetSettings();
    Wall({0, -6}, {6, 0.5f});
    Wall({-3, 0}, {0.5f, 12});
    Wall({3, 0}, {0.5f, 12});
    for (int i = 0; i < DROP_COUNT; ++i) {
        auto* go = GameObject::Create("Drop");
        go->SetTag("Drop");
        go->SetLayer(Layers::Drop);
        // A loose grid above the box, staggered so the drops do not stack in columns.
        go->transform().SetPosition({-2.4f + 0.24f * float(i % 20) + 0.05f * float((i / 20) % 2), -4.0f + 0.3f * float(i / 20)});
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        go->AddComponent<DropListener>();
    }
}

void BM_PhysicsDropsPile(benchmark::State& state)
{
    BuildScene();
    // Let them fall and pile up first.
    for (int i = 0; i < 250; ++i) World::Get().Frame(Time::fixedDeltaTime);
    DropListener::events = 0;
    const long allocationsBefore = s_Allocations.load();
    for (auto _ : state) World::Get().Frame(Time::fixedDeltaTime);
    const double steps = double(state.iterations());
    state.counters["allocs/step"] = double(s_Allocations.load() - allocationsBefore) / steps;
    state.counters["events/step"] = double(DropListener::events) / steps;
    state.counters["bodies"] = double(Physics2D::Get().bodyCount());
    World::Get().Reset();
}
BENCHMARK(BM_PhysicsDropsPile)->Unit(benchmark::kMicrosecond);

// The same pile while the drops are still falling and colliding for the first time.
void BM_PhysicsDropsPouring(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene();
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i) World::Get().Frame(Time::fixedDeltaTime);
    }
    state.counters["steps"] = benchmark::Counter(50.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    World::Get().Reset();
}
BENCHMARK(BM_PhysicsDropsPouring)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
