#include "modes/ChapterLook.h"

#include <nlohmann/json.hpp>

#include "platform/gfx/RichText.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

std::optional<eng::Color> ChapterLook::Background(const std::string& gameName, int chapter)
{
    if (chapter < 1) return std::nullopt;
    eng::JsonDocument doc = eng::Resources::LoadJson(RESOURCE);
    if (!doc) return std::nullopt; // no file: every chapter keeps the scene's sky
    const nlohmann::json& json = *doc.json;
    if (!json.is_object()) return std::nullopt;
    auto game = json.find(gameName);
    if (game == json.end() || !game->is_object()) return std::nullopt;
    auto colours = game->find("background");
    if (colours == game->end() || !colours->is_array() || size_t(chapter) > colours->size()) return std::nullopt;
    const nlohmann::json& entry = (*colours)[size_t(chapter) - 1];
    std::optional<eng::Color> colour = entry.is_string() ? eng::ParseHexColor(entry.get<std::string>()) : std::nullopt;
    if (!colour) {
        // Logged once a run: the file is read at every attempt.
        static bool reported = false;
        if (!reported) eng::Log::Error("ChapterLook: ", doc.file, ": chapter ", chapter, " of \"", gameName, "\" is not a colour \"#RRGGBB\"");
        reported = true;
    }
    return colour;
}
