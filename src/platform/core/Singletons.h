#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"

// A scene object found or made on demand. The first call looks for an active object of type T in
// the loaded scenes; when there is none it creates an object named after the class, adds a T to it
// and keeps it across scene changes.
template <class T>
class MonoSingleton : public eng::Component {
public:
    static T* Instance()
    {
        if (T* cached = s_Instance.Get(); cached && !cached->isDestroyed() && !cached->gameObject().isDestroyed()) return cached;
        T* found = eng::World::Get().FindObjectOfType<T>();
        if (!found) {
            eng::GameObject* o = eng::GameObject::Create(T::kTypeName);
            found = o->AddComponent<T>();
            eng::World::Get().DontDestroyOnLoad(o);
        }
        s_Instance = found;
        return found;
    }
    // The instance if one exists already; never creates one.
    static T* InstanceIfAny()
    {
        if (T* cached = s_Instance.Get(); cached && !cached->isDestroyed()) return cached;
        T* found = eng::World::Get().FindObjectOfType<T>();
        s_Instance = found;
        return found;
    }

private:
    static inline eng::Ref<T> s_Instance;
};

// A scene object that registers itself when it is created. With IsPersistence set, the first one
// survives scene changes and any later one destroys itself; without it, the newest one wins.
// Subclasses that override Awake or OnDestroy call these first.
template <class T>
class Singleton : public eng::Component {
public:
    bool IsPersistence = false;

    static T* Instance() { return s_Instance.Get(); }

    void Awake() override
    {
        T* self = static_cast<T*>(this);
        T* current = s_Instance.Get();
        if (IsPersistence) {
            if (current && current != self) {
                m_Duplicate = true;
                eng::Destroy(&gameObject());
                return;
            }
            s_Instance = self;
            eng::DontDestroyOnLoad(&gameObject());
        } else {
            s_Instance = self;
        }
    }
    void OnDestroy() override
    {
        if (s_Instance.Get() == static_cast<T*>(this)) s_Instance.Reset();
    }
    // True for a second persistent instance that is on its way out.
    bool isDuplicate() const { return m_Duplicate; }

protected:
    static void ReflectSingleton(eng::TypeBuilder<T>& t) { t.Field("IsPersistence", static_cast<bool T::*>(&T::IsPersistence)); }

private:
    static inline eng::Ref<T> s_Instance;
    bool m_Duplicate = false;
};
