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
    if (obj) _spawned.emplace_back(obj);
    return obj;
}

void GPoolManager::ObjectPool::Push(GameObject* obj) { _objectPool.emplace_back(obj); }

bool GPoolManager::ObjectPool::Check(GameObject* obj) const
{
    return std::any_of(_spawned.begin(), _spawned.end(), [obj](auto& r) { return r.Get() == obj; });
}

std::vector<GameObject*>& GPoolManager::ObjectPool::GetSpawned(std::vector<GameObject*>& buffer) const
{
    buffer.clear();
    for (auto& r : _spawned)
        if (GameObject* o = r.Get()) buffer.push_back(o);
    return buffer;
}

GPoolManager::ObjectPool* GPoolManager::FindPool(const std::string& path)
{
    for (auto& p : m_Pools)
        if (p->_gameObject == path) return p.get();
    return nullptr;
}

GameObject* GPoolManager::Spawn(const std::string& path)
{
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
    auto& s = pool._spawned;
    s.erase(std::remove_if(s.begin(), s.end(), [obj](auto& r) { return r.Get() == obj || !r; }), s.end());
    pool.Push(obj);
}

void GPoolManager::Despawn(GameObject* obj)
{
    if (!obj) {
        eng::Log::Error("Error Unable Despawn null Object");
        return;
    }
    bool found = false;
    for (auto& p : m_Pools) {
        if (p->Check(obj)) {
            DespawnAndReset(*p, obj);
            found = true;
        }
    }
    if (!found) eng::Log::Warning("Unknown Despawn Object");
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
