// One frame of 2000 active objects, each with a component that moves its object a little every
// frame, against a plain loop calling the same update function on the same objects. The "ratio"
// counter of BM_FrameVsPlainLoop is the cost of the engine's frame relative to that loop
// (goal: <= 2).
#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {

constexpr int OBJECT_COUNT = 2000;
constexpr float FRAME = 1.0f / 60.0f;

// A candy bobbing on a wave: a little trigonometry and a transform write per frame.
class Bobber : public eng::Component {
    INKFROG_COMPONENT(Bobber, eng::Component)
public:
    void Setup(int i)
    {
        m_Base = {float(i % 50) * 0.2f - 5.0f, float(i / 50) * 0.4f - 8.0f};
        m_Speed = 1.0f + 0.01f * float(i % 37);
    }
    void Step(float dt)
    {
        m_Phase += dt * m_Speed;
        if (m_Phase > 6.2831853f) m_Phase -= 6.2831853f;
        transform().SetLocalPosition({m_Base.x + std::sin(m_Phase) * 0.1f, m_Base.y + std::cos(m_Phase * 1.3f) * 0.15f});
        transform().SetLocalRotation(std::sin(m_Phase * 0.5f) * 10.0f);
    }
    void Update() override { Step(eng::Time::deltaTime); }

private:
    eng::Vec2 m_Base;
    float m_Phase = 0.0f;
    float m_Speed = 1.0f;
};

class Workload {
public:
    Workload()
    {
        eng::World::Get().Reset();
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            auto* b = eng::GameObject::Create("Candy")->AddComponent<Bobber>();
            b->Setup(i);
            m_Bobbers.push_back(b);
        }
        // Disabled twins, which the frame must skip at no cost to the active ones.
        for (int i = 0; i < OBJECT_COUNT / 4; ++i) eng::GameObject::Create("Idle")->AddComponent<Bobber>()->SetEnabled(false);
        eng::World::Get().Frame(FRAME); // every Start has run
    }
    ~Workload() { eng::World::Get().Reset(); }
    void EngineFrame() { eng::World::Get().Frame(FRAME); }
    void PlainFrame()
    {
        for (Bobber* b : m_Bobbers) b->Step(FRAME);
    }
    const Bobber* first() const { return m_Bobbers.front(); }

private:
    std::vector<Bobber*> m_Bobbers;
};

void BM_EngineFrame(benchmark::State& state)
{
    Workload work;
    for (auto _ : state) {
        work.EngineFrame();
        benchmark::DoNotOptimize(work.first());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_EngineFrame);

void BM_PlainLoop(benchmark::State& state)
{
    Workload work;
    for (auto _ : state) {
        work.PlainFrame();
        benchmark::DoNotOptimize(work.first());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_PlainLoop);

// Both timed side by side, in alternating batches so that they see the same machine.
void BM_FrameVsPlainLoop(benchmark::State& state)
{
    Workload work;
    MeasureSideBySide(
        state, 10, [&] { work.EngineFrame(); }, [&] { work.PlainFrame(); });
    benchmark::DoNotOptimize(work.first());
}
BENCHMARK(BM_FrameVsPlainLoop);

} // namespace

BENCHMARK_MAIN();
