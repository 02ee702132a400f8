#pragma once

// The checked, ready-to-build form of a template or scene file. Reading a file turns its JSON
// into this once: keys, layers, component types and field names are checked here, so building
// an instance only creates objects and reads field values.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

namespace eng::templates {

// Name, active flag and local placement of an object. Every value is set for a plain node;
// a template reference sets only what it overrides.
struct Placement {
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<Vec2> position;
    std::optional<float> rotation;
    std::optional<Vec2> scale;
    std::optional<float> z;

    // `over`'s values where it has them, these elsewhere.
    Placement OverriddenBy(const Placement* over) const;
};

struct CompiledField {
    const FieldInfo* info = nullptr;
    std::string label; // "Pipe.m_Interval", for messages
    Json value;
};

struct CompiledComponent {
    const TypeInfo* type = nullptr;
    std::vector<CompiledField> fields;
};

struct CompiledNode {
    std::string path; // object path in its file ("Pipe/Spout"), for messages
    Placement placement;
    // A plain node:
    int layer = 0;
    std::string tag = "Untagged";
    std::vector<CompiledComponent> components;
    std::vector<CompiledNode> children;
    // A template reference ("template": "Items/Label"): the template is built here; the fields
    // listed per component type go to the first component of that type on its root.
    std::string templatePath;
    std::vector<CompiledComponent> fieldOverrides;

    bool isReference() const { return !templatePath.empty(); }
};

enum class FileKind { Template, Scene };

struct CompiledFile {
    std::string path; // "Items/Pipe"
    std::string file; // "Items/Pipe.json"
    FileKind kind = FileKind::Template;
    std::vector<CompiledNode> roots; // one for a template; a scene's objects in order
};

// Throws TemplateError naming the file, the object and the key at fault.
std::shared_ptr<const CompiledFile> Compile(const Json& json, const std::string& path, const std::string& file, FileKind kind);

// Compiled files by resource path, kept until the resources change.
class CompiledCache {
public:
    explicit CompiledCache(FileKind kind) : m_Kind(kind) {}
    // Null when the file is missing (`error` left empty) or broken (`error` says why).
    std::shared_ptr<const CompiledFile> Get(const std::string& path, std::string& error);
    void Clear() { m_Files.clear(); }

private:
    FileKind m_Kind;
    uint64_t m_Generation = 0;
    std::unordered_map<std::string, std::shared_ptr<const CompiledFile>> m_Files;
};

CompiledCache& TemplateCache();
CompiledCache& SceneCache();

// "Items/Pipe.json: Pipe/Spout: Pipe.m_Interval"
std::string At(const std::string& file, const std::string& objectPath, const std::string& what = {});

} // namespace eng::templates
