/*
 * Gives a drop its picture and random size and keeps the live count that the spouts' cap reads.
 * m_Counted pairs each increment with one decrement.
 */
#include "level/WaterDrop.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

INKFROG_REGISTER_COMPONENT(WaterDrop)

void WaterDrop::Reflect(eng::TypeBuilder<WaterDrop>& t)
{
    t.Field("minScale", &WaterDrop::minScale);
    t.Field("maxScale", &WaterDrop::maxScale);
}

void WaterDrop::Initialize(const eng::Sprite& sprite)
{
    if (auto* r = gameObject().GetComponent<eng::SpriteRenderer>()) r->SetSprite(sprite);
    Initialize();
}

void WaterDrop::Initialize()
{
    float s = eng::Random::Level().Range(minScale, maxScale);
    transform().SetLocalScale({s, s});
    if (!m_Counted) {
        m_Counted = true;
        ++count;
    }
}

void WaterDrop::TearDown()
{
    if (!m_Counted) return;
    m_Counted = false;
    --count;
}

// After an earlier TearDown m_Counted is already false, so this second call changes nothing.
void WaterDrop::OnDisable() { TearDown(); }
