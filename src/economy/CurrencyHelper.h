#pragma once

#include <cstdint>
#include <string>

// Text forms of large coin amounts for labels that have little room. The coin and hint panels
// print plain integers; these are for prices, rewards and totals that may grow very large.
class CurrencyHelper {
public:
    // "5", "999", "1,500" (when at most _minGoldCheck), "1K", "1.05K", "1.5K", "12.3M", ... up to
    // "Q" for 10^15 and beyond. Decimals are truncated, never rounded up.
    static std::string ConvertToTycoonString(std::int64_t _gold, std::int64_t _minGoldCheck);

    // Keeps a label to about four characters: "1,2M", "123M", "12K", "1B"; four-digit amounts
    // become "1K" only with forceLength_4, otherwise "1,234".
    static std::string ConvertToShortThousandString(int gold, bool forceLength_4);

    // Plain up to 1000, grouped with "," above: 1000 -> "1000", 1001 -> "1,001".
    static std::string ConvertToThousandString(int value);
};
