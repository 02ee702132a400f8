/*
 * Turns marked-up text into lines of runs in a single pass over the bytes. Plain characters gather
 * in a pending buffer; a recognised tag or a line break first flushes that buffer as a run with
 * the current look, and only then changes the look or starts a line. Colours and sizes are kept as
 * stacks and bold as a depth, so a closing tag brings back what was in force before. A tag that
 * cannot be read or applied falls through as literal text. The colour lookups can also be called
 * on their own.
 */
#include "platform/gfx/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace eng {

namespace {

// The casts matter: std::tolower is undefined for negative char values, and UTF-8 bytes can be
// negative where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Removes one pair of matching quotes. A lone or mismatched quote stays and makes the value fail
// later.
std::string_view StripQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<float> ParseSize(std::string_view value)
{
    value = StripQuotes(value);
    float size = 0.0f;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must fill the whole value, so "12px" is refused.
    if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan"; they are turned down here, along with sizes of zero
    // or less or above 1000.
    if (!std::isfinite(size) || size <= 0.0f || size > 1000.0f) return std::nullopt;
    return size;
}

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose, SizeOpen, SizeClose };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    float size = 0.0f;
};

// The body between '<' and '>' (exclusive) as a tag, or None when it is not one we know.
Tag ReadTag(std::string_view body)
{
    Tag tag;
    if (EqualsIgnoreCase(body, "b")) tag.kind = TagKind::BoldOpen;
    else if (EqualsIgnoreCase(body, "/b")) tag.kind = TagKind::BoldClose;
    else if (EqualsIgnoreCase(body, "/color")) tag.kind = TagKind::ColorClose;
    else if (EqualsIgnoreCase(body, "/size")) tag.kind = TagKind::SizeClose;
    else if (size_t eq = body.find('='); eq != std::string_view::npos) {
        std::string_view name = body.substr(0, eq);
        std::string_view value = body.substr(eq + 1);
        if (EqualsIgnoreCase(name, "color")) {
            value = StripQuotes(value);
            auto color = value.starts_with('#') ? ParseHexColor(value) : NamedTextColor(value);
            if (color) {
                // The kind is set only once the value has been read, so a bad value leaves it at
                // None and the tag stays literal.
                tag.kind = TagKind::ColorOpen;
                tag.color = *color;
            }
        } else if (EqualsIgnoreCase(name, "size")) {
            if (auto size = ParseSize(value)) {
                tag.kind = TagKind::SizeOpen;
                tag.size = *size;
            }
        }
    }
    return tag;
}

// Holds the state of one parse. Parse moves the lines out at the end, so a parser serves a single
// text.
class RichTextParser {
public:
    std::vector<TextLine> Parse(std::string_view text, bool tagsEnabled)
    {
        // One line exists from the start, so an empty text gives one blank line and FlushRun can
        // rely on m_Lines.back().
        m_Lines.emplace_back();
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') {
                FlushRun();
                m_Lines.emplace_back();
                ++i;
            } else if (c == '\r') {
                // Dropping it makes "\r\n" count as one line break.
                ++i;
            } else if (c == '<' && tagsEnabled && TryTag(text, i)) {
                // i moved past the tag
            } else {
                // A '<' that opens no tag lands here alone and scanning resumes right after it: in
                // "<<b>x" the first '<' is literal and the <b> still works.
                m_Pending.push_back(c);
                ++i;
            }
        }
        FlushRun();
        return std::move(m_Lines);
    }

private:
    bool TryTag(std::string_view text, size_t& i)
    {
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // Another '<' before the '>' means this one does not open the tag that ends there.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) return false;
        std::string_view body = text.substr(i + 1, close - i - 1);
        if (body.find('\n') != std::string_view::npos) return false;
        if (!Apply(ReadTag(body))) return false;
        i = close + 1;
        return true;
    }

    // Changes the current look; false when the tag must stay literal.
    bool Apply(const Tag& tag)
    {
        switch (tag.kind) {
        case TagKind::None: return false;
        case TagKind::ColorOpen: FlushRun(); m_Colors.push_back(tag.color); return true;
        case TagKind::SizeOpen: FlushRun(); m_Sizes.push_back(tag.size); return true;
        case TagKind::BoldOpen: FlushRun(); ++m_BoldDepth; return true;
        // A closing tag looks only at its own kind, so crossed tags such as
        // <b><color=red></b></color> are accepted.
        case TagKind::ColorClose:
            if (m_Colors.empty()) return false;
            // Flush before popping, because the gathered text still belongs to the colour being
            // closed.
            FlushRun();
            m_Colors.pop_back();
            return true;
        case TagKind::SizeClose:
            if (m_Sizes.empty()) return false;
            FlushRun();
            m_Sizes.pop_back();
            return true;
        case TagKind::BoldClose:
            if (m_BoldDepth == 0) return false;
            FlushRun();
            --m_BoldDepth;
            return true;
        }
        return false;
    }

    void FlushRun()
    {
        if (m_Pending.empty()) return;
        TextRun run;
        run.text = std::move(m_Pending);
        // A moved-from string has no guaranteed contents, so it is emptied before the next run
        // gathers.
        m_Pending.clear();
        if (!m_Colors.empty()) run.color = m_Colors.back();
        if (!m_Sizes.empty()) run.size = m_Sizes.back();
        // A depth rather than a flag: after <b><b></b> the text is still bold.
        run.bold = m_BoldDepth > 0;
        auto& runs = m_Lines.back().runs;
        // Neighbouring runs with the same look (e.g. around a literal '<') are merged.
        if (!runs.empty() && runs.back().color == run.color && runs.back().size == run.size && runs.back().bold == run.bold)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
    }

    std::vector<TextLine> m_Lines;
    // Characters read since the last flush, all sharing the current look.
    std::string m_Pending;
    std::vector<Color> m_Colors;
    std::vector<float> m_Sizes;
    int m_BoldDepth = 0;
};

} // namespace

std::optional<Color> ParseHexColor(std::string_view text)
{
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    // Each step reads two digits after the '#': "#FF8000" fills bytes 0 to 2 with 255, 128 and 0
    // and leaves alpha at 255, while the nine-character form fills alpha as well.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]);
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = uint8_t(hi * 16 + lo);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> NamedTextColor(std::string_view name)
{
    static constexpr std::pair<std::string_view, uint32_t> NAMES[] = {
        {"aqua", 0x00ffff},      {"black", 0x000000},  {"blue", 0x0000ff},   {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},      {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},      {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff},   {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000},
        {"orange", 0xffa500},    {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
        {"teal", 0x008080},      {"white", 0xffffff},  {"yellow", 0xffff00},
    };
    for (const auto& [known, rgb] : NAMES)
        if (EqualsIgnoreCase(known, name)) return Color::FromHex(rgb);
    return std::nullopt;
}

std::vector<TextLine> ParseRichText(std::string_view text, bool tagsEnabled)
{
    // A fresh parser for each call, so tags left open in one text do not carry over to the next.
    return RichTextParser().Parse(text, tagsEnabled);
}

} // namespace eng
