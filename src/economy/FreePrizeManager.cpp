/*
 * Turns a settings resource into a sequence of free-prize kinds and steps through it using
 * counters kept in the player record. The lists must be loaded before a cycle is created, since
 * the shuffle draws on them. The cycle leaves here as comma-separated text, is stored by
 * PlayerData, and returns through the connected hooks whenever the record is read. Choosing an
 * offer changes only the record in memory.
 */
#include "economy/FreePrizeManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "economy/PlayerData.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

INKFROG_REGISTER_COMPONENT(FreePrizeManager)

namespace {

// Kinds outside the enumeration (a hand-edited file) count as the prize wheel, like an
// unreadable piece of a stored cycle.
eFreePrizeType KindOf(long long value)
{
    // The range test comes before the cast and treats CosmeticPen as the highest kind; one added
    // after it would read as Gacha until this bound moves.
    return value >= 0 && value <= static_cast<long long>(eFreePrizeType::CosmeticPen) ? static_cast<eFreePrizeType>(value)
                                                                                      : eFreePrizeType::Gacha;
}

std::vector<eFreePrizeType> ReadKinds(const nlohmann::json& settings, const char* key, const std::string& file)
{
    std::vector<eFreePrizeType> kinds;
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_array()) {
        eng::Log::Error("Free prize: ", file, " has no list \"", key, "\"");
        return kinds;
    }
    // An entry that is not an integer, such as 2.0 or "2", becomes Gacha instead of being dropped,
    // so the list keeps its length.
    for (const auto& v : *it) kinds.push_back(v.is_number_integer() ? KindOf(v.get<long long>()) : eFreePrizeType::Gacha);
    return kinds;
}

} // namespace

FreePrizeData FreePrizeData::Load(const char* path)
{
    FreePrizeData data;
    eng::JsonDocument doc = eng::Resources::LoadJson(path);
    if (!doc || !doc.json->is_object()) {
        eng::Log::Error("Free prize: no settings at \"", path, "\"", doc.error.empty() ? "" : ": " + doc.error);
        return data;
    }
    data.user1 = ReadKinds(*doc.json, "user1", doc.file);
    data.user2 = ReadKinds(*doc.json, "user2", doc.file);
    data.templ = ReadKinds(*doc.json, "template", doc.file);
    return data;
}

void FreePrizeManager::Awake() { m_Data = FreePrizeData::Load(SETTINGS_PATH); }

std::string FreePrizeManager::CreateFreePrizeCycle() const
{
    // Every kind gets a random key and the kinds are sorted by it: a shuffle that keeps repeats.
    std::vector<std::pair<float, eFreePrizeType>> keyed;
    for (eFreePrizeType kind : m_Data.templ) keyed.emplace_back(eng::Random::value(), kind);
    // Only the keys are compared, so kinds with equal keys stay in template order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [key, kind] : keyed) {
        if (!text.empty()) text += ',';
        text += std::to_string(static_cast<int>(kind));
    }
    return text;
}

void FreePrizeManager::CycleFromString(const std::string& text)
{
    m_Cycle.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view piece = std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the whole piece: "2x" stops early and "" fails, so "3,,2x" gives 3,
        // 0, 0. Empty text still yields one Gacha entry.
        const bool whole = error == std::errc() && end == piece.data() + piece.size() && !piece.empty();
        m_Cycle.push_back(whole ? KindOf(value) : eFreePrizeType::Gacha);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

eFreePrizeType FreePrizeManager::PickFrom(const std::vector<eFreePrizeType>& kinds)
{
    // The authored lists are never empty; a broken file offers the prize wheel.
    if (kinds.empty()) return eFreePrizeType::Gacha;
    return kinds[size_t(eng::Random::Range(0, int(kinds.size())))];
}

eFreePrizeType FreePrizeManager::GetCurrentFreePrizeType()
{
    // Fetched before m_Cycle is looked at, because a first read of the record can fill m_Cycle
    // through the hook.
    PlayerData* record = &PlayerData::Current();
    if (record->userType == USER_FIRST_OFFER) {
        record->userType = USER_SECOND_OFFER;
        return PickFrom(m_Data.user1);
    }
    if (record->userType == USER_SECOND_OFFER) {
        record->userType = USER_CYCLE;
        return PickFrom(m_Data.user2);
    }
    if (m_Cycle.empty()) m_Cycle.push_back(eFreePrizeType::Gacha);
    int i = record->freePrizeCycleIndex;
    // An index past the end (the settings changed) starts the cycle again.
    if (i < 0 || size_t(i) >= m_Cycle.size()) i = 0;
    // The stored index is that of the next offer. With three kinds, index 2 returns the last and
    // stores 3; the next call wraps to 0 and stores 1.
    record->freePrizeCycleIndex = i + 1;
    return m_Cycle[size_t(i)];
}

void FreePrizeManager::ConnectToPlayerRecord()
{
    // The hooks capture nothing and look up the manager at each call.
    PlayerData::SetFreePrizeCycleHooks({[] { return Instance()->CreateFreePrizeCycle(); },
                                        [](const std::string& text) { Instance()->CycleFromString(text); }});
}
