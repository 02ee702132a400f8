/*
 * Translates between layer names and numbers through one table, built on first use and constant
 * afterwards. Slots without a name stay empty strings.
 */
#include "platform/core/Layers.h"

namespace eng {

namespace {
const std::array<std::string, Layers::kCount>& Names()
{
    static const std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[Layers::Default] = "Default";
        n[Layers::TransparentFX] = "TransparentFX";
        n[Layers::IgnoreRaycast] = "Ignore Raycast";
        n[Layers::UI] = "UI";
        n[Layers::Line] = "Line";
        n[Layers::Obstacle] = "Obstacle";
        n[Layers::Drop] = "Drop";
        n[Layers::Glass] = "Glass";
        n[Layers::Hint] = "Hint";
        n[Layers::MouthZone] = "MouthZone";
        n[Layers::Prop] = "Prop";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name)
{
    // Without this check an empty name would match the first unnamed slot, 3.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[size_t(layer)];
}

} // namespace eng
