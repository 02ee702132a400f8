#include "level/props/DragableLeaf.h"

#include <algorithm>

#include "platform/render/Physics2DRaycaster.h"

INKFROG_REGISTER_COMPONENT(DragableLeaf)

void DragableLeaf::Reflect(eng::TypeBuilder<DragableLeaf>& t)
{
    t.Field("catchThemAllCollider", &DragableLeaf::catchThemAllCollider);
    t.Field("onMove", &DragableLeaf::onMove);
}

void DragableLeaf::Start()
{
    mainCamera = eng::Camera::main();
    // Drags reach the leaf through its collider, so the camera must look for colliders under
    // the finger.
    if (mainCamera && !mainCamera->gameObject().GetComponent<eng::Physics2DRaycaster>())
        mainCamera->gameObject().AddComponent<eng::Physics2DRaycaster>();
    zAxis = transform().localZ();
    rig = gameObject().GetComponent<eng::Rigidbody2D>();
}

eng::Vec3 DragableLeaf::PointerWorld(eng::Vec2 screenPosition) const
{
    eng::Camera* camera = mainCamera.Get();
    eng::Vec2 p = camera ? camera->ScreenToWorldPoint(screenPosition) : screenPosition;
    return {p, zAxis};
}

void DragableLeaf::OnBeginDrag(eng::PointerEventData& eventData)
{
    // A drag is recognised only once the finger has travelled a little; the grip is where it
    // went down, so the leaf catches up with the finger on the first move instead of lagging
    // behind it by that distance for the rest of the drag.
    clickOffset = eng::Vec3(transform().position(), transform().localZ()) - PointerWorld(eventData.pressPosition);
}

void DragableLeaf::OnDrag(eng::PointerEventData& eventData)
{
    float x = std::clamp((PointerWorld(eventData.position) + clickOffset).x, -MAX_X, MAX_X);
    transform().SetPosition({x, transform().position().y});
    onMove.Invoke();
}

void DragableLeaf::SetMode(Mode* catchThemAll)
{
    if (!catchThemAllCollider) return;
    for (auto& c : catchThemAllCollider->components())
        if (auto* catcher = dynamic_cast<ILeafCatcher*>(c.get())) catcher->SetMode(catchThemAll);
}
