#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;  // defined by the physics layer
struct Collision2D; // defined by the physics layer

// A behaviour attached to a scene object. The engine calls the lifecycle moments:
//   Awake      once, when the object is first active after the component was added
//              (at once for an active object, after the whole tree of a template is built);
//   OnEnable   each time the component becomes active and enabled;
//   Start      once, before the first FixedUpdate/Update in which it is active and enabled;
//   FixedUpdate every physics step; Update every frame; LateUpdate after all Updates;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  when it is destroyed (end of the frame of the Destroy call).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return m_Destroyed; }

    // Routines owned by this component. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Class name as registered for templates ("Pipe", "SpriteRenderer"); empty when not registered.
    virtual const char* TypeName() const { return ""; }

    // Lifecycle moments.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics events, delivered after the physics step (never from inside the solver).
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Application events.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Which lifecycle moments a component class really has (overrides), so that switching an
    // object whose parts have none of them (markers, plain data holders; every pooled copy
    // carries one) costs no calls and no place in the update list.
    enum Hook : uint8_t {
        HookAwake = 1,
        HookOnEnable = 2,
        HookStart = 4,
        HookFrameCalls = 8, // Update, FixedUpdate or LateUpdate
        HookOnDisable = 16,
        AllHooks = 31,
        // Not a lifecycle moment: OnCollisionStay2D or OnTriggerStay2D is overridden, so the
        // physics tells it of every step a contact lasts (a pile of candy has thousands).
        HookContactStay = 32,
    };
    template <class T>
    static constexpr uint8_t HooksOf();
    uint8_t hooks() const { return m_Hooks; }
    // Set by the factories that know the concrete class (AddComponent, the template registry).
    void SetHooks(uint8_t hooks)
    {
        m_Hooks = hooks;
        if (hooks & HookContactStay) ++stayListenersJoined;
    }
    // Counts components that hear lasting contacts joining an object (or learning to hear them),
    // so whoever remembers that nobody hears a contact knows when to look again.
    static inline uint32_t stayListenersJoined = 0;

private:
    friend class GameObject;
    friend class World;

    GameObject* m_GameObject = nullptr;
    uint8_t m_Hooks = AllHooks | HookContactStay; // a component of unknown class gets every call
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Running = false;   // OnEnable was called and OnDisable not yet
    bool m_Destroyed = false; // Destroy was requested
    bool m_StartQueued = false; // listed for Start already (enabling again must not list it twice)
    int m_UpdateSlot = -1;    // index in the world's list of running components
    int m_RoutineCount = 0;   // live routines it owns (switching off need not look for any when 0)
};

// A moment counts as overridden unless `&T::Name` is plainly the base's own function; one
// declared privately cannot be looked at from here and counts as overridden, which only costs
// the call.
#define INKFROG_KEEPS_BASE_HOOK(T, Name) requires { { &T::Name } -> std::same_as<void (Component::*)()>; }

template <class T>
constexpr uint8_t Component::HooksOf()
{
    uint8_t hooks = 0;
    if constexpr (!INKFROG_KEEPS_BASE_HOOK(T, Awake)) hooks |= HookAwake;
    if constexpr (!INKFROG_KEEPS_BASE_HOOK(T, OnEnable)) hooks |= HookOnEnable;
    if constexpr (!INKFROG_KEEPS_BASE_HOOK(T, Start)) hooks |= HookStart;
    if constexpr (!INKFROG_KEEPS_BASE_HOOK(T, Update) || !INKFROG_KEEPS_BASE_HOOK(T, FixedUpdate) ||
                  !INKFROG_KEEPS_BASE_HOOK(T, LateUpdate))
        hooks |= HookFrameCalls;
    if constexpr (!INKFROG_KEEPS_BASE_HOOK(T, OnDisable)) hooks |= HookOnDisable;
    if constexpr (!requires { { &T::OnCollisionStay2D } -> std::same_as<void (Component::*)(const Collision2D&)>; } ||
                  !requires { { &T::OnTriggerStay2D } -> std::same_as<void (Component::*)(Collider2D*)>; })
        hooks |= HookContactStay;
    return hooks;
}
#undef INKFROG_KEEPS_BASE_HOOK

} // namespace eng
