/*
 * Opens the chapter list and checks what it shows for a given set of stars. The screen tests put
 * stars, level count, card colours or pictures in place first, then boot the game and open the
 * screen, which builds its tiles on each visit. Ten levels make a chapter, and chapter n opens at
 * 24 * (n - 1) stars; the expected texts and locks follow from that. Scroll positions run from 1
 * at the top to 0 at the bottom.
 */
#include <cmath>
#include <fstream>

#include "MenusFixture.h"
#include "menus/ChapterChoose.h"
#include "menus/LevelChoose.h"
#include "menus/LevelsCategoryItem.h"
#include "level/GameAssets.h"
#include "menus/LevelsItem.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace menustest {
namespace {

TEST(ChapterScroll, TheListOpensAtTheFrontierOfTheUnlockedChapters)
{
    struct Case {
        int unlocked, chapters;
        float expected;
    };
    // The expected values follow 1 - (unlocked - 1.5) / (chapters - 1), never above 1. Five of ten
    // gives 1 - 3.5 / 9, about 0.611, and three of three gives 1 - 1.5 / 2 = 0.25. One of ten
    // would come out above 1 and is held at 1.
    for (Case c : {Case{5, 10, 1.0f - 3.5f / 9.0f}, Case{1, 10, 1.0f}, Case{2, 10, 1.0f - 0.5f / 9.0f}, Case{10, 10, 1.0f - 8.5f / 9.0f},
                   Case{3, 3, 0.25f}, Case{1, 2, 1.0f},
                   // A single chapter has nothing to scroll (and must not divide by zero).
                   Case{1, 1, 1.0f}, Case{0, 1, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " of " << c.chapters);
        float p = ChapterChoose::FrontierScrollPosition(c.unlocked, c.chapters);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_NEAR(p, c.expected, 1e-5f);
    }
}

class ChapterChooseTest : public MenusTest {
protected:
    // A missing screen is recorded as a failure but still returned as null, since EXPECT does not
    // leave the function.
    ChapterChoose* OpenChapters()
    {
        Open("Chapter Choose");
        auto* screen = Current<ChapterChoose>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The chapter tiles in the list's order (the coming-soon tile is not one).
    static std::vector<LevelsCategoryItem*> Tiles(ChapterChoose* screen)
    {
        std::vector<LevelsCategoryItem*> tiles;
        eng::Transform& content = screen->content()->transform();
        for (int i = 0; i < content.childCount(); ++i) {
            eng::GameObject& o = content.GetChild(i)->gameObject();
            // Destroyed children can still hang under the content. They are skipped, because a
            // stale tile would shift the indexes the tests use.
            if (o.isDestroyed()) continue;
            if (auto* tile = o.GetComponent<LevelsCategoryItem>()) tiles.push_back(tile);
        }
        return tiles;
    }
    // Counts every child that is not destroyed, the coming-soon tile included, so ten chapters
    // give 11.
    static int LiveChildren(eng::Transform& t)
    {
        int n = 0;
        for (int i = 0; i < t.childCount(); ++i) n += t.GetChild(i)->gameObject().isDestroyed() ? 0 : 1;
        return n;
    }
};

TEST_F(ChapterChooseTest, WithNoStarsOnlyTheFirstChapterIsOpenAndTheOthersShowTheStarsTheyNeed)
{
    BootGame();
    ChapterChoose* screen = OpenChapters();
    ASSERT_NE(screen, nullptr);
    std::vector<LevelsCategoryItem*> tiles = Tiles(screen);
    ASSERT_EQ(tiles.size(), 3u);
    const char* titles[] = {"1-10", "11-20", "21-30"};
    const char* needed[] = {"0", "24", "48"};
    // Chapter i + 1 starts at level 10 * i + 1 and needs 24 * i stars: the third starts at 21 and
    // needs 48.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(tiles[i]->chapter(), i + 1);
        EXPECT_EQ(tiles[i]->startLevel(), 10 * i + 1);
        EXPECT_EQ(tiles[i]->levelText()->text(), titles[i]);
        EXPECT_EQ(tiles[i]->starText()->text(), "0/30");
        EXPECT_EQ(tiles[i]->starNeededText()->text(), needed[i]);
        EXPECT_EQ(tiles[i]->panelLocked()->activeSelf(), i > 0);
    }
    // The coming-soon tile closes the list.
    eng::Transform& content = screen->content()->transform();
    EXPECT_EQ(&content.GetChild(content.childCount() - 1)->gameObject(), screen->commingSoon());
    EXPECT_EQ(Find("Star Total/Value")->GetComponent<eng::ui::Text>()->text(), "0/90");
}

TEST_F(ChapterChooseTest, EachCardWearsItsChaptersColourAndAChapterTheLooksDoNotNameKeepsThePanels)
{
    // Forty levels make four chapters, one more than the looks written below have entries for.
    SetMainLevelCount(40);
    std::ofstream(assets() / "Data/chapter_looks.json", std::ios::trunc)
        << R"({ "Main": [ { "sky": "#FFFFFF", "card": "#102030" }, { "sky": "#FFFFFF" }, { "sky": "#FFFFFF", "card": "#405060" } ] })";
    BootGame();
    std::vector<LevelsCategoryItem*> tiles = Tiles(OpenChapters());
    ASSERT_EQ(tiles.size(), 4u);
    // Chapters 1 and 3 take their own card colour. Chapter 2 has an entry without a card and
    // chapter 4 has no entry at all; both fall back to white, which leaves the panel untinted.
    const eng::Color expected[] = {eng::Color::FromHex(0x102030), eng::Color::White(), eng::Color::FromHex(0x405060), eng::Color::White()};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(tiles[i]->card()->color(), expected[i]);
    }
}

TEST_F(ChapterChooseTest, StarsCollectedShowOnTheirChapterAndOpenTheNextOnesAtTwentyFourEach)
{
    // Chapter 1 full (30 stars), two stars in chapter 2: 32 stars open chapter 2 but not 3 (48).
    GiveStarsToChapters(1, 3);
    GiveStars({{11, 2}});
    BootGame();
    ChapterChoose* screen = OpenChapters();
    std::vector<LevelsCategoryItem*> tiles = Tiles(screen);
    ASSERT_EQ(tiles.size(), 3u);
    // Each tile counts the stars of its own chapter, 30 and 2, while the locks go by the total of
    // 32: above 24, below 48.
    EXPECT_EQ(tiles[0]->starText()->text(), "30/30");
    EXPECT_EQ(tiles[1]->starText()->text(), "2/30");
    EXPECT_EQ(tiles[2]->starText()->text(), "0/30");
    EXPECT_FALSE(tiles[0]->panelLocked()->activeSelf());
    EXPECT_FALSE(tiles[1]->panelLocked()->activeSelf());
    EXPECT_TRUE(tiles[2]->panelLocked()->activeSelf());
    EXPECT_EQ(Find("Star Total/Value")->GetComponent<eng::ui::Text>()->text(), "32/90");
}

TEST_F(ChapterChooseTest, ALockedChapterSaysHowManyStarsItNeedsAndAnOpenOneShowsItsLevels)
{
    BootGame();
    ChapterChoose* screen = OpenChapters();
    std::vector<LevelsCategoryItem*> tiles = Tiles(screen);
    ASSERT_EQ(tiles.size(), 3u);

    // The third chapter is the one that needs 48 stars, the number the popup has to name.
    Tap(&tiles[2]->gameObject());
    FramesUntilIdle();
    Popup* popup = Popup::Instance();
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->title(), "Locked");
    EXPECT_EQ(popup->message(), "Collect 48 stars to unlock more levels.");
    EXPECT_EQ(Popup::caption(popup->m_ButtonOK), "OK");
    EXPECT_EQ(currentName(), "Chapter Choose");
    popup->OnButtonCancel();
    Frames(1);

    // The first popup was cancelled above, so one showing after this tap could only come from the
    // open chapter.
    TapAndSettle(&Tiles(screen)[0]->gameObject());
    EXPECT_FALSE(Popup::Instance()->isShowing());
    ASSERT_EQ(currentName(), "Level Choose");
    EXPECT_EQ(Current<LevelChoose>()->chapter(), 1);
}

TEST_F(ChapterChooseTest, TheListKeepsItsPlaceOnlyForTheWayBackFromAChaptersLevels)
{
    // Ten chapters, five of them open (96 stars): the frontier sits at 1 - 3.5 / 9.
    SetMainLevelCount(100);
    // Three full chapters are 90 stars and the two levels add 6. 96 / 24 = 4 thresholds are
    // reached, and the first chapter needs no stars, so five are open.
    GiveStarsToChapters(3, 3);
    GiveStars({{31, 3}, {32, 3}});
    BootGame();
    ChapterChoose* screen = OpenChapters();
    eng::ui::ScrollRect* scroll = screen->scrollRect();
    EXPECT_EQ(Tiles(screen).size(), 10u);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 3.5f / 9.0f, 0.01f);

    // The player scrolls, looks into a chapter and comes back: the same place.
    scroll->SetVerticalNormalizedPosition(0.2f);
    // 0.2 lies far from the frontier's 0.611, so the checks below can tell a kept position from a
    // freshly computed one.
    Frames(1);
    Open("Level Choose");
    Open("Chapter Choose");
    EXPECT_NEAR(screen->scrollRect()->verticalNormalizedPosition(), 0.2f, 0.01f);
    // Each visit builds its tiles afresh: none is left over from the last one.
    EXPECT_EQ(LiveChildren(screen->content()->transform()), 11);

    // From the menu the list opens at the frontier again.
    screen->scrollRect()->SetVerticalNormalizedPosition(0.2f);
    Frames(1);
    Open("Menu");
    Open("Chapter Choose");
    EXPECT_NEAR(screen->scrollRect()->verticalNormalizedPosition(), 1.0f - 3.5f / 9.0f, 0.01f);
}

TEST_F(ChapterChooseTest, WithOneChapterUnlockedTheListOpensAtTheTop)
{
    SetMainLevelCount(100);
    BootGame();
    ChapterChoose* screen = OpenChapters();
    // With one of ten chapters open the formula gives 1 + 0.5 / 9, which is held at 1.
    EXPECT_NEAR(screen->scrollRect()->verticalNormalizedPosition(), 1.0f, 0.001f);
    TapAndSettle(Find("Button Home"));
    EXPECT_EQ(currentName(), "Menu");
}

TEST_F(ChapterChooseTest, ThePlayersOwnPictureOfALevelIsShownAndLetGoWhenItsTileGoes)
{
    // Level 1 was solved: its captured picture is in the data folder.
    ASSERT_TRUE(GameAssets::SaveLevelPreview(1, eng::Image(512, 512, eng::Rgba8{200, 40, 90, 255}), GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX));
    BootGame();
    ChapterChoose* chapters = OpenChapters();
    std::shared_ptr<eng::Texture> shown = Tiles(chapters)[0]->previewImage()->picture().texture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 512);
    // A weak pointer watches the texture without keeping it alive. The test's own strong pointer
    // has to go as well, or expired() could never turn true below.
    std::weak_ptr<eng::Texture> chapterPicture = shown;
    shown.reset();

    Open("Level Choose");
    EXPECT_TRUE(chapterPicture.expired()) << "the chapter tile's picture outlived its tile";
    auto* levels = Current<LevelChoose>();
    ASSERT_NE(levels, nullptr);
    eng::Transform& content = levels->content()->transform();
    ASSERT_GT(content.childCount(), 0);
    std::weak_ptr<eng::Texture> levelPicture =
        content.GetChild(0)->gameObject().GetComponent<LevelsItem>()->previewImage()->picture().texture();
    // The test holds no strong pointer here, so a live texture means that the screen's side still
    // owns it.
    ASSERT_FALSE(levelPicture.expired());
    Open("Chapter Choose");
    EXPECT_TRUE(levelPicture.expired()) << "the level tile's picture outlived its tile";
}

} // namespace
} // namespace menustest
