#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/Singletons.h"

// The kinds of free prize a three-star result can offer for a video.
enum class eFreePrizeType : std::int32_t {
    Gacha = 0,         // the prize wheel
    GachaBall = 1,     // the capsule machine
    CosmeticWater = 2, // a candy skin lent for a day
    CosmeticGlass = 3, // a frog skin lent for a day
    CosmeticPen = 4,   // a pencil skin lent for a day
};

// The authored settings: a new player's first two offers are picked from `user1` and `user2`;
// `templ` (the file's "template") is the multiset of kinds one cycle is shuffled from.
struct FreePrizeData {
    std::vector<eFreePrizeType> user1;
    std::vector<eFreePrizeType> user2;
    std::vector<eFreePrizeType> templ;

    // Reads the resource at `path`; what is missing or unreadable is logged and left empty.
    static FreePrizeData Load(const char* path);
};

// Decides which kind of free prize is offered each time. A new player gets two hand-picked
// offers; after that the kinds follow the player's own shuffled cycle, stored in the player
// record and walked through in order, over and over.
class FreePrizeManager : public MonoSingleton<FreePrizeManager> {
    INKFROG_COMPONENT(FreePrizeManager, eng::Component)
public:
    static constexpr const char* SETTINGS_PATH = "FreePrizeSetting";

    // Values of the player record's `userType`.
    static constexpr int USER_CYCLE = 0;
    static constexpr int USER_FIRST_OFFER = 1;
    static constexpr int USER_SECOND_OFFER = 2;

    void Awake() override;

    // A new shuffled cycle: the template's kinds in random order, as "3,0,1".
    std::string CreateFreePrizeCycle() const;
    // Takes the cycle in use from its stored text; unreadable pieces count as the prize wheel.
    void CycleFromString(const std::string& text);
    // The kind to offer now. Advances the player record's state; the caller saves the record.
    eFreePrizeType GetCurrentFreePrizeType();

    const std::vector<eFreePrizeType>& cycle() const { return m_Cycle; }
    const FreePrizeData& data() const { return m_Data; }
    // Settings for tests and tools (the shipped ones are read on creation).
    void SetData(FreePrizeData data) { m_Data = std::move(data); }

    // Makes the player record ask this manager for a new player's cycle and hand it every cycle
    // it reads. The game and its tools call it once at start-up.
    static void ConnectToPlayerRecord();

private:
    static eFreePrizeType PickFrom(const std::vector<eFreePrizeType>& kinds);

    FreePrizeData m_Data;
    std::vector<eFreePrizeType> m_Cycle;
};
