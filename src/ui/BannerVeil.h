#pragma once

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// Darkens the advert banner together with the screen whenever a pop-up is open (a screen pop-up,
// the yes/no pop-up or the alert box), so the banner never stands out bright above a dimmed game.
// One object of the game scene carries it.
class BannerVeil : public eng::Component {
    INKFROG_COMPONENT(BannerVeil, eng::Component)
public:
    static constexpr float DIM = 0.55f; // 0..1, as dark as the pop-ups' own veil

    static void Reflect(eng::TypeBuilder<BannerVeil>& t);
    void Update() override;
    void OnDisable() override;

    static bool AnyPopupOpen();
};
