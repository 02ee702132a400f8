#pragma once

// The screen-shape classes live below every game module, so that the advert services can read
// them as well as the frame that sets them at start-up.
#include "platform/core/FitReso.h"
