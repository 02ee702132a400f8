/*
 * Recycles template copies and builds timed effects on top of that. Spawn reuses an idle copy or
 * falls to SpawnNew, which checks the template and opens a pool when needed; Despawn moves the
 * copy back to the idle list. Each copy's pool slot records its pool, its place and whether it is
 * idle, and must agree with the two lists at every step, since lookups go by the slot and not by a
 * search. FxManager spawns through the manager, and its timer gives the effect back.
 */
#include "ui/GPoolManager.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(GPoolManager)
INKFROG_REGISTER_COMPONENT(AutoDestroy)
INKFROG_REGISTER_COMPONENT(FxManager)

using eng::GameObject;

GameObject* GPoolManager::ObjectPool::Create()
{
    // Made under the manager so the copy starts in the manager's scene; Spawn takes it out.
    GameObject* obj = eng::Templates::Instantiate(_gameObject, &m_Owner.transform());
    // Index -1 marks a copy that is in neither list yet; Drop ignores it if it is freed in that
    // state.
    if (obj) obj->poolSlot() = Slot(-1, false);
    return obj;
}

// Only does the list keeping: unlike Spawn, it neither activates the copy nor takes a new one out
// from under the manager.
GameObject* GPoolManager::ObjectPool::Get()
{
    GameObject* obj = TakeIdle();
    if (!obj) obj = Create();
    if (obj) MarkSpawned(obj);
    return obj;
}

void GPoolManager::ObjectPool::Drop(GameObject& obj)
{
    const GameObject::PoolSlot& slot = obj.poolSlot();
    if (slot.index < 0) return;
    if (!slot.idle) {
        // Forget fills the hole with the last handed-out copy and corrects that copy's slot, so
        // this list has no gaps.
        if (Check(&obj)) Forget(&obj);
        return;
    }
    const size_t index = size_t(slot.index);
    if (index < _objectPool.size() && _objectPool[index] == &obj) {
        // With idle copies A, B, C, freeing B leaves A, null, C: C's slot still says 2, and
        // idleCount gives 3 - 1 = 2.
        _objectPool[index] = nullptr;
        ++m_Gaps;
    }
}

size_t GPoolManager::ObjectPool::idleCount() const { return _objectPool.size() - m_Gaps; }

std::vector<GameObject*>& GPoolManager::ObjectPool::GetSpawned(std::vector<GameObject*>& buffer) const
{
    buffer.assign(_spawned.begin(), _spawned.end());
    return buffer;
}

GameObject* GPoolManager::SpawnNew(ObjectPool* pool, std::string_view path)
{
    const std::string file(path);
    if (file.empty() || !eng::Templates::Exists(file)) {
        eng::Log::Error("Error Unable Spawn null Object");
        return nullptr;
    }
    if (!pool) {
        // The pool's index is the list size before the push, which is its own place. The
        // unique_ptr keeps its address steady while the list grows, so m_LastFound stays valid.
        m_Pools.push_back(std::make_unique<ObjectPool>(*this, file, int(m_Pools.size())));
        pool = m_LastFound = m_Pools.back().get();
    }
    GameObject* obj = pool->Create();
    if (!obj) return nullptr;
    return HandOut(*pool, obj);
}

void GPoolManager::ReturnToRoot(GameObject* obj)
{
    // A copy its user parented (line segments under their line) comes back to the root of the
    // manager's scene, so neither that parent's end nor a scene change takes it away.
    obj->transform().SetParent(nullptr, true);
    if (eng::Scene* home = gameObject().scene(); home && obj->scene() != home) eng::World::Get().MoveToScene(obj, *home);
}

void GPoolManager::DespawnUnknown(const GameObject* obj)
{
    if (!obj)
        eng::Log::Error("Error Unable Despawn null Object");
    else
        eng::Log::Warning("Unknown Despawn Object");
}

void GPoolManager::DespawnAll(std::string_view path)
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
    // Walks a snapshot because each give-back reorders the pool's list. It is a separate copy, as
    // a callback that despawns a whole pool would refill m_Buffer. Copies given back in the
    // meantime fail the check in DespawnAndReset and are skipped.
    std::vector<GameObject*> copy = pool->GetSpawned(m_Buffer);
    for (GameObject* o : copy)
        DespawnAndReset(*pool, o);
}

void GPoolManager::DespawnEverything()
{
    for (auto& p : m_Pools) {
        std::vector<GameObject*> copy = p->GetSpawned(m_Buffer);
        for (GameObject* o : copy)
            DespawnAndReset(*p, o);
    }
}

void GPoolManager::OnPooledObjectFreed(GameObject& object)
{
    const int index = object.poolSlot().pool;
    if (index >= 0 && size_t(index) < m_Pools.size()) m_Pools[size_t(index)]->Drop(object);
}

void GPoolManager::OnDestroy()
{
    // The idle copies go with the manager, as they would as its children; copies still handed
    // out stay with their users as ordinary objects.
    for (auto& p : m_Pools) {
        for (GameObject* o : p->_objectPool)
            if (o) {
                // Reset before the destroy, so the copy no longer names a pool and place when it
                // is freed.
                o->poolSlot() = {};
                eng::Destroy(o);
            }
        for (GameObject* o : p->_spawned) o->poolSlot() = {};
        p->_objectPool.clear();
        p->_spawned.clear();
        p->m_Gaps = 0;
    }
    // The pools themselves remain, with empty lists.
    m_LastFound = nullptr;
}

void GPoolManager::DiscardIdle()
{
    for (auto& p : m_Pools) {
        std::vector<GameObject*> idle;
        // The pool's list is emptied before anything is destroyed, so the loop runs over a vector
        // that no callback can change. The gap count is cleared with it, or idleCount would go
        // below zero and wrap.
        idle.swap(p->_objectPool);
        p->m_Gaps = 0;
        for (GameObject* o : idle)
            if (o) {
                o->poolSlot() = {};
                eng::Destroy(o);
            }
    }
}

void AutoDestroy::DestroyMyself() { eng::Destroy(&gameObject()); }

// Only hides the object: a pooled copy still counts as handed out until it is despawned.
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
        // The timer removes itself, so a recycled effect does not gather one more timer with every
        // use.
        eng::Destroy(this);
        GPoolManager::Instance()->Despawn(self);
    }
};
} // namespace

GameObject* FxManager::ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, eng::Transform* parent)
{
    GameObject* o = GPoolManager::Instance()->Spawn(fx);
    if (!o) return nullptr;
    // Placed while the copy is still at the root, so position and rotation are not taken relative
    // to the parent.
    o->transform().SetPositionAndRotation(position, rotation);
    if (parent) o->transform().SetParent(parent, true);
    return o;
}

GameObject* FxManager::ShowEffect(const std::string& fx, eng::Vec2 position, float rotation, eng::Transform* parent, float timer)
{
    GameObject* o = ShowEffect(fx, position, rotation, parent);
    // Without this timer, as in the overload above, giving the effect back is left to the caller.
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
