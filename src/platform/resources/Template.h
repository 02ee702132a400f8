#pragma once

// Templates: JSON files that describe an object tree (an item, a mode, a screen), instantiated
// by resource path as many times as the game needs. The format is described in
// assets/Scenes/README.md. A file is read and checked once, then every instantiation only
// builds objects:
//
//   GameObject* pipe = eng::Templates::Instantiate("Items/Pipe", levelRoot);
//
// The whole tree is built, its fields set and its references resolved before any of it wakes
// (Awake, OnEnable), so a component may use the objects it points to from its Awake on.
// Like the rest of the world, templates are built on the main thread only.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace eng {

class Templates {
public:
    // A new instance of the template at `path` ("Items/Pipe" -> Items/Pipe.json) under `parent`
    // (a root object of the active scene when null). On bad data nothing is left behind, the
    // error is logged and the result is null.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    // The same, but the error is thrown (TemplateError) instead of logged.
    static GameObject* InstantiateOrThrow(const std::string& path, Transform* parent = nullptr);
    static bool Exists(const std::string& path);

    // A copy of an object made from a template: the template is instantiated again and given the
    // original's name, active flag and local placement. Later changes made to the original by
    // code are not copied. Null (and an error in the log) for an object not made from a template.
    static GameObject* Clone(GameObject* original, Transform* parent = nullptr);

    // Instantiates every template under the resource folder (recursively) and returns the errors,
    // one message per broken template. The instances are built under an inactive holder and
    // destroyed at once, so none of them wakes and the rest of the world is left as it was.
    static std::vector<std::string> ValidateAll(const std::string& folder);

    // Forgets the parsed templates (the files changed on disk).
    static void ClearCache();
};

// Put on the root of every template instance: the template it came from (Clone uses it).
class TemplateInstance : public Component {
    INKFROG_COMPONENT(TemplateInstance, Component)
public:
    TemplateInstance() = default;
    explicit TemplateInstance(std::string templatePath) : path(std::move(templatePath)) {}
    std::string path;
};

// A field that names a template to instantiate later ("m_Drop": "Items/Drop"). The template is
// checked to exist when the holder is loaded.
struct TemplateRef {
    std::string path;
    GameObject* Instantiate(Transform* parent = nullptr) const;
    bool empty() const { return path.empty(); }
};

// A field holding the text of a text resource ("m_Levels": "Levels/Main/count"), read at load.
struct TextAsset {
    std::string path;
    std::string text;
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(TemplateRef& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<TextAsset> {
    static void Read(TextAsset& v, const Json& j, LoadContext& c);
};

} // namespace eng
