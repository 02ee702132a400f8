/*
 * These tests boot the real game from its assets and check what the player would meet: the menu,
 * the saved volumes, the music and the save file. The fixture points the data folder at a
 * temporary directory, so a test writes a save first, then loads the Game scene, and finally sends
 * a focus or pause event and reads the file back. The headless run uses no fixture; it starts the
 * whole application at the Loading scene and judges the last frame by its pixels. Much of the
 * state is static, so it is reset around the tests.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FrameTestSupport.h"
#include "frame/GameManager.h"
#include "frame/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Scenes.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Application.h"
#include "platform/storage/DataFolder.h"
#include "services/DataGameSave.h"
#include "support/TempDir.h"

namespace {

// The file is read in binary so that its bytes can be compared unchanged. A missing file gives an
// empty string, which the JSON parser then rejects with an exception, so a save that was never
// written fails the test.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real game scene and menu from assets/, with a save file of the test's choosing.
class GameSceneBootTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        eng::Resources::SetRoot(std::filesystem::path(INKFROG_SOURCE_DIR) / "assets");
        eng::DataFolder::Set(m_Data.path());
        DataGameSave::ResetForTests();
        eng::Scenes::Install();
        // Starting from full volume means that a 0.0 or 0.5 found later must have come from the
        // save file.
        for (auto channel : {eng::AudioChannel::Music, eng::AudioChannel::Sfx, eng::AudioChannel::UI})
            eng::Audio::SetVolume(channel, 1.0f);
        // The loader captures this fixture and notes whether it was called in time: the manager
        // has to be registered already and must have no current screen yet.
        GameManager::SetPlayerRecordLoader([this] {
            // The record is loaded when the manager is enabled, before its first screen.
            events.push_back(GameManager::Instance() && !GameManager::Instance()->currentState() ? "record" : "record late");
        });
    }
    void TearDown() override
    {
        // The loader holds a pointer to this fixture, so it is taken out before anything else is
        // torn down.
        GameManager::SetPlayerRecordLoader(nullptr);
        FrameTest::TearDown();
        DataGameSave::ResetForTests();
        eng::DataFolder::Reset();
    }
    std::filesystem::path SaveFile() const { return m_Data.path() / "datagame"; }
    void WriteSave(const std::string& text) const { std::ofstream(SaveFile(), std::ios::binary) << text; }
    void BootGameScene()
    {
        eng::World::Get().LoadScene("Game");
        Frames(3);
    }

    std::vector<std::string> events;

private:
    testsupport::TempDir m_Data;
};

TEST_F(GameSceneBootTest, TheGameSceneEntersTheMenuWithTheSavedVolumesAndStartsTheMusicOnce)
{
    // The file has two volumes for three channels: soundVolume drives both Sfx and UI, which is
    // why 0.5 is expected twice below.
    WriteSave(R"({"username":"","musicVolume":0.0,"soundVolume":0.5,"lastLogin":null,"playFabLoginCustomID":null,"playFabToken":null})");
    BootGameScene();

    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->currentState(), nullptr);
    EXPECT_EQ(gm->currentState()->gameObject().name(), "Menu");
    EXPECT_TRUE(gm->currentState()->gameObject().activeInHierarchy());
    // A list of exactly one entry checks two things, that the record was loaded once and that it
    // was not late.
    EXPECT_EQ(events, (std::vector<std::string>{"record"}));
    EXPECT_FLOAT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Music), 0.0f);
    EXPECT_FLOAT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Sfx), 0.5f);
    EXPECT_FLOAT_EQ(eng::Audio::GetVolume(eng::AudioChannel::UI), 0.5f);
    ASSERT_NE(Sounds::Instance(), nullptr);
    EXPECT_EQ(Sounds::Instance()->currentMusicID(), int(MusicSong::Main));
    EXPECT_TRUE(Sounds::Instance()->Music_Main);

    // The menu's buttons are real and named for the screens they open.
    for (const char* button : {"Button Start", "Button Level", "Button Challenge", "Button Shop Cosmetic", "Button Shop Coin",
                               "Button Setting"})
        EXPECT_NE(gm->currentState()->transform().Find(button), nullptr) << button;

    // Losing focus writes the save file (with the volumes as they are now).
    std::filesystem::remove(SaveFile());
    eng::World::Get().SendApplicationFocus(false);
    auto saved = nlohmann::json::parse(ReadFile(SaveFile()));
    EXPECT_EQ(saved["musicVolume"], 0.0);
    EXPECT_EQ(saved["soundVolume"], 0.5);
}

TEST_F(GameSceneBootTest, AnUnreadableSaveFileGivesFreshVolumesAndIsKeptAsideAndReplacedAtTheNextSave)
{
    // These are three ways to be unreadable: text that is not JSON, valid JSON that is not an
    // object, and an empty file.
    for (const char* bad : {"{not json", "[1, 2, 3]", ""}) {
        SCOPED_TRACE(bad);
        // The scene is booted three times within one test, so the world and the static save data
        // are cleared by hand before each pass.
        FrameTest::Clean();
        DataGameSave::ResetForTests();
        WriteSave(bad);
        // A value other than 1.0 is set here, so the 1.0 expected below shows that fresh defaults
        // were applied and not merely that nothing changed.
        eng::Audio::SetVolume(eng::AudioChannel::Music, 0.25f);
        eng::LogCapture log;
        BootGameScene();
        ASSERT_NE(GameManager::Instance(), nullptr);
        EXPECT_EQ(GameManager::Instance()->currentState()->gameObject().name(), "Menu");
        EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "cannot be read"));
        EXPECT_FLOAT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Music), 1.0f);
        int asideCopies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
            // A search with rfind from position 0 tests for a prefix. The rest of the name is left
            // open, and the copy is removed after the comparison so that the next pass counts from
            // zero.
            if (entry.path().filename().string().rfind("datagame.broken-", 0) != 0)
                continue;
            ++asideCopies;
            EXPECT_EQ(ReadFile(entry.path()), bad) << "the player's file is kept as it was";
            std::filesystem::remove(entry.path());
        }
        EXPECT_EQ(asideCopies, 1);
        eng::World::Get().SendApplicationPause(true);
        auto saved = nlohmann::json::parse(ReadFile(SaveFile()));
        EXPECT_EQ(saved["musicVolume"], 1.0);
    }
}

TEST(HeadlessRun, AFewHundredFramesFromTheLoadingSceneReachTheMenu)
{
    testsupport::TempDir data;
    auto app = eng::Application::StartHeadlessForTests(data.path());
    ASSERT_NE(app, nullptr);
    DataGameSave::ResetForTests();
    GStateManager::ResetGlobalStatesForTests();
    Scenes::ResetForTests();
    eng::Resources::SetRoot(std::filesystem::path(INKFROG_SOURCE_DIR) / "assets");
    app->World().LoadScene("Loading");
    // At 1/60 s a frame this is 8 s: 5 s for the bar and 1 s of pause, which leaves about 2 s for
    // the change of scene and the menu.
    app->RunFrames(480);
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(GameManager::Instance()->currentState(), nullptr);
    EXPECT_EQ(GameManager::Instance()->currentState()->gameObject().name(), "Menu");
    EXPECT_FALSE(GameManager::Instance()->isBusy());
    EXPECT_TRUE(std::filesystem::exists(data.path() / "datagame"));

    // The last frame shows the menu, not the fade's cover: many colours, none dominating.
    eng::Image frame = app->ReadLastFrame();
    ASSERT_FALSE(frame.Empty());
    std::set<uint32_t> colours;
    // Every 16th pixel in both directions is enough to tell a drawn menu from a flat cover, which
    // would give a single colour.
    for (int y = 0; y < frame.Height(); y += 16)
        for (int x = 0; x < frame.Width(); x += 16) {
            eng::Rgba8 p = frame.GetPixel(x, y);
            // Red, green and blue are packed into one number so that the set can compare them; (1,
            // 2, 3) becomes 0x010203. Alpha is left out.
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 50u);
    auto pngFile = data.path() / "menu.png";
    EXPECT_TRUE(app->SaveScreenshot(pngFile));
    EXPECT_GT(std::filesystem::file_size(pngFile), 10000u);
    // The application is destroyed while its data folder is still set, and the static save data
    // and the folder are reset after it.
    app.reset();
    DataGameSave::ResetForTests();
    eng::DataFolder::Reset();
}

} // namespace
