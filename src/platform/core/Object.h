#pragma once

#include <memory>
#include <string>

namespace eng {

// Base of everything that lives in a scene (objects and their components).
// Each carries an "alive" token; Ref<T> watches it, so a reference to a destroyed
// object reads as none instead of dangling.
class Object {
public:
    Object() : m_Alive(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<char>& AliveToken() const { return m_Alive; }

protected:
    // Called once the object really goes away (end of frame): every Ref to it reads none from here on.
    void KillAliveToken() { m_Alive.reset(); }

private:
    std::shared_ptr<char> m_Alive;
};

// A weak reference to a scene object or component. Reads as null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
    {
        if (p && p->AliveToken()) {
            m_Ptr = p;
            m_Alive = p->AliveToken();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return m_Alive.expired() ? nullptr : m_Ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_Ptr = nullptr; m_Alive.reset(); }

private:
    T* m_Ptr = nullptr;
    std::weak_ptr<char> m_Alive;
};

} // namespace eng
