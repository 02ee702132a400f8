#pragma once

#include <functional>

#include "frame/Singletons.h"
#include "platform/core/Routine.h"

// Runs routines on a process-wide object, so static code can start waits that outlive any screen.
class CoroutineHelper : public MonoSingleton<CoroutineHelper> {
    INKFROG_COMPONENT(CoroutineHelper, eng::Component)
public:
    static eng::RoutineHandle Run(eng::Routine routine);
    // Calls `callback` (may be none) in the next frame.
    static eng::RoutineHandle NextFrameDelayed(std::function<void()> callback);
    static void Stop(eng::RoutineHandle handle);
};
