/*
 * Start launches one endless routine that counts frames over a stretch of real time and writes the
 * average to the label.
 */
#include "ui/FpsDisplay.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(FpsDisplay)

void FpsDisplay::Reflect(eng::TypeBuilder<FpsDisplay>& t)
{
    ReflectSingleton(t);
    t.Field("updateFrequency", &FpsDisplay::updateFrequency);
    t.Field("text", &FpsDisplay::text);
}

std::string FpsDisplay::Format(float framesPerSecond)
{
    // Rounds to nearest, so 59.6 reads "60 FPS".
    return std::to_string(std::lround(double(framesPerSecond))) + " FPS";
}

void FpsDisplay::Start() { StartRoutine(Measure()); }

eng::Routine FpsDisplay::Measure()
{
    for (;;) {
        const int64_t frames = eng::Time::frameCount;
        const float since = eng::Time::unscaledTime;
        // A zero or negative period would spin without ever waiting.
        co_await eng::WaitRealSeconds(updateFrequency > 0.0f ? updateFrequency : 1.0f);
        // The wait can overrun its period, so the time that really passed is the divisor: 61
        // frames in 1.02 seconds give 59.8.
        const float seconds = eng::Time::unscaledTime - since;
        if (seconds > 0.0f) {
            if (eng::ui::Text* label = text.Get()) label->SetText(Format(float(eng::Time::frameCount - frames) / seconds));
        }
    }
}
