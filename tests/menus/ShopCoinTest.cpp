/*
 * Runs the coin shop screen frame by frame at a fixed step and checks where back leads, how the
 * video offer looks and what a watched, cut short or unavailable video does to the coins. SetUp
 * builds a small state manager and shortens the adverts; Go switches screens and WatchVideo sits
 * an advert out. Time, the world, the adverts and the player record are process-wide, so Clean
 * runs at both ends of a test. Coins are checked in up to three places: the record in memory, the
 * counter on screen and the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/PlayerData.h"
#include "frame/App.h"
#include "frame/GState.h"
#include "frame/GStateManager.h"
#include "menus/ShopCoin.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/TweenFrameSystem.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "services/AdNotice.h"
#include "support/TempDir.h"
#include "ui/PanelCoins.h"

namespace {

// The shipped coin shop under a manager with two screens of its own, the player record in a
// fresh store and the simulated advert network with short timings.
class ShopCoinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Statics left by an earlier test go first, and the record is loaded after the store opens
        // so that it reads this test's empty folder.
        Clean();
        eng::Prefs::OpenShared(data.path());
        eng::Resources::SetRoot(INKFROG_SOURCE_DIR "/assets");
        PlayerData::Load();
        // At 60 frames a second these come to 6 frames of loading, 60 of video and 12 of end card,
        // which the frame counts in the tests build on.
        auto& s = eng::AdService::settings();
        s.loadSeconds = 0.1f;
        s.videoSeconds = 1.0f;
        s.endCardSeconds = 0.2f;
        // The presenter captures this fixture, so TearDown has to take it away again before the
        // fixture is gone.
        AdNotice::SetPresenter([this](AdNotice::Style, const std::string& title, const std::string&, const std::string&) {
            notices.push_back(title);
        });

        eng::GameObject* root = eng::GameObject::Create("GameManager");
        manager = root->AddComponent<GStateManager>();
        // Both screens are registered before SetFirstState picks one by name.
        for (const char* name : {"Menu", "Shop Cosmetic"}) {
            eng::GameObject* o = eng::GameObject::Create(name, &root->transform());
            manager->states().emplace_back(o->AddComponent<GState>());
        }
        manager->SetFirstState("Menu");
        // The coin burst flies on tweens.
        eng::World::Get().AddSystem(&tweens);
    }
    void TearDown() override
    {
        // The world holds a plain pointer to this member, so it is withdrawn while the fixture
        // still exists.
        eng::World::Get().RemoveSystem(&tweens);
        Clean();
        AdNotice::SetPresenter(nullptr);
        eng::Prefs::CloseShared();
    }
    static void Clean()
    {
        eng::World::Get().Reset();
        GStateManager::ResetGlobalStatesForTests();
        eng::AdService::ResetForTests();
        App::ResetAdPacingForTests();
        PlayerData::ResetForTests();
        eng::Time::Reset();
    }

    // The availability is set before the manager exists, so that its first request already meets
    // the chosen mode. Callers then run 12 frames, 0.2 s, to cover the 0.1 s load.
    void MakeAds(eng::AdAvailability mode)
    {
        eng::AdService::SetAvailability(mode);
        eng::GameObject::Create("AdManager")->AddComponent<AdManager>();
    }
    static void Frames(int n)
    {
        // The step is fixed, so 60 frames are one second of game time however fast the machine is.
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(1.0f / 60.0f);
    }
    // Switches and lets the fade run out.
    void Go(const std::string& name)
    {
        manager->Load(name);
        // The cap is 600 frames, ten seconds of game time, so a switch that hangs fails the test
        // instead of blocking it.
        for (int i = 0; i < 600 && manager->isBusy(); ++i) Frames(1);
        ASSERT_FALSE(manager->isBusy());
        ASSERT_NE(manager->currentState(), nullptr);
        ASSERT_EQ(manager->currentState()->gameObject().name(), name);
    }
    std::string Current() const { return manager->currentState()->gameObject().name(); }
    ShopCoin* Shop() const { return dynamic_cast<ShopCoin*>(manager->currentState()); }
    // Expects the advert to be up already. A full showing takes about 72 frames: 1 s of video and
    // 0.2 s of end card.
    static void WatchVideo()
    {
        ASSERT_NE(eng::AdService::currentAdvert(), nullptr);
        while (eng::AdService::currentAdvert()) Frames(1);
        Frames(12); // the scheduler's 0.1 s and the next frame
    }
    // Drops the record in memory and loads it again, so unsaved coins would be missing from the
    // result. Fetch the record anew through Instance() afterwards.
    static int StoredCoins()
    {
        PlayerData::ResetForTests();
        return PlayerData::Load().coins;
    }

    testsupport::TempDir data;
    eng::TweenFrameSystem tweens;
    GStateManager* manager = nullptr;
    std::vector<std::string> notices;
};

TEST_F(ShopCoinTest, BackReturnsToTheScreenThatOpenedTheShopEvenThroughTheCosmeticsShop)
{
    Frames(2);
    Go("Shop Coin");
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->lastState(), "Menu");
    Shop()->OnButtonBack();
    for (int i = 0; i < 600 && manager->isBusy(); ++i) Frames(1);
    EXPECT_EQ(Current(), "Menu");

    Go("Shop Cosmetic");
    Go("Shop Coin");
    EXPECT_EQ(Shop()->lastState(), "Shop Cosmetic") << "each entry overwrites where back leads";
    Shop()->OnButtonBack();
    for (int i = 0; i < 600 && manager->isBusy(); ++i) Frames(1);
    EXPECT_EQ(Current(), "Shop Cosmetic");
}

TEST_F(ShopCoinTest, TheVideoOfferReadsItsRewardSitsThirdAndTheListOpensAtItsTop)
{
    Frames(2);
    Go("Shop Coin");
    ShopCoin* shop = Shop();
    ASSERT_TRUE(shop->m_WatchVideoRewardText);
    EXPECT_EQ(shop->m_WatchVideoRewardText->text(), "+100 COINS");
    ASSERT_TRUE(shop->m_ButtonWatchVideo);
    EXPECT_EQ(shop->m_ButtonWatchVideo->transform().GetSiblingIndex(), ShopCoin::WATCH_VIDEO_OFFER_INDEX);

    ASSERT_TRUE(shop->m_ScrollRect);
    // 0 is the bottom of the list and 1 its top, so the visit to the menu has to undo this scroll.
    // The shop pointer is used again after the return, which relies on the screen object being
    // kept.
    shop->m_ScrollRect->SetVerticalNormalizedPosition(0.0f);
    Go("Menu");
    Go("Shop Coin");
    EXPECT_FLOAT_EQ(shop->m_ScrollRect->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ShopCoinTest, TwoWatchedVideosAddTwoHundredCoinsAndSaveThem)
{
    MakeAds(eng::AdAvailability::Available);
    Frames(12);
    Go("Shop Coin");
    int before = PlayerData::Instance()->coins;
    ASSERT_NE(PanelCoins::Instance(), nullptr) << "the shop shows the coins";

    Shop()->OnButtonWatchVideo();
    WatchVideo();
    EXPECT_EQ(PlayerData::Instance()->coins, before + 100);
    Frames(12); // the next video loads
    Shop()->OnButtonWatchVideo();
    WatchVideo();
    EXPECT_EQ(PlayerData::Instance()->coins, before + 200);
    // The record gains the coins at once, while the counter holds them as pending until the flying
    // icons land.
    for (int i = 0; i < 600 && PanelCoins::Instance()->valueToBeAdded() != 0; ++i) Frames(1);
    Frames(2);
    EXPECT_EQ(PanelCoins::Instance()->lastValue(), before + 200) << "the counter ends on the total once the coins land";
    EXPECT_EQ(StoredCoins(), before + 200);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ShopCoinTest, OverAPausedGameTheCounterShowsTheVideoCoinsAtOnce)
{
    MakeAds(eng::AdAvailability::Available);
    Frames(12);
    Go("Shop Coin");
    int before = PlayerData::Instance()->coins;
    // The play screen stops the game behind the shop.
    eng::Time::timeScale = 0.0f;
    Shop()->OnButtonWatchVideo();
    // Game time stands still here, so the advert has to run on a clock that ignores timeScale for
    // this call to return.
    WatchVideo();
    Frames(2);
    EXPECT_EQ(PlayerData::Instance()->coins, before + 100);
    EXPECT_EQ(PanelCoins::Instance()->valueToBeAdded(), 0) << "no pending amount waits for icons that cannot move";
    EXPECT_EQ(PanelCoins::Instance()->lastValue(), before + 100);
    eng::Time::timeScale = 1.0f;
}

TEST_F(ShopCoinTest, AVideoClosedEarlyOrNoVideoAtAllLeavesTheCoinsAlone)
{
    MakeAds(eng::AdAvailability::Available);
    Frames(12);
    Go("Shop Coin");
    int before = PlayerData::Instance()->coins;
    Shop()->OnButtonWatchVideo();
    // Ten frames are about 0.17 s into a one second video, well before a reward is due.
    Frames(10);
    ASSERT_NE(eng::AdService::currentAdvert(), nullptr);
    eng::AdService::currentAdvert()->Close();
    // A full second passes so that a reward arriving late would still be caught.
    Frames(60);
    EXPECT_EQ(PlayerData::Instance()->coins, before);

    eng::AdService::SetAvailability(eng::AdAvailability::None);
    Shop()->OnButtonWatchVideo();
    Frames(60);
    EXPECT_EQ(PlayerData::Instance()->coins, before);
    EXPECT_EQ(StoredCoins(), before);
    // One notice in the whole test: the missing video brings it, and closing the first one early
    // brought none.
    EXPECT_EQ(notices, std::vector<std::string>{"Sorry!"});
    EXPECT_EQ(Current(), "Shop Coin") << "the shop stays as it was";
}

} // namespace
