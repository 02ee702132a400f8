#pragma once

// Builds objects from compiled template and scene files. One Instantiation is one build: it owns
// the load contexts that field readers keep for their deferred steps, so it lives until those
// steps have run. Use Construct(), which wraps the build in a construction scope and removes
// everything on failure.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/resources/CompiledTemplate.h"

namespace eng::templates {

// The objects that "/" and ".." in a reference can reach: one template instance, or the root
// objects of a scene file.
struct Scope {
    GameObject* root = nullptr;
    bool scene = false;
    std::vector<GameObject*> sceneRoots;
};

class Instantiation;

class FieldContext final : public LoadContext {
public:
    FieldContext(Instantiation& build, GameObject& self, Scope& scope, const CompiledFile& file, const CompiledNode& node, const std::string& what)
        : m_Build(&build), m_Self(&self), m_Scope(&scope), m_File(&file), m_Node(&node), m_What(&what)
    {
    }
    GameObject& Self() override { return *m_Self; }
    GameObject* ResolveObject(const std::string& path) override;
    void Defer(std::function<void()> fn) override;
    std::string Where() const override { return At(m_File->file, m_Node->path, *m_What); }

private:
    Instantiation* m_Build;
    GameObject* m_Self;
    Scope* m_Scope;
    const CompiledFile* m_File;
    const CompiledNode* m_Node;
    const std::string* m_What;
};

class Instantiation {
public:
    explicit Instantiation(Transform* parent) : m_Parent(parent) {}

    // The template at `path` under the parent, with its root's placement overridden. Throws
    // TemplateError.
    GameObject* BuildTemplate(const std::string& path, const Placement* overrides);
    // Every object of a scene file, in order, under the parent.
    std::vector<GameObject*> BuildScene(const CompiledFile& scene);
    // Runs the deferred steps (references, events) once the whole tree exists.
    void Finish();
    // Destroys every object built so far.
    void DestroyBuilt();

private:
    friend class FieldContext;

    GameObject* BuildNode(const CompiledFile& file, const CompiledNode& node, Transform* parent, Scope& scope, const Placement* overrides);
    GameObject* BuildReference(const std::string& templatePath, const std::string& referencedAt, Transform* parent, const Placement* overrides);
    void ReadField(const CompiledFile& file, const CompiledNode& node, const CompiledField& field, Component& component, GameObject& self,
                   Scope& scope, bool deferred = false);

    Transform* m_Parent;
    std::vector<Ref<GameObject>> m_TopLevel;           // removed on failure (their subtrees go with them)
    std::deque<FieldContext> m_Contexts;               // stable addresses: deferred steps point at them
    std::deque<Scope> m_Scopes;
    std::vector<std::pair<FieldContext*, std::function<void()>>> m_Deferred;
    std::vector<std::shared_ptr<const CompiledFile>> m_Files; // the files being built stay alive
    std::vector<std::string> m_Including;              // template paths being built, innermost last
};

// Runs `build` (given the Instantiation) in a construction scope, then the deferred steps. On
// failure everything built is destroyed before the scope closes (so none of it wakes) and the
// TemplateError is thrown.
template <class Build>
auto Construct(Transform* parent, Build&& build) -> decltype(build(std::declval<Instantiation&>()))
{
    Instantiation inst(parent);
    decltype(build(inst)) result{};
    std::unique_ptr<TemplateError> error;
    {
        World::ConstructionScope scope;
        try {
            result = build(inst);
            inst.Finish();
        } catch (const TemplateError& e) {
            error = std::make_unique<TemplateError>(e);
        } catch (const std::exception& e) {
            error = std::make_unique<TemplateError>(e.what());
        }
        if (error) inst.DestroyBuilt();
    }
    if (error) throw TemplateError(*error);
    return result;
}

} // namespace eng::templates
