/*
 * Tells whether an object may react, whether it takes touches and how opaque it is, by climbing
 * from it towards the root and combining the enabled groups on the way. Nothing is cached, so a
 * changed group counts at the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t)
{
    UIField(t, "m_Alpha", &CanvasGroup::m_Alpha);
    UIField(t, "m_Interactable", &CanvasGroup::m_Interactable);
    UIField(t, "m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
    UIField(t, "m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

namespace {

// Folds the enabled groups from the object up to the first one ignoring its parents.
template <class F>
void ForEachGroupUp(const GameObject& object, F&& f)
{
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            f(*g);
            // The stop waits until the other groups on this object have been counted. The group
            // that ignores its parents still counts itself.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    bool ok = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object)
{
    bool ok = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

float CanvasGroup::AlphaOf(const GameObject& object)
{
    float a = 1.0f;
    // Groups of 0.5 on the object and 0.5 on its parent give 0.25, or 0.5 when the lower one
    // ignores its parents.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

} // namespace eng::ui
