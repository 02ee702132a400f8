/*
 * Turns a family name into a font file through fontconfig and opens that file with SDL_ttf. Get
 * asks Face, which runs Resolve once per name and keeps the outcome; Resolve picks a normal and a
 * bold file through Match. Match looks first in the table held by Memory, then asks fontconfig and
 * saves the new answer to disk. That table is shared by all Fonts objects, so RememberLookupsIn
 * has to be called before the lookups it should spare.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/SdlLibraries.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

namespace eng {

namespace {

constexpr int WEIGHT_REGULAR = FC_WEIGHT_REGULAR;
constexpr int WEIGHT_BOLD = FC_WEIGHT_BOLD;
constexpr int WEIGHT_HEAVIEST = FC_WEIGHT_BLACK;

// The weight is that of the file found, which can differ from the weight asked for; Resolve needs
// this to tell a real bold from a repeated regular.
struct FontMatch {
    std::string file;
    int weight = WEIGHT_REGULAR;
};

bool SameFamily(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for most negative values, hence the casts: a byte of a non-ASCII
    // name can be negative as a plain char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// ---- Remembered lookups ----------------------------------------------------------------------

// What a change of the installed fonts touches: fontconfig's cache folders (rewritten by
// fc-cache, which font packages run) and the font folders themselves.
std::string FontsStamp()
{
    std::vector<std::filesystem::path> places = {"/var/cache/fontconfig", "/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        places.push_back(std::filesystem::path(home) / ".cache/fontconfig");
        places.push_back(std::filesystem::path(home) / ".local/share/fonts");
        places.push_back(std::filesystem::path(home) / ".fonts");
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) places.push_back(std::filesystem::path(cache) / "fontconfig");
    std::string stamp;
    for (const auto& place : places) {
        std::error_code ec;
        const auto when = std::filesystem::last_write_time(place, ec);
        // A folder that is missing or unreadable adds "-" instead of failing, so its later
        // appearance changes the stamp too.
        stamp += ec ? "-" : std::to_string(when.time_since_epoch().count());
        stamp += ' ';
    }
    return stamp;
}

struct Remembered {
    std::filesystem::path file;
    std::string stamp;
    // "family|weight" -> the match, or an empty file name for "not installed"
    std::map<std::string, FontMatch> lookups;
};

std::optional<Remembered>& Memory()
{
    static std::optional<Remembered> memory;
    return memory;
}

std::string LookupKey(std::string_view family, int weight) { return std::string(family) + "|" + std::to_string(weight); }

void WriteMemory(const Remembered& m)
{
    // The whole file is rewritten: the stamp on the first line, then key, weight and path
    // separated by tabs. The path comes last, and the reader takes everything after the second tab
    // as the path, which is empty for "not installed".
    std::ofstream out(m.file, std::ios::trunc);
    if (!out) return; // only a slower next start
    out << m.stamp << '\n';
    for (const auto& [key, match] : m.lookups) out << key << '\t' << match.weight << '\t' << match.file << '\n';
}

std::optional<FontMatch> AskFontconfig(std::string_view family, int weight);

std::optional<FontMatch> Match(std::string_view family, int weight)
{
    auto& memory = Memory();
    if (!memory) return AskFontconfig(family, weight);
    const std::string key = LookupKey(family, weight);
    if (auto it = memory->lookups.find(key); it != memory->lookups.end()) {
        std::error_code ec;
        // A remembered "not installed" is an answer too. Testing it before the file check matters:
        // an empty path is no regular file and would lead to a new question each time.
        if (it->second.file.empty()) return std::nullopt;
        if (std::filesystem::is_regular_file(it->second.file, ec)) return it->second;
    }
    auto found = AskFontconfig(family, weight);
    memory->lookups[key] = found ? *found : FontMatch{std::string(), WEIGHT_REGULAR};
    WriteMemory(*memory);
    return found;
}

// fontconfig is loaded the first time a font has to be looked up. A start whose lookups are all
// remembered (fonts.cache) never asks it, and so never loads it and the XML parser under it.
struct Fontconfig {
    // decltype only takes the types from the header, so naming the functions here does not link
    // the program against fontconfig.
    decltype(&::FcInit) Init = nullptr;
    decltype(&::FcPatternCreate) PatternCreate = nullptr;
    decltype(&::FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&::FcPatternAddString) PatternAddString = nullptr;
    decltype(&::FcPatternAddInteger) PatternAddInteger = nullptr;
    decltype(&::FcPatternAddBool) PatternAddBool = nullptr;
    decltype(&::FcPatternGetString) PatternGetString = nullptr;
    decltype(&::FcPatternGetInteger) PatternGetInteger = nullptr;
    decltype(&::FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&::FcFontMatch) FontMatch = nullptr;
};

template <class Fn>
bool Bind(void* library, Fn& fn, const char* name)
{
    fn = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
    return fn != nullptr;
}

// Null when the library cannot be loaded (said once in the log): then no font is found by name.
const Fontconfig* LoadFontconfig()
{
    // The static is filled once per process, and a failure is kept as well: later calls get null
    // without another attempt or log line.
    static const std::optional<Fontconfig> loaded = []() -> std::optional<Fontconfig> {
        // The run-time name of every fontconfig 2 release.
        void* library = SDL_LoadObject("libfontconfig.so.1");
        Fontconfig fc;
        // Evaluation stops at the first failure, so Bind never sees a null library, and one
        // missing function rejects the whole table.
        const bool all = library && Bind(library, fc.Init, "FcInit") && Bind(library, fc.PatternCreate, "FcPatternCreate") &&
                         Bind(library, fc.PatternDestroy, "FcPatternDestroy") &&
                         Bind(library, fc.PatternAddString, "FcPatternAddString") &&
                         Bind(library, fc.PatternAddInteger, "FcPatternAddInteger") &&
                         Bind(library, fc.PatternAddBool, "FcPatternAddBool") &&
                         Bind(library, fc.PatternGetString, "FcPatternGetString") &&
                         Bind(library, fc.PatternGetInteger, "FcPatternGetInteger") &&
                         Bind(library, fc.ConfigSubstitute, "FcConfigSubstitute") &&
                         Bind(library, fc.DefaultSubstitute, "FcDefaultSubstitute") && Bind(library, fc.FontMatch, "FcFontMatch");
        if (!all) {
            gfxlog::Error("cannot load fontconfig to find the game's fonts: ", SDL_GetError());
            if (library) SDL_UnloadObject(library);
            return std::nullopt;
        }
        return fc; // kept loaded to the end of the process
    }();
    return loaded ? &*loaded : nullptr;
}

std::optional<FontMatch> AskFontconfig(std::string_view family, int weight)
{
    const Fontconfig* fc = LoadFontconfig();
    if (fc == nullptr || fc->Init() != FcTrue) return std::nullopt;
    std::string name(family);
    FcPattern* pattern = fc->PatternCreate();
    if (pattern == nullptr) return std::nullopt;
    fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    fc->PatternAddInteger(pattern, FC_WEIGHT, weight);
    fc->PatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    fc->PatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions, in this order, before FcFontMatch: first the
    // configured aliases and rules, then defaults for what is still unset.
    fc->ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc->DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->FontMatch(nullptr, pattern, &result);
    // The match is a separate pattern, so the request can go now; the match is released at the
    // end, after its strings have been copied.
    fc->PatternDestroy(pattern);
    if (match == nullptr) return std::nullopt;

    std::optional<FontMatch> found;
    // fontconfig always answers with its closest font; only take it when it is the family asked
    // for (the generic "sans-serif" is satisfied by anything).
    bool familyMatches = SameFamily(family, "sans-serif");
    FcChar8* matchedFamily = nullptr;
    // A font can carry several family names, for example in different languages, so they are tried
    // in turn until one fits or the list ends.
    for (int i = 0; !familyMatches && fc->PatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
        familyMatches = SameFamily(reinterpret_cast<const char*>(matchedFamily), family);
    FcChar8* file = nullptr;
    if (familyMatches && fc->PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found = FontMatch{reinterpret_cast<const char*>(file), WEIGHT_REGULAR};
        int matchedWeight = 0;
        if (fc->PatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch) found->weight = matchedWeight;
    }
    fc->PatternDestroy(match);
    return found;
}

} // namespace

void Fonts::CloseFont::operator()(TTF_Font* font) const
{
    // Closing a font after SDL_ttf has shut down would touch a FreeType library that is gone, so
    // the font is then left alone.
    if (font != nullptr && TTF_WasInit() > 0) TTF_CloseFont(font);
}

Fonts::Fonts() : m_TtfReady(sdl::AcquireFonts()) {}

Fonts::~Fonts()
{
    // Fonts must be closed while SDL_ttf is still up. Left to member destruction, m_Open would be
    // emptied only after the release below.
    m_Open.clear();
    if (m_TtfReady) sdl::ReleaseFonts();
}

void Fonts::RememberLookupsIn(const std::filesystem::path& file)
{
    if (file.empty()) {
        Memory().reset();
        return;
    }
    Remembered m;
    m.file = file;
    m.stamp = FontsStamp();
    std::ifstream in(file);
    std::string line;
    // Answers given under other fonts are dropped: the file is rewritten with the next answer.
    if (in && std::getline(in, line) && line == m.stamp) {
        while (std::getline(in, line)) {
            // For a line with the key "DejaVu Sans|80", the weight 80 and a path, a is 14 and b is
            // 17, so the weight is the two characters from 15. A line with fewer than two tabs is
            // skipped.
            const size_t a = line.find('\t');
            const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b == std::string::npos) continue;
            FontMatch match;
            match.weight = std::atoi(line.substr(a + 1, b - a - 1).c_str());
            match.file = line.substr(b + 1);
            m.lookups[line.substr(0, a)] = match;
        }
    }
    // Set even when nothing could be read, because this is what switches remembering on; an
    // earlier table is replaced, not merged.
    Memory() = std::move(m);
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
        // Bold is real only when it is heavier and in another file. If both requests are answered
        // by one file of weight 80, 80 > 80 fails and SDL_ttf thickens the regular file instead.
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
    // Bold is the normal weight here and the heaviest one serves as bold. The list ends in
    // "sans-serif", which takes whatever fontconfig offers, so the error below means that even
    // this lookup gave nothing.
    for (std::string_view name : GAME_FAMILIES)
        if (auto face = resolveOne(name, WEIGHT_BOLD, WEIGHT_HEAVIEST)) return face;
    gfxlog::Error("no usable font found (tried Comfortaa, DejaVu Sans and any sans-serif)");
    return std::nullopt;
}

const FontFace* Fonts::Face(std::string_view family)
{
    auto it = m_Faces.find(family);
    // A failed Resolve is stored as well, so a missing family is searched for and logged once per
    // name. Map nodes do not move, so the returned pointer survives later insertions.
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
    // The synthetic flag belongs in the key because the style is set on the font object: one file
    // may be open twice, plain and thickened.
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
    // From here the map owns the font; the returned pointer is valid until CloseAll or the
    // destructor.
    m_Open.emplace(std::move(key), std::unique_ptr<TTF_Font, CloseFont>(font));
    return font;
}

void Fonts::CloseAll()
{
    // Pointers handed out by Get dangle after this and have to be fetched again; m_Faces is kept,
    // so that needs no new lookup.
    m_Open.clear();
}

} // namespace eng
