#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Vec.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

// A tween of an object's local scale. It reaches the object through a reference, so a screen torn
// down mid-animation is safe; the object is the tween's target (KillTarget stops it).
inline eng::Tween ScaleTo(eng::GameObject* object, eng::Vec2 to, float duration, eng::Ease ease)
{
    eng::Ref<eng::GameObject> ref = object;
    return eng::Tweens::To([ref] { return ref ? ref->transform().localScale() : eng::Vec2{}; },
                           [ref](eng::Vec2 s) {
                               if (eng::GameObject* o = ref.Get()) o->transform().SetLocalScale(s);
                           },
                           to, duration)
        .SetEase(ease)
        .SetTarget(object);
}
