#pragma once

#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A stretch of text drawn with one look.
struct TextRun {
    std::string text;           // UTF-8, never contains a line break
    std::optional<Color> color; // from a <color> tag; none = the label's own colour
    bool bold = false;          // inside <b>
    std::optional<float> size;  // from a <size=N> tag, in pixels; none = the label's size

    bool operator==(const TextRun&) const = default;
};

// One line of text: its runs in order (may be empty for a blank line).
struct TextLine {
    std::vector<TextRun> runs;

    bool operator==(const TextLine&) const = default;
};

// Splits a label into lines and runs. With tags enabled it understands
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> (also quoted values) ... </color>
//   <b> ... </b>   and   <size=N> ... </size>
// nested to any depth. Anything else that looks like a tag -- an unknown name, a bad value, a
// closing tag with nothing open -- is kept as ordinary text. "\r" is dropped, "\n" breaks lines.
std::vector<TextLine> ParseRichText(std::string_view text, bool tagsEnabled = true);

// The colour names the tags accept ("red", "orange", ...); nullopt when unknown.
std::optional<Color> NamedTextColor(std::string_view name);
// "#RGB"-less forms only: "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view text);

} // namespace eng
