/*
 * Puts a drawing controller into a small headless world and lets a test drive it with one scripted
 * finger. SetUp builds the world, installs the flow recorder and instantiates the controller. The
 * pointer helpers then queue an event in screen coordinates and run a frame, so the controller has
 * reacted by the time a helper returns. Tests read the outcome from the controller, its lines and
 * the recorder's counters. Much of the state lives in singletons that outlast a test, so TearDown
 * takes out what SetUp put in.
 */
#pragma once

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DrawController.h"
#include "drawing/Hint.h"
#include "drawing/Line.h"
#include "economy/PlayerData.h"
#include "level/GameFlow.h"
#include "modes/Mode.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"
#include "support/TempDir.h"
#include "ui/GPoolManager.h"

namespace drawingtest {

inline const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";

// Stands in for the game controller: counts what the drawing controller asks of the game.
class RecordingFlow : public GameFlow {
public:
    void Retry() override {}
    void StartPreSimulation() override { ++preSimulations; }
    void StartSimulation() override
    {
        // Repeated requests are counted too, while the flag below stays set from the first one on.
        ++simulations;
        m_Simulated = true;
    }
    bool isSimulated() const override { return m_Simulated; }

    int preSimulations = 0;
    int simulations = 0;

private:
    bool m_Simulated = false;
};

// Runs the tweens once per frame, as the application does.
class TweenStep : public eng::FrameSystem {
public:
    int Order() const override { return 50; }
    void AfterLateUpdate() override { eng::Tweens::Update(eng::Time::deltaTime, eng::Time::unscaledDeltaTime); }
};

// A headless game scene: input, physics and tweens in the frame, a camera showing the 10 x 17.8
// play field, the shipped drawing controller template prepared for a level, and scripted pointer
// input given in world units.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier test may have left in the singletons before anything new is built
        // on them.
        eng::World::Get().Reset();
        eng::Input::Reset();
        eng::Tweens::KillAll();
        // Saved data goes to this fixture's own temporary directory, so tests don't read each
        // other's progress.
        eng::Prefs::OpenShared(m_Data.path());
        PlayerData::ResetForTests();
        eng::Resources::SetRoot(kAssets);
        eng::Templates::ClearCache();
        auto& world = eng::World::Get();
        world.AddSystem(&eng::InputSystem::Get());
        world.AddSystem(&eng::EventSystem::Get());
        world.AddSystem(&m_Tweens);
        eng::Physics2D::Install();

        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        // The orthographic size is half the visible height: 2 x 8.9 gives the field's 17.8 units.
        camera->SetOrthographicSize(8.9f);

        // Installed before the controller exists, so its requests reach the recorder from the
        // start.
        GameFlow::Install(&flow);
        eng::GameObject* o = eng::Templates::Instantiate("Prefabs/DrawController");
        // A failed assertion leaves SetUp at once, but TearDown still runs, which is why TearDown
        // has to cope with a null draw.
        ASSERT_NE(o, nullptr);
        draw = o->GetComponent<DrawController>();
        ASSERT_NE(draw, nullptr);
        draw->Initialize();
    }
    void TearDown() override
    {
        if (draw && !draw->isDestroyed()) draw->TearDown(); // lines back to the pool before the world goes
        GameFlow::Uninstall(&flow);
        auto& world = eng::World::Get();
        world.RemoveSystem(&eng::InputSystem::Get());
        world.RemoveSystem(&eng::EventSystem::Get());
        // The tween step is a member of the fixture and the world outlives it, so the world must
        // let go of the pointer here.
        world.RemoveSystem(&m_Tweens);
        eng::Physics2D::Uninstall();
        // A test may change the gravity; this keeps the change from reaching the next test.
        eng::Physics2D::ResetSettings();
        eng::Tweens::KillAll();
        world.Reset();
        eng::Input::Reset();
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
        eng::Templates::ClearCache();
    }

    // A fixed step makes runs repeatable: 60 frames are one second of game time, Frames(180)
    // three.
    static void Frame() { eng::World::Get().Frame(1.0f / 60.0f); }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    eng::Vec2 Screen(eng::Vec2 world) const { return camera->WorldToScreenPoint(world); }
    void Press(eng::Vec2 world)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, Screen(world));
        Frame();
    }
    void MoveTo(eng::Vec2 world)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Move, Screen(world));
        Frame();
    }
    void Release()
    {
        // Lifts where the pointer already is, so the release adds no movement. The position is in
        // screen coordinates and needs no conversion.
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, eng::Input::mousePosition());
        Frame();
    }
    // Presses at the first point, moves through the others one frame each, and lifts.
    void Stroke(const std::vector<eng::Vec2>& points)
    {
        // The list must not be empty. A single point skips the loop and makes a tap of two frames,
        // down and up.
        Press(points.front());
        for (size_t i = 1; i < points.size(); ++i) MoveTo(points[i]);
        Release();
    }

    // A solid box without a body on the given layer.
    static eng::BoxCollider2D* Wall(eng::Vec2 centre, eng::Vec2 size, const char* layer = "Obstacle")
    {
        eng::GameObject* o = eng::GameObject::Create("Wall");
        // The layer decides how a stroke reacts: "Obstacle" blocks its path but lets it start
        // there, "Default" stops it from starting.
        o->SetLayer(eng::Layers::NameToLayer(layer));
        o->transform().SetPosition(centre);
        auto* box = o->AddComponent<eng::BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    // A level controller holding a metadata item with these hints.
    static Metadata* LevelWithHints(std::vector<Metadata::Hint> hints, float ink = 10.0f)
    {
        LevelController* level = LevelController::Instance();
        if (!level) level = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
        auto* md = eng::GameObject::Create("Metadata")->AddComponent<Metadata>();
        md->data.ink = ink;
        md->data.hints = std::move(hints);
        // Handed over last, once the ink and the hints are filled in.
        level->OnItemSpawned(md);
        return md;
    }

    std::vector<eng::Vec3> StrokePoints() const { return draw->strokeRenderer()->positions(); }

    static int EnabledColliders(const Line& line)
    {
        int n = 0;
        for (auto& c : line.colliders)
            if (c && c->isActiveAndEnabled()) ++n;
        return n;
    }

    testsupport::TempDir m_Data;
    TweenStep m_Tweens;
    RecordingFlow flow;
    eng::Camera* camera = nullptr;
    // TearDown uses this pointer, so a test that destroys the controller must point it at the new
    // one.
    DrawController* draw = nullptr;
};

} // namespace drawingtest
