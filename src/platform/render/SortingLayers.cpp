/*
 * Looks up the world's sorting layers in one fixed table by linear search, from name to id or
 * back.
 */
#include "platform/render/SortingLayers.h"

#include <array>

namespace eng {

namespace {
constexpr std::array<SortingLayers::Layer, 8> kLayers{{
    {"Background", -1},
    {"Default", 0},
    {"Items", 1},
    {"Lines", 2},
    {"Frog", 3},
    {"Drops", 4},
    {"Effects", 5},
    {"Foreground", 6},
}};
} // namespace

std::span<const SortingLayers::Layer> SortingLayers::All() { return kLayers; }

std::optional<int> SortingLayers::NameToID(std::string_view name)
{
    for (const Layer& l : kLayers)
        if (name == l.name) return l.id;
    return std::nullopt;
}

const char* SortingLayers::IDToName(int id)
{
    for (const Layer& l : kLayers)
        if (l.id == id) return l.name;
    // Same name as id 0 gives, so a caller that must tell an unknown id apart has to ask IsValid
    // first.
    return "Default";
}

bool SortingLayers::IsValid(int id)
{
    for (const Layer& l : kLayers)
        if (l.id == id) return true;
    return false;
}

} // namespace eng
