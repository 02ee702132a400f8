#include "economy/CurrencyHelper.h"

#include <array>

namespace {

// Digits of a non-negative amount with "," between each group of three.
std::string Grouped(std::uint64_t magnitude)
{
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string GroupedSigned(std::int64_t value)
{
    // The magnitude is taken unsigned so that the most negative value does not overflow.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return (value < 0 ? "-" : "") + Grouped(magnitude);
}

struct Unit {
    std::int64_t size;
    char suffix;
};

constexpr std::array<Unit, 5> kUnits{{
    {1'000, 'K'},
    {1'000'000, 'M'},
    {1'000'000'000, 'B'},
    {1'000'000'000'000, 'T'},
    {1'000'000'000'000'000, 'Q'},
}};

// The largest unit not above the amount; Q covers everything from 10^15 up.
const Unit& UnitFor(std::int64_t gold)
{
    for (std::size_t i = kUnits.size() - 1; i > 0; --i)
        if (gold >= kUnits[i].size)
            return kUnits[i];
    return kUnits[0];
}

// The short form of a positive amount, from its decimal digits.
std::string ShortThousandDigits(const std::string& digits, bool forceLength_4)
{
    const std::size_t length = digits.size();
    auto leading = [&](std::size_t count) { return std::stoi(digits.substr(0, count)); };
    if (length >= 10)
        return CurrencyHelper::ConvertToThousandString(leading(length - 9)) + "B";
    if (length == 9)
        return digits.substr(0, 3) + "M";
    if (length == 7 || length == 8)
        return digits.substr(0, length - 6) + "," + digits[length - 6] + "M";
    if (length >= 5 || (length == 4 && forceLength_4))
        return CurrencyHelper::ConvertToThousandString(leading(length - 3)) + "K";
    return CurrencyHelper::ConvertToThousandString(std::stoi(digits));
}

} // namespace

std::string CurrencyHelper::ConvertToThousandString(int value)
{
    if (value <= 1000)
        return std::to_string(value);
    return GroupedSigned(value);
}

std::string CurrencyHelper::ConvertToTycoonString(std::int64_t _gold, std::int64_t _minGoldCheck)
{
    const std::int64_t gold = _gold;
    if (gold < 10)
        return std::to_string(gold);
    if (gold <= _minGoldCheck)
        return GroupedSigned(gold); // gold >= 10 here, so there are always two digits
    if (gold < 1000)
        return std::to_string(gold);

    const Unit& unit = UnitFor(gold);
    const std::int64_t whole = gold / unit.size;
    const std::int64_t rest = gold % unit.size;
    const std::int64_t decimals = rest / (unit.size / 100); // the first two decimals, truncated
    std::string text = std::to_string(whole);
    if (rest < unit.size / 100) {
        // nothing after the point
    } else if (rest < unit.size / 10) {
        text += ".0" + std::to_string(decimals);
    } else {
        text += "." + std::to_string(decimals % 10 == 0 ? decimals / 10 : decimals);
    }
    return text + unit.suffix;
}

std::string CurrencyHelper::ConvertToShortThousandString(int gold, bool forceLength_4)
{
    // The digit rules describe the magnitude; a debt keeps its sign in front ("-12K") instead of
    // the minus sign being counted and cut as if it were a digit.
    if (gold < 0) {
        std::uint64_t magnitude = 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(gold));
        return "-" + ShortThousandDigits(std::to_string(magnitude), forceLength_4);
    }
    return ShortThousandDigits(std::to_string(gold), forceLength_4);
}
