#pragma once

// The singleton bases live with the engine's scene objects, below every game module, so that the
// services can build on them as well as the frame.
#include "platform/core/Singletons.h"
