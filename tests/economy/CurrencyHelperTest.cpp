/*
 * Checks the ways amounts of currency are turned into text, by running tables of inputs and
 * expected strings through the static functions of CurrencyHelper. The tables gather around the
 * points where the form changes: unit limits, dropped digits, signs and the ends of the integer
 * types.
 */
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "economy/CurrencyHelper.h"

namespace {

struct TycoonCase {
    std::int64_t gold;
    std::int64_t minGoldCheck;
    const char* expected;
};

TEST(CurrencyHelperTest, TycoonStringPicksTheUnitAndTruncatesToTwoDecimals)
{
    // Digits past the second decimal are cut, so 999,999 stays 999.99K and does not become 1M.
    // Trailing zeros go too: 1005 gives 1.00 and is shown as 1K.
    const TycoonCase cases[] = {
        {5, 0, "5"},
        {-42, 0, "-42"},
        {999, 0, "999"},
        {1000, 0, "1K"},
        {1005, 0, "1K"},
        {1050, 0, "1.05K"},
        {1099, 0, "1.09K"},
        {1500, 0, "1.5K"},
        {1550, 0, "1.55K"},
        {999'999, 0, "999.99K"},
        {1'000'000, 0, "1M"},
        {12'300'000, 0, "12.3M"},
        {2'010'000'000, 0, "2.01B"},
        {7'000'000'000'000, 0, "7T"},
        {1'000'000'000'000'000, 0, "1Q"},
        {INT64_MAX, 0, "9223.37Q"},
        // At most the minimum: the whole amount, grouped.
        {1500, 5000, "1,500"},
        {10, 5000, "10"},
        {1'234'567, 2'000'000, "1,234,567"},
        {5, 5000, "5"},
        {5001, 5000, "5K"},
    };
    for (const TycoonCase& c : cases)
        EXPECT_EQ(CurrencyHelper::ConvertToTycoonString(c.gold, c.minGoldCheck), c.expected) << c.gold << " with minimum " << c.minGoldCheck;
}

TEST(CurrencyHelperTest, ThousandStringGroupsOnlyAboveOneThousand)
{
    // Grouping starts above 1000, so 1000 itself stays plain, and negative amounts are left
    // ungrouped.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1000"}, {1001, "1,001"}, {123'456, "123,456"}, {INT_MAX, "2,147,483,647"}, {-5000, "-5000"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(CurrencyHelper::ConvertToThousandString(value), expected) << value;
}

struct ShortCase {
    int gold;
    bool forceLength4;
    const char* expected;
};

TEST(CurrencyHelperTest, ShortThousandStringKeepsAboutFourCharacters)
{
    // The decimal is cut off, set after a comma and kept even when zero, as in 1,0M. INT_MIN needs
    // care because its positive counterpart does not fit an int.
    const ShortCase cases[] = {
        {999, false, "999"},
        {1234, false, "1,234"},
        {1234, true, "1K"},
        {12'345, false, "12K"},
        {123'456, false, "123K"},
        {1'234'567, false, "1,2M"},
        {1'034'567, false, "1,0M"},
        {12'345'678, false, "12,3M"},
        {123'456'789, false, "123M"},
        {1'234'567'890, false, "1B"},
        {INT_MAX, true, "2B"},
        // A debt keeps its sign in front of the same short form.
        {-12'345, false, "-12K"},
        {-1'234'567, false, "-1,2M"},
        {INT_MIN, false, "-2B"},
    };
    for (const ShortCase& c : cases)
        EXPECT_EQ(CurrencyHelper::ConvertToShortThousandString(c.gold, c.forceLength4), c.expected)
            << c.gold << (c.forceLength4 ? " forced to four" : "");
}

} // namespace
