#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace eng {

class Scene;
class GameObject;

// Something that keeps objects for reuse (an object pool). It is told when one of its objects
// is freed, so its lists never hold a dangling pointer and need no weak references.
class PoolOwner {
public:
    virtual void OnPooledObjectFreed(GameObject& object) = 0;

protected:
    ~PoolOwner() = default;
};

// A scene object: a name, an active flag, a layer, a tag, a transform and components.
class GameObject : public Object {
public:
    // Creates an object in the active scene (or under `parent`). Prefer this to `new`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active)
    {
        if (m_ActiveSelf == active) return;
        // Nothing in the subtree reacts to switching (see m_SubtreePassive): only the flag.
        if (m_SubtreePassive) m_ActiveSelf = active;
        else SwitchActive(active);
    }

    Scene* scene() const { return m_Scene; }
    bool isDestroyed() const { return m_Destroyed; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->SetHooks(Component::HooksOf<T>());
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds an already constructed component (used by the template loader).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const
    {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        for (Transform* child : m_Transform.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &m_Transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // Index among the root objects of its scene (for objects without parent).
    int RootIndex() const;

    // Kept by the object pool that owns this object: which of its pools, whether the object is
    // idle or handed out, and where it sits in that list, so giving it back or dropping it needs
    // no lookup. The owner is told when the object is freed; no owner when no pool holds it.
    struct PoolSlot {
        PoolOwner* owner = nullptr;
        int index = -1;
        int16_t pool = -1;
        bool idle = false;
    };
    PoolSlot& poolSlot() { return m_PoolSlot; }
    const PoolSlot& poolSlot() const { return m_PoolSlot; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, Scene* scene);

    void SwitchActive(bool active);
    void OnParentChanged(bool wasActiveInHierarchy, bool wasRoot);
    // Something in this object or below it may now react to switching (a new part, a new
    // child, a routine): the passive marks of it and its ancestors no longer hold.
    void InvalidatePassive();
    void PropagateActivation(bool nowActive);

    // What switching, moving and recycling touch comes first, so that a pooled copy being
    // handed out reads one or two neighbouring cache lines rather than the whole object.
    bool m_ActiveSelf = true;
    bool m_Destroyed = false;
    // Whether switching this object (or its whole subtree) on or off has nothing to call:
    // every part is awake, has no lifecycle moments and owns no routines. Cleared up the
    // parent chain whenever that may stop being true; set again by the next switch.
    bool m_ComponentsPassive = false;
    bool m_SubtreePassive = false;
    int m_WorldIndex = -1; // slot in the world's object list
    PoolSlot m_PoolSlot;
    Transform m_Transform{*this};
    Scene* m_Scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    int m_Layer = 0;
    std::string m_Name;
    std::string m_Tag = "Untagged";
};

} // namespace eng
