#include "ui/FlyingCoin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFields.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(FlyingCoin)

void FlyingCoin::Reflect(eng::TypeBuilder<FlyingCoin>& t) { t.Field("rect", &FlyingCoin::rect); }

void FlyingCoin::Awake() { Rect(); }

eng::ui::RectTransform* FlyingCoin::Rect()
{
    if (!rect) {
        auto* r = gameObject().GetComponent<eng::ui::RectTransform>();
        if (!r) r = gameObject().AddComponent<eng::ui::RectTransform>();
        rect = r;
    }
    return rect.Get();
}

void FlyingCoin::Init(float vx, float vy, eng::ui::RectTransform* canvas)
{
    eng::ui::RectTransform* r = Rect();
    const eng::Vec2 size = canvas ? canvas->rect().Size() : eng::Vec2{};
    // Measured from the bottom-left corner whatever the template said.
    r->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r->SetAnchoredPosition({vx * size.x, vy * size.y});
    transform().SetLocalScale({1.0f, 1.0f});
    StopAllRoutines();
    eng::Tweens::KillTarget(this);
    StartRoutine(Fly(size));
}

void FlyingCoin::OnDisable()
{
    // Given back to the pool (or gone with its screen): no move may write into it while idle.
    eng::Tweens::KillTarget(this);
}

eng::Routine FlyingCoin::Fly(eng::Vec2 canvasSize)
{
    eng::Ref<eng::ui::RectTransform> r = Rect();
    auto get = [r] {
        eng::ui::RectTransform* t = r.Get();
        return t ? t->anchoredPosition() : eng::Vec2{};
    };
    auto set = [r](eng::Vec2 p) {
        if (eng::ui::RectTransform* t = r.Get()) t->SetAnchoredPosition(p);
    };
    // The hop: sideways anywhere within the spread, always the same height up. The facility's
    // default ease applies.
    const eng::Vec2 hop{float(eng::Random::Range(-HOP_SPREAD, HOP_SPREAD)), HOP_HEIGHT};
    eng::Tweens::To(get, set, hop, HOP_SECONDS).SetRelative().SetTarget(this);
    co_await eng::WaitSeconds(PAUSE_SECONDS);

    eng::Ref<FlyingCoin> self = this;
    eng::Tweens::To(get, set, TargetFor(canvasSize), FLIGHT_SECONDS).SetTarget(this).OnComplete([self] {
        FlyingCoin* coin = self.Get();
        if (!coin) return;
        if (GPoolManager* pool = GPoolManager::InstanceIfAny()) pool->Despawn(&coin->gameObject());
        else coin->gameObject().SetActive(false);
    });
}
