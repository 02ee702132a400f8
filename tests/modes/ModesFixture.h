#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DrawController.h"
#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "frame/GState.h"
#include "frame/GStateManager.h"
#include "frame/GameStatics.h"
#include "frame/Scenes.h"
#include "level/GameFlow.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "level/WaterDrop.h"
#include "modes/AlertDialog.h"
#include "modes/GameController.h"
#include "modes/Mode.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"
#include "support/OwnAssets.h"
#include "support/TempDir.h"

namespace modestest {

using testsupport::kAssets;

// The hooks heard by probe modes and screens, in order ("OnItemSpawned(Metadata)", "Game.Enter()").
inline std::vector<std::string> g_Journal;

// A mode that writes every hook into the journal and reports the outcome a test chooses.
class ProbeMode : public Mode {
    INKFROG_COMPONENT(ProbeMode, Mode)
public:
    void Awake() override
    {
        Mode::Awake();
        g_Journal.push_back("Awake");
    }
    eModeResult OnUpdate() override
    {
        ++updates;
        return outcome;
    }
    void OnInitialized() override { g_Journal.push_back("OnInitialized"); }
    void OnItemSpawned(Item* item) override { g_Journal.push_back("OnItemSpawned(" + item->gameObject().name() + ")"); }
    void OnDeserialized() override { g_Journal.push_back("OnDeserialized"); }
    void Ready(bool isShowHint) override { g_Journal.push_back(std::string("Ready(") + (isShowHint ? "true" : "false") + ")"); }
    void OnPreSimulationStarted() override { g_Journal.push_back("OnPreSimulationStarted"); }
    void OnSimulationStarted() override { g_Journal.push_back("OnSimulationStarted"); }
    void OnCompleted() override
    {
        // What the drawing was like when the mode heard of the win.
        DrawController* draw = DrawController::Instance();
        g_Journal.push_back(std::string("OnCompleted(") + (draw->currentDrawMode() == DrawMode::Disabled ? "disabled" : "drawing") +
                            (draw->currentLine() ? ", stroke held" : "") + ")");
    }
    void ShowHint() override { g_Journal.push_back("ShowHint"); }
    void OnTearDown() override { g_Journal.push_back("OnTearDown"); }
    std::optional<LossReason> lossReason() const override { return reason; }
    void ShowLoss(LossReason r) override { g_Journal.push_back("ShowLoss(" + std::to_string(int(r)) + ")"); }

    eModeResult outcome = eModeResult::Progress;
    std::optional<LossReason> reason; // what a Failed outcome says of itself
    int updates = 0;
};

// A screen that writes its entries and exits into the journal.
class ProbeScreen : public GState {
    INKFROG_COMPONENT(ProbeScreen, GState)
public:
    void Enter(const std::string& from) override { g_Journal.push_back(gameObject().name() + ".Enter(" + from + ")"); }
    void Exit(const std::string& to) override { g_Journal.push_back(gameObject().name() + ".Exit(" + to + ")"); }
    void OnShowAsPopup(const std::any& data) override
    {
        payload = data;
        g_Journal.push_back(gameObject().name() + ".Popup");
    }
    std::any payload;
};

// Runs the tweens once per frame, as the application does.
class TweenStep : public eng::FrameSystem {
public:
    int Order() const override { return 50; }
    void AfterLateUpdate() override { eng::Tweens::Update(eng::Time::deltaTime, eng::Time::unscaledDeltaTime); }
};

// One alert the screens opened.
struct Alert {
    std::string title, message, button;
    std::function<void()> onClose;
};

// A headless game scene with physics and tweens, a main camera, fresh stored settings, a loaded
// player record, the game controller (with its level controller) and the alerts taken by the
// test. Assets are the shipped ones unless a test writes its own.
class ModesTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        Clean();
        eng::Prefs::OpenShared(m_Data.path());
        eng::Physics2D::Install();
        eng::Physics2D::ResetSettings();
        eng::Random::InitState(1234);
        auto& world = eng::World::Get();
        world.AddSystem(&eng::InputSystem::Get());
        world.AddSystem(&eng::EventSystem::Get());
        world.AddSystem(&m_Tweens);
        PlayerData::Load();
        AlertDialog::SetOpener([this](const std::string& t, const std::string& m, const std::string& b, std::function<void()> close) {
            alerts.push_back({t, m, b, std::move(close)});
        });

        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(8.9f);
        camera->transform().SetLocalZ(GameController::LEVEL_ACTIVE_CAMERA_Z);
    }
    void TearDown() override
    {
        AlertDialog::SetOpener({});
        auto& world = eng::World::Get();
        world.RemoveSystem(&eng::InputSystem::Get());
        world.RemoveSystem(&eng::EventSystem::Get());
        world.RemoveSystem(&m_Tweens);
        Clean();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Uninstall();
        eng::Prefs::CloseShared();
    }

    static void Clean()
    {
        auto& world = eng::World::Get();
        world.Reset();
        eng::Input::Reset();
        eng::Tweens::KillAll();
        GStateManager::ResetGlobalStatesForTests();
        Scenes::ResetForTests();
        GameStatics::IsAnimating = false;
        GameController::SetThumbnailCapture({});
        PlayerData::ResetForTests();
        testsupport::OwnAssets::UseShipped();
        WaterDrop::count = 0;
        g_Journal.clear();
    }

    GameController* MakeController()
    {
        controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
        return controller;
    }

    static void Frame() { eng::World::Get().Frame(kFrame); }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
    // Runs frames until the manager is idle again (fails past the limit).
    static void FramesUntilIdle(GStateManager* m, int limit = 600)
    {
        int n = 0;
        while (m->isBusy() && n++ < limit) Frame();
        EXPECT_FALSE(m->isBusy()) << "the screen switch did not finish";
    }

    // The test's own assets: the shipped folders named are copied in, the rest is written.
    void UseOwnAssets(const std::vector<std::string>& copyFolders) { m_Assets.Use(copyFolders); }
    void WriteAsset(const std::string& relative, const std::string& text) { m_Assets.Write(relative, text); }

    static PlayerData& record() { return *PlayerData::Instance(); }
    // The record as the store holds it (what a restart would read).
    static PlayerData& ReloadRecord()
    {
        PlayerData::ResetForTests();
        return PlayerData::Load();
    }

    // Scripted pointer, in world units through the main camera.
    void Press(eng::Vec2 world)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, camera->WorldToScreenPoint(world));
        Frame();
    }
    void MoveTo(eng::Vec2 world)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Move, camera->WorldToScreenPoint(world));
        Frame();
    }
    void Release()
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, eng::Input::mousePosition());
        Frame();
    }

    std::vector<Alert> alerts;
    eng::Camera* camera = nullptr;
    GameController* controller = nullptr;

private:
    testsupport::TempDir m_Data;
    testsupport::OwnAssets m_Assets;
    TweenStep m_Tweens;
};

} // namespace modestest
