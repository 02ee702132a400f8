/*
 * Stores the registered component types by name and turns calls written in templates into
 * listeners. Registration fills the registry; binding then looks up each component's type there
 * and searches its methods through the base chain.
 */
#include "platform/core/Reflection.h"

namespace eng {

TypeRegistry& TypeRegistry::Get()
{
    // Created on first use, because components register from static initialisers whose order
    // across source files is not fixed.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const
{
    auto it = m_Types.find(name);
    return it == m_Types.end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::Add(const std::string& name)
{
    // Adding a name twice returns the same entry, and the entry's address stays fixed as the map
    // grows.
    auto& slot = m_Types[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    return *slot;
}

std::vector<std::string> TypeRegistry::Names() const
{
    std::vector<std::string> out;
    for (auto& [k, v] : m_Types) out.push_back(k);
    return out;
}

const TypeInfo* TypeInfo::base() const
{
    // A type naming itself as base would make the lookups below loop forever.
    return baseName.empty() || baseName == name ? nullptr : TypeRegistry::Get().Find(baseName);
}

const FieldInfo* TypeInfo::FindField(const std::string& field) const
{
    // Starts at the most derived type, so its field wins over a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const
{
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

const char* TypeNameOf(const Component& c) { return c.TypeName(); }

std::function<void(const Json&)> BindPersistentCall(const PersistentCall& call, LoadContext& ctx)
{
    GameObject* target = ctx.ResolveObject(call.target);
    // Fail throws, so target is not null past this line.
    if (!target) ctx.Fail("event target \"" + call.target + "\" not found");
    const TypeInfo* type = call.component.empty() ? nullptr : TypeRegistry::Get().Find(call.component);
    if (!call.component.empty() && !type) ctx.Fail("unknown component \"" + call.component + "\" in event");
    // Find the component: the named type, or the first component that has the method.
    for (auto& c : target->components()) {
        const TypeInfo* ct = TypeRegistry::Get().Find(c->TypeName());
        if (!ct) continue;
        // Subclasses of the named type pass too, and the method is looked up from the component's
        // own type.
        if (type && !type->isInstance(*c)) continue;
        if (const MethodInfo* m = ct->FindMethod(call.method)) {
            // The listener holds a weak reference, so it does nothing once the component is
            // destroyed.
            Ref<Component> ref(c.get());
            auto invoke = m->invoke;
            return [ref, invoke](const Json& arg) {
                if (Component* comp = ref.Get()) invoke(*comp, arg);
            };
        }
    }
    ctx.Fail("no method \"" + call.method + "\" on " + (call.component.empty() ? std::string("any component") : call.component) +
             " of \"" + call.target + "\"");
}

} // namespace eng
