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
    if (!_objectPool.empty()) {
        obj = _objectPool.back().Get();
        _objectPool.pop_back();
    } else {
        obj = Create();
    }
    if (obj) {
        // A destroyed copy's address may come back for a new object: the newest entry wins.
        _spawnedIndex[obj] = _spawned.size();
        _spawned.emplace_back(obj);
        m_Owner.m_PoolOf[obj] = this;
    }
    return obj;
}

void GPoolManager::ObjectPool::Forget(size_t index)
{
    if (index + 1 != _spawned.size()) {
        _spawned[index] = std::move(_spawned.back());
        if (const GameObject* moved = _spawned[index].Get()) _spawnedIndex[moved] = index;
    }
    _spawned.pop_back();
    // The leaving copy keeps its entries in both maps: Check() no longer finds it at its index,
    // so it reads as not handed out, and the next Get() of it rewrites the entries in place
    // instead of allocating new map nodes (a stroke takes a segment from the pool every point).
}

void GPoolManager::ObjectPool::Push(GameObject* obj) { _objectPool.emplace_back(obj); }

bool GPoolManager::ObjectPool::Check(GameObject* obj) const
{
    auto it = _spawnedIndex.find(obj);
    return obj && it != _spawnedIndex.end() && it->second < _spawned.size() && _spawned[it->second].Get() == obj;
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
    auto it = m_PoolOf.find(obj);
    if (it == m_PoolOf.end() || !it->second->Check(const_cast<GameObject*>(obj))) return nullptr;
    return it->second;
}

GPoolManager::ObjectPool* GPoolManager::FindPool(const std::string& path)
{
    for (auto& p : m_Pools)
        if (p->_gameObject == path) return p.get();
    return nullptr;
}

GameObject* GPoolManager::Spawn(const std::string& path)
{
    // An idle copy needs no look at the resources: recycling stays free of file checks and
    // allocations (line segments are taken many times a second while a stroke grows).
    if (ObjectPool* pool = FindPool(path); pool && !pool->_objectPool.empty() && pool->_objectPool.back()) {
        GameObject* obj = pool->Get();
        obj->SetActive(true);
        obj->transform().SetParent(nullptr, true);
        return obj;
    }
    if (path.empty() || !eng::Templates::Exists(path)) {
        eng::Log::Error("Error Unable Spawn null Object");
        return nullptr;
    }
    GameObject* obj = nullptr;
    if (ObjectPool* pool = FindPool(path)) obj = pool->Get();
    if (!obj) {
        // No pool yet, or the idle copy was destroyed meanwhile: start a fresh pool.
        m_Pools.push_back(std::make_unique<ObjectPool>(*this, path));
        obj = m_Pools.back()->Get();
    }
    if (!obj) return nullptr;
    obj->SetActive(true);
    obj->transform().SetParent(nullptr, true);
    return obj;
}

void GPoolManager::DespawnAndReset(ObjectPool& pool, GameObject* obj)
{
    obj->SetActive(false);
    obj->transform().SetParent(&transform(), true);
    if (pool.Check(obj)) pool.Forget(pool._spawnedIndex[obj]);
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
