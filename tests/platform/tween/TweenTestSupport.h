#pragma once

#include "platform/tween/TweenManager.h"

namespace tweentest {

// A value a tween drives, counting how often the tween reads and writes it.
template <class T>
struct Probe {
    T value{};
    int reads = 0;
    int writes = 0;

    explicit Probe(T initial = T{}) : value(initial) {}
    auto Get()
    {
        return [this] {
            ++reads;
            return value;
        };
    }
    auto Set()
    {
        return [this](T v) {
            ++writes;
            value = v;
        };
    }
};

// Frames of equal length; scaled and unscaled time run alike.
inline void Step(eng::TweenManager& tweens, float dt, int frames = 1)
{
    for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
}

} // namespace tweentest
