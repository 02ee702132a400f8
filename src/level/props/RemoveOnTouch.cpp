#include "level/props/RemoveOnTouch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

INKFROG_REGISTER_COMPONENT(RemoveOnTouch)

void RemoveOnTouch::Reflect(eng::TypeBuilder<RemoveOnTouch>& t) { t.Field("onRemoved", &RemoveOnTouch::onRemoved); }

RemoveOnTouch* RemoveOnTouch::Under(eng::Vec2 point)
{
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint(point, eng::kDefaultRaycastLayers);
    return hit ? hit->gameObject().GetComponentInParent<RemoveOnTouch>() : nullptr;
}

void RemoveOnTouch::Update()
{
    if (m_Removed || !eng::Input::GetMouseButtonDown(0)) return;
    // A frozen world takes no taps: the level editor selects the piece, a paused game ignores it.
    if (eng::Time::timeScale <= 0.0f) return;
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    eng::Vec2 point = camera->ScreenToWorldPoint(eng::Input::mousePosition());
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint(point, eng::kDefaultRaycastLayers);
    if (!hit) return;
    // A shape drawn by a child object is still part of this item.
    const eng::Transform& own = transform();
    const eng::Transform& hitTransform = hit->gameObject().transform();
    if (&hitTransform != &own && !hitTransform.IsChildOf(&own)) return;
    m_Removed = true;
    eng::Destroy(&gameObject());
    onRemoved.Invoke();
}

void RemoveOnTouch::OnDestroy() { onRemoved.RemoveAllListeners(); }
