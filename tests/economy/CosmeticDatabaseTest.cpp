/*
 * Checks how cosmetics are read from a JSON catalogue and how their ownership is kept in the
 * stored settings, either as a permanent key or as a window with a start and a length. The fixture
 * gives a test fresh settings and a pinned clock, so a test moves through time by setting the
 * clock and asking the database again. A test with its own catalogue puts it in place before it
 * first calls cosmetics(), because loading and its log messages come with the database. The last
 * test leaves the database out and checks the clock that the windows are measured with.
 */
#include <chrono>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "platform/log/LogCapture.h"

namespace {

using economytest::EconomyTest;
using economytest::kDay;
using economytest::kNow;
using economytest::WriteFile;

class CosmeticDatabaseTest : public EconomyTest {
protected:
    // The JSON is written under the temporary assets root before that root becomes the current
    // one, so a database made afterwards finds this catalogue instead of the shipped one.
    void UseCatalogue(const std::string& json)
    {
        WriteFile(ownAssets() / "Cosmetics/Catalogue.json", json);
        UseOwnAssets();
    }
};

TEST_F(CosmeticDatabaseTest, FirstRunOwnsTheThreeDefaultsForGoodAndNothingElse)
{
    CosmeticDatabase& db = cosmetics();
    // The names are copied out as plain strings so that one loop can serve three lists whose
    // element types differ.
    struct Kind {
        const char* type;
        std::string defaultName;
        std::vector<std::string> names;
    };
    auto namesOf = [](const auto& list) {
        std::vector<std::string> names;
        for (const auto& item : list) names.push_back(item.name);
        return names;
    };
    const Kind kinds[] = {
        {CosmeticDatabase::PENCIL_TYPE, db.GetDefaultPencilName(), namesOf(db.Pencils())},
        {CosmeticDatabase::GLASS_TYPE, db.GetDefaultGlassName(), namesOf(db.Glasses())},
        {CosmeticDatabase::WATER_TYPE, db.GetDefaultWaterName(), namesOf(db.Waters())},
    };
    // kDay is 64-bit and makes the whole product 64-bit: 3,153,600,000 seconds would not fit an
    // int.
    CosmeticClock::SetForTests(kNow + 100 * 365 * kDay); // no window: the defaults never run out
    for (const Kind& kind : kinds) {
        ASSERT_FALSE(kind.names.empty()) << kind.type;
        EXPECT_EQ(kind.defaultName, kind.names.front()) << kind.type;
        EXPECT_EQ(prefs().GetInt(CosmeticDatabase::CosmeticKey(kind.type, kind.defaultName)), 1) << kind.type;
        // Comparing two booleans checks both directions at once: the default must be owned and the
        // other names in the list must not be.
        for (const std::string& name : kind.names)
            EXPECT_EQ(db.HasItem(kind.type, name), name == kind.defaultName) << kind.type << " " << name;
    }
}

TEST_F(CosmeticDatabaseTest, ShippedCatalogueHasSixOfEachKindPricedAndDrawn)
{
    using eng::Resources;
    CosmeticDatabase& db = cosmetics();
    auto isPicture = [](const std::string& path) { return Resources::Exists(path, Resources::kPictureExtensions); };
    // Generic because the three lists hold different types. A failed ASSERT leaves only the
    // lambda, so the remaining kinds are still checked; it also guards front() against an empty
    // list.
    auto checkPrices = [](const auto& list, const char* kind) {
        ASSERT_GE(list.size(), 6u) << kind;
        EXPECT_EQ(list.front().GetPrice(), 0) << "the default " << kind << " is free";
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // insert reports false in second when the name is already in the set, so a duplicate
            // fails here under its own name.
            EXPECT_TRUE(names.insert(list[i].name).second) << kind << " " << list[i].name;
            if (i > 0) {
                EXPECT_GT(list[i].GetPrice(), 0) << kind << " " << list[i].name;
            }
        }
    };
    checkPrices(db.Pencils(), "pencil");
    checkPrices(db.Glasses(), "frog");
    checkPrices(db.Waters(), "candy");

    int pencilsWithTrail = 0;
    for (const CosmeticPencil& pencil : db.Pencils()) {
        EXPECT_TRUE(isPicture(pencil.LoadSprite())) << pencil.LoadSprite();
        // The bool counts as 0 or 1, so the sum is the number of pencils with a particle.
        pencilsWithTrail += pencil.HasParticle();
    }
    EXPECT_GT(pencilsWithTrail, 0);

    int frogsWithHats = 0;
    for (const CosmeticGlass& frog : db.Glasses()) {
        EXPECT_TRUE(isPicture(frog.LoadGlassSprite())) << frog.LoadGlassSprite();
        eng::JsonDocument animations = Resources::LoadJson(frog.LoadAnimator());
        // Stops the test before animations.json is dereferenced below, since a failed load leaves
        // only the error text to show.
        ASSERT_TRUE(animations) << frog.LoadAnimator() << ": " << animations.error;
        // The key and its type are checked before get<std::string>(), which throws on a value that
        // is not a string.
        ASSERT_TRUE(animations.json->contains("body") && (*animations.json)["body"].is_string()) << frog.LoadAnimator();
        EXPECT_TRUE(isPicture((*animations.json)["body"].get<std::string>())) << frog.LoadAnimator();
        if (!frog.hat.empty()) {
            ++frogsWithHats;
            EXPECT_TRUE(isPicture(frog.LoadHat())) << frog.LoadHat();
        }
    }
    EXPECT_GT(frogsWithHats, 0);
    // Together with the check above, this asks for a mix: at least one frog with a hat and at
    // least one without.
    EXPECT_LT(frogsWithHats, int(db.Glasses().size()));

    for (const CosmeticWater& candy : db.Waters())
        EXPECT_TRUE(isPicture(candy.LoadSprite())) << candy.LoadSprite();

    // The free prize lends only frogs from 2000 and pencils from 1000 coins: the catalogue must have some.
    auto anyFrom = [](const auto& list, int floor) {
        // The floor itself counts, so a price of exactly 2000 satisfies a floor of 2000.
        for (const auto& item : list)
            if (item.GetPrice() >= floor) return true;
        return false;
    };
    EXPECT_TRUE(anyFrom(db.Glasses(), 2000));
    EXPECT_TRUE(anyFrom(db.Pencils(), 1000));
}

TEST_F(CosmeticDatabaseTest, EntriesReadEveryFieldOfTheirKindAndNameTheirResources)
{
    // Each kind gets two entries that differ in their optional parts: one pencil has an id and the
    // other has none, one frog has an empty hat and the other a named one. The two ink colours use
    // the two accepted notations, a hex string and a list of numbers.
    UseCatalogue(R"({
      "pencils": [{"name": "ink", "id": "pencil.ink", "price": 0, "resourcesName": "pic_ink", "inkColor": "#FF000080", "particleName": ""},
                  {"name": "glow", "price": 750, "resourcesName": "pic_glow", "inkColor": [0.25, 0.5, 1], "particleName": "sparkle"}],
      "glasses": [{"name": "plain", "price": 0, "resourcesName": "frog_a", "animator": "anim_a", "hat": ""},
                  {"name": "royal", "price": 2500, "resourcesName": "frog_b", "animator": "anim_b", "hat": "crown"}],
      "waters":  [{"name": "sweet", "price": 0, "candy": "drop_a"}, {"name": "sour", "price": 40, "candy": "drop_b"}]
    })");
    CosmeticDatabase& db = cosmetics();

    const CosmeticPencil* ink = db.GetPencil("ink");
    const CosmeticPencil* glow = db.GetPencil("glow");
    // The pointers are null for unknown names, so the test must stop here before the checks below
    // dereference them.
    ASSERT_TRUE(ink && glow);
    EXPECT_EQ(ink->id, "pencil.ink");
    EXPECT_EQ(glow->id, "glow") << "an entry without an id goes by its name";
    // The hex digits are read in the order red, green, blue, alpha: FF, 00, 00, 80 become 255, 0,
    // 0, 128.
    EXPECT_EQ(ink->inkColor, eng::Color::FromBytes(255, 0, 0, 128));
    // A list of three numbers leaves alpha out, and it then becomes 1, fully opaque.
    EXPECT_EQ(glow->inkColor, eng::Color(0.25f, 0.5f, 1.0f, 1.0f));
    EXPECT_FALSE(ink->HasParticle());
    EXPECT_EQ(glow->particleName, "sparkle");
    EXPECT_EQ(glow->GetPrice(), 750);
    EXPECT_EQ(glow->LoadSprite(), "Cosmetics/Pencils/pic_glow");

    const CosmeticGlass* plain = db.GetGlass("plain");
    const CosmeticGlass* royal = db.GetGlass("royal");
    ASSERT_TRUE(plain && royal);
    EXPECT_EQ(royal->GetPrice(), 2500);
    EXPECT_EQ(royal->LoadGlassSprite(), "Cosmetics/Glasses/frog_b");
    EXPECT_EQ(royal->LoadAnimator(), "Cosmetics/Frog/anim_b");
    EXPECT_EQ(royal->LoadHat(), "Cosmetics/Hat/crown");
    // A frog without a hat must give an empty path, not the bare hat folder, so a caller can tell
    // that there is nothing to load.
    EXPECT_EQ(plain->LoadHat(), "") << "no hat";

    const CosmeticWater* sour = db.GetWater("sour");
    ASSERT_TRUE(sour);
    EXPECT_EQ(sour->GetPrice(), 40);
    EXPECT_EQ(sour->LoadSprite(), "Cosmetics/Candy/drop_b");

    // The base of the entries has no price of its own.
    EXPECT_EQ(CosmeticItem{}.GetPrice(), 0);
    // Names are per kind.
    EXPECT_EQ(db.GetPencil("royal"), nullptr);
    EXPECT_EQ(db.GetWater("ink"), nullptr);
}

TEST_F(CosmeticDatabaseTest, AuthoringErrorsAreReportedAndTheRestOfTheCatalogueStays)
{
    // Each faulty entry has its own outcome. The second twin, the object without a name and the
    // bare string are dropped, while typo stays and only its unreadable fields fall back to
    // defaults. An object in place of the glasses list empties that kind without touching the
    // other two.
    UseCatalogue(R"({
      "pencils": [{"name": "first", "price": 0, "resourcesName": "a"},
                  {"name": "twin", "price": 100, "resourcesName": "b"},
                  {"name": "twin", "price": 999, "resourcesName": "c"},
                  {"price": 5},
                  "not an entry",
                  {"name": "typo", "price": "cheap", "inkColour": "#000000", "inkColor": "blue"}],
      "glasses": {"name": "not a list"},
      "waters": [{"name": "drop", "price": -3, "candy": "d"}]
    })");
    // The capture has to be open before cosmetics() is called, because the catalogue's errors are
    // logged as it loads.
    eng::LogCapture log;
    CosmeticDatabase& db = cosmetics();

    std::vector<std::string> pencils;
    for (const CosmeticPencil& p : db.Pencils()) pencils.push_back(p.name);
    // Compares the whole list, so it covers the order as well as which entries survive.
    EXPECT_EQ(pencils, (std::vector<std::string>{"first", "twin", "typo"}));
    ASSERT_NE(db.GetPencil("twin"), nullptr);
    EXPECT_EQ(db.GetPencil("twin")->price, 100) << "the first of two entries with one name is kept";
    EXPECT_EQ(db.GetPencil("twin")->resourcesName, "b");
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "\"twin\""));

    const CosmeticPencil* typo = db.GetPencil("typo");
    ASSERT_NE(typo, nullptr);
    // The text "cheap" is not a number, so the price falls back to 0, and the unreadable colour
    // below falls back to black.
    EXPECT_EQ(typo->price, 0);
    EXPECT_EQ(typo->inkColor, eng::Color::Black());
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "\"price\""));
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "\"inkColor\""));
    // A field name that is not known is only a warning, unlike a known field with a bad value,
    // which is an error.
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "\"inkColour\""));

    EXPECT_TRUE(db.Glasses().empty());
    EXPECT_EQ(db.GetDefaultGlassName(), "");
    ASSERT_NE(db.GetWater("drop"), nullptr);
    EXPECT_EQ(db.GetWater("drop")->price, 0) << "a negative price would pay the player for buying";
    // The drop is the first water in the list and therefore the default, so it is owned without an
    // unlock.
    EXPECT_TRUE(db.HasWater("drop"));
}

TEST_F(CosmeticDatabaseTest, WithoutACatalogueThereAreNoCosmeticsAndNothingIsUnlocked)
{
    UseOwnAssets(); // an assets folder with no catalogue
    eng::LogCapture log;
    CosmeticDatabase& db = cosmetics();
    EXPECT_TRUE(db.Pencils().empty() && db.Glasses().empty() && db.Waters().empty());
    EXPECT_EQ(db.GetDefaultPencilName(), "");
    EXPECT_EQ(db.GetPencil(""), nullptr);
    EXPECT_FALSE(db.HasPencil(""));
    // Looks for the path in the message, so the log has to say which file could not be loaded.
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, CosmeticDatabase::CATALOGUE_PATH));
}

TEST_F(CosmeticDatabaseTest, CatalogueIsReadyWhenAskedBeforeTheDatabaseWakes)
{
    // Made while a template is still being built: Awake waits, the catalogue must not.
    eng::World::ConstructionScope scope;
    // The scope is still open during both checks below, so the list and the ownership of the
    // default must be in place without help from Awake.
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    EXPECT_FALSE(db->GetDefaultPencilName().empty());
    EXPECT_TRUE(db->HasPencil(db->GetDefaultPencilName()));
}

TEST_F(CosmeticDatabaseTest, DayLongWindowCountsDownInWholeSecondsAndEndsAtItsEnd)
{
    CosmeticDatabase& db = cosmetics();
    db.UnlockGlass("frog_pink", kDay);
    struct Moment {
        std::int64_t offset;
        bool owned;
        std::int64_t left;
    };
    // The time left is the length minus the time since the start: one second in, 86,400 - 1 =
    // 86,399 remain. The end is exclusive, so at exactly kDay the item is no longer owned.
    const Moment moments[] = {
        {0, true, kDay},
        {1, true, kDay - 1},
        {kDay - 1, true, 1},
        {kDay, false, 0},
        {kDay + 1, false, 0},
        {400 * kDay, false, 0},
        {-60, true, kDay + 60}, // a clock set back makes the window look longer
    };
    // The rows run in order against one stored window, and the last one goes back in time after
    // the window has ended. It only passes if asking about an ended window leaves its keys in
    // place.
    for (const Moment& m : moments) {
        CosmeticClock::SetForTests(kNow + m.offset);
        EXPECT_EQ(db.HasGlass("frog_pink"), m.owned) << "at start + " << m.offset;
        EXPECT_EQ(db.GetGlassUnlockLimitedDuration("frog_pink"), m.left) << "at start + " << m.offset;
    }
}

TEST_F(CosmeticDatabaseTest, SecondLimitedUnlockRestartsTheWindowWithItsOwnLength)
{
    CosmeticDatabase& db = cosmetics();
    db.UnlockPencil("pencil_gold", kDay);
    // At 80,000 seconds the first window still has 6,400 to run. The new one neither adds to that
    // nor keeps the later end: it runs from 80,000 to 83,600.
    CosmeticClock::SetForTests(kNow + 80'000);
    db.UnlockPencil("pencil_gold", 3'600);
    EXPECT_EQ(db.GetPencilUnlockLimitedDuration("pencil_gold"), 3'600);
    CosmeticClock::SetForTests(kNow + 83'599);
    EXPECT_TRUE(db.HasPencil("pencil_gold"));
    CosmeticClock::SetForTests(kNow + 83'600);
    EXPECT_FALSE(db.HasPencil("pencil_gold")) << "the old, longer window no longer counts";
}

TEST_F(CosmeticDatabaseTest, BuyingDuringAWindowOwnsForGoodAndLeavesTheWindowKeys)
{
    CosmeticDatabase& db = cosmetics();
    db.UnlockWater("candy_rainbow", kDay);
    CosmeticClock::SetForTests(kNow + 100);
    db.UnlockWater("candy_rainbow");
    // The window ended long ago by now, so only the permanent key can make the candy owned.
    CosmeticClock::SetForTests(kNow + 30 * kDay);
    EXPECT_TRUE(db.HasWater("candy_rainbow"));
    // Buying neither clears nor restarts the window: the stored length and start are still those
    // of the first unlock, not the purchase time of kNow + 100.
    EXPECT_EQ(prefs().GetInt64(CosmeticDatabase::CosmeticLimitedDurationKey("Water", "candy_rainbow")), kDay);
    EXPECT_EQ(prefs().GetInt64(CosmeticDatabase::CosmeticLimitedStartKey("Water", "candy_rainbow")), kNow);
}

TEST_F(CosmeticDatabaseTest, PermanentKeyCountsByItsPresenceWhateverItHolds)
{
    CosmeticDatabase& db = cosmetics();
    EXPECT_FALSE(db.HasGlass("frog_gold"));
    // The stored value is 0 on purpose: ownership asks whether the key exists, so reading the
    // number as a flag would lose the item.
    prefs().SetInt("Cosmetic.Glass.frog_gold", 0);
    EXPECT_TRUE(db.HasGlass("frog_gold"));
    // Names outside the catalogue follow the same keys.
    EXPECT_EQ(db.GetGlass("frog_retired"), nullptr);
    // A name without a catalogue entry is not owned by itself, but a stored key is enough to own
    // it, as the next lines show.
    EXPECT_FALSE(db.HasGlass("frog_retired"));
    prefs().SetInt("Cosmetic.Glass.frog_retired", 1);
    EXPECT_TRUE(db.HasGlass("frog_retired"));
}

TEST_F(CosmeticDatabaseTest, WindowStoredByAnExistingInstallReadsBackTheSame)
{
    // Halves as an earlier version wrote them: start 63870000000 s = 14 * 2^32 + 3740457856, whose
    // low word reads as a negative 32-bit int.
    prefs().SetInt("Cosmetic.LimitStart.Pencil.pencil_red_lowBits", -554'509'440);
    // The low half must be joined as an unsigned number. Adding it with its sign to 14 * 2^32
    // would put the start 4,294,967,296 seconds too early, and the window would long be over.
    prefs().SetInt("Cosmetic.LimitStart.Pencil.pencil_red_highBits", 14);
    prefs().SetInt("Cosmetic.LimitDuration.Pencil.pencil_red_lowBits", 86'400);
    prefs().SetInt("Cosmetic.LimitDuration.Pencil.pencil_red_highBits", 0);
    CosmeticDatabase& db = cosmetics();

    // One second before the end, with the literal start time instead of kNow, so the stored halves
    // and the clock can be compared directly.
    CosmeticClock::SetForTests(63'870'000'000 + 86'399);
    EXPECT_TRUE(db.HasPencil("pencil_red"));
    EXPECT_EQ(db.GetPencilUnlockLimitedDuration("pencil_red"), 1);
    CosmeticClock::SetForTests(63'870'000'000 + 86'400);
    EXPECT_FALSE(db.HasPencil("pencil_red"));

    // And a window written now is stored the same way.
    CosmeticClock::SetForTests(63'870'000'000);
    db.UnlockGlass("frog_blue", 86'400);
    // Checks the raw halves and not the joined value, because a change of layout that still read
    // back its own writes would make existing settings unreadable.
    EXPECT_EQ(prefs().GetInt("Cosmetic.LimitStart.Glass.frog_blue_lowBits"), -554'509'440);
    EXPECT_EQ(prefs().GetInt("Cosmetic.LimitStart.Glass.frog_blue_highBits"), 14);
}

TEST_F(CosmeticDatabaseTest, WindowArithmeticDoesNotOverflowOnCorruptStoredValues)
{
    CosmeticDatabase& db = cosmetics();
    // The start lies far in the future, so the time passed is hugely negative and subtracting it
    // from the length would exceed 64 bits. The result has to stop at INT64_MAX instead of
    // wrapping to a negative number.
    prefs().SetInt64("Cosmetic.LimitStart.Water.candy_blue", INT64_MAX);
    prefs().SetInt64("Cosmetic.LimitDuration.Water.candy_blue", INT64_MAX);
    EXPECT_TRUE(db.HasWater("candy_blue"));
    EXPECT_EQ(db.GetWaterUnlockLimitedDuration("candy_blue"), INT64_MAX);

    // Here the time since the start is what exceeds 64 bits. In exact numbers the time left is
    // -kNow - 1, so the window is over and the answer is 0.
    prefs().SetInt64("Cosmetic.LimitStart.Water.candy_green", INT64_MIN);
    prefs().SetInt64("Cosmetic.LimitDuration.Water.candy_green", INT64_MAX);
    EXPECT_FALSE(db.HasWater("candy_green"));
    EXPECT_EQ(db.GetWaterUnlockLimitedDuration("candy_green"), 0);
}

TEST_F(CosmeticDatabaseTest, EachKindWritesUnderItsOwnTypeWord)
{
    CosmeticDatabase& db = cosmetics();
    // Wraps the separately named methods of one kind in a common shape, so the same steps run for
    // all three. The lambdas hold db by reference and are used only inside this test.
    struct Kind {
        const char* type;
        std::function<void(const char*)> unlock;
        std::function<void(const char*, std::int64_t)> lend;
        std::function<bool(const char*)> has;
        std::function<std::int64_t(const char*)> left;
    };
    // The type words are spelled out here and not taken from the class constants, so a changed
    // constant fails the test instead of silently moving the stored keys.
    const Kind kinds[] = {
        {"Pencil", [&](const char* n) { db.UnlockPencil(n); }, [&](const char* n, std::int64_t d) { db.UnlockPencil(n, d); },
         [&](const char* n) { return db.HasPencil(n); }, [&](const char* n) { return db.GetPencilUnlockLimitedDuration(n); }},
        {"Glass", [&](const char* n) { db.UnlockGlass(n); }, [&](const char* n, std::int64_t d) { db.UnlockGlass(n, d); },
         [&](const char* n) { return db.HasGlass(n); }, [&](const char* n) { return db.GetGlassUnlockLimitedDuration(n); }},
        {"Water", [&](const char* n) { db.UnlockWater(n); }, [&](const char* n, std::int64_t d) { db.UnlockWater(n, d); },
         [&](const char* n) { return db.HasWater(n); }, [&](const char* n) { return db.GetWaterUnlockLimitedDuration(n); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.type);
        const std::string type = kind.type;
        // Neither this name nor the lent one is in the catalogue, so what is tested is the keys
        // alone.
        kind.unlock("bought");
        EXPECT_EQ(prefs().GetInt("Cosmetic." + type + ".bought"), 1);
        EXPECT_TRUE(kind.has("bought"));
        kind.lend("lent", 500);
        EXPECT_EQ(prefs().GetInt64("Cosmetic.LimitDuration." + type + ".lent"), 500);
        // The clock stays pinned for the whole loop, so the start is exactly kNow and the full 500
        // seconds are left below.
        EXPECT_EQ(prefs().GetInt64("Cosmetic.LimitStart." + type + ".lent"), kNow);
        EXPECT_EQ(kind.left("lent"), 500);
        EXPECT_TRUE(kind.has("lent"));
        EXPECT_FALSE(kind.has("other"));
        // UseItem takes the type word as an argument, unlike the methods above, and a lent item
        // can be chosen as well as a bought one.
        db.UseItem(kind.type, "lent");
        EXPECT_EQ(prefs().GetString("Cosmetic.Used." + type), "lent");
    }
    // The kinds do not share ownership.
    EXPECT_FALSE(db.HasGlass("pencil_black"));
}

TEST(CosmeticClockTest, CountsWholeSecondsSinceYearOne)
{
    using namespace std::chrono;
    // Both dates are in the proleptic Gregorian calendar of std::chrono and the difference is in
    // whole days: 719,162 days of 86,400 seconds make 62,135,596,800.
    constexpr auto fromYearOne = sys_days{1970y / January / 1} - sys_days{year{1} / January / 1};
    EXPECT_EQ(duration_cast<seconds>(fromYearOne).count(), CosmeticClock::UNIX_EPOCH_SECONDS);

    // This test has no fixture to restore the clock, so it unpins it itself, here and again after
    // pinning it to 1234.
    CosmeticClock::ResetForTests();
    // Read the same clock the game reads: time() may run on a coarser clock that is a tick behind,
    // and near a second's turn it would still show the old second after the game saw the new one.
    const auto wallSeconds = [] {
        return static_cast<std::int64_t>(floor<seconds>(system_clock::now().time_since_epoch()).count()) + CosmeticClock::UNIX_EPOCH_SECONDS;
    };
    // One reading before and one after bracket the call, so the test holds even when a second
    // turns in between.
    const std::int64_t before = wallSeconds();
    const std::int64_t now = CosmeticClock::Now();
    const std::int64_t after = wallSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);

    CosmeticClock::SetForTests(1234);
    EXPECT_EQ(CosmeticClock::Now(), 1234);
    CosmeticClock::ResetForTests();
    // The pinned 1234 is far below any real reading, so this shows that the real clock is back in
    // use.
    EXPECT_GE(CosmeticClock::Now(), after);
}

} // namespace
