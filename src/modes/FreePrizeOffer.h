#pragma once

#include <cstdint>
#include <string>

#include "economy/FreePrizeManager.h"

class CosmeticDatabase;

// How a drawn kind of free prize becomes the offer of a three-star result.
namespace FreePrizeConfig {
inline constexpr int MinStar = 3;
// A skin priced below its kind's floor (coins) is never lent.
inline constexpr int Water = 0;
inline constexpr int Glass = 2000;
inline constexpr int Pencil = 1000;
inline constexpr std::int64_t LEND_SECONDS = 86400;
inline constexpr const char* LEND_HOURS = "24";
} // namespace FreePrizeConfig

struct FreePrizeOffer {
    eFreePrizeType kind = eFreePrizeType::Gacha;
    std::string item; // the skin lent, for the cosmetic kinds
    int price = 0;    // its shop price, shown on the button
};

// The offer for `drawn`: the wheel and the capsule machine as they are; a cosmetic kind lends a
// random skin the player does not own and that is priced at least its kind's floor. A kind that
// has nothing to lend, or of which a skin is still lent, gives way to a random other kind that
// has; with none left the prize wheel is offered.
FreePrizeOffer ChooseFreePrizeOffer(eFreePrizeType drawn, const CosmeticDatabase& cosmetics);

// Lends the offered skin for a day and puts it on; the player record is saved. Nothing for the
// wheel or the capsule machine. Returns the message that tells the player.
std::string GrantFreePrizeOffer(const FreePrizeOffer& offer, CosmeticDatabase& cosmetics);
