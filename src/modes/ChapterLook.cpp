/*
 * Looks up a chapter's scenery in a JSON resource and checks it field by field, giving either a
 * whole look or none. The resource is requested at every call, so repeated problems pass through a
 * filter that logs each message once. The list of tinted item kinds comes from the same resource,
 * and a problem there simply counts as not tinted.
 */
#include "modes/ChapterLook.h"

#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/gfx/RichText.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

// The file is asked at every attempt; each distinct problem is reported once a run.
void ReportOnce(const std::string& message)
{
    // Both statics last for the whole run, and the lock lets several threads report at once.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert gives true in `second` only when the message was not in the set yet.
    if (reported.insert(message).second) eng::Log::Error("ChapterLook: ", message, "; the scene's own look is kept");
}

// An optional colour field: absent keeps `fallback`; present must be "#RRGGBB" or "#RRGGBBAA".
std::optional<eng::Color> ColourField(const nlohmann::json& entry, const char* key, eng::Color fallback)
{
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    // An empty result means present but unusable, which the caller must be able to tell from
    // absent.
    if (!it->is_string()) return std::nullopt;
    return eng::ParseHexColor(it->get<std::string>());
}

} // namespace

std::optional<ChapterLook> ChapterLook::Of(const std::string& gameName, int chapter)
{
    // Chapter 0 would pass the size check below and then wrap round to a huge index when 1 is
    // subtracted.
    if (chapter < 1) return std::nullopt;
    eng::JsonDocument doc = eng::Resources::LoadJson(RESOURCE);
    if (!doc) {
        // No file at all is allowed: every chapter keeps the scene's sky.
        if (!doc.error.empty()) ReportOnce(doc.error);
        return std::nullopt;
    }
    const nlohmann::json& json = *doc.json;
    if (!json.is_object()) {
        ReportOnce(doc.file + ": is not an object of level classes");
        return std::nullopt;
    }
    auto game = json.find(gameName);
    // A class the file does not name is allowed, so nothing is logged.
    if (game == json.end()) return std::nullopt;
    if (!game->is_array()) {
        ReportOnce(doc.file + ": \"" + gameName + "\" is not a list of chapters");
        return std::nullopt;
    }
    // In a list of three, chapter 3 reads index 2 and chapter 4 has no look.
    if (size_t(chapter) > game->size()) return std::nullopt;

    const nlohmann::json& entry = (*game)[size_t(chapter) - 1];
    const std::string place = doc.file + ": chapter " + std::to_string(chapter) + " of \"" + gameName + "\"";
    if (!entry.is_object()) {
        ReportOnce(place + " is not an object");
        return std::nullopt;
    }
    ChapterLook look;
    // Checked apart from the loop below, where an absent key would quietly keep the default.
    if (!entry.contains("sky")) {
        ReportOnce(place + " has no \"sky\" colour");
        return std::nullopt;
    }
    // The sky has no default: ColourField's fallback is never taken here.
    for (const auto& [key, field] : {std::pair{"sky", &look.sky}, std::pair{"pieces", &look.pieces}, std::pair{"card", &look.card}}) {
        // The field's own default is the fallback, so a missing "pieces" or "card" stays white.
        // One bad value rejects the whole entry, including fields already read.
        std::optional<eng::Color> colour = ColourField(entry, key, *field);
        if (!colour) {
            ReportOnce(place + ": \"" + key + "\" is not a colour \"#RRGGBB\"");
            return std::nullopt;
        }
        *field = *colour;
    }
    for (const auto& [key, field] : {std::pair{"name", &look.name}, std::pair{"backdrop", &look.backdrop}}) {
        auto it = entry.find(key);
        if (it == entry.end()) continue;
        if (!it->is_string()) {
            ReportOnce(place + ": \"" + key + "\" is not a text");
            return std::nullopt;
        }
        *field = it->get<std::string>();
    }
    return look;
}

bool ChapterLook::IsTinted(std::string_view kindName)
{
    eng::JsonDocument doc = eng::Resources::LoadJson(RESOURCE);
    // The document is tested first because `json` is only dereferenced once it has loaded.
    if (!doc || !doc.json->is_object()) return false; // reported by Of, which every attempt asks first
    auto kinds = doc.json->find("tinted");
    if (kinds == doc.json->end() || !kinds->is_array()) return false;
    // The name must match exactly, including case; entries that are not strings are passed over.
    for (const nlohmann::json& kind : *kinds)
        if (kind.is_string() && kind.get_ref<const std::string&>() == kindName) return true;
    return false;
}
