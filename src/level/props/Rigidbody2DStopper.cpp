#include "level/props/Rigidbody2DStopper.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(Rigidbody2DStopper)

void Rigidbody2DStopper::Reflect(eng::TypeBuilder<Rigidbody2DStopper>& t)
{
    t.Field("onDisabled", &Rigidbody2DStopper::onDisabled);
    t.Field("destroyOnDisabled", &Rigidbody2DStopper::destroyOnDisabled);
    t.Field("unSpawnOnDisabled", &Rigidbody2DStopper::unSpawnOnDisabled);
}

void Rigidbody2DStopper::OnEnable()
{
    // A pooled object comes back with its body switched off by the last fall.
    rb = gameObject().GetComponent<eng::Rigidbody2D>();
    if (rb) rb->SetSimulated(true);
}

void Rigidbody2DStopper::Update()
{
    eng::Rigidbody2D* body = rb.Get();
    if (!body || !enabled() || body->position().y >= FALL_OUT_Y) return;
    body->SetSimulated(false);
    SetEnabled(false);
    onDisabled.Invoke();
    // A listener may already have torn the object down or given it back to its pool (a restart
    // clears the level).
    if (gameObject().isDestroyed() || !gameObject().activeSelf()) return;
    if (destroyOnDisabled) eng::Destroy(&gameObject());
    else if (unSpawnOnDisabled) GPoolManager::Instance()->Despawn(&gameObject());
}

void Rigidbody2DStopper::OnDestroy() { onDisabled.RemoveAllListeners(); }
