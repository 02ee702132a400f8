#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {

// Fades and locks a whole branch of the UI: its alpha multiplies everything drawn below it;
// when not interactable, no control below it reacts; when it does not block raycasts, touches
// pass through everything below it to what lies behind. With "m_IgnoreParentGroups" the groups
// above it stop counting from here down.
//
// Template fields: "m_Alpha", "m_Interactable", "m_BlocksRaycasts", "m_IgnoreParentGroups".
class CanvasGroup : public Component {
    INKFROG_COMPONENT(CanvasGroup, Component)
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha() const { return m_Alpha; }
    void SetAlpha(float a) { m_Alpha = a; }
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_IgnoreParentGroups = on; }

    // What the enabled groups on and above an object say (all true / 1 without any).
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    static float AlphaOf(const GameObject& object);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace eng::ui
