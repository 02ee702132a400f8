#include "ui/GPoolManager.h"

#include <algorithm>

#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(GPoolManager)
INKFROG_REGISTER_COMPONENT(AutoDestroy)
INKFROG_REGISTER_COMPONENT(FxManager)

using eng::GameObject;

GameObject* GPoolManager::ObjectPool::Create()
{
    return eng::Templates::Instantiate(_gameObject, &m_Owner.transform());
}

GameObject* GPoolManager::ObjectPool::Get()
{
    GameObject* obj = nullptr;
    // Idle copies destroyed meanwhile (with a parent they were moved under, say) are dropped
    // on the way, so the pool goes on with the ones still alive.
    while (!obj && !_objectPool.empty()) {
        obj = _objectPool.back().Get();
        _objectPool.pop_back();
    }
    if (!obj) obj = Create();
    if (obj) {
        obj->poolSlot() = {m_Index, int(_spawned.size())};
        _spawned.emplace_back(obj);
    }
    return obj;
}

void GPoolManager::ObjectPool::Forget(GameObject* obj)
{
    const size_t index = size_t(obj->poolSlot().index);
    if (index + 1 != _spawned.size()) {
        _spawned[index] = std::move(_spawned.back());
        if (GameObject* moved = _spawned[index].Get()) moved->poolSlot().index = int(index);
    }
    _spawned.pop_back();
    obj->poolSlot() = {};
}

void GPoolManager::ObjectPool::Push(GameObject* obj) { _objectPool.emplace_back(obj); }

bool GPoolManager::ObjectPool::Check(const GameObject* obj) const
{
    if (!obj) return false;
    // The slot is only a hint: it must name this pool and a place in it that holds this very object.
    const GameObject::PoolSlot& slot = obj->poolSlot();
    return slot.pool == m_Index && slot.index >= 0 && size_t(slot.index) < _spawned.size() &&
           _spawned[size_t(slot.index)].Get() == obj;
}

std::vector<GameObject*>& GPoolManager::ObjectPool::GetSpawned(std::vector<GameObject*>& buffer) const
{
    buffer.clear();
    for (auto& r : _spawned)
        if (GameObject* o = r.Get()) buffer.push_back(o);
    return buffer;
}

GPoolManager::ObjectPool* GPoolManager::PoolOf(const GameObject* obj)
{
    const int index = obj->poolSlot().pool;
    if (index < 0 || size_t(index) >= m_Pools.size()) return nullptr;
    ObjectPool* pool = m_Pools[size_t(index)].get();
    return pool->Check(obj) ? pool : nullptr;
}

GPoolManager::ObjectPool* GPoolManager::FindPool(const std::string& path)
{
    for (auto& p : m_Pools)
        if (p->_gameObject == path) return p.get();
    return nullptr;
}

GameObject* GPoolManager::Spawn(const std::string& path)
{
    ObjectPool* pool = FindPool(path);
    // An idle copy needs no look at the resources: recycling stays free of file checks and
    // allocations (line segments are taken many times a second while a stroke grows).
    const bool idleReady = pool && !pool->_objectPool.empty() && pool->_objectPool.back();
    if (!idleReady && (path.empty() || !eng::Templates::Exists(path))) {
        eng::Log::Error("Error Unable Spawn null Object");
        return nullptr;
    }
    if (!pool) {
        m_Pools.push_back(std::make_unique<ObjectPool>(*this, path, int(m_Pools.size())));
        pool = m_Pools.back().get();
    }
    GameObject* obj = pool->Get();
    if (!obj) return nullptr;
    obj->SetActive(true);
    obj->transform().SetParent(nullptr, true);
    return obj;
}

void GPoolManager::DespawnAndReset(ObjectPool& pool, GameObject* obj)
{
    obj->SetActive(false);
    obj->transform().SetParent(&transform(), true);
    if (pool.Check(obj)) pool.Forget(obj);
    pool.Push(obj);
}

void GPoolManager::Despawn(GameObject* obj)
{
    if (!obj) {
        eng::Log::Error("Error Unable Despawn null Object");
        return;
    }
    if (ObjectPool* pool = PoolOf(obj))
        DespawnAndReset(*pool, obj);
    else
        eng::Log::Warning("Unknown Despawn Object");
}

void GPoolManager::DespawnAll(const std::string& path)
{
    if (path.empty()) {
        eng::Log::Error("Error Unable Despawn null Object");
        return;
    }
    ObjectPool* pool = FindPool(path);
    if (!pool) {
        eng::Log::Warning("Unknown Despawn Object");
        return;
    }
    std::vector<GameObject*> copy = pool->GetSpawned(m_Buffer);
    for (GameObject* o : copy)
        if (pool->Check(o)) DespawnAndReset(*pool, o);
}

void GPoolManager::DespawnEverything()
{
    for (auto& p : m_Pools) {
        std::vector<GameObject*> copy = p->GetSpawned(m_Buffer);
        for (GameObject* o : copy)
            if (p->Check(o)) DespawnAndReset(*p, o);
    }
}

void AutoDestroy::DestroyMyself() { eng::Destroy(&gameObject()); }

void AutoDestroy::DeactiveMyself() { gameObject().SetActive(false); }

namespace {
// Gives an effect back to the pool after its time.
class FxTimer : public eng::Component {
public:
    void Begin(float seconds) { StartRoutine(Run(seconds)); }

private:
    eng::Routine Run(float seconds)
    {
        co_await eng::WaitSeconds(seconds);
        GameObject* self = &gameObject();
        eng::Destroy(this);
        GPoolManager::Instance()->Despawn(self);
    }
};
} // namespace

GameObject* FxManager::ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, eng::Transform* parent)
{
    GameObject* o = GPoolManager::Instance()->Spawn(fx);
    if (!o) return nullptr;
    o->transform().SetPositionAndRotation(position, rotation);
    if (parent) o->transform().SetParent(parent, true);
    return o;
}

GameObject* FxManager::ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, eng::Transform* parent, float timer)
{
    GameObject* o = ShowEffect(fx, position, rotation, parent);
    if (o) o->AddComponent<FxTimer>()->Begin(timer);
    return o;
}

GameObject* FxManager::ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, float timer)
{
    return ShowEffect(fx, position, rotation, nullptr, timer);
}

GameObject* FxManager::ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, float timer, eng::Vec2 scale,
                                  eng::Transform* parent)
{
    GameObject* o = ShowEffect(fx, position, rotation, parent, timer);
    if (o) o->transform().SetLocalScale(scale);
    return o;
}
