/*
 * Lets component fields be filled from template data in more than one spelling. RenderField binds
 * one member under two names, ReadNamedEnum turns a name or number into an enum value, and the
 * SortingLayerRef codec checks a layer name or id against the SortingLayers table. Input that
 * matches nothing goes to the context's Fail, for unknown names with a message listing the
 * accepted ones.
 */
#pragma once

// Template field helpers shared by the drawing components.

#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/core/Reflection.h"
#include "platform/render/SortingLayers.h"

namespace eng {

// Registers a field under its property name ("sortingOrder") and under the editor's member name
// ("m_SortingOrder"), so templates may use either.
template <class T, class V>
void RenderField(TypeBuilder<T>& t, const std::string& property, V T::*member)
{
    t.Field(property, member);
    std::string editorName = "m_" + property;
    // Index 2 is the first letter after "m_"; the cast is needed because toupper is undefined for
    // negative char values.
    editorName[2] = char(std::toupper(static_cast<unsigned char>(editorName[2])));
    t.Field(editorName, member);
}

// Reads an enumeration given by name ("Sliced") or by its number.
template <class E>
void ReadNamedEnum(E& value, const Json& j, LoadContext& ctx, std::initializer_list<std::pair<const char*, E>> names)
{
    if (j.is_number_integer()) {
        int64_t n = j.get<int64_t>();
        // Compared in 64 bits, so a number too large for the enum matches nothing instead of
        // wrapping onto a valid value.
        for (auto& [name, e] : names)
            if (int64_t(e) == n) {
                value = e;
                return;
            }
        ctx.Fail("no value " + std::to_string(n) + " in this enumeration");
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (auto& [name, e] : names)
            if (s == name) {
                value = e;
                return;
            }
        std::string known;
        for (auto& [name, e] : names) known += (known.empty() ? "" : ", ") + std::string(name);
        ctx.Fail("unknown value \"" + s + "\" (expected one of " + known + ")");
    }
    ctx.Fail("expected a name or a number");
}

template <>
struct FieldCodec<SortingLayerRef> {
    static void Read(SortingLayerRef& v, const Json& j, LoadContext& c)
    {
        if (j.is_number_integer()) {
            int id = int(j.get<int64_t>());
            if (!SortingLayers::IsValid(id)) c.Fail("no sorting layer with id " + std::to_string(id));
            v.id = id;
            return;
        }
        detail::Expect(j.is_string(), c, "a sorting layer name");
        auto id = SortingLayers::NameToID(j.get<std::string>());
        // The id is dereferenced below, so this branch relies on Fail not returning.
        if (!id) {
            std::string known;
            for (auto& l : SortingLayers::All()) known += (known.empty() ? "" : ", ") + std::string(l.name);
            c.Fail("unknown sorting layer \"" + j.get<std::string>() + "\" (the layers are " + known + ")");
        }
        v.id = *id;
    }
};

} // namespace eng
