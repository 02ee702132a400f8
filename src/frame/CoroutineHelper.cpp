/*
 * Runs routines on the single helper object. NextFrameDelayed wraps a plain callback in a routine
 * that waits one frame first.
 */
#include "frame/CoroutineHelper.h"

INKFROG_REGISTER_COMPONENT(CoroutineHelper)

namespace {
// Taking the callback by value keeps it in the coroutine frame across the wait.
eng::Routine CallNextFrame(std::function<void()> callback)
{
    co_await eng::WaitNextFrame();
    if (callback) callback();
}
} // namespace

eng::RoutineHandle CoroutineHelper::Run(eng::Routine routine) { return Instance()->StartRoutine(std::move(routine)); }

eng::RoutineHandle CoroutineHelper::NextFrameDelayed(std::function<void()> callback)
{
    return Run(CallNextFrame(std::move(callback)));
}

void CoroutineHelper::Stop(eng::RoutineHandle handle)
{
    if (CoroutineHelper* h = InstanceIfAny()) h->StopRoutine(handle);
}
