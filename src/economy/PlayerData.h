#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The player's persistent record: totals, currencies, best scores, the skins in use, the rating
// prompt's state and the free-prize state, plus the per-level progress of every level class
// ("Main", "DontDrop", "Flip", "Catch Them All").
//
// It lives in the stored settings. The fields are read once by Load(); code changes them in
// memory and then calls Save(). Per-level entries are written at once by the calls that change
// them and are never touched by Save(); a main level's stars go to disk in one commit with the
// star total, so no stop of the game can keep the one without the other.
class PlayerData {
public:
    static constexpr const char* STARS_PREF = "star";
    static constexpr const char* HINTS_PREF = "hint";
    static constexpr const char* COINS_PREF = "coin";
    static constexpr const char* BEST_SCORE_PREF = "best_score";
    static constexpr const char* BEST_SCORE_CATCH_THEM_ALL_PREF = "best_score_catch_them_all";
    static constexpr const char* USED_PENCIL_PREF = "Cosmetic_Used_Pencil";
    static constexpr const char* USED_GLASS_PREF = "Cosmetic_Used_Glass";
    static constexpr const char* USED_WATER_PREF = "Cosmetic_Used_Water";
    static constexpr const char* RATE_PREF = "rated";
    static constexpr const char* RATE_COUNTER_PREF = "rate_counter";
    static constexpr const char* USER_TYPE_PREF = "userType";
    static constexpr const char* FREE_PRIZE_CYCLE_PREF = "freePrize.Cycle";
    static constexpr const char* FREE_PRIZE_CYCLE_INDEX_PREF = "freePrize.Index";
    static constexpr const char* SEEN_TIPS_PREF = "tips_seen";

    static constexpr const char* LEVEL_PREF_SEPERATOR = "_";
    static constexpr const char* NORMAL_LEVEL_PREFIX_PREF = "level_{0}"; // {0}: the level class
    static constexpr const char* MAIN_LEVEL_PREFIX_PREF = "legacy_level";
    static constexpr const char* SUBKEY_CHALLENGE_COMPLETE = "completed";

    static constexpr const char* MAIN_LEVEL_CLASS = "Main";
    // Text resource holding the number of levels of a class, in decimal.
    static constexpr const char* LEVEL_COUNT_PATH_FORMAT = "Levels/{0}/count";

    static constexpr int DEFAULT_HINTS = 5;
    static constexpr int DEFAULT_COINS = 100;
    static constexpr int DEFAULT_USER_TYPE = 1;

    int stars = 0;
    int hints = DEFAULT_HINTS;
    int coins = DEFAULT_COINS;
    int bestScore = 0;             // Flip
    int bestScoreCatchThemAll = 0; // Catch Them All
    std::string usedPencil;
    std::string usedGlass;
    std::string usedWater;
    bool isRated = false;
    int rateCounter = 0;
    int userType = DEFAULT_USER_TYPE; // free-prize stage: 1, 2, then 0
    std::string freePrizeCycle;
    int freePrizeCycleIndex = 0;
    std::string seenTips; // ids of the level tips already shown, comma separated

    // Creates the record if there is none, then reads it and mends a star total below the sum of
    // the stored main-level stars (left by older versions stopped between a win and its save).
    static PlayerData& Load();
    // Null before the first Load().
    static PlayerData* Instance();
    // The record in memory, read from the stored settings first if nothing has read it yet.
    static PlayerData& Current();
    // Forgets the record, so the next Load() starts from the store again.
    static void ResetForTests();

    // Fills every field from the store; absent keys give the defaults (the skins in use default to
    // the catalogue's first items). Then hands the free-prize cycle to its manager.
    void Read();
    // Writes every field in one commit. True once all of them are on disk.
    bool Save();

    void ChooseLevel(int level);
    void ChooseLevel(std::string_view levelClass, int level);
    // The stored current level, kept to 1..the class's level count (a stored 0, -7 or a huge
    // number would open a level that does not exist): below 1 reads 1, past the end reads the
    // last main level or, for a challenge, 1 (it starts again). 1 when none is stored.
    int CurrentLevel(std::string_view levelClass);
    int LevelStars(std::string_view levelClass, int level);
    // Records a result: a level's stars only ever rise, and for "Main" the total grows by the
    // improvement, written in the same commit as the level's stars. Finishing the last level of
    // a challenge marks the challenge completed.
    void CompleteLevel(int level, int stars);
    void CompleteLevel(std::string_view levelClass, int level, int stars);
    void SetChallengeCompleted(std::string_view levelClass, bool completed);
    bool IsChallengeCompleted(std::string_view levelClass);

    // A skin in use that the player no longer has (a lent one whose day is over, or one gone from
    // the catalogue) is replaced by its kind's default; the record is saved if anything changed.
    void CheckTimeoutData();

    // Levels of a class, from "Levels/{0}/count"; 0 (and an error in the log) when the file is
    // missing or holds no number.
    static int LevelCount(std::string_view levelClass);

    // The free prize manager makes a new player's cycle and keeps the one in use. It connects itself
    // here (for example from a static initialiser) so that Read() can reach it:
    //   createCycle() -> a fresh cycle text, asked only when none is stored;
    //   cycleFromString(text) -> receives the cycle after every Read().
    struct FreePrizeCycleHooks {
        std::function<std::string()> createCycle;
        std::function<void(const std::string&)> cycleFromString;
    };
    static void SetFreePrizeCycleHooks(FreePrizeCycleHooks hooks);

private:
    // Raises `stars` to the sum of the stored main-level stars (each counted as 0..3) when below.
    void RepairStarTotal();
    // LevelCount, but 0 without a word when the class has no count file at all.
    static int KnownLevelCount(std::string_view levelClass);

    // The key of a per-level entry, built in m_KeyBuffer (valid until the next call).
    const std::string& GetLevelPrefsKey(std::string_view levelClass, std::string_view subKey);

    std::string m_KeyBuffer;

    static inline std::unique_ptr<PlayerData> s_Instance;
    static inline FreePrizeCycleHooks s_FreePrizeHooks;
};
