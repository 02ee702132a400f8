/*
 * Makes object trees from template paths and reads the two field types that name resources. Every
 * instance goes through Build, which runs one Construct; BuildOrLog wraps it for callers that want
 * null and a log line instead of a TemplateError. Clone depends on the TemplateInstance component
 * that the builder leaves on each root, since the path in it is all that says how to build the
 * object again.
 */
#include "platform/resources/Template.h"

#include <filesystem>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TemplateBuilder.h"

namespace eng {

using templates::Construct;
using templates::Instantiation;
using templates::Placement;

namespace {

GameObject* Build(const std::string& path, Transform* parent, const Placement* overrides)
{
    return Construct(parent, [&](Instantiation& inst) { return inst.BuildTemplate(path, overrides); });
}

GameObject* BuildOrLog(const std::string& path, Transform* parent, const Placement* overrides)
{
    try {
        return Build(path, parent, overrides);
    } catch (const TemplateError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

} // namespace

GameObject* Templates::Instantiate(const std::string& path, Transform* parent) { return BuildOrLog(path, parent, nullptr); }

GameObject* Templates::InstantiateOrThrow(const std::string& path, Transform* parent) { return Build(path, parent, nullptr); }

bool Templates::Exists(const std::string& path) { return Resources::Exists(path, Resources::kTemplateExtensions); }

GameObject* Templates::Clone(GameObject* original, Transform* parent)
{
    if (!original) {
        Log::Error("Templates::Clone: no object to copy");
        return nullptr;
    }
    // For a variant this path is the variant's own, not that of the template it is based on, so
    // the copy gets the variant's overrides too.
    auto* instance = original->GetComponent<TemplateInstance>();
    if (!instance) {
        Log::Error("Templates::Clone: \"", original->name(), "\" was not made from a template and cannot be copied");
        return nullptr;
    }
    const Transform& t = original->transform();
    // All six values are filled in, so none of the template's own root placement shows through.
    // Layer and tag are not part of a placement: the copy gets them from the template file, even
    // if code changed them on the original.
    Placement placement{original->name(), original->activeSelf(), t.localPosition(), t.localRotation(), t.localScale(), t.localZ()};
    return BuildOrLog(instance->path, parent, &placement);
}

std::vector<std::string> Templates::ValidateAll(const std::string& folder)
{
    std::string why;
    // An empty folder skips the path check and stands for the whole resource root.
    if (!folder.empty() && !Resources::IsValidPath(folder, &why)) return {"resource folder \"" + folder + "\" refused: " + why};
    std::error_code ec;
    if (!std::filesystem::is_directory(Resources::Root() / folder, ec)) return {"resource folder \"" + folder + "\" not found"};

    std::vector<std::string> errors;
    GameObject* holder = GameObject::Create("Template validation");
    holder->SetActive(false); // nothing built under it wakes up
    for (const std::string& path : Resources::List(folder, Resources::kTemplateExtensions, /*recursive=*/true)) {
        try {
            // A null placement keeps the root as the file describes it. When Build throws,
            // Construct has already destroyed the partial tree, so the holder is empty again for
            // the next template either way.
            World::Get().DestroyImmediate(Build(path, &holder->transform(), nullptr));
        } catch (const TemplateError& e) {
            errors.push_back(e.what());
        }
    }
    World::Get().DestroyImmediate(holder);
    return errors;
}

void Templates::ClearCache() { templates::TemplateCache().Clear(); }

// ---- Field types ------------------------------------------------------------------------------

GameObject* TemplateRef::Instantiate(Transform* parent) const
{
    if (path.empty()) {
        Log::Error("TemplateRef::Instantiate: no template is set");
        return nullptr;
    }
    // Uses the logging variant, so a template that fails to build gives null here, just like an
    // unset field.
    return Templates::Instantiate(path, parent);
}

namespace {

// Null or "" leave the field empty; anything else must be a resource path.
bool ReadResourcePath(std::string& out, const Json& j, LoadContext& c, const char* what)
{
    if (j.is_null()) {
        out.clear();
        return false;
    }
    detail::Expect(j.is_string(), c, what);
    out = j.get<std::string>();
    if (out.empty()) return false;
    std::string why;
    // The result tells the callers whether there is a path to look up, so a refused path has to
    // leave through Fail and not reach the return below.
    if (!Resources::IsValidPath(out, &why)) c.Fail("resource path \"" + out + "\" refused: " + why);
    return true;
}

} // namespace

void FieldCodec<TemplateRef>::Read(TemplateRef& v, const Json& j, LoadContext& c)
{
    // The existence check runs only for a non-empty path, so null and "" are valid ways to leave
    // the field unset.
    if (ReadResourcePath(v.path, j, c, "a template path") && !Templates::Exists(v.path)) c.Fail("template \"" + v.path + "\" not found");
}

void FieldCodec<TextAsset>::Read(TextAsset& v, const Json& j, LoadContext& c)
{
    // Cleared before the path is read: a null or "" that overrides an earlier value must not leave
    // the old text beside an empty path.
    v.text.clear();
    if (!ReadResourcePath(v.path, j, c, "a text resource path")) return;
    auto text = Resources::LoadText(v.path);
    // The next line dereferences `text`, so this relies on Fail not returning.
    if (!text) c.Fail("text resource \"" + v.path + "\" not found");
    v.text = std::move(*text);
}

} // namespace eng
