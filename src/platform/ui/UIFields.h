#pragma once

// Template field types and readers shared by the UI components.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/core/Reflection.h"
#include "platform/render/RenderFields.h"

namespace eng {

// Reads an enumeration given by name ("Sliced") or by its number, as the drawing components do.
template <class E>
void ReadUIEnum(E& value, const Json& j, LoadContext& ctx, std::initializer_list<std::pair<const char*, E>> names)
{
    ReadNamedEnum(value, j, ctx, names);
}

// Space kept free inside a layout group: [left, right, top, bottom] or {"left": .., ...}.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

// Fixed borders of a nine-slice picture in picture pixels: [left, top, right, bottom].
struct ImageBorder {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr bool IsZero() const { return left == 0.0f && top == 0.0f && right == 0.0f && bottom == 0.0f; }
    constexpr bool operator==(const ImageBorder&) const = default;
};

// Part of a texture in 0..1 units from its bottom-left corner: [x, y, w, h].
struct UVRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;

    constexpr bool operator==(const UVRect&) const = default;
};

template <>
struct FieldCodec<RectOffset> {
    static void Read(RectOffset& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ImageBorder> {
    static void Read(ImageBorder& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<UVRect> {
    static void Read(UVRect& v, const Json& j, LoadContext& c);
};

// Registers a field under its editor name ("m_SortingOrder") and its property name
// ("sortingOrder"), so templates may use either.
template <class T, class V>
void UIField(TypeBuilder<T>& t, const std::string& editorName, V T::*member)
{
    t.Field(editorName, member);
    if (editorName.size() > 2 && editorName[0] == 'm' && editorName[1] == '_') {
        std::string property = editorName.substr(2);
        if (property[0] >= 'A' && property[0] <= 'Z') property[0] = char(property[0] - 'A' + 'a');
        t.Field(property, member);
    }
}

} // namespace eng
