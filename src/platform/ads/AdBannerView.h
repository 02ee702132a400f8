#pragma once

#include "platform/ads/AdTypes.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace eng {
namespace ui {
class Image;
}

// The banner: a strip across the bottom (or top) of the window, drawn in the overlay pass. It is
// made when a banner has loaded and stays hidden until the service is asked to display it. A tap
// on it is a click.
class AdBannerView : public Component {
    INKFROG_COMPONENT(AdBannerView, Component)
public:
    static constexpr float HEIGHT = 180.0f; // canvas units

    void Setup(AdBannerPosition position);
    AdBannerPosition position() const { return m_Position; }
    void Click();
    // Darkens the strip as a pop-up darkens the screen (0 clear .. 1 black); a darkened strip
    // takes no clicks.
    void SetDim(float alpha);
    float dim() const { return m_Dim; }

private:
    AdBannerPosition m_Position = AdBannerPosition::Bottom;
    Ref<ui::Image> m_Veil;
    float m_Dim = 0.0f; // 0..1
};

} // namespace eng
