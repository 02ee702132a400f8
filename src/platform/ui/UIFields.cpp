/*
 * Reads paddings, picture borders and texture rectangles from JSON. Each reader loads the current
 * values into four floats, lets ReadFour overwrite those the JSON gives, then writes the struct
 * back.
 */
#include "platform/ui/UIFields.h"

#include <vector>

namespace eng {

namespace {

// Four numbers as an array, or as an object with the given key names.
void ReadFour(float (&out)[4], const Json& j, LoadContext& c, const char* const (&keys)[4], const char* what)
{
    if (j.is_array()) {
        if (j.size() != 4) c.Fail(std::string("expected ") + what);
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) c.Fail(std::string("expected ") + what);
            out[i] = j[i].get<float>();
        }
        return;
    }
    if (!j.is_object()) c.Fail(std::string("expected ") + what);
    // A key left out keeps the caller's value, so {"top": 8} on a default padding gives 0, 0, 8,
    // 0. An array, in contrast, must have all four numbers.
    for (size_t i = 0; i < 4; ++i) {
        if (!j.contains(keys[i])) continue;
        if (!j[keys[i]].is_number()) c.Fail(std::string("expected a number for \"") + keys[i] + "\"");
        out[i] = j[keys[i]].get<float>();
    }
}

} // namespace

void FieldCodec<RectOffset>::Read(RectOffset& v, const Json& j, LoadContext& c)
{
    // Arrays are matched by position, so the keys, the floats and the struct's fields must share
    // one order. It differs from ImageBorder's, where top comes second.
    static const char* const keys[4] = {"left", "right", "top", "bottom"};
    float f[4] = {v.left, v.right, v.top, v.bottom};
    ReadFour(f, j, c, keys, "a padding [left, right, top, bottom]");
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<ImageBorder>::Read(ImageBorder& v, const Json& j, LoadContext& c)
{
    static const char* const keys[4] = {"left", "top", "right", "bottom"};
    float f[4] = {v.left, v.top, v.right, v.bottom};
    ReadFour(f, j, c, keys, "a border [left, top, right, bottom] in picture pixels");
    // Checked before v is written; zero is accepted.
    for (float x : f)
        if (x < 0.0f) c.Fail("a border cannot be negative");
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<UVRect>::Read(UVRect& v, const Json& j, LoadContext& c)
{
    static const char* const keys[4] = {"x", "y", "w", "h"};
    // Starting from the current values means {"x": 0.5} on a default rectangle keeps the full
    // width and height of 1.
    float f[4] = {v.x, v.y, v.w, v.h};
    ReadFour(f, j, c, keys, "a texture rectangle [x, y, w, h] in 0..1 units");
    v = {f[0], f[1], f[2], f[3]};
}

} // namespace eng
