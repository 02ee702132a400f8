#include "LevelFixture.h"
#include "economy/CosmeticDatabase.h"
#include "level/GameAssets.h"
#include "level/Glass.h"
#include "level/Pipe.h"
#include "platform/render/SpriteRenderer.h"

namespace leveltest {
namespace {

constexpr std::int64_t DAY = 86400;
constexpr std::int64_t T0 = 63'900'000'000; // seconds since year 1, late 2025

// What the player sees of the skins in use: the frog's body and hat, the picture of the candy
// drops. Skins lent for a day are worn while the day runs; the next attempt after it ends puts
// the default back on.
class SkinInPlayTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        CosmeticClock::SetForTests(T0);
    }
    void TearDown() override
    {
        CosmeticClock::ResetForTests();
        LevelTest::TearDown();
    }

    struct Seen {
        std::string body;
        std::string hat;
        std::string candy;
    };
    // Starts an attempt as the game does (lent skins checked first) and looks at a new frog and
    // the first drop of a new spout.
    Seen Attempt()
    {
        PlayerData::Instance()->CheckTimeoutData();
        auto* parent = eng::GameObject::Create("Level");
        Glass* frog = static_cast<Glass*>(GameAssets::Item("Glass", &parent->transform()));
        Pipe* pipe = static_cast<Pipe*>(GameAssets::Item("Pipe", &parent->transform()));
        EXPECT_TRUE(frog && pipe);
        if (!frog || !pipe) return {};
        frog->transform().SetPosition({0, -3});
        pipe->transform().SetPosition({4, 5});
        pipe->Deserialize(R"({"direction":2,"waterInterval":0.02,"waterCount":1})");
        Frame();
        pipe->Open();
        Frames(3);
        Seen seen;
        seen.body = frog->transform().Find("Art/Body")->gameObject().GetComponent<eng::SpriteRenderer>()->sprite().path();
        seen.hat = frog->hat ? frog->hat->sprite().path() : "";
        eng::Transform* drops = Pipe::waterContainer();
        if (drops && drops->childCount() > 0)
            seen.candy = drops->GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>()->sprite().path();
        Pipe::ClearWaters();
        eng::World::Get().DestroyImmediate(parent);
        return seen;
    }
};

TEST_F(SkinInPlayTest, LentSkinsAreWornForTheirDayAndTheDefaultsComeBackAfter)
{
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    PlayerData& player = *PlayerData::Instance();
    ASSERT_EQ(db->GetDefaultGlassName(), "frog_green");
    ASSERT_EQ(db->GetDefaultWaterName(), "candy_red");

    Seen plain = Attempt();
    EXPECT_EQ(plain.body, "Sprites/Frog/frog_body");
    EXPECT_EQ(plain.hat, "");
    EXPECT_EQ(plain.candy, "Cosmetics/Candy/candy_red");

    // The free prize lends a frog and a candy for a day and puts them on.
    db->UnlockGlass("frog_gold", DAY);
    db->UnlockWater("candy_blue", DAY);
    player.usedGlass = "frog_gold";
    player.usedWater = "candy_blue";

    CosmeticClock::SetForTests(T0 + DAY - 1);
    Seen lent = Attempt();
    EXPECT_EQ(lent.body, "Sprites/Frog/frog_body_gold");
    EXPECT_EQ(lent.hat, "Cosmetics/Hat/hat_crown");
    EXPECT_EQ(lent.candy, "Cosmetics/Candy/candy_blue");
    EXPECT_EQ(db->GetGlassUnlockLimitedDuration("frog_gold"), 1);

    // The day is over at its last second: the next attempt wears the defaults again, and says so
    // in the record.
    CosmeticClock::SetForTests(T0 + DAY);
    Seen after = Attempt();
    EXPECT_EQ(after.body, plain.body);
    EXPECT_EQ(after.hat, "");
    EXPECT_EQ(after.candy, plain.candy);
    EXPECT_EQ(player.usedGlass, "frog_green");
    EXPECT_EQ(player.usedWater, "candy_red");
    EXPECT_EQ(eng::Prefs::Shared().GetString(PlayerData::USED_GLASS_PREF), "frog_green");
    EXPECT_FALSE(db->HasGlass("frog_gold"));
    EXPECT_EQ(db->GetGlassUnlockLimitedDuration("frog_gold"), 0);
}

TEST_F(SkinInPlayTest, ABoughtSkinOutlivesTheDayItWasLentFor)
{
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    PlayerData& player = *PlayerData::Instance();
    db->UnlockGlass("frog_pink", DAY);
    db->UnlockGlass("frog_pink"); // bought while lent
    player.usedGlass = "frog_pink";

    CosmeticClock::SetForTests(T0 + 10 * DAY);
    Seen seen = Attempt();
    EXPECT_EQ(seen.body, "Sprites/Frog/frog_body_pink");
    EXPECT_EQ(seen.hat, "Cosmetics/Hat/hat_flower");
    EXPECT_EQ(player.usedGlass, "frog_pink");
}

TEST_F(SkinInPlayTest, AWindowStoredInHalvesByAnEarlierInstallIsStillWorn)
{
    // Written as an older install wrote it: two 32-bit halves under "_lowBits"/"_highBits". The
    // start, 63.9e9 s since year 1, needs the high half (14) and a low half above 2^31, so the low
    // half is stored as a negative int and must be read back as unsigned.
    const std::string start = CosmeticDatabase::CosmeticLimitedStartKey(CosmeticDatabase::WATER_TYPE, "candy_green");
    const std::string length = CosmeticDatabase::CosmeticLimitedDurationKey(CosmeticDatabase::WATER_TYPE, "candy_green");
    eng::Prefs& prefs = eng::Prefs::Shared();
    prefs.SetInt(start + "_lowBits", static_cast<std::int32_t>(static_cast<std::uint32_t>(T0 & 0xffffffff)));
    prefs.SetInt(start + "_highBits", static_cast<std::int32_t>(T0 >> 32));
    prefs.SetInt(length + "_lowBits", static_cast<std::int32_t>(DAY));
    ASSERT_LT(prefs.GetInt(start + "_lowBits"), 0);
    PlayerData::Instance()->usedWater = "candy_green";

    CosmeticClock::SetForTests(T0 + DAY / 2);
    EXPECT_EQ(Attempt().candy, "Cosmetics/Candy/candy_green");
    EXPECT_EQ(CosmeticDatabase::Instance()->GetWaterUnlockLimitedDuration("candy_green"), DAY / 2);
    CosmeticClock::SetForTests(T0 + DAY);
    EXPECT_EQ(Attempt().candy, "Cosmetics/Candy/candy_red");
}

} // namespace
} // namespace leveltest
