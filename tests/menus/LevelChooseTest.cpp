/*
 * Checks the level list of one chapter: which tiles are open, what stars and totals are shown, and
 * what a tap does. OpenChapter boots the game, hands the chapter to the screen and then opens it,
 * so stars have to be given before that call. Tiles and StarRow turn what is on screen into values
 * that can be compared. Choosing a level stores it in PlayerData, and the menu's start button goes
 * by that stored level.
 */
#include "MenusFixture.h"
#include "level/LevelController.h"
#include "menus/LevelChoose.h"
#include "menus/LevelsItem.h"
#include "menus/Menu.h"
#include "modes/Game.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace menustest {
namespace {

TEST(LevelScroll, TheLevelListOpensLowerTheMoreLevelsAreDone)
{
    // The index is the number of levels done: up to 3 keep the list at the top, 4 and 5 open it
    // halfway, 6 and more at the bottom. All three values are exact in a float, so plain equality
    // works.
    const float expected[11] = {1, 1, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0, 0};
    for (int done = 0; done <= 10; ++done) EXPECT_EQ(LevelChoose::ScrollPositionFor(done), expected[done]) << done << " done";
}

class LevelChooseTest : public MenusTest {
protected:
    LevelChoose* OpenChapter(int chapter)
    {
        BootGame();
        Open("Chapter Choose");
        // The chapter has to be set before Level Choose opens, because the tiles are built on
        // opening. The screen is not the current one yet, hence the lookup by name.
        auto* levels = dynamic_cast<LevelChoose*>(manager()->FindStateByName("Level Choose"));
        EXPECT_NE(levels, nullptr);
        if (!levels) return nullptr;
        levels->SetChapter(chapter);
        Open("Level Choose");
        return Current<LevelChoose>();
    }
    static std::vector<LevelsItem*> Tiles(LevelChoose* screen)
    {
        std::vector<LevelsItem*> tiles;
        eng::Transform& content = screen->content()->transform();
        for (int i = 0; i < content.childCount(); ++i) {
            eng::GameObject& o = content.GetChild(i)->gameObject();
            if (!o.isDestroyed())
                if (auto* tile = o.GetComponent<LevelsItem>()) tiles.push_back(tile);
        }
        return tiles;
    }
    // How the tile shows its stars: 'x' lit, '.' dark.
    static std::string StarRow(LevelsItem* tile)
    {
        std::string row;
        // A star is lit when its sprite has the same path as the tile's starActive sprite; two
        // stars of three read as "xx.".
        for (auto& star : tile->starImages()) row += star->sprite().path() == tile->starActive().path() ? 'x' : '.';
        return row;
    }
};

TEST_F(LevelChooseTest, InsideAChapterTheLevelsOpenUpToOnePastTheHighestStarredOne)
{
    // Chapters 1 and 2 full (60 stars) open chapter 3; in it 21 and 22 have stars, 23 has none.
    GiveStarsToChapters(2, 3);
    GiveStars({{21, 1}, {22, 2}});
    LevelChoose* screen = OpenChapter(3);
    ASSERT_NE(screen, nullptr);
    std::vector<LevelsItem*> tiles = Tiles(screen);
    ASSERT_EQ(tiles.size(), 10u);
    // Level 22 is the highest with stars, so 23 (index 2) is open without a star or a check mark,
    // and the locks start at 24 (index 3).
    const char* rows[] = {"x..", "xx.", "...", "...", "...", "...", "...", "...", "...", "..."};
    for (int i = 0; i < 10; ++i) {
        LevelsItem* tile = tiles[i];
        SCOPED_TRACE(21 + i);
        EXPECT_EQ(tile->level(), 21 + i);
        EXPECT_EQ(tile->levelText()->text(), std::to_string(21 + i));
        EXPECT_EQ(StarRow(tile), rows[i]);
        EXPECT_EQ(tile->checkImage()->gameObject().activeSelf(), i < 2) << "the check mark of a level with a star";
        EXPECT_EQ(tile->panelLocked()->activeSelf(), i >= 3);
    }
    EXPECT_EQ(screen->levelText()->text(), "LEVEL 21-30");
    // Stars and completed levels are counted apart: 1 + 2 stars make 3/30, two levels with a star
    // make 2/10, and 60 + 3 make the total of 63/90.
    EXPECT_EQ(screen->levelStarText()->text(), "3/30");
    EXPECT_EQ(screen->levelCompletedBar()->maxValue(), 10.0f);
    EXPECT_EQ(screen->levelCompletedBar()->value(), 2.0f);
    EXPECT_EQ(screen->levelCompletedText()->text(), "2/10");
    EXPECT_EQ(screen->starText()->text(), "63/90");
}

TEST_F(LevelChooseTest, AFreshPlayerCanOnlyPlayTheFirstLevel)
{
    LevelChoose* screen = OpenChapter(1);
    ASSERT_NE(screen, nullptr);
    std::vector<LevelsItem*> tiles = Tiles(screen);
    ASSERT_EQ(tiles.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tiles[i]->panelLocked()->activeSelf(), i > 0) << "level " << i + 1;
    EXPECT_EQ(screen->levelCompletedText()->text(), "0/10");
    EXPECT_EQ(screen->scrollRect()->verticalNormalizedPosition(), 1.0f);
}

TEST_F(LevelChooseTest, AChapterWithThreeStarsEverywhereShowsFullStarsAndAFullBar)
{
    GiveStarsToChapters(1, 3);
    LevelChoose* screen = OpenChapter(1);
    ASSERT_NE(screen, nullptr);
    for (LevelsItem* tile : Tiles(screen)) EXPECT_EQ(StarRow(tile), "xxx") << tile->level();
    EXPECT_EQ(screen->levelStarText()->text(), "30/30");
    EXPECT_EQ(screen->levelCompletedBar()->normalizedValue(), 1.0f);
    // Everything done: the list opens at its bottom.
    EXPECT_NEAR(screen->scrollRect()->verticalNormalizedPosition(), 0.0f, 0.001f);
}

TEST_F(LevelChooseTest, ALockedLevelExplainsItselfAndDoesNotStart)
{
    GiveStars({{1, 2}});
    LevelChoose* screen = OpenChapter(1);
    ASSERT_NE(screen, nullptr);
    // Level 1 has stars, so level 2 is open and level 3, at index 2, is the first locked one.
    LevelsItem* locked = Tiles(screen)[2];
    ASSERT_TRUE(locked->panelLocked()->activeSelf());
    Tap(&locked->gameObject());
    FramesUntilIdle();
    Popup* popup = Popup::Instance();
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->title(), "Locked");
    EXPECT_EQ(popup->message(), "Complete previous levels to unlock.");
    EXPECT_EQ(currentName(), "Level Choose");
    // A refused tap must not store the level either, or the menu would start it next time.
    EXPECT_EQ(PlayerData::Instance()->CurrentLevel("Main"), 1);
}

TEST_F(LevelChooseTest, ChoosingALevelStartsItAndTheMenuStartsTheSameLevelNextTime)
{
    GiveStars({{1, 3}, {2, 1}});
    LevelChoose* screen = OpenChapter(1);
    ASSERT_NE(screen, nullptr);
    TapAndSettle(&Tiles(screen)[2]->gameObject());
    ASSERT_EQ(currentName(), "Game");
    Game* game = Current<Game>();
    EXPECT_EQ(game->gameName(), "Main");
    EXPECT_EQ(game->level(), 3);
    // Stored at once, so a restart would open it too.
    PlayerData::ResetForTests();
    // The reset comes first so that Load has to read the stored level, not an instance still in
    // memory.
    EXPECT_EQ(PlayerData::Load().CurrentLevel("Main"), 3);

    // The game screen is given another level, then the player goes home and presses play.
    game->SetLevel(1);
    // The game screen is at 1 and the stored level is 3, so only the stored choice can bring 3
    // back.
    Open("Menu");
    TapAndSettle(Find("Button Start"));
    ASSERT_EQ(currentName(), "Game");
    EXPECT_EQ(Current<Game>()->level(), 3);
    EXPECT_EQ(Current<Game>()->gameName(), "Main");
}

TEST_F(LevelChooseTest, BackLeadsToTheChapterListAndLeavingRemovesTheTiles)
{
    LevelChoose* screen = OpenChapter(1);
    ASSERT_NE(screen, nullptr);
    eng::Transform& content = screen->content()->transform();
    TapAndSettle(Find("Button Back"));
    EXPECT_EQ(currentName(), "Chapter Choose");
    // childCount also includes tiles that are destroyed but not yet taken out, so a frame has to
    // pass before it can be 0.
    Frames(1);
    EXPECT_EQ(content.childCount(), 0);
}

} // namespace
} // namespace menustest
