#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "economy/PlayerData.h"
#include "frame/GState.h"
#include "frame/GStateManager.h"
#include "frame/GameManager.h"
#include "frame/GameStatics.h"
#include "frame/Scenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Application.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "services/DataGameSave.h"
#include "services/OSHelper.h"
#include "services/ServiceLinks.h"
#include "support/GameStaticsReset.h"
#include "support/TempDir.h"
#include "ui/Popup.h"
#include "ui/Popups.h"

namespace menustest {

inline const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";

// The real game scene with its screens, headless, on a copy of the shipped content whose main
// level count the test chooses (levels are still being written, so the tests never depend on how
// many ship), with fresh stored settings and save file.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(kAssets, m_Assets.path(), std::filesystem::copy_options::recursive);
        SetMainLevelCount(30);
        ResetStatics();
        app = eng::Application::StartHeadlessForTests(m_Data.path(), windowSize);
        ASSERT_NE(app, nullptr);
        eng::Prefs::OpenShared(m_Data.path());
        eng::Resources::SetRoot(m_Assets.path());
        eng::Templates::ClearCache();
        GameManager::SetPlayerRecordLoader([] { PlayerData::Load(); });
    }
    void TearDown() override
    {
        GameManager::SetPlayerRecordLoader(nullptr);
        OSHelper::SetOpener({});
        app.reset();
        ResetStatics();
        eng::Prefs::CloseShared();
        DataGameSave::ResetForTests();
        eng::DataFolder::Reset();
    }
    static void ResetStatics() { testsupport::ResetGameStatics(); }

    void SetMainLevelCount(int count)
    {
        std::ofstream(m_Assets.path() / "Levels/Main/count", std::ios::binary | std::ios::trunc) << count;
    }
    const std::filesystem::path& assets() const { return m_Assets.path(); }
    const std::filesystem::path& dataFolder() const { return m_Data.path(); }

    // The player's progress before the game starts: stars per main level (the total follows).
    static void GiveStars(std::initializer_list<std::pair<int, int>> levelStars)
    {
        PlayerData& record = PlayerData::Instance() ? *PlayerData::Instance() : PlayerData::Load();
        for (auto [level, stars] : levelStars) record.CompleteLevel(level, stars);
        record.Save();
    }
    // Every level of chapters 1..n with the same stars.
    static void GiveStarsToChapters(int chapters, int stars)
    {
        PlayerData& record = PlayerData::Instance() ? *PlayerData::Instance() : PlayerData::Load();
        for (int level = 1; level <= 10 * chapters; ++level) record.CompleteLevel(level, stars);
        record.Save();
    }

    void BootGame()
    {
        app->World().LoadScene("Game");
        Frames(3);
        ASSERT_NE(manager(), nullptr);
        FramesUntilIdle();
    }
    void Frames(int n) { app->RunFrames(n); }
    void FramesUntilIdle(int limit = 600)
    {
        int n = 0;
        while (manager() && manager()->isBusy() && n++ < limit) Frames(1);
        ASSERT_FALSE(manager()->isBusy()) << "the screen switch did not finish";
    }
    // Switches like a button would, and waits for the fade to end.
    void Open(const std::string& screen)
    {
        manager()->Load(screen);
        Frames(1);
        FramesUntilIdle();
    }

    static GameManager* manager() { return GameManager::Instance(); }
    static std::string currentName()
    {
        GState* s = manager() ? manager()->currentState() : nullptr;
        return s ? s->gameObject().name() : std::string("(none)");
    }
    template <class T>
    static T* Current()
    {
        return manager() ? dynamic_cast<T*>(manager()->currentState()) : nullptr;
    }
    // The object at `path` below the current screen.
    static eng::GameObject* Find(const std::string& path)
    {
        GState* s = manager() ? manager()->currentState() : nullptr;
        eng::Transform* t = s ? s->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }

    // A finger press and release on the middle of a UI element, as a player taps it.
    void Tap(eng::GameObject* object)
    {
        ASSERT_NE(object, nullptr);
        auto* rect = object->GetComponent<eng::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        eng::Vec2 at = rect->screenRect().Center();
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, at);
        Frames(1);
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, at);
        Frames(1);
    }
    // Taps, then waits for the switch the tap started.
    void TapAndSettle(eng::GameObject* object)
    {
        Tap(object);
        FramesUntilIdle();
    }

    std::unique_ptr<eng::Application> app;
    // The headless window's size; a test that needs another sets it in its constructor.
    eng::PixelSize windowSize{540, 960};

private:
    testsupport::TempDir m_Assets;
    testsupport::TempDir m_Data;
};

} // namespace menustest
