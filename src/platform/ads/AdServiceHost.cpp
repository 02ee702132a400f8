/*
 * Passes each frame's unscaled time step on to the static AdService::Tick.
 */
#include "platform/ads/AdServiceHost.h"

#include "platform/ads/AdService.h"
#include "platform/core/Time.h"

namespace eng {

void AdServiceHost::Update() { AdService::Tick(Time::unscaledDeltaTime); }

} // namespace eng
