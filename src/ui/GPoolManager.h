#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Singletons.h"
#include "platform/resources/Template.h"

// Recycles objects that come and go many times a second (candy drops, line segments, flying
// coins), one pool per template. Idle copies wait inactive, without parent, in the manager's
// scene: handing one out or taking it back is a flag and a list entry, not a move through the
// hierarchy. They live as long as the manager does.
class GPoolManager : public MonoSingleton<GPoolManager>, public eng::PoolOwner {
    INKFROG_COMPONENT(GPoolManager, eng::Component)
public:
    class ObjectPool {
    public:
        ObjectPool(GPoolManager& owner, std::string templatePath, int index = -1)
            : m_Owner(owner), _gameObject(std::move(templatePath)), m_Index(index) {}
        const std::string& gameObject() const { return _gameObject; }
        // The most recently returned idle copy, or a new one; null when the template cannot be made.
        eng::GameObject* Get();
        eng::GameObject* Create();
        void Push(eng::GameObject* obj);
        // Whether this pool has `obj` handed out right now.
        bool Check(const eng::GameObject* obj) const;
        std::vector<eng::GameObject*>& GetSpawned(std::vector<eng::GameObject*>& buffer) const;
        size_t idleCount() const;
        size_t spawnedCount() const { return _spawned.size(); }

    private:
        friend class GPoolManager;
        GPoolManager& m_Owner;
        std::string _gameObject;
        int m_Index; // among the manager's pools; every copy carries it in its pool slot
        // Idle, last in first out. A copy destroyed while idle leaves a gap (null) so the places
        // of the others, kept in their slots, stay right; gaps are skipped when they come up.
        std::vector<eng::GameObject*> _objectPool;
        size_t m_Gaps = 0;
        // Handed out; each copy's slot holds its place here, so giving one back costs the same
        // with ten copies out or a thousand.
        std::vector<eng::GameObject*> _spawned;

        eng::GameObject::PoolSlot Slot(int index, bool idle) const;
        eng::GameObject* TakeIdle();
        void MarkSpawned(eng::GameObject* obj);
        void Forget(eng::GameObject* obj);
        void Drop(eng::GameObject& obj); // freed: out of whichever list holds it
    };

    // A copy of the template, active and without parent; null when the template is missing.
    eng::GameObject* Spawn(std::string_view templatePath);
    eng::GameObject* Spawn(const eng::TemplateRef& ref) { return Spawn(std::string_view(ref.path)); }
    void Despawn(eng::GameObject* obj);
    void DespawnAll(std::string_view templatePath);
    void DespawnAll(const eng::TemplateRef& ref) { DespawnAll(std::string_view(ref.path)); }
    void DespawnEverything();
    void DespawnAndReset(ObjectPool& pool, eng::GameObject* obj);
    // Destroys every idle copy now; copies handed out stay with their users. The next spawns
    // make new copies, as in a game just started.
    void DiscardIdle();

    const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return m_Pools; }

    void OnDestroy() override;
    void OnPooledObjectFreed(eng::GameObject& object) override;

private:
    ObjectPool* FindPool(std::string_view templatePath);
    static bool SamePath(std::string_view a, std::string_view b);
    eng::GameObject* HandOut(ObjectPool& pool, eng::GameObject* obj);
    eng::GameObject* SpawnNew(ObjectPool* pool, std::string_view templatePath); // a new copy, maybe a new pool
    void GiveBack(ObjectPool& pool, eng::GameObject* obj); // `obj` is handed out by `pool`
    void ReturnToRoot(eng::GameObject* obj);
    static void DespawnUnknown(const eng::GameObject* obj); // logs what was wrong
    ObjectPool* PoolOf(const eng::GameObject* obj);
    std::vector<std::unique_ptr<ObjectPool>> m_Pools;
    ObjectPool* m_LastFound = nullptr; // drops and segments ask for the same template in a row
    std::vector<eng::GameObject*> m_Buffer;
};


// The steps every hand-out and give-back takes, kept inline: pooled copies change hands
// thousands of times a second.

inline eng::GameObject::PoolSlot GPoolManager::ObjectPool::Slot(int index, bool idle) const
{
    eng::GameObject::PoolSlot slot;
    slot.owner = &m_Owner;
    slot.pool = int16_t(m_Index);
    slot.index = index;
    slot.idle = idle;
    return slot;
}

inline eng::GameObject* GPoolManager::ObjectPool::TakeIdle()
{
    while (!_objectPool.empty()) {
        eng::GameObject* obj = _objectPool.back();
        _objectPool.pop_back();
        if (obj) return obj;
        --m_Gaps;
    }
    return nullptr;
}

inline void GPoolManager::ObjectPool::MarkSpawned(eng::GameObject* obj)
{
    obj->poolSlot() = Slot(int(_spawned.size()), false);
    _spawned.push_back(obj);
}

inline void GPoolManager::ObjectPool::Forget(eng::GameObject* obj)
{
    const size_t index = size_t(obj->poolSlot().index);
    if (index + 1 != _spawned.size()) {
        _spawned[index] = _spawned.back();
        _spawned[index]->poolSlot().index = int(index);
    }
    _spawned.pop_back();
}

inline void GPoolManager::ObjectPool::Push(eng::GameObject* obj)
{
    obj->poolSlot() = Slot(int(_objectPool.size()), true);
    _objectPool.push_back(obj);
}

inline bool GPoolManager::ObjectPool::Check(const eng::GameObject* obj) const
{
    if (!obj) return false;
    // The slot must name this pool and a place in its handed-out list that holds this very object.
    const eng::GameObject::PoolSlot& slot = obj->poolSlot();
    return slot.owner == &m_Owner && slot.pool == m_Index && !slot.idle && slot.index >= 0 &&
           size_t(slot.index) < _spawned.size() && _spawned[size_t(slot.index)] == obj;
}

inline GPoolManager::ObjectPool* GPoolManager::PoolOf(const eng::GameObject* obj)
{
    // The slot names the pool; the pool's own list must hold the object at the slot's place.
    const eng::GameObject::PoolSlot& slot = obj->poolSlot();
    if (slot.owner != this || slot.idle || slot.pool < 0 || size_t(slot.pool) >= m_Pools.size()) return nullptr;
    ObjectPool* pool = m_Pools[size_t(slot.pool)].get();
    const auto& spawned = pool->_spawned;
    return slot.index >= 0 && size_t(slot.index) < spawned.size() && spawned[size_t(slot.index)] == obj ? pool : nullptr;
}

inline eng::GameObject* GPoolManager::Spawn(std::string_view path)
{
    // An idle copy needs no look at the resources: recycling stays free of file checks and
    // allocations (line segments are taken many times a second while a stroke grows).
    ObjectPool* pool = FindPool(path);
    eng::GameObject* obj = pool ? pool->TakeIdle() : nullptr;
    return obj ? HandOut(*pool, obj) : SpawnNew(pool, path);
}

inline eng::GameObject* GPoolManager::HandOut(ObjectPool& pool, eng::GameObject* obj)
{
    pool.MarkSpawned(obj);
    obj->SetActive(true);
    // Only a new copy has a parent (the manager, for its scene); recycled ones wait at the root.
    if (obj->transform().parent()) obj->transform().SetParent(nullptr, true);
    return obj;
}

inline void GPoolManager::Despawn(eng::GameObject* obj)
{
    ObjectPool* pool = obj ? PoolOf(obj) : nullptr;
    if (!pool) {
        DespawnUnknown(obj);
        return;
    }
    GiveBack(*pool, obj);
}

inline void GPoolManager::DespawnAndReset(ObjectPool& pool, eng::GameObject* obj)
{
    if (pool.Check(obj)) GiveBack(pool, obj);
}

inline void GPoolManager::GiveBack(ObjectPool& pool, eng::GameObject* obj)
{
    // Listed idle before it is switched off: a callback of the switching that gives it back
    // again is told it is unknown, and one that spawns gets it back whole.
    pool.Forget(obj);
    pool.Push(obj);
    obj->SetActive(false);
    if (obj->transform().parent()) ReturnToRoot(obj);
}

// Equal texts; short ones (most template paths) are compared in two words without a call.
inline bool GPoolManager::SamePath(std::string_view a, std::string_view b)
{
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8 || n > 16) return a == b;
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + n - 8, 8);
    std::memcpy(&b1, b.data() + n - 8, 8);
    return a0 == b0 && a1 == b1;
}

inline GPoolManager::ObjectPool* GPoolManager::FindPool(std::string_view path)
{
    if (m_LastFound && SamePath(m_LastFound->_gameObject, path)) return m_LastFound;
    for (auto& p : m_Pools)
        if (p->_gameObject == path) return m_LastFound = p.get();
    return nullptr;
}

// Removes or hides its own object when told to (from an effect's animation or a control).
class AutoDestroy : public eng::Component {
    INKFROG_COMPONENT(AutoDestroy, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<AutoDestroy>& t)
    {
        t.Method("DestroyMyself", &AutoDestroy::DestroyMyself);
        t.Method("DeactiveMyself", &AutoDestroy::DeactiveMyself);
    }
    void DestroyMyself();
    void DeactiveMyself();
};

// Places timed effect objects through the pool.
class FxManager : public Singleton<FxManager> {
    INKFROG_COMPONENT(FxManager, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<FxManager>& t) { ReflectSingleton(t); }
    static eng::GameObject* ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, eng::Transform* parent);
    static eng::GameObject* ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, eng::Transform* parent, float timer);
    static eng::GameObject* ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, float timer);
    static eng::GameObject* ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, float timer, eng::Vec2 scale,
                                       eng::Transform* parent);
    // Kept for layouts that call them; they draw nothing.
    static void ShowEffectFlatFX(eng::Vec2, eng::Color, float, const std::string&) {}
    static void ShowEffectTouchFlatFX(eng::Vec2, eng::Color, float, const std::string&) {}
};
