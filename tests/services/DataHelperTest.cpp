/*
 * Writes settings through DataHelper and checks them twice: in the stored file through a separate
 * Prefs, and through DataHelper's own getters with another type than was written.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/DataHelper.h"

namespace {

using DataHelperTest = ServicesTest;

TEST_F(DataHelperTest, WritesReachTheStoredSettingsFile)
{
    EXPECT_TRUE(DataHelper::SetInt("rating_count", 3));
    EXPECT_TRUE(DataHelper::SetFloat("volume", 0.5f));
    EXPECT_TRUE(DataHelper::SetString("fb_name", "Frog"));
    EXPECT_TRUE(DataHelper::SetBool("first_launch", true));

    // The shared store is closed before the file is opened again, so the values below come from a
    // Prefs of their own.
    eng::Prefs::CloseShared();
    eng::Prefs onDisk(Data() / eng::Prefs::FILE_NAME);
    EXPECT_EQ(onDisk.GetInt("rating_count", 0), 3);
    EXPECT_EQ(onDisk.GetFloat("volume", 0.0f), 0.5f);
    EXPECT_EQ(onDisk.GetString("fb_name", ""), "Frog");
    EXPECT_EQ(onDisk.GetInt("first_launch", 0), 1);
}

TEST_F(DataHelperTest, BoolIsAnIntAndAnyNonZeroReadsTrue)
{
    DataHelper::SetBool("flag", false);
    EXPECT_EQ(DataHelper::GetInt("flag", 9), 0);
    EXPECT_FALSE(DataHelper::GetBool("flag", true));
    // 2 still reads as true: the comparison is with zero, not with 1.
    DataHelper::SetInt("flag", 2);
    EXPECT_TRUE(DataHelper::GetBool("flag", false));
    DataHelper::SetString("text", "1");
    EXPECT_FALSE(DataHelper::GetBool("text", false)); // not an int: the default
    EXPECT_TRUE(DataHelper::GetBool("missing", true));
}

} // namespace
