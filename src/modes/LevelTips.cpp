/*
 * Reads tips from JSON and picks the one to show for a level. Seen tips are kept as one string of
 * ids joined by a separator; the functions here only read it or return a longer copy, so the
 * caller has to keep the result of MarkSeen.
 */
#include "modes/LevelTips.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

std::vector<LevelTip> LevelTips::Parse(const std::string& text, std::string& error)
{
    std::vector<LevelTip> tips;
    // Exceptions are off and comments allowed; malformed text gives a discarded value, which fails
    // the array test below.
    const nlohmann::json all = nlohmann::json::parse(text, nullptr, false, true);
    if (!all.is_array()) {
        error = "the tips are not a JSON list";
        return tips;
    }
    for (const nlohmann::json& entry : all) {
        // The object test comes first because value() throws on other types. A missing key yields
        // null and so fails its type test.
        const bool whole = entry.is_object() && entry.value("id", nlohmann::json()).is_string() &&
                           entry.value("level", nlohmann::json()).is_number_integer() &&
                           entry.value("text", nlohmann::json()).is_string();
        // An id holding the separator would be split in the seen string and never match.
        if (!whole || entry["id"].get<std::string>().empty() ||
            entry["id"].get<std::string>().find(SEEN_SEPARATOR) != std::string::npos || entry["level"].get<int>() < 1) {
            // Bad entries are skipped and the good ones kept; error holds the last bad one.
            error = "a tip without an id (no commas), a level from 1 and a text: " + entry.dump();
            continue;
        }
        LevelTip tip;
        tip.id = entry["id"].get<std::string>();
        tip.level = entry["level"].get<int>();
        tip.text = entry["text"].get<std::string>();
        if (entry.contains("picture") && entry["picture"].is_string()) tip.picture = entry["picture"].get<std::string>();
        tips.push_back(std::move(tip));
    }
    return tips;
}

std::vector<LevelTip> LevelTips::Shipped()
{
    // Read at every attempt's start: a small file, and the assets' root may change.
    std::optional<std::string> text = eng::Resources::LoadText(TIPS_PATH);
    if (!text) return {};
    std::string error;
    std::vector<LevelTip> parsed = Parse(*text, error);
    if (!error.empty()) eng::Log::Error("level tips: " + error);
    return parsed;
}

bool LevelTips::IsSeen(const std::string& seen, const std::string& id)
{
    size_t start = 0;
    while (start <= seen.size()) {
        size_t end = seen.find(SEEN_SEPARATOR, start);
        if (end == std::string::npos) end = seen.size();
        // Compares whole ids: in "a1,b2", "b2" matches at 3 to 5, but "b" does not.
        if (seen.compare(start, end - start, id) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::optional<LevelTip> LevelTips::Due(const std::vector<LevelTip>& tips, int level, const std::string& seen)
{
    // List order decides between several unseen tips of one level.
    for (const LevelTip& tip : tips)
        if (tip.level == level && !IsSeen(seen, tip.id)) return tip;
    return std::nullopt;
}

std::string LevelTips::MarkSeen(const std::string& seen, const std::string& id)
{
    if (IsSeen(seen, id)) return seen;
    return seen.empty() ? id : seen + SEEN_SEPARATOR + id;
}
