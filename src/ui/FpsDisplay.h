#pragma once

#include <string>

#include "frame/Singletons.h"

namespace eng::ui {
class Text;
}

// A frame-rate readout for a layout: every updateFrequency seconds of real time it shows the
// frames drawn since the last reading divided by the real seconds they took, as "60 FPS".
// Real time, so the readout keeps going while the game is paused.
//
// (The game's --fps option draws the engine's own frame-rate label over everything; this is for
// layouts that want one of their own.)
//
// Template fields: "updateFrequency" (seconds, 1 by default), "text" (the label), "IsPersistence".
class FpsDisplay : public Singleton<FpsDisplay> {
    INKFROG_COMPONENT(FpsDisplay, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<FpsDisplay>& t);

    float updateFrequency = 1.0f;
    eng::Ref<eng::ui::Text> text;

    // "{frames / seconds} FPS", rounded to a whole number.
    static std::string Format(float framesPerSecond);

    void Start() override;

private:
    eng::Routine Measure();
};
