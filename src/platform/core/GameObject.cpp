#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace eng {

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    return World::Get().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string name, Scene* scene) : m_Scene(scene), m_Name(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const
{
    for (const Transform* t = &m_Transform; t; t = t->parent())
        if (!t->gameObject().m_ActiveSelf) return false;
    return true;
}

void GameObject::SwitchActive(bool active)
{
    // Only the flag changes: the object is active in the hierarchy before or after exactly when
    // its parent chain is, which is walked once (pooled copies are switched thousands of times a second).
    const Transform* parent = m_Transform.parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    m_ActiveSelf = active;
    if (parentActive) World::Get().RefreshTree(this, active);
}

void GameObject::InvalidatePassive()
{
    m_ComponentsPassive = false;
    for (Transform* t = &m_Transform; t; t = t->m_Parent) t->m_GameObject->m_SubtreePassive = false;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->m_GameObject = this;
    if (raw->hooks() & Component::HookContactStay) ++Component::stayListenersJoined;
    m_Components.push_back(std::move(component));
    InvalidatePassive();
    World::Get().RefreshComponent(raw);
    return raw;
}

int GameObject::RootIndex() const
{
    if (!m_Scene) return 0;
    auto& roots = m_Scene->m_Roots;
    return int(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy, bool wasRoot)
{
    World& w = World::Get();
    Transform* p = m_Transform.parent();
    Scene* newScene = p ? p->gameObject().m_Scene : (m_Scene ? m_Scene : &w.activeScene());
    // Keep the scenes' root lists in step with the hierarchy: only an object that was a root is
    // listed (looking for one that is not would walk every root of every scene).
    if (wasRoot) w.RemoveRoot(this);
    if (!p) newScene->m_Roots.push_back(this);
    if (newScene != m_Scene) {
        std::vector<Transform*> stack{&m_Transform};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().m_Scene = newScene;
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
    }
    if (wasActiveInHierarchy != activeInHierarchy()) w.RefreshObject(this);
}

} // namespace eng
