#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace eng {

// Owns every scene object, calls the lifecycle moments and runs the frame.
class World {
public:
    static World& Get()
    {
        static World world;
        return world;
    }

    // Destroys every object and scene (callbacks run), forgets systems' objects, and starts a fresh
    // empty scene named "Untitled". Time is reset too. Tests call this in their set-up.
    void Reset();

    // ---- The frame -------------------------------------------------------------------------
    // One frame, in this order:
    //   1. time advances (scaled delta = real delta capped at Time::maximumDeltaTime, times timeScale);
    //   2. systems' BeginFrame (input);
    //   3. zero or more physics steps of Time::fixedDeltaTime, driven by an accumulator of scaled
    //      time; each: pending Starts, FixedUpdate, systems' PhysicsStep, systems' AfterPhysicsStep
    //      (buffered contact events), routines waiting for the physics step;
    //   4. pending Starts, then Update of every running component;
    //   5. routines (next frame, seconds, real seconds, conditions);
    //   6. LateUpdate;
    //   7. systems' AfterLateUpdate (tweens);
    //   8. deferred destruction;
    //   9. systems' Render (drawing);
    //  10. routines waiting for the end of the frame, then destruction they asked for;
    //  11. a requested scene load replaces the loaded scene; systems' EndFrame.
    void Frame(float realDeltaSeconds);
    // Drops the time owed to the physics, so the next physics step comes a whole step after now
    // whatever frames came before (a level starts on the same beat of frames and steps).
    void RestartFixedSteps() { m_FixedAccumulator = 0.0f; }

    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // ---- Objects ---------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object's children go with it.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Right now (use with care inside callbacks).
    void DestroyImmediate(GameObject* object);
    // Moves a root object (or the root of the given object) to the persistent scene.
    void DontDestroyOnLoad(GameObject* object);
    // Moves a root object (or the root of the given object) with its subtree to `scene`.
    void MoveToScene(GameObject* object, Scene& scene);

    // Called with the object or component about to be freed (tweens use it to let go of targets).
    int AddDestroyListener(std::function<void(const void*)> listener);
    void RemoveDestroyListener(int id);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (auto& o : m_Objects) {
            if (!o || o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (auto& o : m_Objects) {
            if (!o || o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    size_t objectCount() const { return m_ObjectCount; }
    // True while every object is being destroyed (Reset, the end of the game): callbacks that
    // check how their object is taken down can tell a teardown from a mistake.
    bool isClearing() const { return m_Clearing; }

    // While a construction scope is open, Awake/OnEnable of new objects wait until it closes, so a
    // template's whole tree (with its references) exists before any of it wakes up.
    class ConstructionScope {
    public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    };

    // ---- Scenes ----------------------------------------------------------------------------
    Scene& activeScene() { return *m_ActiveScene; }
    Scene& persistentScene() { return *m_Persistent; }
    // Replaces the loaded scene at the end of this frame; the builder fills the new scene.
    void LoadScene(const std::string& name);
    bool isSceneLoadPending() const { return !m_PendingScene.empty(); }
    // Builds a scene by name (the resource layer loads "Scenes/<name>"); returns false if unknown.
    void SetSceneBuilder(std::function<bool(const std::string&)> builder) { m_SceneBuilder = std::move(builder); }

    // ---- Application events ----------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // ---- Routines --------------------------------------------------------------------------
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    size_t runningRoutineCount() const;

    // Error reporting for routines and callbacks (set to the game's log by the application).
    static void SetErrorReporter(std::function<void(const std::string&)> reporter);
    static void ReportError(const std::string& message);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    World();

    enum class RoutinePhase { Frame, FixedStep, EndOfFrame };
    struct RoutineSlot {
        uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle root;
        bool dead = false;
    };

    void RegisterObject(GameObject* object, Transform* parent);
    void RefreshObject(GameObject* object);           // object and its subtree
    void RefreshTree(GameObject* object, bool activeInHierarchy);
    void RefreshComponent(Component* component);
    void RefreshComponent(Component* component, bool objectActiveInHierarchy);
    static bool IsPassive(const Component& component); // switching it has nothing to call
    void LeaveRunning(Component* component);           // gives up its slot in the update list
    void RunPendingStarts();
    void ResumeRoutines(RoutinePhase phase);
    bool StepRoutine(RoutineSlot& slot);               // returns false when finished
    void Retire(RoutineSlot& slot);                    // marks it finished, its owner lets go
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CompactRunning();
    void ApplySceneLoad();
    void ClearAllObjects();
    void NotifyDestroyed(const void* p);
    void RemoveRoot(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> m_Objects;
    size_t m_ObjectCount = 0;
    std::vector<Component*> m_Running;
    bool m_RunningHasHoles = false;
    std::vector<Ref<Component>> m_PendingStart;
    uint64_t m_LifecycleCalls = 0; // Awake/OnEnable/OnDisable calls made by refreshes so far
    std::vector<Transform*> m_RefreshScratch; // children being refreshed, see RefreshObject
    std::vector<Ref<GameObject>> m_DestroyQueue;
    std::vector<Ref<Component>> m_DestroyComponentQueue;

    std::vector<RoutineSlot> m_Routines;
    uint64_t m_NextRoutineId = 1;
    uint64_t m_ResumingId = 0;

    std::vector<FrameSystem*> m_Systems;
    std::vector<std::pair<int, std::function<void(const void*)>>> m_DestroyListeners;
    int m_NextListenerId = 1;

    std::unique_ptr<Scene> m_Persistent;
    std::unique_ptr<Scene> m_ActiveScene;
    std::string m_PendingScene;
    std::function<bool(const std::string&)> m_SceneBuilder;

    int m_ConstructionDepth = 0;
    std::vector<Ref<GameObject>> m_Constructed;
    float m_FixedAccumulator = 0.0f;
    bool m_Clearing = false;
};

// Shorthands.
inline void Destroy(GameObject* o) { World::Get().Destroy(o); }
inline void Destroy(Component* c) { World::Get().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* o) { World::Get().DontDestroyOnLoad(o); }

} // namespace eng
