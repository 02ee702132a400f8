#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/Singletons.h"
#include "platform/resources/Template.h"

// Recycles objects that come and go many times a second (candy drops, line segments, flying
// coins), one pool per template. Idle copies wait inactive under the manager.
class GPoolManager : public MonoSingleton<GPoolManager> {
    INKFROG_COMPONENT(GPoolManager, eng::Component)
public:
    class ObjectPool {
    public:
        ObjectPool(GPoolManager& owner, std::string templatePath, int index = -1)
            : m_Owner(owner), _gameObject(std::move(templatePath)), m_Index(index) {}
        const std::string& gameObject() const { return _gameObject; }
        // The most recently returned idle copy still alive, or a new one; null when the template
        // cannot be made.
        eng::GameObject* Get();
        eng::GameObject* Create();
        void Push(eng::GameObject* obj);
        // Whether this pool has `obj` handed out right now.
        bool Check(const eng::GameObject* obj) const;
        std::vector<eng::GameObject*>& GetSpawned(std::vector<eng::GameObject*>& buffer) const;
        size_t idleCount() const { return _objectPool.size(); }
        size_t spawnedCount() const { return _spawned.size(); }

    private:
        friend class GPoolManager;
        GPoolManager& m_Owner;
        std::string _gameObject;
        int m_Index; // among the manager's pools; handed-out copies carry it in their pool slot
        std::vector<eng::Ref<eng::GameObject>> _objectPool; // idle, last in first out
        // Handed out; each copy's pool slot holds its place here, so giving one back costs the
        // same with ten copies out or a thousand, and needs no map.
        std::vector<eng::Ref<eng::GameObject>> _spawned;

        void Forget(eng::GameObject* obj);
    };

    // A copy of the template, active and without parent; null when the template is missing.
    eng::GameObject* Spawn(const std::string& templatePath);
    eng::GameObject* Spawn(const eng::TemplateRef& ref) { return Spawn(ref.path); }
    void Despawn(eng::GameObject* obj);
    void DespawnAll(const std::string& templatePath);
    void DespawnAll(const eng::TemplateRef& ref) { DespawnAll(ref.path); }
    void DespawnEverything();
    void DespawnAndReset(ObjectPool& pool, eng::GameObject* obj);

    const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return m_Pools; }

private:
    ObjectPool* FindPool(const std::string& templatePath);
    ObjectPool* PoolOf(const eng::GameObject* obj);
    std::vector<std::unique_ptr<ObjectPool>> m_Pools;
    std::vector<eng::GameObject*> m_Buffer;
};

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
