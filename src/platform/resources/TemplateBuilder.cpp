/*
 * Turns compiled nodes into live objects in two phases. BuildNode creates an object, attaches its
 * components, reads their fields and recurses into the children; a node that names another
 * template goes to BuildReference, which opens a new Scope and walks that file. Field readers that
 * need the whole tree queue a step through their FieldContext, and Finish runs the queue once
 * building is done. The contexts, scopes and files belong to the Instantiation, so the queued
 * steps can point into them.
 */
#include "platform/resources/TemplateBuilder.h"

#include <algorithm>
#include <string_view>

#include "platform/resources/Template.h"

namespace eng::templates {

namespace {

// Templates may include templates; a chain this deep is a mistake, not a design.
constexpr size_t kMaxIncludeDepth = 32;

GameObject* ChildNamed(GameObject& parent, std::string_view name)
{
    // Looks at direct children only; when several share the name, the first one wins.
    for (Transform* child : parent.transform().children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

} // namespace

// ---- References between objects of one instance -----------------------------------------------

GameObject* FieldContext::ResolveObject(const std::string& path)
{
    // Walks the path part by part from the object that holds the field, or from the top after a
    // leading "/". On Box/Body, "../Lid" steps up to Box and then down to its child Lid. An empty
    // path gives the object itself, and a part that is not found ends the walk with null.
    std::string_view rest = path;
    GameObject* current = m_Self;
    bool atSceneTop = false; // above a scene's root objects
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
        if (m_Scope->scene) {
            atSceneTop = true;
            current = nullptr;
        } else {
            // Still null while the tree is being built, because BuildReference sets it last. A "/"
            // reference therefore resolves only in a deferred step.
            current = m_Scope->root;
        }
    }
    while (current || atSceneTop) {
        if (rest.empty()) break;
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "a/b/" both reach b.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (atSceneTop) return nullptr;
            if (m_Scope->scene) {
                auto& roots = m_Scope->sceneRoots;
                // Scene roots may have a real parent, such as the validation holder, so going up
                // from one stops at a virtual top level instead. With roots Camera and Level,
                // "../Level" on Camera goes to that level and then finds Level among the roots.
                if (std::find(roots.begin(), roots.end(), current) != roots.end()) {
                    atSceneTop = true;
                    current = nullptr;
                    continue;
                }
            } else if (current == m_Scope->root) {
                return nullptr; // references stay inside the instance
            }
            Transform* parent = current->transform().parent();
            current = parent ? &parent->gameObject() : nullptr;
            continue;
        }
        if (atSceneTop) {
            atSceneTop = false;
            current = nullptr;
            for (GameObject* root : m_Scope->sceneRoots)
                if (root->name() == part) {
                    current = root;
                    break;
                }
            continue;
        }
        current = ChildNamed(*current, part);
    }
    // The scene's top level is not an object, so a path that ends there, such as "/", gives null.
    return atSceneTop ? nullptr : current;
}

// The context is queued with the step so that Finish can name the field if the step fails.
void FieldContext::Defer(std::function<void()> fn) { m_Build->m_Deferred.emplace_back(this, std::move(fn)); }

// ---- Building ---------------------------------------------------------------------------------

GameObject* Instantiation::BuildTemplate(const std::string& path, const Placement* overrides)
{
    return BuildReference(path, "", m_Parent, overrides);
}

std::vector<GameObject*> Instantiation::BuildScene(const CompiledFile& scene)
{
    // Contexts keep a pointer to this scope until Finish. Adding to the end of a deque does not
    // move its elements, so nested templates can open scopes of their own meanwhile.
    Scope& scope = m_Scopes.emplace_back();
    scope.scene = true;
    for (const CompiledNode& node : scene.roots) scope.sceneRoots.push_back(BuildNode(scene, node, m_Parent, scope, nullptr));
    return scope.sceneRoots;
}

GameObject* Instantiation::BuildReference(const std::string& templatePath, const std::string& referencedAt, Transform* parent,
                                          const Placement* overrides)
{
    auto prefix = [&] { return referencedAt.empty() ? std::string() : referencedAt + ": "; };
    auto suffix = [&] { return referencedAt.empty() ? std::string() : " (included at " + referencedAt + ")"; };

    std::string error;
    std::shared_ptr<const CompiledFile> file = TemplateCache().Get(templatePath, error);
    if (!file) {
        // A missing file is the fault of the place that names it, so that place leads the message.
        // An error within the file comes first in its own message, with the including place added
        // behind.
        if (error.empty()) throw TemplateError(prefix() + "template \"" + templatePath + "\" not found");
        throw TemplateError(error + suffix());
    }
    // Only templates still being built are listed: A including B including A is refused, while A
    // including B twice side by side is fine.
    if (std::find(m_Including.begin(), m_Including.end(), templatePath) != m_Including.end())
        throw TemplateError(prefix() + "template \"" + templatePath + "\" includes itself");
    // 32 templates may be open at once; the 33rd is refused.
    if (m_Including.size() >= kMaxIncludeDepth)
        throw TemplateError(prefix() + "templates nested more than " + std::to_string(kMaxIncludeDepth) + " deep");

    m_Files.push_back(file);
    m_Including.push_back(templatePath);
    Scope& scope = m_Scopes.emplace_back();
    GameObject* root = nullptr;
    try {
        root = BuildNode(*file, file->roots.front(), parent, scope, overrides);
    } catch (const TemplateError& e) {
        // Each including level adds its place on the way out, innermost first. Errors thrown later
        // by Finish do not pass through here and carry only the field's own place.
        throw TemplateError(e.what() + suffix());
    }
    scope.root = root;
    m_Including.pop_back();

    // A template whose root is itself a reference (a variant) is recorded under its own path.
    if (auto* instance = root->GetComponent<TemplateInstance>()) instance->path = templatePath;
    else root->AddComponent<TemplateInstance>(templatePath);
    return root;
}

GameObject* Instantiation::BuildNode(const CompiledFile& file, const CompiledNode& node, Transform* parent, Scope& scope,
                                     const Placement* overrides)
{
    if (node.isReference()) {
        // The outermost value wins: what the caller passes beats this node's placement, which in
        // turn beats the root of the nested template.
        Placement placement = node.placement.OverriddenBy(overrides);
        GameObject* root = BuildReference(node.templatePath, At(file.file, node.path), parent, &placement);
        for (const CompiledComponent& over : node.fieldOverrides) {
            Component* target = nullptr;
            // Only the first matching component gets the override.
            for (auto& c : root->components())
                if (over.type->isInstance(*c)) {
                    target = c.get();
                    break;
                }
            if (!target)
                throw TemplateError(At(file.file, node.path, "fields") + ": the root of \"" + node.templatePath + "\" has no " +
                                    over.type->name + " component");
            // Read after the nested template's own deferred steps, so an override (even to null)
            // is the value that stays.
            for (const CompiledField& field : over.fields) ReadField(file, node, field, *target, *root, scope, /*deferred=*/true);
        }
        return root;
    }

    // Every value is dereferenced below, so the merged placement must have all of them set.
    const Placement p = node.placement.OverriddenBy(overrides);
    GameObject* object = GameObject::Create(*p.name, parent);
    // Recorded before anything below can throw, so a half-built object is still found by
    // DestroyBuilt. Deeper objects are left out because they go with their ancestor.
    if (parent == m_Parent) m_TopLevel.emplace_back(object);
    // Deactivate before anything is attached, so nothing has to be refreshed.
    if (!*p.active) object->SetActive(false);
    object->SetLayer(node.layer);
    object->SetTag(node.tag);
    Transform& t = object->transform();
    t.SetLocalPosition(*p.position);
    t.SetLocalRotation(*p.rotation);
    t.SetLocalScale(*p.scale);
    t.SetLocalZ(*p.z);

    for (const CompiledComponent& entry : node.components) {
        std::unique_ptr<Component> made;
        try {
            made = entry.type->create();
        } catch (const std::exception& e) {
            throw TemplateError(At(file.file, node.path, entry.type->name) + ": could not be created: " + e.what());
        }
        // Fields are read right after each attach, so a reader that looks at its own object during
        // the build sees only the components up to this one.
        Component* component = object->AttachComponent(std::move(made));
        for (const CompiledField& field : entry.fields) ReadField(file, node, field, *component, *object, scope);
    }
    // Overrides apply to the root only, so children get none.
    for (const CompiledNode& child : node.children) BuildNode(file, child, &t, scope, nullptr);
    return object;
}

void Instantiation::ReadField(const CompiledFile& file, const CompiledNode& node, const CompiledField& field, Component& component,
                              GameObject& self, Scope& scope, bool deferred)
{
    // The context stores the addresses of the file, node and label, so these must be the compiled
    // file's own objects and never temporaries.
    FieldContext& ctx = m_Contexts.emplace_back(*this, self, scope, file, node, field.label);
    if (deferred) {
        // Say the nested template queued step 0 for this field. The override becomes step 1, and a
        // reference it defers in turn becomes step 2, so the override's value is written last.
        ctx.Defer([&field, &component, &ctx] { field.info->read(component, field.value, ctx); });
        return;
    }
    try {
        field.info->read(component, field.value, ctx);
    } catch (const TemplateError&) {
        throw;
    } catch (const std::exception& e) {
        throw TemplateError(ctx.Where() + ": " + e.what());
    }
}

void Instantiation::Finish()
{
    // Steps may defer more steps: walk by index.
    for (size_t i = 0; i < m_Deferred.size(); ++i) {
        FieldContext* ctx = m_Deferred[i].first;
        // Moved out before it runs: a step that defers another can make the vector reallocate,
        // which would destroy the function while it is executing.
        std::function<void()> step = std::move(m_Deferred[i].second);
        try {
            step();
        } catch (const TemplateError&) {
            throw;
        } catch (const std::exception& e) {
            throw TemplateError(ctx->Where() + ": " + e.what());
        }
    }
    m_Deferred.clear();
}

void Instantiation::DestroyBuilt()
{
    // Queued steps hold references to components that are about to be destroyed, so they are
    // dropped first.
    m_Deferred.clear();
    for (auto& ref : m_TopLevel)
        if (GameObject* object = ref.Get()) World::Get().DestroyImmediate(object);
    m_TopLevel.clear();
}

} // namespace eng::templates
