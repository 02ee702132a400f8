#pragma once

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

private:
    friend class GameObject;
    friend class World;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Running = false;   // OnEnable was called and OnDisable not yet
    bool m_Destroyed = false; // Destroy was requested
    bool m_StartQueued = false; // listed for Start already (enabling again must not list it twice)
    int m_UpdateSlot = -1;    // index in the world's list of running components
};

} // namespace eng
