/*
 * Checks small helpers for timer text, hex colours, enum names, shuffling and the removal of child
 * objects. The tests share no fixture, so the one that creates objects resets the world before and
 * after itself.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "ui/Extensions.h"

TEST(TimeExtension, MinuteAndBelowInSecondsElseClockWithoutDays)
{
    // 60 is the last value written in plain seconds. Whole days are dropped from the clock: 90061
    // = 86400 + 3600 + 60 + 1 gives 01:01:01.
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "0s"}, {5, "5s"}, {60, "60s"}, {61, "00:01:01"}, {3600, "01:00:00"}, {86400, "00:00:00"}, {90061, "01:01:01"}};
    for (auto& c : cases) EXPECT_EQ(TimeExtension::SecondsToTimer(c.seconds), c.text) << c.seconds;
}

TEST(ColorHelper, ParsesPairsWithOptionalAlphaAndRejectsMalformedText)
{
    eng::Color red = ColorHelper::HexToColor("#FF000080");
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.a, 128.0f / 255.0f);
    eng::Color green = ColorHelper::HexToColor("0x00FF00");
    EXPECT_FLOAT_EQ(green.g, 1.0f);
    EXPECT_FLOAT_EQ(green.a, 1.0f);
    EXPECT_THROW(ColorHelper::HexToColor("abc"), std::invalid_argument);
    EXPECT_THROW(ColorHelper::HexToColor("#GG0000"), std::invalid_argument);
}

enum class Answer { No, YesNo };

TEST(EnumUtils, MatchesNamesIgnoringCase)
{
    // The names stand in the order of the enumerators, so a match at index 1 means YesNo.
    std::vector<std::string> names{"No", "YesNo"};
    EXPECT_EQ(EnumUtils::ToEnum("yesno", Answer::No, names), Answer::YesNo);
    EXPECT_EQ(EnumUtils::ToEnum("", Answer::YesNo, names), Answer::YesNo);
    EXPECT_THROW(EnumUtils::ToEnum("maybe", Answer::No, names), std::invalid_argument);
}

TEST(ListUtils, ShuffleOfZeroOrOneItemDrawsNoRandomNumber)
{
    // This is a copy of the generator's state, so the later comparison reveals a drawn number.
    auto before = ListUtils::Generator();
    std::vector<int> empty, one{7};
    ListUtils::Shuffle(empty);
    ListUtils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(before == ListUtils::Generator());
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ListUtils::Shuffle(many);
    // Sorting undoes the random order and leaves a check that no item was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TransformExtension, RemoveChildrenDestroysEveryChild)
{
    eng::World::Get().Reset();
    auto* parent = eng::GameObject::Create("P");
    for (int i = 0; i < 3; ++i) eng::GameObject::Create("C", &parent->transform());
    TransformExtension::RemoveChildren(parent->transform());
    eng::World::Get().Frame(1.0f / 60);
    EXPECT_EQ(parent->transform().childCount(), 0);
    eng::World::Get().Reset();
}
