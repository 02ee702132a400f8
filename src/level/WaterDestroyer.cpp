#include "level/WaterDestroyer.h"

#include "level/WaterDrop.h"
#include "platform/physics/Collider2D.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(WaterDestroyer)

void WaterDestroyer::OnTriggerEnter2D(eng::Collider2D* other)
{
    if (!other) return;
    eng::GameObject& o = other->gameObject();
    // A drop already taken by another destroyer in the same step is inactive by now.
    if (!o.CompareTag(DROP_TAG) || !o.activeInHierarchy()) return;
    if (auto* drop = o.GetComponent<WaterDrop>()) drop->TearDown();
    GPoolManager::Instance()->Despawn(&o);
}
