#include "platform/core/World.h"

#include <algorithm>
#include <iostream>

#include "platform/core/Time.h"

namespace eng {

namespace {
std::function<void(const std::string&)>& ErrorReporter()
{
    static std::function<void(const std::string&)> reporter = [](const std::string& m) {
        std::cerr << "[E] " << m << "\n";
    };
    return reporter;
}
} // namespace

namespace detail {
int64_t FrameNow() { return Time::frameCount; }
} // namespace detail

void World::SetErrorReporter(std::function<void(const std::string&)> reporter) { ErrorReporter() = std::move(reporter); }
void World::ReportError(const std::string& message)
{
    if (ErrorReporter()) ErrorReporter()(message);
}

World::World() : m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)), m_ActiveScene(std::make_unique<Scene>("Untitled")) {}

void World::Reset()
{
    ClearAllObjects();
    m_PendingScene.clear();
    m_ActiveScene = std::make_unique<Scene>("Untitled");
    m_Persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
    m_FixedAccumulator = 0.0f;
    Time::Reset();
}

void World::ClearAllObjects()
{
    m_Clearing = true;
    struct ClearingScope {
        bool& flag;
        ~ClearingScope() { flag = false; }
    } clearing{m_Clearing};
    for (FrameSystem* s : m_Systems) s->OnWorldCleared();
    // Destroy roots one by one; callbacks may create or destroy more objects, so loop until empty.
    for (int guard = 0; guard < 16; ++guard) {
        std::vector<GameObject*> roots;
        for (auto& o : m_Objects)
            if (o && !o->m_Transform.parent()) roots.push_back(o.get());
        if (roots.empty()) break;
        for (GameObject* r : roots) DestroyNow(r);
    }
    for (auto& slot : m_Routines)
        if (slot.root && slot.id != m_ResumingId) slot.root.destroy();
    m_Routines.clear();
    m_Objects.clear();
    m_ObjectCount = 0;
    m_Running.clear();
    m_PendingStart.clear();
    m_DestroyQueue.clear();
    m_DestroyComponentQueue.clear();
    m_Constructed.clear();
}

void World::AddSystem(FrameSystem* system)
{
    if (std::find(m_Systems.begin(), m_Systems.end(), system) != m_Systems.end()) return;
    m_Systems.push_back(system);
    std::stable_sort(m_Systems.begin(), m_Systems.end(), [](FrameSystem* a, FrameSystem* b) { return a->Order() < b->Order(); });
}

void World::RemoveSystem(FrameSystem* system)
{
    m_Systems.erase(std::remove(m_Systems.begin(), m_Systems.end(), system), m_Systems.end());
}

// ---- Objects -------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent)
{
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), parent ? parent->gameObject().m_Scene : m_ActiveScene.get()));
    GameObject* raw = obj.get();
    raw->m_WorldIndex = int(m_Objects.size());
    m_Objects.push_back(std::move(obj));
    ++m_ObjectCount;
    RegisterObject(raw, parent);
    if (m_ConstructionDepth > 0) m_Constructed.emplace_back(raw);
    return raw;
}

void World::RegisterObject(GameObject* object, Transform* parent)
{
    if (parent) {
        object->m_Transform.m_Parent = parent;
        parent->m_Children.push_back(&object->m_Transform);
        parent->m_GameObject->InvalidatePassive();
    } else {
        object->m_Scene->m_Roots.push_back(object);
    }
}

void World::RemoveRoot(GameObject* object)
{
    // The object's own scene first, searched from the back: objects that come and go (pooled
    // copies) are the newest roots, so this stays cheap with thousands of them.
    Scene* own = object->m_Scene;
    for (Scene* s : {own, m_ActiveScene.get(), m_Persistent.get()}) {
        if (!s) continue;
        auto& r = s->m_Roots;
        auto it = std::find(r.rbegin(), r.rend(), object);
        if (it != r.rend()) {
            r.erase(std::next(it).base());
            return;
        }
    }
}

void World::Destroy(GameObject* object)
{
    if (!object || object->m_Destroyed) return;
    // Mark the whole subtree so lookups skip it for the rest of the frame.
    std::vector<Transform*> stack{&object->m_Transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().m_Destroyed = true;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    m_DestroyQueue.emplace_back(object);
}

void World::Destroy(Component* component)
{
    if (!component || component->m_Destroyed) return;
    component->m_Destroyed = true;
    m_DestroyComponentQueue.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object)
{
    if (object) DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object)
{
    if (object) MoveToScene(object, *m_Persistent);
}

void World::MoveToScene(GameObject* object, Scene& scene)
{
    if (!object) return;
    GameObject* root = &object->m_Transform.root()->gameObject();
    if (root->m_Scene == &scene) return;
    RemoveRoot(root);
    scene.m_Roots.push_back(root);
    std::vector<Transform*> stack{&root->m_Transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().m_Scene = &scene;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

int World::AddDestroyListener(std::function<void(const void*)> listener)
{
    int id = m_NextListenerId++;
    m_DestroyListeners.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveDestroyListener(int id)
{
    m_DestroyListeners.erase(std::remove_if(m_DestroyListeners.begin(), m_DestroyListeners.end(),
                                            [id](auto& p) { return p.first == id; }),
                             m_DestroyListeners.end());
}

void World::NotifyDestroyed(const void* p)
{
    for (size_t i = 0; i < m_DestroyListeners.size(); ++i) m_DestroyListeners[i].second(p);
}

void World::DestroyComponentNow(Component* c)
{
    c->m_Destroyed = true;
    if (c->m_Running) {
        c->m_Running = false;
        LeaveRunning(c);
        c->OnDisable();
    }
    StopRoutinesOf(c);
    if (c->m_Awoken) c->OnDestroy();
    NotifyDestroyed(c);
    c->KillAliveToken();
}

void World::DestroyNow(GameObject* object)
{
    if (!object || object->m_WorldIndex < 0) return;
    object->m_Destroyed = true;
    // Children first (deepest first), then the object itself.
    while (!object->m_Transform.m_Children.empty()) {
        Transform* child = object->m_Transform.m_Children.back();
        DestroyNow(&child->gameObject());
    }
    // Components: disable and destroy in order. Callbacks may add components; loop by index.
    for (size_t i = 0; i < object->m_Components.size(); ++i) {
        Component* c = object->m_Components[i].get();
        if (c->AliveToken()) DestroyComponentNow(c);
    }
    NotifyDestroyed(object);
    if (PoolOwner* owner = object->m_PoolSlot.owner) {
        owner->OnPooledObjectFreed(*object);
        object->m_PoolSlot = {};
    }
    object->KillAliveToken();
    // Unlink from the hierarchy.
    if (object->m_Transform.m_Parent) object->m_Transform.DetachFromParent();
    else RemoveRoot(object);
    // Free: swap-remove from the object list.
    size_t idx = size_t(object->m_WorldIndex);
    object->m_WorldIndex = -1;
    std::unique_ptr<GameObject> owned = std::move(m_Objects[idx]);
    if (idx + 1 != m_Objects.size()) {
        m_Objects[idx] = std::move(m_Objects.back());
        m_Objects[idx]->m_WorldIndex = int(idx);
    }
    m_Objects.pop_back();
    --m_ObjectCount;
}

void World::ProcessDestroyQueue()
{
    // OnDestroy handlers may destroy more: keep going until both queues are empty.
    while (!m_DestroyQueue.empty() || !m_DestroyComponentQueue.empty()) {
        auto components = std::move(m_DestroyComponentQueue);
        m_DestroyComponentQueue.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* owner = &c->gameObject();
            DestroyComponentNow(c);
            auto& list = owner->m_Components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        auto objects = std::move(m_DestroyQueue);
        m_DestroyQueue.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(o);
    }
}

// ---- Lifecycle -----------------------------------------------------------------------------

World::ConstructionScope::ConstructionScope() { ++World::Get().m_ConstructionDepth; }

World::ConstructionScope::~ConstructionScope()
{
    World& w = World::Get();
    if (--w.m_ConstructionDepth > 0) return;
    auto built = std::move(w.m_Constructed);
    w.m_Constructed.clear();
    for (auto& ref : built)
        if (GameObject* o = ref.Get())
            for (size_t i = 0; i < o->m_Components.size(); ++i) w.RefreshComponent(o->m_Components[i].get());
}

void World::RefreshObject(GameObject* object) { RefreshTree(object, object->activeInHierarchy()); }

void World::RefreshTree(GameObject* object, bool active)
{
    // Nothing below reacts to being switched (idle pooled copies of plain objects): done.
    if (object->m_SubtreePassive) return;
    // `active` is the object's state in the hierarchy, handed down instead of walked up for
    // every part. A lifecycle call may change the hierarchy (deactivate a parent, move a child),
    // so after one the state is read again from the hierarchy itself.
    const uint64_t callsBefore = m_LifecycleCalls;
    uint64_t seen = callsBefore;
    auto recheck = [&] {
        if (m_LifecycleCalls == seen) return;
        seen = m_LifecycleCalls;
        active = object->activeInHierarchy();
    };
    bool componentsPassive = true;
    if (!object->m_ComponentsPassive) {
        for (size_t i = 0; i < object->m_Components.size(); ++i) {
            Component* c = object->m_Components[i].get();
            RefreshComponent(c, active);
            recheck();
            componentsPassive = componentsPassive && IsPassive(*c);
        }
    }
    bool subtreePassive = componentsPassive;
    const auto& children = object->m_Transform.m_Children;
    if (children.size() == 1) {
        // The common case (a pooled copy with one part) needs no copy of the list.
        GameObject& child = children.front()->gameObject();
        if (child.m_ActiveSelf) RefreshTree(&child, active);
        subtreePassive = subtreePassive && child.m_ActiveSelf && child.m_SubtreePassive;
        recheck();
    } else if (!children.empty()) {
        // Callbacks may reparent children, so walk a copy. The copies of the nested calls share
        // one list that is kept between calls (switching a pooled copy with parts allocates
        // nothing); it may grow while a child is refreshed, hence the reads by index.
        const size_t base = m_RefreshScratch.size();
        m_RefreshScratch.insert(m_RefreshScratch.end(), children.begin(), children.end());
        const size_t end = m_RefreshScratch.size();
        for (size_t i = base; i < end; ++i) {
            GameObject& child = m_RefreshScratch[i]->gameObject();
            subtreePassive = subtreePassive && child.m_ActiveSelf;
            if (!child.m_ActiveSelf) continue;
            // A child moved away by a callback is brought in line with where it is now (the
            // refresh only switches what is out of step, so nothing is called twice).
            const bool stillOurs = m_LifecycleCalls == seen || child.m_Transform.m_Parent == &object->m_Transform;
            RefreshTree(&child, stillOurs ? active : child.activeInHierarchy());
            subtreePassive = subtreePassive && child.m_SubtreePassive;
            recheck();
        }
        m_RefreshScratch.resize(base);
    }
    if (!object->m_ComponentsPassive && !m_Routines.empty() && !active) {
        for (auto& c : object->m_Components) StopRoutinesOf(c.get());
    }
    // A switch that called anything proves nothing about the next one.
    if (m_LifecycleCalls == callsBefore) {
        object->m_ComponentsPassive = object->m_ComponentsPassive || componentsPassive;
        object->m_SubtreePassive = subtreePassive && object->m_ComponentsPassive;
    }
}

bool World::IsPassive(const Component& c)
{
    return c.m_Destroyed || ((c.m_Hooks & Component::AllHooks) == 0 && c.m_Awoken && c.m_RoutineCount == 0);
}

void World::RefreshComponent(Component* c)
{
    if (!c->m_Destroyed) RefreshComponent(c, c->m_GameObject->activeInHierarchy());
}

void World::RefreshComponent(Component* c, bool active)
{
    if (c->m_Destroyed) return;
    GameObject* o = c->m_GameObject;
    if (m_ConstructionDepth > 0) {
        // Woken up when the construction scope closes (the object is in m_Constructed, or one of
        // its ancestors is, and its components are refreshed then).
        bool tracked = false;
        for (auto& r : m_Constructed)
            if (r.Get() == o) { tracked = true; break; }
        if (!tracked) m_Constructed.emplace_back(o);
        return;
    }
    const uint8_t hooks = c->m_Hooks;
    if (active && !c->m_Awoken) {
        c->m_Awoken = true;
        if (hooks & Component::HookAwake) {
            ++m_LifecycleCalls;
            c->Awake();
            if (c->m_Destroyed) return;
            active = o->activeInHierarchy();
        }
    }
    bool shouldRun = active && c->m_Enabled && c->m_Awoken;
    if (shouldRun && !c->m_Running) {
        c->m_Running = true;
        // Only parts with per-frame work take a place in the update list.
        if (hooks & Component::HookFrameCalls) {
            c->m_UpdateSlot = int(m_Running.size());
            m_Running.push_back(c);
        }
        if (!c->m_Started && !c->m_StartQueued) {
            if (hooks & (Component::HookStart | Component::HookFrameCalls)) {
                c->m_StartQueued = true;
                m_PendingStart.emplace_back(c);
            } else {
                c->m_Started = true; // nothing to start and nothing that must wait for it
            }
        }
        if (hooks & Component::HookOnEnable) {
            ++m_LifecycleCalls;
            c->OnEnable();
        }
    } else if (!shouldRun && c->m_Running) {
        c->m_Running = false;
        LeaveRunning(c);
        if (hooks & Component::HookOnDisable) {
            ++m_LifecycleCalls;
            c->OnDisable();
        }
    }
}

void World::LeaveRunning(Component* c)
{
    if (c->m_UpdateSlot < 0) return;
    const size_t slot = size_t(c->m_UpdateSlot);
    c->m_UpdateSlot = -1;
    // The newest entry (a pooled copy given back right after it was taken) just goes; any other
    // leaves a hole, closed at the end of the frame so that the update order stays as it was.
    if (slot + 1 == m_Running.size()) {
        m_Running.pop_back();
    } else {
        m_Running[slot] = nullptr;
        m_RunningHasHoles = true;
    }
}

void World::RunPendingStarts()
{
    if (m_PendingStart.empty()) return;
    // Two buffers take turns, so that starting components costs no allocation once warm.
    static std::vector<Ref<Component>> s_Spare;
    auto pending = std::move(m_PendingStart);
    m_PendingStart = std::move(s_Spare);
    m_PendingStart.clear();
    struct KeepSpare {
        std::vector<Ref<Component>>& list;
        ~KeepSpare()
        {
            list.clear();
            if (list.capacity() > s_Spare.capacity()) s_Spare = std::move(list);
        }
    } keep{pending};
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c) continue;
        c->m_StartQueued = false;
        if (c->m_Started) continue;
        // Disabled before its first frame: it is listed again when it is enabled again (see
        // RefreshComponent). Keeping it here would list it once more at every enabling and walk
        // it every frame (idle pooled objects that never ran).
        if (!c->m_Running) continue;
        c->m_Started = true;
        c->Start();
    }
}

void World::CompactRunning()
{
    if (!m_RunningHasHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < m_Running.size(); ++r) {
        if (Component* c = m_Running[r]) {
            c->m_UpdateSlot = int(w);
            m_Running[w++] = c;
        }
    }
    m_Running.resize(w);
    m_RunningHasHoles = false;
}

// ---- Routines ------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine)
{
    if (!routine.Valid()) return {};
    if (owner && (owner->m_Destroyed || !owner->m_GameObject || !owner->m_GameObject->activeInHierarchy())) {
        ReportError("routine not started: its owner is inactive or destroyed");
        return {};
    }
    RoutineSlot slot;
    slot.id = m_NextRoutineId++;
    slot.owner = owner;
    slot.root = routine.Release();
    if (owner) {
        ++owner->m_RoutineCount;
        owner->m_GameObject->InvalidatePassive();
    }
    m_Routines.push_back(slot);
    // Run at once up to the first wait.
    bool alive = StepRoutine(slot);
    auto it = std::find_if(m_Routines.begin(), m_Routines.end(), [&](auto& s) { return s.id == slot.id; });
    if (it != m_Routines.end() && (!alive || it->dead)) {
        Retire(*it);
        if (it->root) it->root.destroy();
        m_Routines.erase(it);
    }
    return {slot.id};
}

void World::Retire(RoutineSlot& slot)
{
    slot.dead = true;
    // The owner lets go at once: it may be freed before the slot itself is.
    if (slot.owner) {
        --slot.owner->m_RoutineCount;
        slot.owner = nullptr;
    }
}

void World::StopRoutine(RoutineHandle handle)
{
    for (auto& s : m_Routines)
        if (s.id == handle.id) Retire(s);
}

void World::StopRoutinesOf(const Component* owner)
{
    if (owner && owner->m_RoutineCount == 0) return;
    for (auto& s : m_Routines)
        if (s.owner == owner) Retire(s);
}

size_t World::runningRoutineCount() const
{
    size_t n = 0;
    for (auto& s : m_Routines)
        if (!s.dead) ++n;
    return n;
}

static Routine::Handle Innermost(Routine::Handle h)
{
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

// Resumes the routine until it waits again; returns false when it has finished.
bool World::StepRoutine(RoutineSlot& slot)
{
    uint64_t previous = m_ResumingId;
    m_ResumingId = slot.id;
    Routine::Handle h = Innermost(slot.root);
    bool alive = true;
    for (;;) {
        h.promise().wait = {};
        h.resume();
        if (auto err = h.promise().error) {
            h.promise().error = nullptr;
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                ReportError(std::string("routine failed: ") + e.what());
            } catch (...) {
                ReportError("routine failed");
            }
            alive = false;
            break;
        }
        if (!h.done()) {
            // It either waits, or it started awaiting a nested routine: run that one now.
            if (h.promise().child && !h.promise().child.done()) {
                h = h.promise().child;
                continue;
            }
            break;
        }
        // Finished: hand control back to the routine that awaited it, if any.
        Routine::Handle parent = h.promise().parent;
        if (!parent) {
            alive = false;
            break;
        }
        parent.promise().child = {};
        h = parent;
    }
    m_ResumingId = previous;
    return alive;
}

// Takes each frame after the one the wait began in off a timed wait, once; true when it is over.
// A wait of a whole number of frames ends on its last frame, whatever rounding the sum took.
static bool CountDown(WaitState& w, float frameSeconds)
{
    constexpr float kTolerance = 1e-5f; // seconds
    if (w.frame < Time::frameCount) {
        w.frame = Time::frameCount;
        w.remaining -= frameSeconds;
    }
    return w.remaining <= kTolerance;
}

void World::ResumeRoutines(RoutinePhase phase)
{
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count && i < m_Routines.size(); ++i) {
        RoutineSlot slot = m_Routines[i];
        if (slot.dead) continue;
        Routine::Handle h = Innermost(slot.root);
        WaitState& w = h.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case WaitKind::None: ready = phase == RoutinePhase::Frame; break;
        case WaitKind::NextFrame: ready = phase == RoutinePhase::Frame && w.frame < Time::frameCount; break;
        case WaitKind::Seconds: ready = phase == RoutinePhase::Frame && CountDown(w, Time::deltaTime); break;
        case WaitKind::RealSeconds: ready = phase == RoutinePhase::Frame && CountDown(w, Time::unscaledDeltaTime); break;
        case WaitKind::Until: ready = phase == RoutinePhase::Frame && w.frame < Time::frameCount && w.condition && w.condition(); break;
        case WaitKind::EndOfFrame: ready = phase == RoutinePhase::EndOfFrame; break;
        case WaitKind::FixedStep: ready = phase == RoutinePhase::FixedStep; break;
        }
        if (!ready) continue;
        if (!StepRoutine(slot)) Retire(m_Routines[i]);
    }
    // Free finished and stopped routines (never the one running right now).
    for (size_t i = 0; i < m_Routines.size();) {
        if (m_Routines[i].dead && m_Routines[i].id != m_ResumingId) {
            if (m_Routines[i].root) m_Routines[i].root.destroy();
            m_Routines.erase(m_Routines.begin() + long(i));
        } else {
            ++i;
        }
    }
}

// ---- Scenes --------------------------------------------------------------------------------

void World::LoadScene(const std::string& name) { m_PendingScene = name; }

void World::ApplySceneLoad()
{
    if (m_PendingScene.empty()) return;
    std::string name = std::move(m_PendingScene);
    m_PendingScene.clear();
    // Everything of the loaded scene goes; the persistent scene stays.
    for (int guard = 0; guard < 16 && !m_ActiveScene->m_Roots.empty(); ++guard) {
        std::vector<GameObject*> roots = m_ActiveScene->m_Roots;
        for (GameObject* r : roots) DestroyNow(r);
    }
    ProcessDestroyQueue();
    m_ActiveScene = std::make_unique<Scene>(name);
    if (!m_SceneBuilder || !m_SceneBuilder(name)) ReportError("scene not found: " + name);
}

// ---- Application events --------------------------------------------------------------------

template <class F>
static void ForEachComponent(std::vector<std::unique_ptr<GameObject>>& objects, F f)
{
    std::vector<Ref<Component>> all;
    for (auto& o : objects)
        if (o && o->activeInHierarchy())
            for (auto& c : o->components()) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled()) f(c);
}

void World::SendApplicationPause(bool paused)
{
    ForEachComponent(m_Objects, [&](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused)
{
    ForEachComponent(m_Objects, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit()
{
    ForEachComponent(m_Objects, [&](Component* c) { c->OnApplicationQuit(); });
}

// ---- The frame -----------------------------------------------------------------------------

void World::Frame(float realDelta)
{
    if (realDelta < 0.0f) realDelta = 0.0f;
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    float scaled = std::min(realDelta, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = scaled;
    Time::time += scaled;
    ++Time::frameCount;

    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->BeginFrame();

    // Physics steps. A small tolerance keeps 60 Hz frames from drifting against the 50 Hz step.
    m_FixedAccumulator += scaled;
    const float step = Time::fixedDeltaTime;
    int steps = 0;
    while (m_FixedAccumulator + 1e-6f >= step && steps < 16) {
        m_FixedAccumulator -= step;
        ++steps;
        Time::inFixedStep = true;
        Time::deltaTime = step;
        Time::fixedTime += step;
        RunPendingStarts();
        for (size_t i = 0; i < m_Running.size(); ++i)
            if (Component* c = m_Running[i]) c->FixedUpdate();
        for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->PhysicsStep(step);
        for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->AfterPhysicsStep();
        ResumeRoutines(RoutinePhase::FixedStep);
        Time::inFixedStep = false;
        Time::deltaTime = scaled;
    }
    if (m_FixedAccumulator > step) m_FixedAccumulator = 0.0f; // do not spiral after a long stall

    RunPendingStarts();
    for (size_t i = 0; i < m_Running.size(); ++i)
        if (Component* c = m_Running[i]) c->Update();

    ResumeRoutines(RoutinePhase::Frame);

    for (size_t i = 0; i < m_Running.size(); ++i)
        if (Component* c = m_Running[i]) c->LateUpdate();

    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->AfterLateUpdate();

    ProcessDestroyQueue();

    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->Render();

    ResumeRoutines(RoutinePhase::EndOfFrame);
    ProcessDestroyQueue();
    CompactRunning();
    ApplySceneLoad();

    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->EndFrame();
}

} // namespace eng
