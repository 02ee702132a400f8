// The math types are header-only; this file gives the module a translation unit.
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
