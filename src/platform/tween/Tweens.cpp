#include "platform/tween/Tweens.h"

namespace eng {

TweenManager& Tweens::Manager()
{
    // Never destroyed: objects that die during shutdown still call KillTarget on it.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

} // namespace eng
