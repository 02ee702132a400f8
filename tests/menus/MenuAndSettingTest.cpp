/*
 * Covers the menu's buttons and frog, and the switches and links of the settings screen. The tests
 * press buttons by name and then read labels, button colours, audio channels and stored settings,
 * following a tap from the screen to what it changes. One test also rebuilds the application on
 * the same data folder to show that a switch survives a restart. Links are not really opened: a
 * function given to OSHelper records the addresses and decides whether an attempt succeeds.
 */
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "MenusFixture.h"
#include "level/Glass.h"
#include "menus/Menu.h"
#include "menus/Setting.h"
#include "modes/Game.h"
#include "platform/audio/Audio.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "services/Notifications.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menustest {
namespace {

class MenuTest : public MenusTest {};

TEST_F(MenuTest, StartOpensTheMainGameAtTheStoredCurrentLevel)
{
    // Level 2 is stored before the boot. A player who has chosen nothing stands at level 1, so
    // opening 2 proves that the stored value was used.
    PlayerData::Load().ChooseLevel(2);
    BootGame();
    ASSERT_EQ(currentName(), "Menu");
    TapAndSettle(Find("Button Start"));
    ASSERT_EQ(currentName(), "Game");
    EXPECT_EQ(Current<Game>()->gameName(), "Main");
    EXPECT_EQ(Current<Game>()->level(), 2);
}

TEST_F(MenuTest, TheMenuButtonsLeadToTheirScreens)
{
    BootGame();
    struct Case {
        const char* button;
        const char* screen;
    };
    for (Case c : {Case{"Button Level", "Chapter Choose"}, Case{"Button Setting", "Setting"}, Case{"Button Shop Coin", "Shop Coin"},
                   Case{"Button Shop Cosmetic", "Shop Cosmetic"}}) {
        SCOPED_TRACE(c.button);
        TapAndSettle(Find(c.button));
        EXPECT_EQ(currentName(), c.screen);
        Open("Menu");
    }
}

TEST_F(MenuTest, TheMenusFrogWearsTheSkinInUseAndStandsStill)
{
    BootGame();
    Glass* frog = Current<Menu>()->glass();
    ASSERT_NE(frog, nullptr);
    eng::SpriteRenderer* hat = frog->hat.Get();
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->sprite().empty()) << "the default frog has no hat";
    const eng::Vec3 where = frog->transform().position();

    // A skin with a hat is bought in the shop; back on the menu the frog wears it.
    PlayerData::Instance()->usedGlass = "frog_pink";
    // Only the player's data has changed so far; the frog puts the skin on when the menu opens
    // again. The hat pointer from before is still used, so the menu has to dress the same frog and
    // not build a new one.
    Open("Setting");
    Open("Menu");
    EXPECT_NE(hat->sprite().path().find("hat_flower"), std::string::npos) << hat->sprite().path();
    Frames(60);
    EXPECT_NEAR(frog->transform().position().y, where.y, 1e-4f) << "the menu's frog does not fall";
}

class SettingTest : public MenusTest {
protected:
    Setting* OpenSettings()
    {
        Open("Setting");
        return Current<Setting>();
    }
    static eng::Color ButtonColour(eng::ui::Text* label)
    {
        return label->transform().parent()->gameObject().GetComponent<eng::ui::Image>()->color();
    }
    // Returns the raw bytes of the save file. A missing file gives an empty string, which the JSON
    // parser rejects with an exception.
    std::string ReadSaveFile() const
    {
        std::ifstream in(dataFolder() / "datagame", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingTest, TheSwitchesShowTheirStateAndChangeTheVolumesAtOnce)
{
    const eng::Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    BootGame();
    Setting* setting = OpenSettings();
    ASSERT_NE(setting, nullptr);
    eng::ui::Text* music = setting->musicText();
    eng::ui::Text* sfx = setting->sfxText();
    // A fresh install: both on, white buttons.
    EXPECT_EQ(music->text(), "MUSIC ON");
    EXPECT_EQ(sfx->text(), "SFX ON");
    EXPECT_EQ(ButtonColour(music), white);
    EXPECT_EQ(ButtonColour(sfx), white);

    // Music goes off alone first, so the checks before the next tap show that the SFX volume and
    // label do not follow it.
    Tap(Find("Panel/Button Music"));
    EXPECT_EQ(music->text(), "MUSIC OFF");
    EXPECT_EQ(ButtonColour(music), grey);
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Music), 0.0f);
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Sfx), 1.0f);
    EXPECT_EQ(sfx->text(), "SFX ON");

    Tap(Find("Panel/Button SFX"));
    EXPECT_EQ(sfx->text(), "SFX OFF");
    EXPECT_EQ(ButtonColour(sfx), grey);
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Sfx), 0.0f);
    // The SFX switch drives the UI channel as well as Sfx, so interface sounds fall silent with
    // it.
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::UI), 0.0f);
    EXPECT_EQ(DataGameSave::data.soundVolume, 0.0f);

    // Pressed again, each comes back on.
    Tap(Find("Panel/Button Music"));
    Tap(Find("Panel/Button SFX"));
    EXPECT_EQ(music->text(), "MUSIC ON");
    EXPECT_EQ(sfx->text(), "SFX ON");
    EXPECT_EQ(ButtonColour(music), white);
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Music), 1.0f);
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::UI), 1.0f);

    TapAndSettle(Find("Button Back"));
    EXPECT_EQ(currentName(), "Menu");
}

// The reminders switch sits with the sound switches and turns the stored setting off and on.
TEST_F(SettingTest, TheRemindersSwitchTurnsTheDesktopRemindersOffAndOn)
{
    const eng::Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    BootGame();
    Setting* setting = OpenSettings();
    eng::ui::Text* reminders = setting->remindersText();
    ASSERT_NE(reminders, nullptr);
    EXPECT_EQ(reminders->text(), "REMINDERS ON");
    EXPECT_EQ(ButtonColour(reminders), white);

    Tap(Find("Panel/Button Reminders"));
    EXPECT_EQ(reminders->text(), "REMINDERS OFF");
    EXPECT_EQ(ButtonColour(reminders), grey);
    EXPECT_FALSE(Notifications::RemindersEnabled());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(eng::Prefs::Shared().GetInt(Notifications::REMINDERS_PREF, -1), 0);
    EXPECT_EQ(setting->musicText()->text(), "MUSIC ON") << "the other switches are left alone";

    Tap(Find("Panel/Button Reminders"));
    EXPECT_EQ(reminders->text(), "REMINDERS ON");
    EXPECT_TRUE(Notifications::RemindersEnabled());
}

TEST_F(SettingTest, MusicSwitchedOffStaysOffAfterTheGameIsKilledAndStartedAgain)
{
    BootGame();
    OpenSettings();
    Tap(Find("Panel/Button Music"));
    // No pause, no quit: the switch alone reaches the save file.
    auto saved = nlohmann::json::parse(ReadSaveFile());
    // The file was read while the application was still running, so a save made on shutdown cannot
    // be what wrote the 0.
    EXPECT_EQ(saved["musicVolume"], 0.0);
    EXPECT_EQ(saved["soundVolume"], 1.0);

    // A new run: everything in memory is gone, only the save file is left.
    app.reset();
    // Statics outlive the application object, and settings left in them would hide a save file
    // that was never read.
    ResetStatics();
    // Music is turned up by hand, so the 0 expected after the boot has to come from the save file.
    eng::Audio::SetVolume(eng::AudioChannel::Music, 1.0f);
    app = eng::Application::StartHeadlessForTests(dataFolder());
    ASSERT_NE(app, nullptr);
    eng::Prefs::OpenShared(dataFolder());
    eng::Resources::SetRoot(assets());
    BootGame();
    EXPECT_EQ(eng::Audio::GetVolume(eng::AudioChannel::Music), 0.0f);
    Setting* setting = OpenSettings();
    EXPECT_EQ(setting->musicText()->text(), "MUSIC OFF");
    EXPECT_EQ(setting->sfxText()->text(), "SFX ON");
}

TEST_F(SettingTest, TheStoreAndSocialButtonsOpenTheirAddresses)
{
    std::vector<std::string> opened;
    bool socialAppInstalled = true;
    OSHelper::SetOpener([&](const std::string& address) {
        opened.push_back(address);
        return socialAppInstalled || address.rfind("fb://", 0) != 0;
    });
    BootGame();
    OpenSettings();
    for (const char* button : {"Panel/Button Rate", "Panel/Button More", "Panel/Button Like", "Panel/Button Follow"}) Tap(Find(button));
    const std::string social = OSHelper::SocialPageAppAddress();
    // Four taps give three different addresses, because Like and Follow share the social page.
    EXPECT_EQ(opened, (std::vector<std::string>{OSHelper::AppstoreAddress(), OSHelper::DeveloperAppAddress(), social, social}));
    EXPECT_EQ(OSHelper::AppstoreAddress(), "appstream://" + ServiceLinks::Get().appstreamId);
    // The page's address travels escaped inside the app link.
    EXPECT_EQ(social.find("https://"), std::string::npos);
    EXPECT_NE(social.find("href=https%3A%2F%2F"), std::string::npos) << social;

    // Without the social app the page opens in the browser instead.
    opened.clear();
    socialAppInstalled = false;
    Tap(Find("Panel/Button Like"));
    // The app link is tried first and refused, then the page address follows; both attempts are
    // recorded in that order.
    EXPECT_EQ(opened, (std::vector<std::string>{social, ServiceLinks::Get().socialPage}));
    EXPECT_EQ(currentName(), "Setting");
}

} // namespace
} // namespace menustest
