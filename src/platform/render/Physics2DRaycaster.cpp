/*
 * Answers pointer queries with the 2D colliders under a screen point. Enabling registers the
 * component with the EventSystem; Raycast then picks a camera, converts the point to world space,
 * queries the physics and appends one result per hit. Nothing is sorted here: each result carries
 * the values to rank it by.
 */
#include "platform/render/Physics2DRaycaster.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace eng {

void Physics2DRaycaster::Reflect(TypeBuilder<Physics2DRaycaster>& t) { t.Field("m_EventMask", &Physics2DRaycaster::m_EventMask); }

void Physics2DRaycaster::OnEnable()
{
    if (m_Added) return;
    EventSystem::Get().AddRaycaster(this);
    m_Added = true;
}

void Physics2DRaycaster::OnDisable()
{
    if (!m_Added) return;
    EventSystem::Get().RemoveRaycaster(this);
    m_Added = false;
}

Camera* Physics2DRaycaster::camera() const
{
    Camera* own = gameObject().GetComponent<Camera>();
    if (own && own->isActiveAndEnabled()) return own;
    return Camera::main();
}

void Physics2DRaycaster::Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results)
{
    Camera* cam = camera();
    if (!cam || !cam->pixelRect().Contains(screenPosition)) return;
    const Vec2 world = cam->ScreenToWorldPoint(screenPosition);

    ContactFilter2D filter;
    filter.SetLayerMask(m_EventMask & cam->cullingMask());
    filter.useTriggers = Physics2D::queriesHitTriggers;
    // Grow the scratch list until every collider under the point fits (rarely more than a few).
    if (m_Hits.size() < 16) m_Hits.resize(16);
    int n = 0;
    for (;;) {
        n = Physics2D::OverlapPointAll(world, filter, m_Hits.data(), int(m_Hits.size()));
        // A full buffer may mean hits were left out, so only a count below the size ends the loop:
        // exactly 16 hits cause a second query with 32 slots.
        if (n < int(m_Hits.size())) break;
        m_Hits.resize(m_Hits.size() * 2);
    }
    for (int i = 0; i < n; ++i) {
        Collider2D* c = m_Hits[size_t(i)];
        GameObject& go = c->gameObject();
        RaycastResult r;
        r.gameObject = &go;
        r.worldPosition = world;
        // Front to back like the drawing: the renderer on the collider's object or the nearest above.
        if (Renderer* rd = go.GetComponentInParent<Renderer>()) {
            // The clamp keeps each layer inside its own band of 100000: layer 1 tops out at 149999
            // and layer 2 starts at 150000.
            r.sortOrder = rd->sortingLayerID() * 100000 + std::clamp(rd->sortingOrder(), -50000, 49999);
            r.depth = -rd->worldZ();
        }
        results.push_back(r);
    }
}

INKFROG_REGISTER_COMPONENT(Physics2DRaycaster)

} // namespace eng
