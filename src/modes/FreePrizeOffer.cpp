/*
 * Turns a drawn kind of free prize into a concrete offer, and later carries that offer out.
 * Choosing scans the three kinds of skin, drops those with nothing to lend or with a loan still
 * running, and picks a random skin from the drawn kind or from a substitute. Granting takes the
 * finished offer, unlocks the skin for a limited time, makes it the one in use and saves the
 * player record. Choosing changes nothing in the database or the record, so an offer can be shown
 * and declined without trace.
 */
#include "modes/FreePrizeOffer.h"

#include <vector>

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "platform/core/Random.h"

namespace {

struct Category {
    eFreePrizeType kind;
    std::vector<const CosmeticItem*> candidates;
    bool removed = false;
};

// The candidates of one kind of skin; a skin still lent (even one that no longer counts as a
// candidate) keeps the whole kind out, so that two lent skins of a kind never overlap.
template <class Item, class Has, class LentFor>
Category Scan(eFreePrizeType kind, const std::vector<Item>& items, int floor, Has has, LentFor lentFor)
{
    Category c{kind, {}, false};
    for (const Item& item : items) {
        if (!has(item.name) && item.price >= floor) {
            // Points into the list passed in, so a candidate is valid only while that list stays
            // alive and unchanged.
            c.candidates.push_back(&item);
        } else if (lentFor(item.name) > 0) {
            c.removed = true;
            break;
        }
    }
    // A kind with no candidates counts as removed, so the random pick below is never made from an
    // empty list.
    if (c.candidates.empty()) c.removed = true;
    return c;
}

} // namespace

FreePrizeOffer ChooseFreePrizeOffer(eFreePrizeType drawn, const CosmeticDatabase& db)
{
    FreePrizeOffer offer;
    if (drawn == eFreePrizeType::Gacha || drawn == eFreePrizeType::GachaBall) {
        offer.kind = drawn;
        return offer;
    }
    const Category categories[] = {
        Scan(eFreePrizeType::CosmeticWater, db.Waters(), FreePrizeConfig::Water,
             [&](const std::string& n) { return db.HasWater(n); }, [&](const std::string& n) { return db.GetWaterUnlockLimitedDuration(n); }),
        Scan(eFreePrizeType::CosmeticGlass, db.Glasses(), FreePrizeConfig::Glass,
             [&](const std::string& n) { return db.HasGlass(n); }, [&](const std::string& n) { return db.GetGlassUnlockLimitedDuration(n); }),
        Scan(eFreePrizeType::CosmeticPen, db.Pencils(), FreePrizeConfig::Pencil,
             [&](const std::string& n) { return db.HasPencil(n); }, [&](const std::string& n) { return db.GetPencilUnlockLimitedDuration(n); }),
    };
    // Holds pointers into the local array above; the offer copies the name and price out before
    // that array goes.
    std::vector<const Category*> remaining;
    const Category* chosen = nullptr;
    for (const Category& c : categories) {
        if (c.removed) continue;
        remaining.push_back(&c);
        if (c.kind == drawn) chosen = &c;
    }
    if (remaining.empty()) {
        offer.kind = eFreePrizeType::Gacha;
        return offer;
    }
    // The drawn kind wins if it survived the scan. If pens were drawn but only water and glass
    // remain, one of those two is picked at random.
    if (!chosen) chosen = remaining[size_t(eng::Random::Range(0, int(remaining.size())))];
    const CosmeticItem* item = chosen->candidates[size_t(eng::Random::Range(0, int(chosen->candidates.size())))];
    offer.kind = chosen->kind;
    offer.item = item->name;
    offer.price = item->price;
    return offer;
}

std::string GrantFreePrizeOffer(const FreePrizeOffer& offer, CosmeticDatabase& db)
{
    PlayerData* record = &PlayerData::Current();
    const char* what = nullptr;
    switch (offer.kind) {
    case eFreePrizeType::CosmeticPen:
        // The loan length is in seconds and the message quotes hours from a separate constant:
        // 86400 / 3600 = 24, so the two must change together.
        db.UnlockPencil(offer.item, FreePrizeConfig::LEND_SECONDS);
        record->usedPencil = offer.item;
        what = "pencil";
        break;
    case eFreePrizeType::CosmeticGlass:
        db.UnlockGlass(offer.item, FreePrizeConfig::LEND_SECONDS);
        record->usedGlass = offer.item;
        what = "frog";
        break;
    case eFreePrizeType::CosmeticWater:
        db.UnlockWater(offer.item, FreePrizeConfig::LEND_SECONDS);
        record->usedWater = offer.item;
        what = "ball";
        break;
    default:
        // Prizes other than skins leave here with an empty message and without a save, since
        // nothing in the record has changed.
        return {};
    }
    record->Save();
    return std::string("You received a ") + what + "!\nwithin: " + FreePrizeConfig::LEND_HOURS + " hours";
}
