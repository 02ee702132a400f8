#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// The sorting layers of the game's world drawing, back to front. A renderer on a later layer is
// drawn over every renderer on an earlier one, whatever their orders within the layer.
//
//   Background  level backdrops
//   Default     anything not placed on a layer
//   Items       level objects: boards, shapes, spouts, props
//   Lines       the player's strokes and hints
//   Frog        the frog, its face and hat
//   Drops       candy (drawn over the frog: it falls into the open mouth)
//   Effects     particles and flashes
//   Foreground  overlays in the world (the tutorial hand)
//
// A layer's id is its place in this order with Default at 0, so ids compare like draw order.
class SortingLayers {
public:
    struct Layer {
        const char* name;
        int id;
    };
    static constexpr int DEFAULT_ID = 0;

    static std::span<const Layer> All();
    // Nothing for a name that is not in the table.
    static std::optional<int> NameToID(std::string_view name);
    // "Default" for an unknown id.
    static const char* IDToName(int id);
    static bool IsValid(int id);
};

// A renderer's layer as a field: authored by name ("Frog") or by id; unknown names are refused
// when the template is read.
struct SortingLayerRef {
    int id = SortingLayers::DEFAULT_ID;
    bool operator==(const SortingLayerRef&) const = default;
};

} // namespace eng
