#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// The 32 object layers, by name. Physics filters collisions and queries by layer masks;
// cameras and UI can cull by layer too.
class Layers {
public:
    static constexpr int kCount = 32;

    // -1 when the name is unknown.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Mask of the named layers (unknown names are skipped).
    template <class... Names>
    static uint32_t GetMask(Names... names)
    {
        uint32_t mask = 0;
        for (std::string_view n : {std::string_view(names)...})
            if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
        return mask;
    }

    // Built-in layers. The game's own are named in the same table.
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Line = 8;
    static constexpr int Obstacle = 9;
    static constexpr int Drop = 10;
    static constexpr int Glass = 11;
    static constexpr int Hint = 12;
    static constexpr int MouthZone = 13;
    static constexpr int Prop = 14;
};

} // namespace eng
