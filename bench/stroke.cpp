// The cost of one frame of drawing while a long stroke grows: the finger moves, the path from the
// last accepted point is tested against the level, and a point and a segment collider are added.
// The stroke starts over after 999 points (the preview's 1000-point buffer) so every measured
// frame adds a point to a stroke of some hundreds of points. The level holds a few dozen static
// obstacles away from the stroke, as a real level does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "drawing/DrawController.h"
#include "drawing/Line.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/storage/Prefs.h"

namespace {

using eng::Vec2;

constexpr int POINTS_PER_STROKE = 999;
constexpr int OBSTACLES = 40;

class StrokeScene {
public:
    StrokeScene()
    {
        std::random_device rd;
        m_Data = std::filesystem::temp_directory_path() / ("inkfrog-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_Data);
        eng::Prefs::OpenShared(m_Data);
        eng::Resources::SetRoot(INKFROG_SOURCE_DIR "/assets");
        auto& world = eng::World::Get();
        world.Reset();
        world.AddSystem(&eng::InputSystem::Get());
        world.AddSystem(&eng::EventSystem::Get());
        eng::Physics2D::Install();

        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        m_Camera = cam->AddComponent<eng::Camera>();
        m_Camera->SetOrthographicSize(8.9f);

        // Obstacles in the upper half; the stroke stays in the lower half.
        for (int i = 0; i < OBSTACLES; ++i) {
            eng::GameObject* o = eng::GameObject::Create("Obstacle");
            o->SetLayer(eng::Layers::Obstacle);
            o->transform().SetPosition({-4.5f + 0.23f * float(i), 1.0f + 0.15f * float(i % 7)});
            o->AddComponent<eng::BoxCollider2D>()->SetSize({0.2f, 0.1f});
        }

        eng::GameObject* o = eng::Templates::Instantiate("Prefabs/DrawController");
        m_Draw = o->GetComponent<DrawController>();
        m_Draw->Initialize();
        Frame();
    }
    ~StrokeScene()
    {
        m_Draw->TearDown();
        auto& world = eng::World::Get();
        world.RemoveSystem(&eng::InputSystem::Get());
        world.RemoveSystem(&eng::EventSystem::Get());
        eng::Physics2D::Uninstall();
        world.Reset();
        eng::Input::Reset();
        eng::Prefs::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }

    void Begin()
    {
        m_Index = 0;
        Queue(eng::Input::PointerAction::Down, PointAt(0));
        Frame();
    }
    // One frame in which the finger moves far enough for one new point.
    void AddPoint()
    {
        Queue(eng::Input::PointerAction::Move, PointAt(++m_Index));
        Frame();
    }
    void End()
    {
        Queue(eng::Input::PointerAction::Up, PointAt(m_Index));
        Frame();
        Frame(); // the finished line lives a frame, as in play, before the level's lines go
        m_Draw->ClearLines();
        Frame();
    }
    DrawController& draw() { return *m_Draw; }

private:
    // Rows of 0.08-unit steps, back and forth across the lower half, a little wavy.
    static Vec2 PointAt(int i)
    {
        int row = i / 100, col = i % 100;
        float x = -4.0f + 0.08f * float(row % 2 == 0 ? col : 99 - col);
        return {x, -7.0f + 0.06f * float(row) + 0.02f * float(i % 2)};
    }
    void Queue(eng::Input::PointerAction a, Vec2 world) { eng::Input::QueuePointer(a, m_Camera->WorldToScreenPoint(world)); }
    static void Frame() { eng::World::Get().Frame(1.0f / 60.0f); }

    std::filesystem::path m_Data;
    eng::Camera* m_Camera = nullptr;
    DrawController* m_Draw = nullptr;
    int m_Index = 0;
};

void BM_StrokeFrameAddingOnePoint(benchmark::State& state)
{
    StrokeScene scene;
    // Warm the pools with one full stroke.
    scene.Begin();
    for (int i = 0; i < POINTS_PER_STROKE; ++i) scene.AddPoint();
    scene.End();

    scene.Begin();
    int points = 0;
    for (auto _ : state) {
        scene.AddPoint();
        if (++points == POINTS_PER_STROKE) {
            state.PauseTiming();
            scene.End();
            scene.Begin();
            points = 0;
            state.ResumeTiming();
        }
    }
    state.counters["ink"] = scene.draw().InkUsed();
    scene.End();
}
BENCHMARK(BM_StrokeFrameAddingOnePoint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
