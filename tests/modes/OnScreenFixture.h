#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "frame/GameStatics.h"
#include "level/GameAssets.h"
#include "level/WaterDrop.h"
#include "modes/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Application.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"
#include "ui/Popups.h"

namespace modestest {

// The game's screens drawn by the real renderer in a 540 x 960 headless window: a fresh player
// record, the main camera on the play field and a game controller. Call Start with the assets
// folder the test plays from.
class OnScreenTest : public ::testing::Test {
protected:
    void Start(const std::filesystem::path& assets)
    {
        app = eng::Application::StartHeadlessForTests(data.path(), {540, 960});
        ASSERT_TRUE(app);
        eng::Resources::SetRoot(assets);
        eng::Templates::ClearCache();
        GStateManager::ResetGlobalStatesForTests();
        Popups::ResetForTests();
        GameStatics::IsAnimating = false;
        eng::Prefs::OpenShared(data.path());
        PlayerData::ResetForTests();
        PlayerData::Load();
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(8.9f);
        cam->transform().SetLocalZ(GameController::LEVEL_ACTIVE_CAMERA_Z);
        controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
    }
    void TearDown() override
    {
        if (controller) controller->TearDown();
        app.reset();
        GStateManager::ResetGlobalStatesForTests();
        Popups::ResetForTests();
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
        eng::Templates::ClearCache();
        WaterDrop::count = 0;
    }

    // Opens every shipped main level in turn, as the menus do, and hands it over two frames in.
    void ForEachMainLevel(const std::function<void(Mode& mode)>& check)
    {
        const int count = GameAssets::LevelCount("Main");
        ASSERT_GT(count, 0);
        for (int level = 1; level <= count; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            controller->StartGame("Main", level, false);
            app->RunFrames(2);
            ASSERT_NE(controller->gameMode(), nullptr);
            check(*controller->gameMode());
            controller->TearDown();
            app->RunFrames(1);
        }
    }

    testsupport::TempDir data;
    std::unique_ptr<eng::Application> app;
    eng::Camera* camera = nullptr;
    GameController* controller = nullptr;
};

} // namespace modestest
