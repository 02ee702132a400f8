/*
 * Checks how marked-up text is split into lines of runs, each with an optional colour, an optional
 * size and a bold flag. Describe flattens the parsed result into one string, so a whole case is a
 * pair of input and expected text. Nothing is drawn and no font is needed.
 */
#include "platform/gfx/RichText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using eng::Color;

// "text[#rrggbbaa][b][s=N]" per run, runs joined by '|', lines by " / ".
std::string Describe(const std::vector<eng::TextLine>& lines)
{
    std::string out;
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l > 0) out += " / ";
        for (size_t r = 0; r < lines[l].runs.size(); ++r) {
            const eng::TextRun& run = lines[l].runs[r];
            if (r > 0) out += "|";
            out += run.text;
            // Colour and size are printed only when a tag set them, so an untagged run shows up as
            // its bare text.
            if (run.color) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "[#%02x%02x%02x%02x]", run.color->R8(), run.color->G8(), run.color->B8(),
                              run.color->A8());
                out += hex;
            }
            if (run.bold) out += "[b]";
            if (run.size) out += "[s=" + std::to_string(int(*run.size)) + "]";
        }
    }
    return out;
}

TEST(RichText, TagsBecomeRunsWithTheirLook)
{
    // Tags may cross: in "<b><color=red>x</b>y</color>" closing bold ends only bold, so y stays
    // red. An unclosed tag lasts to the end of the text, and a tag pair around nothing leaves no
    // run.
    const std::pair<const char*, const char*> cases[] = {
        {"plain text", "plain text"},
        {"a<color=#ff0000>b</color>c", "a|b[#ff0000ff]|c"},
        {"<color=#00FF0080>half</color>", "half[#00ff0080]"},
        {"<color=red>r<color=blue>b</color>r</color>", "r[#ff0000ff]|b[#0000ffff]|r[#ff0000ff]"},
        {"<color=\"yellow\">q</color><color='orange'>o</color>", "q[#ffff00ff]|o[#ffa500ff]"},
        {"<b>bold</b> <size=40>big</size>", "bold[b]| |big[s=40]"},
        {"<size=20><b><color=green>all</color></b></size>", "all[#008000ff][b][s=20]"},
        {"<COLOR=Lime>x</COLOR>", "x[#00ff00ff]"},
        {"<color=red>unclosed", "unclosed[#ff0000ff]"},
        {"<b><color=red>x</b>y</color>", "x[#ff0000ff][b]|y[#ff0000ff]"},
        {"<color=red></color>", ""},
        {"<<b>>", "<|>[b]"}, // only the inner one is a tag
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Describe(eng::ParseRichText(text)), expected) << text;
}

TEST(RichText, AnythingElseStaysLiteral)
{
    // The output must equal the input, which also proves that the text stayed one run with no
    // look. A closing tag without an opener counts as text too.
    const char* literal[] = {
        "<i>x</i>",          "<color=nosuch>x</color>", "<color=#12345>x", "<color=#gg0000>x",
        "a < b > c",         "</b> and </color>",       "<size=abc>x",     "<size=-3>x",
        "<size=12px>x",      "<b",                      "<color=#ff0000 >x",
    };
    for (const char* text : literal) EXPECT_EQ(Describe(eng::ParseRichText(text)), text);
    // With false as the second argument even valid tags are kept as text.
    EXPECT_EQ(Describe(eng::ParseRichText("<color=red>x</color>", false)), "<color=red>x</color>");
}

TEST(RichText, LineBreaksSplitLinesAndKeepTheLook)
{
    EXPECT_EQ(Describe(eng::ParseRichText("one\ntwo")), "one / two");
    // "\r\n" is a single break, so this gives three lines with an empty one in the middle.
    EXPECT_EQ(Describe(eng::ParseRichText("a\r\n\nb")), "a /  / b");
    EXPECT_EQ(Describe(eng::ParseRichText("<color=red>a\nb</color>c")), "a[#ff0000ff] / b[#ff0000ff]|c");
    // Empty text still has one line.
    EXPECT_EQ(eng::ParseRichText("").size(), 1u);
}

TEST(RichText, ColourValues)
{
    // Without alpha digits the colour is opaque.
    EXPECT_EQ(eng::ParseHexColor("#336699"), Color::FromBytes(0x33, 0x66, 0x99, 0xff));
    EXPECT_EQ(eng::ParseHexColor("#33669900"), Color::FromBytes(0x33, 0x66, 0x99, 0x00));
    EXPECT_FALSE(eng::ParseHexColor("336699").has_value());
    EXPECT_FALSE(eng::ParseHexColor("#3366").has_value());
    // Names ignore case, and green is the darker 0x008000; 0x00ff00 is called lime.
    EXPECT_EQ(eng::NamedTextColor("Green"), Color::FromHex(0x008000));
    EXPECT_FALSE(eng::NamedTextColor("chartreuse-ish").has_value());
}

} // namespace
