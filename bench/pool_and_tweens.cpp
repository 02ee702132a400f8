// A busy frame of the presentation layer: 1000 pooled objects spawned, placed and given back
// (candy drops, line segments) and 500 running tweens, against two plain baselines that do the
// same tween arithmetic by hand (the same eases and lerps) and keep their objects in one of two ways:
// - BM_PoolAndTweensVsPlainLoops (like for like, goal: ratio <= 2): records kept the way the game's
//   pool must keep them: an idle stack and a list of handed-out copies in which each copy knows
//   its place (a give-back is checked, and a stranger refused, in constant time), the active
//   flag, the place, and the part below the object marked as moved with it. It does not look
//   templates up by name, make objects or call any component.
// - BM_PoolAndTweensVsFreeList (the floor): a plain free list of indices with an active flag and
//   the place. It does not check give-backs, keep a list of handed-out copies or tell the parts.
#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vec.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "ui/GPoolManager.h"

namespace {

using eng::Ease;
using eng::Vec2;

constexpr int SPAWNS_PER_FRAME = 1000;
constexpr int TWEEN_COUNT = 500;
constexpr float FRAME = 1.0f / 60.0f;
constexpr const char* DROP = "Bench/Drop";
constexpr Ease EASES[] = {Ease::OutQuad, Ease::Linear, Ease::OutBack, Ease::InOutSine};
constexpr int EASE_KINDS = sizeof(EASES) / sizeof(EASES[0]);

float DurationOf(int i) { return 0.5f + 0.01f * float(i % 50); }
Vec2 PlaceOf(int i, int frame) { return {float(i % 40) * 0.25f - 5.0f, float((i / 40 + frame) % 25) * 0.5f - 6.0f}; }

// A content folder with one small template, so the bench needs nothing from assets/.
class BenchAssets {
public:
    BenchAssets()
    {
        m_Dir = std::filesystem::temp_directory_path() / "inkfrog-bench-pool";
        std::filesystem::create_directories(m_Dir / "Bench");
        std::ofstream(m_Dir / "Bench" / "Drop.json") << R"({ "name": "Drop", "children": [ { "name": "Glow" } ] })";
        eng::Resources::SetRoot(m_Dir);
        eng::Templates::ClearCache();
    }
    ~BenchAssets() { std::filesystem::remove_all(m_Dir); }

private:
    std::filesystem::path m_Dir;
};

class EngineWorkload {
public:
    EngineWorkload()
    {
        eng::World::Get().Reset();
        m_Pool = GPoolManager::Instance();
        for (int i = 0; i < TWEEN_COUNT; ++i) {
            float* f = &m_Values[size_t(i)];
            m_Tweens.To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f + float(i), DurationOf(i))
                .SetEase(EASES[i % EASE_KINDS])
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
        m_Tweens.Update(FRAME, FRAME);
        Frame(); // the pool holds its copies from here on
    }
    ~EngineWorkload() { eng::World::Get().Reset(); }
    void Frame()
    {
        m_Live.clear();
        for (int i = 0; i < SPAWNS_PER_FRAME; ++i) {
            eng::GameObject* o = m_Pool->Spawn(DROP);
            o->transform().SetPosition(PlaceOf(i, m_Frame));
            m_Live.push_back(o);
        }
        for (auto it = m_Live.rbegin(); it != m_Live.rend(); ++it) m_Pool->Despawn(*it);
        m_Tweens.Update(FRAME, FRAME);
        ++m_Frame;
    }
    const float* values() const { return m_Values.data(); }

private:
    GPoolManager* m_Pool = nullptr;
    eng::TweenManager m_Tweens;
    std::vector<float> m_Values = std::vector<float>(TWEEN_COUNT, 0.0f);
    std::vector<eng::GameObject*> m_Live;
    int m_Frame = 0;
};

// The tweens' arithmetic written out, for both plain baselines.
class PlainTweens {
public:
    PlainTweens()
    {
        for (int i = 0; i < TWEEN_COUNT; ++i) m_Items.push_back({0.0, 0.0f, 1.0f + float(i), DurationOf(i), EASES[i % EASE_KINDS]});
    }
    void Frame()
    {
        for (size_t i = 0; i < m_Items.size(); ++i) {
            Item& it = m_Items[i];
            it.time += FRAME;
            const double loops = std::floor(it.time / it.duration);
            float t = float((it.time - loops * it.duration) / it.duration);
            if (static_cast<long long>(loops) & 1) t = 1.0f - t;
            m_Values[i] = it.from + (it.to - it.from) * eng::EvaluateEase(it.ease, t);
        }
    }
    const float* values() const { return m_Values.data(); }

private:
    struct Item {
        double time;
        float from, to, duration;
        Ease ease;
    };
    std::vector<Item> m_Items;
    std::vector<float> m_Values = std::vector<float>(TWEEN_COUNT, 0.0f);
};

// The same work by hand, in plain records: what any pool of objects with a part has to do. An
// idle stack and a list of handed-out copies (each copy knows its place in it, so a give-back is
// checked and removed in constant time, and a stranger is refused), the active flag, the place,
// and the part below marked as moved when its object moves. The tween arithmetic is written out.
class PlainWorkload {
public:
    PlainWorkload()
    {
        m_Parts.resize(SPAWNS_PER_FRAME);
        m_Objects.resize(SPAWNS_PER_FRAME);
        for (size_t i = 0; i < m_Objects.size(); ++i) {
            m_Objects[i].part = &m_Parts[i];
            m_Idle.push_back(&m_Objects[i]);
        }
    }
    void Frame()
    {
        m_Live.clear();
        for (int i = 0; i < SPAWNS_PER_FRAME; ++i) {
            Object* o = Spawn();
            o->position = PlaceOf(i, m_Frame);
            o->moved = true;
            ++o->changes;
            o->part->moved = true;
            ++o->part->changes;
            m_Live.push_back(o);
        }
        for (auto it = m_Live.rbegin(); it != m_Live.rend(); ++it) Despawn(*it);
        m_Tweens.Frame();
        ++m_Frame;
    }
    const float* values() const { return m_Tweens.values(); }

private:
    struct Part {
        bool moved = false;
        uint32_t changes = 0;
    };
    struct Object {
        Vec2 position;
        bool active = false;
        bool moved = false;
        uint32_t changes = 0;
        int spawnedIndex = -1;
        Part* part = nullptr;
    };
    Object* Spawn()
    {
        Object* o = m_Idle.back();
        m_Idle.pop_back();
        o->spawnedIndex = int(m_Spawned.size());
        m_Spawned.push_back(o);
        o->active = true;
        return o;
    }
    void Despawn(Object* o)
    {
        const size_t index = size_t(o->spawnedIndex);
        if (o->spawnedIndex < 0 || index >= m_Spawned.size() || m_Spawned[index] != o) return; // a stranger
        m_Spawned[index] = m_Spawned.back();
        m_Spawned[index]->spawnedIndex = int(index);
        m_Spawned.pop_back();
        o->spawnedIndex = -1;
        o->active = false;
        m_Idle.push_back(o);
    }
    std::vector<Part> m_Parts;
    std::vector<Object> m_Objects;
    std::vector<Object*> m_Idle;
    std::vector<Object*> m_Spawned;
    std::vector<Object*> m_Live;
    PlainTweens m_Tweens;
    int m_Frame = 0;
};

// The floor: a free list of indices into a vector of objects with an active flag.
class FreeListWorkload {
public:
    FreeListWorkload() : m_Objects(SPAWNS_PER_FRAME)
    {
        for (int i = SPAWNS_PER_FRAME - 1; i >= 0; --i) m_Free.push_back(i);
    }
    void Frame()
    {
        m_Live.clear();
        for (int i = 0; i < SPAWNS_PER_FRAME; ++i) {
            const int index = m_Free.back();
            m_Free.pop_back();
            m_Objects[size_t(index)].active = true;
            m_Objects[size_t(index)].position = PlaceOf(i, m_Frame);
            m_Live.push_back(index);
        }
        for (auto it = m_Live.rbegin(); it != m_Live.rend(); ++it) {
            m_Objects[size_t(*it)].active = false;
            m_Free.push_back(*it);
        }
        m_Tweens.Frame();
        ++m_Frame;
    }
    const float* values() const { return m_Tweens.values(); }

private:
    struct Object {
        Vec2 position;
        bool active = false;
    };
    std::vector<Object> m_Objects;
    std::vector<int> m_Free;
    std::vector<int> m_Live;
    PlainTweens m_Tweens;
    int m_Frame = 0;
};

void BM_PoolAndTweens(benchmark::State& state)
{
    BenchAssets assets;
    EngineWorkload work;
    for (auto _ : state) {
        work.Frame();
        benchmark::DoNotOptimize(work.values());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (SPAWNS_PER_FRAME + TWEEN_COUNT));
}
BENCHMARK(BM_PoolAndTweens);

void BM_PlainLoops(benchmark::State& state)
{
    PlainWorkload work;
    for (auto _ : state) {
        work.Frame();
        benchmark::DoNotOptimize(work.values());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (SPAWNS_PER_FRAME + TWEEN_COUNT));
}
BENCHMARK(BM_PlainLoops);

// Both timed side by side, in alternating batches so that they see the same machine.
void BM_PoolAndTweensVsPlainLoops(benchmark::State& state)
{
    BenchAssets assets;
    EngineWorkload engine;
    PlainWorkload plain;
    MeasureSideBySide(
        state, 5, [&] { engine.Frame(); }, [&] { plain.Frame(); });
    benchmark::DoNotOptimize(engine.values());
    benchmark::DoNotOptimize(plain.values());
}
BENCHMARK(BM_PoolAndTweensVsPlainLoops);

void BM_PoolAndTweensVsFreeList(benchmark::State& state)
{
    BenchAssets assets;
    EngineWorkload engine;
    FreeListWorkload plain;
    MeasureSideBySide(
        state, 5, [&] { engine.Frame(); }, [&] { plain.Frame(); });
    benchmark::DoNotOptimize(engine.values());
    benchmark::DoNotOptimize(plain.values());
}
BENCHMARK(BM_PoolAndTweensVsFreeList);

} // namespace

BENCHMARK_MAIN();
