/*
 * Keeps the shared list of active renderers that cameras draw from, along with each one's sorting
 * values. Enabling appends a renderer and remembers its slot; disabling or destroying it uses that
 * slot to remove it without a search.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/RenderFields.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(Renderer)

void Renderer::Reflect(TypeBuilder<Renderer>& t)
{
    // Both names fill the same member, so a layer name or an id is accepted under either.
    RenderField(t, "sortingLayerName", &Renderer::m_SortingLayer);
    RenderField(t, "sortingLayerID", &Renderer::m_SortingLayer);
    RenderField(t, "sortingOrder", &Renderer::m_SortingOrder);
}

Renderer::Renderer() : m_CreationIndex(s_NextCreationIndex++) {}

Renderer::~Renderer() { Unregister(); }

void Renderer::SetSortingLayerName(std::string_view name)
{
    if (auto id = SortingLayers::NameToID(name)) m_SortingLayer.id = *id;
    else Log::Warning("renderer on \"", gameObject().name(), "\": unknown sorting layer \"", name, "\"");
}

void Renderer::SetSortingLayerID(int id)
{
    if (SortingLayers::IsValid(id)) m_SortingLayer.id = id;
    else Log::Warning("renderer on \"", gameObject().name(), "\": no sorting layer with id ", id);
}

float Renderer::worldZ() const
{
    float z = 0.0f;
    for (const Transform* t = &transform(); t; t = t->parent()) z += t->localZ();
    return z;
}

void Renderer::OnEnable()
{
    if (m_ActiveSlot < 0) {
        m_ActiveSlot = int(s_Active.size());
        s_Active.push_back(this);
    }
    OnRendererEnable();
}

void Renderer::OnDisable()
{
    Unregister();
    OnRendererDisable();
}

void Renderer::Unregister()
{
    if (m_ActiveSlot < 0) return;
    // Swap-remove: the list has no order, and a level has hundreds of renderers.
    Renderer* last = s_Active.back();
    // `last` may be this renderer itself, so its own slot becomes -1 only at the end. Removing
    // slot 1 of 5 moves the renderer in slot 4 to slot 1.
    s_Active[size_t(m_ActiveSlot)] = last;
    last->m_ActiveSlot = m_ActiveSlot;
    s_Active.pop_back();
    m_ActiveSlot = -1;
}

} // namespace eng
