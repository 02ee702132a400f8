#include "platform/gfx/Font.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/SdlLibraries.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

constexpr int WEIGHT_REGULAR = FC_WEIGHT_REGULAR;
constexpr int WEIGHT_BOLD = FC_WEIGHT_BOLD;
constexpr int WEIGHT_HEAVIEST = FC_WEIGHT_BLACK;

struct FontMatch {
    std::string file;
    int weight = WEIGHT_REGULAR;
};

bool SameFamily(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::optional<FontMatch> Match(std::string_view family, int weight)
{
    if (FcInit() != FcTrue) return std::nullopt;
    std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return std::nullopt;

    std::optional<FontMatch> found;
    // fontconfig always answers with its closest font; only take it when it is the family asked
    // for (the generic "sans-serif" is satisfied by anything).
    bool familyMatches = SameFamily(family, "sans-serif");
    FcChar8* matchedFamily = nullptr;
    for (int i = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
        familyMatches = SameFamily(reinterpret_cast<const char*>(matchedFamily), family);
    FcChar8* file = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found = FontMatch{reinterpret_cast<const char*>(file), WEIGHT_REGULAR};
        int matchedWeight = 0;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch) found->weight = matchedWeight;
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace

void Fonts::CloseFont::operator()(TTF_Font* font) const
{
    if (font != nullptr && TTF_WasInit() > 0) TTF_CloseFont(font);
}

Fonts::Fonts() : m_TtfReady(sdl::AcquireFonts()) {}

Fonts::~Fonts()
{
    m_Open.clear();
    if (m_TtfReady) sdl::ReleaseFonts();
}

std::optional<std::string> Fonts::FindFile(std::string_view family, int weight)
{
    auto match = Match(family, weight);
    if (!match) return std::nullopt;
    return match->file;
}

std::optional<FontFace> Fonts::Resolve(std::string_view family)
{
    auto resolveOne = [](std::string_view name, int regularWeight, int boldWeight) -> std::optional<FontFace> {
        auto regular = Match(name, regularWeight);
        if (!regular) return std::nullopt;
        FontFace face;
        face.family = std::string(name);
        face.regularFile = regular->file;
        auto bold = Match(name, boldWeight);
        if (bold && bold->weight > regular->weight && bold->file != regular->file) {
            face.boldFile = bold->file;
        } else {
            face.boldFile = regular->file;
            face.syntheticBold = true;
        }
        return face;
    };

    if (!family.empty()) {
        if (auto face = resolveOne(family, WEIGHT_REGULAR, WEIGHT_BOLD)) return face;
        gfxlog::Warning("font family \"", family, "\" is not installed; using the game's font");
    }
    for (std::string_view name : GAME_FAMILIES)
        if (auto face = resolveOne(name, WEIGHT_BOLD, WEIGHT_HEAVIEST)) return face;
    gfxlog::Error("no usable font found (tried Comfortaa, DejaVu Sans and any sans-serif)");
    return std::nullopt;
}

const FontFace* Fonts::Face(std::string_view family)
{
    auto it = m_Faces.find(family);
    if (it == m_Faces.end()) it = m_Faces.emplace(std::string(family), Resolve(family)).first;
    return it->second ? &*it->second : nullptr;
}

TTF_Font* Fonts::Get(std::string_view family, int pixelSize, bool bold, int outline)
{
    if (!m_TtfReady || pixelSize <= 0) return nullptr;
    const FontFace* face = Face(family);
    if (face == nullptr) return nullptr;
    const std::string& file = bold ? face->boldFile : face->regularFile;
    bool synthetic = bold && face->syntheticBold;
    outline = std::max(0, outline);
    OpenKey key{file, pixelSize, outline, synthetic};
    if (auto it = m_Open.find(key); it != m_Open.end()) return it->second.get();

    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        gfxlog::Error("cannot open font ", file, " at ", pixelSize, " px: ", TTF_GetError());
        return nullptr;
    }
    if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    m_Open.emplace(std::move(key), std::unique_ptr<TTF_Font, CloseFont>(font));
    return font;
}

void Fonts::CloseAll()
{
    m_Open.clear();
}

} // namespace eng
