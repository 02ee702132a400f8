#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Singletons.h"
#include "platform/math/Color.h"

// The wall clock of cosmetic ownership: whole seconds since 0001-01-01 00:00:00 UTC. Stamps
// written by earlier versions of the game use the same origin, so they stay comparable.
// Tests pin it to a chosen second and step it by hand.
class CosmeticClock {
public:
    // Seconds between 0001-01-01 and 1970-01-01 (UTC).
    static constexpr std::int64_t UNIX_EPOCH_SECONDS = 62135596800;

    static std::int64_t Now();
    // From now on Now() returns `seconds` until it is set again or reset.
    static void SetForTests(std::int64_t seconds);
    // Back to the system clock.
    static void ResetForTests();

private:
    static inline std::optional<std::int64_t> s_Fixed;
};

// One entry of the catalogue. `name` is the entry's asset name: the key of the item everywhere
// (ownership keys, the skins in use, the shop).
class CosmeticItem {
public:
    virtual ~CosmeticItem() = default;

    // Hook for items whose values come from a remote configuration; ours have none.
    virtual void SetupRemoteVars() {}
    virtual int GetPrice() const { return 0; }

    std::string name;
    std::string id;
    std::int32_t price = 0; // coins
};

// The drawing pen: its shop picture, the colour of the ink (line and pen particles) and an
// optional particle trail.
class CosmeticPencil : public CosmeticItem {
public:
    static constexpr const char* RESOURCES_FOLDER = "Cosmetics/Pencils/";

    int GetPrice() const override { return price; }
    // Resource path of the pencil's picture.
    std::string LoadSprite() const { return RESOURCES_FOLDER + resourcesName; }
    bool HasParticle() const { return !particleName.empty(); }

    std::string resourcesName;
    eng::Color inkColor = eng::Color::Black();
    std::string particleName; // empty: no particle trail
};

// A frog skin: preview picture, animation override set and an optional hat.
class CosmeticGlass : public CosmeticItem {
public:
    static constexpr const char* PREVIEW_FOLDER = "Cosmetics/Glasses/";
    static constexpr const char* ANIMATOR_FOLDER = "Cosmetics/Frog/";
    static constexpr const char* HAT_FOLDER = "Cosmetics/Hat/";

    int GetPrice() const override { return price; }
    // Resource paths; LoadHat() is empty for a frog without a hat.
    std::string LoadGlassSprite() const { return PREVIEW_FOLDER + resourcesName; }
    std::string LoadAnimator() const { return ANIMATOR_FOLDER + animator; }
    std::string LoadHat() const { return hat.empty() ? std::string() : HAT_FOLDER + hat; }

    std::string resourcesName;
    std::string animator;
    std::string hat; // empty: no hat
};

// A candy skin: the picture of the drops.
class CosmeticWater : public CosmeticItem {
public:
    static constexpr const char* RESOURCES_FOLDER = "Cosmetics/Candy/";

    int GetPrice() const override { return price; }
    std::string LoadSprite() const { return RESOURCES_FOLDER + candy; }

    std::string candy;
};

// The catalogue of pencils, frogs and candies, and which of them the player owns.
//
// The catalogue is read from "Cosmetics/Catalogue" (see assets/Cosmetics/README.md) when the
// database is made; the first entry of each list is that kind's default, owned from the start.
// Ownership lives in the stored settings: a permanent key, or a window of limited time (start and
// length in seconds, 64-bit) that runs out by itself.
class CosmeticDatabase : public MonoSingleton<CosmeticDatabase> {
    INKFROG_COMPONENT(CosmeticDatabase, eng::Component)
public:
    static constexpr const char* CATALOGUE_PATH = "Cosmetics/Catalogue";

    static constexpr const char* PENCIL_TYPE = "Pencil";
    static constexpr const char* GLASS_TYPE = "Glass";
    static constexpr const char* WATER_TYPE = "Water";

    // {0} is the type word, {1} the item name.
    static constexpr const char* COSMETIC_FORMAT = "Cosmetic.{0}.{1}";
    static constexpr const char* COSMETIC_LIMIT_DURATION_FORMAT = "Cosmetic.LimitDuration.{0}.{1}";
    static constexpr const char* COSMETIC_LIMIT_START_FORMAT = "Cosmetic.LimitStart.{0}.{1}";
    static constexpr const char* COSMETIC_USED_FORMAT = "Cosmetic.Used.{0}";

    void Awake() override;

    // In authored order (the shop lists them so).
    const std::vector<CosmeticPencil>& Pencils() const;
    const std::vector<CosmeticGlass>& Glasses() const;
    const std::vector<CosmeticWater>& Waters() const;

    // Empty when the kind has no entries at all.
    std::string GetDefaultPencilName() const;
    std::string GetDefaultGlassName() const;
    std::string GetDefaultWaterName() const;

    // Null for a name that is not in the catalogue.
    const CosmeticPencil* GetPencil(std::string_view name) const;
    const CosmeticGlass* GetGlass(std::string_view name) const;
    const CosmeticWater* GetWater(std::string_view name) const;

    bool HasPencil(std::string_view name) const { return HasItem(PENCIL_TYPE, name); }
    bool HasGlass(std::string_view name) const { return HasItem(GLASS_TYPE, name); }
    bool HasWater(std::string_view name) const { return HasItem(WATER_TYPE, name); }

    std::int64_t GetPencilUnlockLimitedDuration(std::string_view name) const { return GetUnlockLimitedDuration(PENCIL_TYPE, name); }
    std::int64_t GetGlassUnlockLimitedDuration(std::string_view name) const { return GetUnlockLimitedDuration(GLASS_TYPE, name); }
    std::int64_t GetWaterUnlockLimitedDuration(std::string_view name) const { return GetUnlockLimitedDuration(WATER_TYPE, name); }

    void UnlockPencil(std::string_view name) { UnlockItem(PENCIL_TYPE, name); }
    void UnlockGlass(std::string_view name) { UnlockItem(GLASS_TYPE, name); }
    void UnlockWater(std::string_view name) { UnlockItem(WATER_TYPE, name); }
    void UnlockPencil(std::string_view name, std::int64_t duration) { UnlockItem(PENCIL_TYPE, name, duration); }
    void UnlockGlass(std::string_view name, std::int64_t duration) { UnlockItem(GLASS_TYPE, name, duration); }
    void UnlockWater(std::string_view name, std::int64_t duration) { UnlockItem(WATER_TYPE, name, duration); }

    // Owned now: permanently, or inside a limited window (start <= now < start + length).
    bool HasItem(std::string_view type, std::string_view name) const;
    // Seconds left in the limited window; 0 when there is none or it has ended.
    std::int64_t GetUnlockLimitedDuration(std::string_view type, std::string_view name) const;
    // Owned for good. A window stored earlier stays but no longer matters.
    void UnlockItem(std::string_view type, std::string_view id);
    // Owned for `duration` seconds from now; a new window replaces a running one.
    void UnlockItem(std::string_view type, std::string_view id, std::int64_t duration);
    // Records the item in use of a kind. The game's own record of the skins in use is PlayerData.
    void UseItem(std::string_view type, std::string_view name);

    static std::string CosmeticKey(std::string_view type, std::string_view name);
    static std::string CosmeticUsedKey(std::string_view type);
    static std::string CosmeticLimitedStartKey(std::string_view type, std::string_view name);
    static std::string CosmeticLimitedDurationKey(std::string_view type, std::string_view name);

private:
    // The catalogue is read, and the defaults made owned, the first time anything asks: normally
    // in Awake, but also when the database is made inside a construction scope and asked before
    // it wakes.
    void EnsureBuilt() const;
    void Build() const;
    void ReadCatalogue() const;
    void BuildMaps() const;
    void OwnDefaults() const;

    mutable bool m_Built = false;
    mutable std::vector<CosmeticPencil> m_Pencils;
    mutable std::vector<CosmeticGlass> m_Glasses;
    mutable std::vector<CosmeticWater> m_Waters;
    mutable std::map<std::string, const CosmeticPencil*, std::less<>> m_PencilsDict;
    mutable std::map<std::string, const CosmeticGlass*, std::less<>> m_GlassesDict;
    mutable std::map<std::string, const CosmeticWater*, std::less<>> m_WatersDict;
};
