#include "drawing/Line.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(Line)

void Line::Reflect(eng::TypeBuilder<Line>& t)
{
    t.Field("rb", &Line::rb);
    t.Field("lineRenderer", &Line::lineRenderer);
}

void Line::Awake()
{
    // A template may leave the links out: the parts live on the line's own object.
    if (!rb) rb = gameObject().GetComponent<eng::Rigidbody2D>();
    if (!lineRenderer) lineRenderer = gameObject().GetComponent<eng::LineRenderer>();
}

void Line::Init()
{
    transform().SetPositionAndRotation({0.0f, 0.0f}, 0.0f);
    if (eng::Rigidbody2D* body = rb.Get()) {
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
}

void Line::ClearColliders()
{
    GPoolManager* pool = GPoolManager::Instance();
    for (const eng::Ref<eng::BoxCollider2D>& ref : colliders) {
        eng::BoxCollider2D* c = ref.Get();
        if (!c || c->isDestroyed()) continue;
        c->SetEnabled(false);
        pool->Despawn(&c->gameObject());
    }
    colliders.clear();
}

void Line::Update()
{
    // A line knocked out of the level is given back; it stays listed by the drawing controller
    // until the level's lines are cleared.
    eng::Rigidbody2D* body = rb.Get();
    if (body && body->position().y < FALL_OUT_Y) {
        ClearColliders();
        GPoolManager::Instance()->Despawn(&gameObject());
    }
}

void Line::OnDisable()
{
    // The whole world going away takes the segments with it; anything else must give them back first.
    if ((!colliders.empty() || transform().childCount() > 0) && !eng::World::Get().isClearing())
        eng::Log::Error("ClearColliders must be called before destroying lines");
    if (eng::LineRenderer* r = lineRenderer.Get()) r->SetPositionCount(0);
}
