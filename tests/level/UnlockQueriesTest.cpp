/*
 * Checks the level controller's unlock queries against the shared player record: chapter
 * numbering, the star total that opens a chapter, the order in which levels open inside it, and
 * the lookups per level class. A test first writes stars or a chosen level into
 * PlayerData::Instance(), then asks LevelController, which answers from that same record.
 * Successive writes in one test add up, so later expectations rest on earlier calls.
 */
#include "LevelFixture.h"

namespace leveltest {
namespace {

class UnlockQueriesTest : public LevelTest {
protected:
    // The total is assigned after the levels are completed, so it ends as given whatever
    // CompleteLevel does to it. It need not match the levels: 60 goes with levels worth only 4
    // stars.
    static void GiveStars(int total, std::initializer_list<std::pair<int, int>> levels)
    {
        PlayerData& record = *PlayerData::Instance();
        for (auto [level, stars] : levels) record.CompleteLevel(level, stars);
        record.stars = total;
    }
};

TEST_F(UnlockQueriesTest, ChaptersAreTenLevelsAndOpenWithTwentyFourStarsEach)
{
    const std::pair<int, int> chapters[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {30, 3}, {31, 4}};
    for (auto [level, chapter] : chapters) EXPECT_EQ(LevelController::GetLevelChapter(level), chapter) << level;
    EXPECT_EQ(LevelController::GetStarsNeededInChapter(1), 0);
    // Two chapters come before the third, so 2 * 24 = 48.
    EXPECT_EQ(LevelController::GetStarsNeededInChapter(3), 48);

    EXPECT_TRUE(LevelController::IsChapterUnlocked(1)) << "open with no star at all";
    // One star short of chapter 3, yet well past the 24 that chapter 2 needs.
    GiveStars(47, {});
    EXPECT_TRUE(LevelController::IsChapterUnlocked(2));
    EXPECT_FALSE(LevelController::IsChapterUnlocked(3));
    GiveStars(48, {});
    EXPECT_TRUE(LevelController::IsChapterUnlocked(3));
}

TEST_F(UnlockQueriesTest, InsideAnOpenChapterLevelsOpenUpToOnePastTheHighestStarred)
{
    GiveStars(60, {{21, 3}, {22, 1}});
    for (int level = 21; level <= 30; ++level) EXPECT_EQ(LevelController::IsLevelUnlocked(level), level <= 23) << level;
    // A gap does not close what lies before the highest starred level.
    GiveStars(60, {{26, 2}});
    // Levels 21 and 22 keep their stars from the first call; 23 to 25 have none and are open all
    // the same, because 26 is now the highest starred.
    for (int level = 21; level <= 30; ++level) EXPECT_EQ(LevelController::IsLevelUnlocked(level), level <= 27) << level;
    // No star in the chapter: only its first level.
    for (int level = 11; level <= 20; ++level) EXPECT_EQ(LevelController::IsLevelUnlocked(level), level == 11) << level;
    // A locked chapter locks even its first level.
    GiveStars(30, {});
    // Level 26 still has its stars, so it is the total that locks the chapter: 30 is below 48 but
    // above the 24 for level 11's chapter.
    EXPECT_FALSE(LevelController::IsLevelUnlocked(21));
    EXPECT_TRUE(LevelController::IsLevelUnlocked(11));
}

TEST_F(UnlockQueriesTest, PerClassQueriesReadThePlayerRecord)
{
    EXPECT_EQ(LevelController::GetLevelCurrent(LevelController::FLIP), 1) << "1 when nothing is stored";
    PlayerData::Instance()->ChooseLevel(LevelController::DONT_DROP, 4);
    EXPECT_EQ(LevelController::GetLevelCurrent(LevelController::DONT_DROP), 4);
    PlayerData::Instance()->CompleteLevel(LevelController::DONT_DROP, 2, 1);
    EXPECT_EQ(LevelController::GetLevelStars(LevelController::DONT_DROP, 2), 1);
    EXPECT_EQ(LevelController::GetLevelStars(LevelController::DONT_DROP, 3), 0);
    EXPECT_EQ(LevelController::GetLevelStars(2), 0) << "the main level 2 is another level";

    LevelController* controller = MakeController();
    int count = LevelController::GetLevelCount(LevelController::MAIN_GAME);
    EXPECT_EQ(controller->LevelCount(), count);
    // Taking the last level's chapter also counts a chapter that is not full: 31 levels would give
    // 4.
    EXPECT_EQ(controller->ChapterCount(), LevelController::GetLevelChapter(count));
    PlayerData::Instance()->ChooseLevel(3);
    EXPECT_EQ(controller->CurrentLevel(), 3);
}

} // namespace
} // namespace leveltest
