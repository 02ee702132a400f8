// 500 running tweens per frame against a plain loop doing the same work by hand: the same eases,
// the same yoyo timing and the same lerps, written straight into arrays. The "ratio" counter of
// BM_TweenUpdateVsPlainLoop is the cost of the tween manager relative to that loop (goal: <= 2).
#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <cmath>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

namespace {

using eng::Ease;
using eng::Vec2;

constexpr int TWEEN_COUNT = 500;
constexpr float FRAME = 1.0f / 60.0f;

// The eases the game uses most, in turn.
constexpr Ease EASES[] = {Ease::OutQuad, Ease::Linear, Ease::OutBack, Ease::InOutSine,
                          Ease::InQuad,  Ease::OutBounce, Ease::InOutQuint, Ease::OutCubic};
constexpr int EASE_KINDS = sizeof(EASES) / sizeof(EASES[0]);

float DurationOf(int i) { return 0.5f + 0.01f * static_cast<float>(i % 50); }

// Half the values are floats, half 2D positions; every tween yoyos forever.
struct Scene {
    std::vector<float> floats = std::vector<float>(TWEEN_COUNT / 2, 0.0f);
    std::vector<Vec2> points = std::vector<Vec2>(TWEEN_COUNT / 2, Vec2{});
};

class TweenWorkload {
public:
    TweenWorkload()
    {
        for (int i = 0; i < TWEEN_COUNT / 2; ++i) {
            float* f = &m_Scene.floats[i];
            m_Tweens.To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f + i, DurationOf(i))
                .SetEase(EASES[i % EASE_KINDS])
                .SetLoops(-1, eng::LoopType::Yoyo);
            Vec2* p = &m_Scene.points[i];
            m_Tweens.To([p] { return *p; }, [p](Vec2 v) { *p = v; }, Vec2{2.0f, -1.0f * i}, DurationOf(i + 1))
                .SetEase(EASES[(i + 3) % EASE_KINDS])
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
        m_Tweens.Update(FRAME, FRAME); // every tween reads its start
    }
    void Frame() { m_Tweens.Update(FRAME, FRAME); }
    const Scene& scene() const { return m_Scene; }

private:
    Scene m_Scene;
    eng::TweenManager m_Tweens;
};

// The same work without a tween engine.
class PlainWorkload {
public:
    PlainWorkload()
    {
        for (int i = 0; i < TWEEN_COUNT / 2; ++i) {
            m_FloatItems.push_back({0.0f, 0.0f, 1.0f + i, DurationOf(i), EASES[i % EASE_KINDS]});
            m_PointItems.push_back({0.0f, Vec2{}, Vec2{2.0f, -1.0f * i}, DurationOf(i + 1), EASES[(i + 3) % EASE_KINDS]});
        }
    }
    void Frame()
    {
        for (size_t i = 0; i < m_FloatItems.size(); ++i) {
            FloatItem& it = m_FloatItems[i];
            it.time += FRAME;
            m_Scene.floats[i] = it.from + (it.to - it.from) * Progress(it.time, it.duration, it.ease);
        }
        for (size_t i = 0; i < m_PointItems.size(); ++i) {
            PointItem& it = m_PointItems[i];
            it.time += FRAME;
            m_Scene.points[i] = it.from + (it.to - it.from) * Progress(it.time, it.duration, it.ease);
        }
    }
    const Scene& scene() const { return m_Scene; }

private:
    struct FloatItem {
        double time;
        float from, to, duration;
        Ease ease;
    };
    struct PointItem {
        double time;
        Vec2 from, to;
        float duration;
        Ease ease;
    };
    static float Progress(double time, float duration, Ease ease)
    {
        const double loops = std::floor(time / duration);
        float t = static_cast<float>((time - loops * duration) / duration);
        if (static_cast<long long>(loops) & 1) t = 1.0f - t;
        return eng::EvaluateEase(ease, t);
    }
    Scene m_Scene;
    std::vector<FloatItem> m_FloatItems;
    std::vector<PointItem> m_PointItems;
};

void BM_TweenUpdate(benchmark::State& state)
{
    TweenWorkload work;
    for (auto _ : state) {
        work.Frame();
        benchmark::DoNotOptimize(work.scene().floats.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TWEEN_COUNT);
}
BENCHMARK(BM_TweenUpdate);

void BM_PlainLoop(benchmark::State& state)
{
    PlainWorkload work;
    for (auto _ : state) {
        work.Frame();
        benchmark::DoNotOptimize(work.scene().floats.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TWEEN_COUNT);
}
BENCHMARK(BM_PlainLoop);

// Both workloads timed side by side, in alternating batches so that they see the same machine.
void BM_TweenUpdateVsPlainLoop(benchmark::State& state)
{
    TweenWorkload tweens;
    PlainWorkload plain;
    MeasureSideBySide(
        state, 20, [&] { tweens.Frame(); }, [&] { plain.Frame(); }, "tween_us_per_frame");
    benchmark::DoNotOptimize(tweens.scene().floats.data());
    benchmark::DoNotOptimize(plain.scene().floats.data());
}
BENCHMARK(BM_TweenUpdateVsPlainLoop);

} // namespace

BENCHMARK_MAIN();
