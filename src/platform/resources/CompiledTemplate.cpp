/*
 * Checks the JSON of template and scene files and turns it into trees of CompiledNode, so that
 * mistakes are reported with file and object path. Compile picks the file's shape and calls
 * Compiler::Node for each root, which calls itself for the children. Component types and field
 * names are looked up through the TypeRegistry here, while field values stay JSON. A mistake is
 * thrown as TemplateError and travels up to CompiledCache::Get, which turns it into a null result
 * and a message. Good results are kept there until the resource generation changes.
 */
#include "platform/resources/CompiledTemplate.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Layers.h"
#include "platform/resources/Resources.h"

namespace eng::templates {

namespace {

// Reads plain values (names, vectors, numbers) while checking a file: there is no object yet,
// so only Fail and Where are meaningful.
class CompileContext final : public LoadContext {
public:
    explicit CompileContext(std::string where) : m_Where(std::move(where)) {}
    // A codec that asks for the object or defers work throws, as neither can be honoured yet;
    // ResolveObject answers null instead.
    GameObject& Self() override { throw TemplateError(m_Where + ": no object while the file is read"); }
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    void Defer(std::function<void()>) override { throw TemplateError(m_Where + ": nothing can be deferred while the file is read"); }
    std::string Where() const override { return m_Where; }

private:
    std::string m_Where;
};

template <class T>
T ReadValue(const Json& json, const std::string& where)
{
    T value{};
    CompileContext ctx(where);
    FieldCodec<T>::Read(value, json, ctx);
    return value;
}

// A key has to be listed here and read in Node: unlisted ones are refused as unknown, and a listed
// one that nothing reads would pass silently.
constexpr std::array<std::string_view, 10> kPlainKeys{"name", "active", "layer", "tag", "position", "rotation", "scale", "z", "components", "children"};
constexpr std::array<std::string_view, 8> kReferenceKeys{"template", "name", "active", "position", "rotation", "scale", "z", "fields"};

template <size_t N>
bool Allowed(const std::array<std::string_view, N>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string LastSegment(const std::string& path)
{
    // "Enemies/Slime" gives "Slime"; a path without a slash is returned whole.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Compiler {
public:
    // Keeps a reference, so the string has to outlive the compiler; Compile passes the one inside
    // its result.
    Compiler(const std::string& file) : m_File(file) {}

    // Works out the node's path first, since later messages quote it, then refuses unknown keys,
    // reads the placement, and finally splits: a template reference returns early, a plain object
    // goes on to layer, tag, components and children. Errors found before the path is known use
    // defaultName instead.
    CompiledNode Node(const Json& j, const std::string& parentPath, const std::string& defaultName)
    {
        auto join = [&](const std::string& name) { return parentPath.empty() ? name : parentPath + "/" + name; };
        if (!j.is_object()) throw TemplateError(At(m_File, join(defaultName), "expected an object"));

        CompiledNode node;
        bool reference = j.contains("template");
        std::string templatePath;
        if (reference) {
            const Json& t = j["template"];
            if (!t.is_string()) throw TemplateError(At(m_File, join(defaultName), "template") + ": expected a template path");
            templatePath = t.get<std::string>();
        }
        std::optional<std::string> name;
        if (j.contains("name")) name = ReadValue<std::string>(j["name"], At(m_File, join(defaultName), "name"));
        // An explicit name wins, then a reference takes the last part of its template path: under
        // "Board", {"template": "Items/Crate"} gets "Board/Crate". Unnamed siblings can share a
        // path, so it does not identify a node uniquely.
        node.path = join(name ? *name : reference ? LastSegment(templatePath) : defaultName);

        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (reference ? Allowed(kReferenceKeys, key) : Allowed(kPlainKeys, key)) continue;
            std::string message = At(m_File, node.path) + ": unknown key \"" + key + "\"";
            if (reference && Allowed(kPlainKeys, key))
                message += " (a template reference takes only template, name, active, position, rotation, scale, z and fields)";
            throw TemplateError(message);
        }

        // Takes the optional, not the name worked out for the path: a reference without a name
        // leaves it unset, like the other placement values it does not give.
        node.placement.name = name;
        if (j.contains("active")) node.placement.active = ReadValue<bool>(j["active"], Where(node, "active"));
        if (j.contains("position")) node.placement.position = ReadValue<Vec2>(j["position"], Where(node, "position"));
        if (j.contains("rotation")) node.placement.rotation = ReadValue<float>(j["rotation"], Where(node, "rotation"));
        if (j.contains("scale")) node.placement.scale = Scale(j["scale"], Where(node, "scale"));
        if (j.contains("z")) node.placement.z = ReadValue<float>(j["z"], Where(node, "z"));

        if (reference) {
            // Only the form of the path is checked; the template it names is not loaded here, so
            // whether it exists is left open.
            std::string why;
            if (!Resources::IsValidPath(templatePath, &why))
                throw TemplateError(Where(node, "template") + ": template path \"" + templatePath + "\" refused: " + why);
            node.templatePath = templatePath;
            if (j.contains("fields")) node.fieldOverrides = FieldOverrides(j["fields"], node);
            return node;
        }

        // A plain object ends up with a full placement: {"position": [2, 3]} gives position (2,
        // 3), active true, rotation 0, scale (1, 1) and z 0, named defaultName.
        node.placement = Placement{std::string(name ? *name : defaultName), true, Vec2{0, 0}, 0.0f, Vec2{1, 1}, 0.0f}.OverriddenBy(&node.placement);
        if (j.contains("layer")) node.layer = Layer(j["layer"], Where(node, "layer"));
        if (j.contains("tag")) node.tag = ReadValue<std::string>(j["tag"], Where(node, "tag"));
        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array()) throw TemplateError(Where(node, "components") + ": expected an array of components");
            for (size_t i = 0; i < list.size(); ++i) node.components.push_back(ComponentEntry(list[i], node, i));
        }
        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) throw TemplateError(Where(node, "children") + ": expected an array of objects");
            node.children.reserve(list.size());
            for (const Json& child : list) node.children.push_back(Node(child, node.path, "GameObject"));
        }
        return node;
    }

private:
    std::string Where(const CompiledNode& node, const std::string& what) const { return At(m_File, node.path, what); }

    static Vec2 Scale(const Json& j, const std::string& where)
    {
        // A single number scales both axes: 2 gives (2, 2).
        if (j.is_number()) {
            float s = j.get<float>();
            return {s, s};
        }
        return ReadValue<Vec2>(j, where);
    }

    static int Layer(const Json& j, const std::string& where)
    {
        if (j.is_string()) {
            int layer = Layers::NameToLayer(j.get<std::string>());
            if (layer < 0) throw TemplateError(where + ": unknown layer \"" + j.get<std::string>() + "\"");
            return layer;
        }
        if (j.is_number_integer()) {
            // Checked as 64 bits before narrowing, so a number too big for an int cannot wrap into
            // the valid range.
            int64_t layer = j.get<int64_t>();
            if (layer < 0 || layer >= Layers::kCount) throw TemplateError(where + ": layer " + std::to_string(layer) + " is out of range 0-31");
            return int(layer);
        }
        throw TemplateError(where + ": expected a layer name or number");
    }

    // The address of the returned type is stored in the compiled components, so registered types
    // must stay put while compiled files are alive.
    const TypeInfo& Type(const std::string& typeName, const std::string& where) const
    {
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) throw TemplateError(where + ": unknown component type \"" + typeName + "\"");
        return *type;
    }

    // Checks the name alone; the value is passed on as JSON and its type is not looked at. The
    // label, such as "SpriteRenderer.color", goes with it.
    CompiledField Field(const TypeInfo& type, const std::string& fieldName, const Json& value, const CompiledNode& node) const
    {
        std::string label = type.name + "." + fieldName;
        const FieldInfo* info = type.FindField(fieldName);
        if (!info) throw TemplateError(Where(node, label) + ": unknown field (" + type.name + " and its bases have no field \"" + fieldName + "\")");
        return CompiledField{info, std::move(label), value};
    }

    CompiledComponent ComponentEntry(const Json& j, const CompiledNode& node, size_t index) const
    {
        std::string where = Where(node, "components[" + std::to_string(index) + "]");
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            throw TemplateError(where + ": expected an object with a \"type\"");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo& type = Type(typeName, where);
        if (!type.create) throw TemplateError(where + ": component type \"" + typeName + "\" cannot be created (abstract)");
        CompiledComponent out{&type, {}};
        // "type" chose the component and is no field; every other key has to be one.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "type") out.fields.push_back(Field(type, it.key(), it.value(), node));
        return out;
    }

    std::vector<CompiledComponent> FieldOverrides(const Json& j, const CompiledNode& node) const
    {
        std::string where = Where(node, "fields");
        if (!j.is_object()) throw TemplateError(where + ": expected {\"ComponentType\": {\"m_Field\": value}}");
        std::vector<CompiledComponent> out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Unlike in ComponentEntry, type.create is not required, so an abstract type may be
            // named here.
            const TypeInfo& type = Type(it.key(), where);
            if (!it.value().is_object()) throw TemplateError(where + "." + it.key() + ": expected an object of fields");
            CompiledComponent c{&type, {}};
            for (auto f = it.value().begin(); f != it.value().end(); ++f) c.fields.push_back(Field(type, f.key(), f.value(), node));
            out.push_back(std::move(c));
        }
        return out;
    }

    const std::string& m_File;
};

} // namespace

// Values set in over win one by one and the rest stay: position (1, 2) and rotation 30 overridden
// by a lone position (5, 5) give (5, 5) and 30. Null changes nothing.
Placement Placement::OverriddenBy(const Placement* over) const
{
    if (!over) return *this;
    Placement p = *this;
    if (over->name) p.name = over->name;
    if (over->active) p.active = over->active;
    if (over->position) p.position = over->position;
    if (over->rotation) p.rotation = over->rotation;
    if (over->scale) p.scale = over->scale;
    if (over->z) p.z = over->z;
    return p;
}

// Builds the prefix of the error messages, as in "a.json: Board/Crate: position"; an empty what is
// left out with its colon.
std::string At(const std::string& file, const std::string& objectPath, const std::string& what)
{
    std::string s = file + ": " + objectPath;
    if (!what.empty()) s += ": " + what;
    return s;
}

std::shared_ptr<const CompiledFile> Compile(const Json& json, const std::string& path, const std::string& file, FileKind kind)
{
    auto out = std::make_shared<CompiledFile>();
    out->path = path;
    out->file = file;
    out->kind = kind;
    Compiler compiler(out->file);
    if (kind == FileKind::Template) {
        // The whole document is the single root, named after the path's last part unless it gives
        // a name or is itself a reference.
        out->roots.push_back(compiler.Node(json, "", LastSegment(path)));
        return out;
    }
    if (!json.is_object()) throw TemplateError(file + ": expected {\"objects\": [...]}");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects") throw TemplateError(file + ": unknown key \"" + it.key() + "\" (a scene file holds only \"objects\")");
    // A scene without "objects" is valid and has no roots.
    if (json.contains("objects")) {
        const Json& objects = json["objects"];
        if (!objects.is_array()) throw TemplateError(file + ": objects: expected an array of objects");
        for (const Json& node : objects) out->roots.push_back(compiler.Node(node, "", "GameObject"));
    }
    return out;
}

std::shared_ptr<const CompiledFile> CompiledCache::Get(const std::string& path, std::string& error)
{
    error.clear();
    // A new generation drops everything before the lookup, so entries of an earlier one are not
    // returned. Callers that still hold a shared_ptr keep their old copy alive.
    if (uint64_t g = Resources::Generation(); g != m_Generation) {
        m_Files.clear();
        m_Generation = g;
    }
    if (auto it = m_Files.find(path); it != m_Files.end()) return it->second;
    // Failures are not stored, so a file that failed is loaded again on the next call.
    JsonDocument doc = Resources::LoadJson(path);
    if (!doc) {
        error = doc.error;
        return nullptr;
    }
    try {
        auto compiled = Compile(*doc.json, path, doc.file, m_Kind);
        m_Files.emplace(path, compiled);
        return compiled;
    } catch (const TemplateError& e) {
        error = e.what();
        return nullptr;
    }
}

CompiledCache& TemplateCache()
{
    static CompiledCache cache(FileKind::Template);
    return cache;
}

CompiledCache& SceneCache()
{
    // Kept apart from the templates because entries are keyed by path alone, while the kind
    // decides how a file is read.
    static CompiledCache cache(FileKind::Scene);
    return cache;
}

} // namespace eng::templates
