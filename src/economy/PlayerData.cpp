#include "economy/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "economy/CosmeticDatabase.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Prefs.h"

namespace {

std::string FillClass(std::string_view format, std::string_view levelClass)
{
    std::string text(format);
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, levelClass);
    return text;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

} // namespace

// ---- Instance ------------------------------------------------------------------------------

PlayerData& PlayerData::Load()
{
    if (!s_Instance)
        s_Instance = std::make_unique<PlayerData>();
    s_Instance->Read();
    s_Instance->RepairStarTotal();
    return *s_Instance;
}

PlayerData* PlayerData::Instance() { return s_Instance.get(); }

PlayerData& PlayerData::Current() { return s_Instance ? *s_Instance : Load(); }

void PlayerData::ResetForTests() { s_Instance.reset(); }

void PlayerData::SetFreePrizeCycleHooks(FreePrizeCycleHooks hooks) { s_FreePrizeHooks = std::move(hooks); }

// ---- Fields --------------------------------------------------------------------------------

void PlayerData::Read()
{
    const eng::Prefs& prefs = eng::Prefs::Shared();
    CosmeticDatabase* cosmetics = CosmeticDatabase::Instance();

    stars = prefs.GetInt(STARS_PREF, 0);
    hints = prefs.GetInt(HINTS_PREF, DEFAULT_HINTS);
    coins = prefs.GetInt(COINS_PREF, DEFAULT_COINS);
    bestScore = prefs.GetInt(BEST_SCORE_PREF, 0);
    bestScoreCatchThemAll = prefs.GetInt(BEST_SCORE_CATCH_THEM_ALL_PREF, 0);
    usedPencil = prefs.GetString(USED_PENCIL_PREF, cosmetics->GetDefaultPencilName());
    usedGlass = prefs.GetString(USED_GLASS_PREF, cosmetics->GetDefaultGlassName());
    usedWater = prefs.GetString(USED_WATER_PREF, cosmetics->GetDefaultWaterName());
    isRated = prefs.GetInt(RATE_PREF, 0) == 1;
    rateCounter = prefs.GetInt(RATE_COUNTER_PREF, 0);
    userType = prefs.GetInt(USER_TYPE_PREF, DEFAULT_USER_TYPE);
    freePrizeCycleIndex = prefs.GetInt(FREE_PRIZE_CYCLE_INDEX_PREF, 0);
    seenTips = prefs.GetString(SEEN_TIPS_PREF, "");

    if (prefs.HasKey(FREE_PRIZE_CYCLE_PREF)) {
        freePrizeCycle = prefs.GetString(FREE_PRIZE_CYCLE_PREF);
    } else if (s_FreePrizeHooks.createCycle) {
        freePrizeCycle = s_FreePrizeHooks.createCycle();
    } else {
        freePrizeCycle.clear();
        eng::Log::Warning("PlayerData: no free prize manager to make a first free-prize cycle");
    }
    if (s_FreePrizeHooks.cycleFromString)
        s_FreePrizeHooks.cycleFromString(freePrizeCycle);
}

bool PlayerData::Save()
{
    eng::Prefs& prefs = eng::Prefs::Shared();
    eng::Prefs::Batch batch(prefs);
    bool stored = true;
    stored &= prefs.SetInt(STARS_PREF, stars);
    stored &= prefs.SetInt(HINTS_PREF, hints);
    stored &= prefs.SetInt(COINS_PREF, coins);
    stored &= prefs.SetInt(BEST_SCORE_PREF, bestScore);
    stored &= prefs.SetInt(BEST_SCORE_CATCH_THEM_ALL_PREF, bestScoreCatchThemAll);
    stored &= prefs.SetString(USED_PENCIL_PREF, usedPencil);
    stored &= prefs.SetString(USED_GLASS_PREF, usedGlass);
    stored &= prefs.SetString(USED_WATER_PREF, usedWater);
    stored &= prefs.SetInt(RATE_PREF, isRated ? 1 : 0);
    stored &= prefs.SetInt(RATE_COUNTER_PREF, rateCounter);
    stored &= prefs.SetInt(USER_TYPE_PREF, userType);
    // An empty cycle only means nobody could make one when the record was read. Storing it would
    // turn it into a real, one-offer cycle for good; leaving the key absent lets the next read
    // make a proper one.
    if (!freePrizeCycle.empty())
        stored &= prefs.SetString(FREE_PRIZE_CYCLE_PREF, freePrizeCycle);
    stored &= prefs.SetInt(FREE_PRIZE_CYCLE_INDEX_PREF, freePrizeCycleIndex);
    stored &= prefs.SetString(SEEN_TIPS_PREF, seenTips);
    return batch.Commit() && stored;
}

// ---- Per-level entries ---------------------------------------------------------------------

const std::string& PlayerData::GetLevelPrefsKey(std::string_view levelClass, std::string_view subKey)
{
    m_KeyBuffer.clear();
    if (levelClass == MAIN_LEVEL_CLASS) {
        m_KeyBuffer += MAIN_LEVEL_PREFIX_PREF;
    } else {
        // "level_{0}" with the class name as it is, spaces included.
        std::string_view format = NORMAL_LEVEL_PREFIX_PREF;
        auto at = format.find("{0}");
        m_KeyBuffer += format.substr(0, at);
        m_KeyBuffer += levelClass;
        m_KeyBuffer += format.substr(at + 3);
    }
    if (!subKey.empty()) {
        m_KeyBuffer += LEVEL_PREF_SEPERATOR;
        m_KeyBuffer += subKey;
    }
    return m_KeyBuffer;
}

void PlayerData::ChooseLevel(int level) { ChooseLevel(MAIN_LEVEL_CLASS, level); }

void PlayerData::ChooseLevel(std::string_view levelClass, int level)
{
    eng::Prefs::Shared().SetInt(GetLevelPrefsKey(levelClass, {}), level);
}

int PlayerData::CurrentLevel(std::string_view levelClass)
{
    const int stored = eng::Prefs::Shared().GetInt(GetLevelPrefsKey(levelClass, {}), 1);
    if (stored < 1)
        return 1;
    // A class whose count cannot be read has no known last level; only the first is certain.
    const int count = KnownLevelCount(levelClass);
    if (count <= 0 || stored <= count)
        return stored;
    // Past the end, the main levels stay on their last one. A challenge one past its last level
    // is a challenge completed (its card reads N/N until it is started again at one); further
    // out the record is damaged and the challenge starts again at one.
    if (levelClass == MAIN_LEVEL_CLASS) return count;
    return stored == count + 1 ? stored : 1;
}

int PlayerData::LevelStars(std::string_view levelClass, int level)
{
    return eng::Prefs::Shared().GetInt(GetLevelPrefsKey(levelClass, std::to_string(level)), 0);
}

void PlayerData::CompleteLevel(int level, int stars) { CompleteLevel(MAIN_LEVEL_CLASS, level, stars); }

void PlayerData::CompleteLevel(std::string_view levelClass, int level, int newStars)
{
    const bool isMain = levelClass == MAIN_LEVEL_CLASS;
    const int old = LevelStars(levelClass, level);
    if (old < newStars) {
        // The level's stars and the total in one commit, at the moment of the win: a game
        // stopped before the result screen's Save must not keep the one without the other.
        eng::Prefs& prefs = eng::Prefs::Shared();
        eng::Prefs::Batch batch(prefs);
        if (isMain) {
            stars += newStars - old;
            prefs.SetInt(STARS_PREF, stars);
        }
        prefs.SetInt(GetLevelPrefsKey(levelClass, std::to_string(level)), newStars);
        batch.Commit();
    }
    if (!isMain) {
        // A class whose level count cannot be read has no known last level: completing one of its
        // levels must not count as finishing the whole challenge.
        const int count = LevelCount(levelClass);
        if (count > 0 && level >= count)
            SetChallengeCompleted(levelClass, true);
    }
}

void PlayerData::SetChallengeCompleted(std::string_view levelClass, bool completed)
{
    eng::Prefs::Shared().SetInt(GetLevelPrefsKey(levelClass, SUBKEY_CHALLENGE_COMPLETE), completed ? 1 : 0);
}

bool PlayerData::IsChallengeCompleted(std::string_view levelClass)
{
    return eng::Prefs::Shared().GetInt(GetLevelPrefsKey(levelClass, SUBKEY_CHALLENGE_COMPLETE), 0) == 1;
}

int PlayerData::LevelCount(std::string_view levelClass)
{
    const std::string path = FillClass(LEVEL_COUNT_PATH_FORMAT, levelClass);
    std::optional<std::string> text = eng::Resources::LoadText(path);
    if (!text) {
        eng::Log::Error("PlayerData: no level count \"", path, "\"; counted as 0 levels");
        return 0;
    }
    std::string_view digits = Trimmed(*text);
    int count = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || count < 0) {
        eng::Log::Error("PlayerData: level count \"", path, "\" is not a number of levels; counted as 0 levels");
        return 0;
    }
    return count;
}

void PlayerData::RepairStarTotal()
{
    const int count = KnownLevelCount(MAIN_LEVEL_CLASS);
    int sum = 0;
    for (int level = 1; level <= count; ++level)
        sum += std::clamp(LevelStars(MAIN_LEVEL_CLASS, level), 0, 3);
    if (stars >= sum)
        return;
    eng::Log::Warning("PlayerData: the star total ", stars, " was below the ", sum,
                      " stars of the main levels; raised to ", sum);
    stars = sum;
    eng::Prefs::Shared().SetInt(STARS_PREF, stars);
}

int PlayerData::KnownLevelCount(std::string_view levelClass)
{
    // A class without levels of its own (an endless challenge) is no data fault.
    if (!eng::Resources::Exists(FillClass(LEVEL_COUNT_PATH_FORMAT, levelClass), eng::Resources::kTextExtensions))
        return 0;
    return LevelCount(levelClass);
}

// ---- Lent skins ----------------------------------------------------------------------------

void PlayerData::CheckTimeoutData()
{
    CosmeticDatabase* cosmetics = CosmeticDatabase::Instance();
    bool changed = false;
    // A skin must be both owned and still in the catalogue: the frog, the candy source and the
    // pen dress themselves from the catalogue entry of the skin in use. Without a catalogue there
    // is no default to fall back to, and the choices are kept for a later run.
    auto keepOrDefault = [&](std::string& used, bool had, std::string defaultName) {
        if (had || defaultName.empty() || used == defaultName)
            return;
        used = std::move(defaultName);
        changed = true;
    };
    keepOrDefault(usedPencil, cosmetics->GetPencil(usedPencil) && cosmetics->HasPencil(usedPencil), cosmetics->GetDefaultPencilName());
    keepOrDefault(usedWater, cosmetics->GetWater(usedWater) && cosmetics->HasWater(usedWater), cosmetics->GetDefaultWaterName());
    keepOrDefault(usedGlass, cosmetics->GetGlass(usedGlass) && cosmetics->HasGlass(usedGlass), cosmetics->GetDefaultGlassName());
    if (changed)
        Save();
}
