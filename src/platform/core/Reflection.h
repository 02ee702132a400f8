#pragma once

// Reflection for components: each registered class names its template fields and the methods that
// events in templates may call. A new component needs only a few lines:
//
//   class Spinner : public eng::Component {
//       INKFROG_COMPONENT(Spinner, eng::Component)
//   public:
//       static void Reflect(eng::TypeBuilder<Spinner>& t)
//       {
//           t.Field("m_Speed", &Spinner::m_Speed);
//           t.Method("Reverse", &Spinner::Reverse);
//       }
//       void Reverse();
//   private:
//       float m_Speed = 90;
//   };
//   INKFROG_REGISTER_COMPONENT(Spinner)   // in the .cpp
//
// Field values come from JSON; FieldCodec<T> reads one type and can be specialised by other
// modules (sprites, audio clips, templates). References to other objects of the same template
// are resolved after the whole tree has been built.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace eng {

using Json = nlohmann::json;

// Raised for malformed authored data; the message names the file and the field.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader may ask of the loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object whose component is being loaded.
    virtual GameObject& Self() = 0;
    // An object of the same instance by path relative to Self(): "" or "." is Self, "Child/Grand",
    // "../Sibling"; a leading "/" starts at the instance's root. Null when there is none.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    // Runs after the whole tree exists (object references are resolved here).
    virtual void Defer(std::function<void()> fn) = 0;
    // "Items/Pipe.json: Root/Spout: Pipe.m_Interval" -- for error messages.
    virtual std::string Where() const = 0;
    [[noreturn]] void Fail(const std::string& message) { throw TemplateError(Where() + ": " + message); }
};

template <class T, class Enable = void>
struct FieldCodec; // static void Read(T& value, const Json& json, LoadContext& ctx);

namespace detail {
inline void Expect(bool ok, LoadContext& ctx, const char* what)
{
    if (!ok) ctx.Fail(std::string("expected ") + what);
}
} // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, LoadContext& c)
    {
        if (j.is_number_integer()) { v = j.get<int64_t>() != 0; return; }
        detail::Expect(j.is_boolean(), c, "a boolean");
        v = j.get<bool>();
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const Json& j, LoadContext& c)
    {
        detail::Expect(j.is_number_integer() || (j.is_number_float() && j.get<double>() == double(int64_t(j.get<double>()))), c, "an integer");
        v = T(j.get<int64_t>());
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& v, const Json& j, LoadContext& c)
    {
        detail::Expect(j.is_number(), c, "a number");
        v = j.get<T>();
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, const Json& j, LoadContext& c)
    {
        detail::Expect(j.is_number_integer(), c, "an integer (enumeration value)");
        v = T(j.get<int64_t>());
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, LoadContext& c)
    {
        detail::Expect(j.is_string(), c, "a string");
        v = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& v, const Json& j, LoadContext& c)
    {
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) { v = {j[0].get<float>(), j[1].get<float>()}; return; }
        detail::Expect(j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number(), c, "a 2-vector [x, y] or {\"x\":..,\"y\":..}");
        v = {j["x"].get<float>(), j["y"].get<float>()};
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(Vec3& v, const Json& j, LoadContext& c)
    {
        if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
            for (auto& e : j) detail::Expect(e.is_number(), c, "a 3-vector of numbers");
            v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
            return;
        }
        detail::Expect(j.is_object() && j.contains("x") && j.contains("y"), c, "a 3-vector");
        v = {j["x"].get<float>(), j["y"].get<float>(), j.value("z", 0.0f)};
    }
};
template <>
struct FieldCodec<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] floats.
    static void Read(Color& v, const Json& j, LoadContext& c)
    {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (!s.empty() && s[0] == '#') s = s.substr(1);
            bool hex = (s.size() == 6 || s.size() == 8) && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            detail::Expect(hex, c, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            uint32_t n = uint32_t(std::stoul(s, nullptr, 16));
            if (s.size() == 6) v = Color::FromHex(n);
            else v = Color::FromBytes(uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n));
            return;
        }
        detail::Expect(j.is_array() && (j.size() == 3 || j.size() == 4), c, "a colour");
        for (auto& e : j) detail::Expect(e.is_number(), c, "a colour of numbers");
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, const Json& j, LoadContext& c)
    {
        detail::Expect(j.is_array(), c, "an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(v[i], j[i], c);
    }
};

// A reference to an object of the same template: "path" (relative) -- resolved after construction.
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(Ref<GameObject>& v, const Json& j, LoadContext& c)
    {
        if (j.is_null()) { v.Reset(); return; }
        detail::Expect(j.is_string(), c, "an object path");
        std::string path = j.get<std::string>();
        std::string where = c.Where();
        c.Defer([&v, &c, path, where] {
            GameObject* o = c.ResolveObject(path);
            if (!o) throw TemplateError(where + ": no object at path \"" + path + "\"");
            v = o;
        });
    }
};

const char* TypeNameOf(const Component& c);

// A component reference: "path" to the object; the first component of type T on it is taken.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(Ref<T>& v, const Json& j, LoadContext& c)
    {
        if (j.is_null()) { v.Reset(); return; }
        detail::Expect(j.is_string(), c, "an object path");
        std::string path = j.get<std::string>();
        std::string where = c.Where();
        c.Defer([&v, &c, path, where] {
            GameObject* o = c.ResolveObject(path);
            if (!o) throw TemplateError(where + ": no object at path \"" + path + "\"");
            T* comp = o->GetComponent<T>();
            if (!comp) throw TemplateError(where + ": object \"" + path + "\" has no component of the required type");
            v = comp;
        });
    }
};
// Same, for raw pointers: resolved once; the holder must not outlive the tree.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>>> {
    static void Read(T*& v, const Json& j, LoadContext& c)
    {
        if (j.is_null()) { v = nullptr; return; }
        detail::Expect(j.is_string(), c, "an object path");
        std::string path = j.get<std::string>();
        std::string where = c.Where();
        c.Defer([&v, &c, path, where] {
            GameObject* o = c.ResolveObject(path);
            if (!o) throw TemplateError(where + ": no object at path \"" + path + "\"");
            if constexpr (std::is_same_v<T, GameObject>) {
                v = o;
            } else {
                v = o->GetComponent<T>();
                if (!v) throw TemplateError(where + ": object \"" + path + "\" has no component of the required type");
            }
        });
    }
};

// ---- Type registry -------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
};
struct MethodInfo {
    std::string name;
    // `arg` is the static argument written in the template, or the event's own argument, or null.
    std::function<void(Component&, const Json& arg)> invoke;
};

struct TypeInfo {
    std::string name;
    std::string baseName;
    std::function<std::unique_ptr<Component>()> create; // null for abstract classes
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(const std::string& field) const;
    const MethodInfo* FindMethod(const std::string& method) const;
    const TypeInfo* base() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(const std::string& name) const;
    TypeInfo& Add(const std::string& name);
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> m_Types;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}

    template <class V>
    TypeBuilder& Field(const std::string& name, V T::*member)
    {
        m_Info.fields.push_back({name, [member](Component& c, const Json& j, LoadContext& ctx) {
                                     FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
                                 }});
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*fn)())
    {
        m_Info.methods.push_back({name, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Method(const std::string& name, void (T::*fn)(A))
    {
        using Arg = std::remove_cvref_t<A>;
        m_Info.methods.push_back({name, [fn](Component& c, const Json& j) {
                                      Arg a{};
                                      if (!j.is_null()) a = j.get<Arg>();
                                      (static_cast<T&>(c).*fn)(a);
                                  }});
        return *this;
    }

private:
    TypeInfo& m_Info;
};

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

template <class T>
bool RegisterComponent(const char* name)
{
    TypeInfo& info = TypeRegistry::Get().Add(name);
    info.name = name;
    if constexpr (requires { T::ReflectBase::kTypeName; }) info.baseName = T::ReflectBase::kTypeName;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] {
            auto c = std::unique_ptr<Component>(new T());
            c->SetHooks(Component::HooksOf<T>());
            return c;
        };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (HasReflect<T>::value) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
    return true;
}

// A template-connected call: object path + component type + method (+ static argument).
struct PersistentCall {
    std::string target;
    std::string component;
    std::string method;
    Json arg;
};

// Turns a persistent call into a listener (resolved after construction). Throws TemplateError
// when the target, component or method does not exist.
std::function<void(const Json&)> BindPersistentCall(const PersistentCall& call, LoadContext& ctx);

// Events in templates: [{"target": "../Menu", "component": "Menu", "method": "OnPlay", "arg": 3}].
template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Read(Event<Args...>& ev, const Json& j, LoadContext& c)
    {
        detail::Expect(j.is_array(), c, "a list of calls");
        for (auto& e : j) {
            detail::Expect(e.is_object() && e.contains("method") && e["method"].is_string(), c, "a call {\"target\", \"component\", \"method\"}");
            PersistentCall call{e.value("target", std::string{}), e.value("component", std::string{}), e["method"].get<std::string>(),
                                e.contains("arg") ? e["arg"] : Json()};
            Event<Args...>* evp = &ev;
            c.Defer([evp, call, &c] {
                auto fn = BindPersistentCall(call, c);
                bool hasStatic = !call.arg.is_null();
                evp->AddListener([fn, hasStatic, staticArg = call.arg](Args... args) {
                    if constexpr (sizeof...(Args) == 1) {
                        if (!hasStatic) {
                            fn(Json(args...));
                            return;
                        }
                    }
                    fn(staticArg);
                });
            });
        }
    }
};

} // namespace eng

#define INKFROG_COMPONENT(Type, BaseType)                           \
public:                                                             \
    static constexpr const char* kTypeName = #Type;                 \
    using ReflectBase = BaseType;                                   \
    const char* TypeName() const override { return #Type; }         \
                                                                    \
private:

#define INKFROG_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool s_Registered_##Type = ::eng::RegisterComponent<Type>(#Type);
