#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// An installed font family, as found by fontconfig.
struct FontFace {
    std::string family;      // the family actually found
    std::string regularFile; // the weight text is normally drawn in
    std::string boldFile;    // for <b>; may equal regularFile
    bool syntheticBold = false; // no heavier file: <b> is emboldened by SDL_ttf
};

// Finds fonts installed on the machine (never copied into the game) and opens them with
// SDL_ttf at pixel sizes. Opened fonts are kept per file, size, outline and bold.
class Fonts {
public:
    // The game's own lettering, in order of preference; the game prefers bold weights.
    static constexpr std::string_view GAME_FAMILIES[] = {"Comfortaa", "DejaVu Sans", "sans-serif"};

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The file of an installed family at the given weight (fontconfig weights: 80 regular,
    // 200 bold); nullopt when that family is not installed. "sans-serif" accepts any match.
    static std::optional<std::string> FindFile(std::string_view family, int weight);
    // Keeps the answers of the font lookups in `file` (in the game's data folder) for later
    // starts: asking fontconfig costs several milliseconds before the first frame. The answers
    // are asked again when fontconfig's caches or a font folder change, or a remembered file is gone.
    // An empty path forgets them and asks fontconfig every time again.
    static void RememberLookupsIn(const std::filesystem::path& file);

    // The face for a family name; the empty name is the game's font (Comfortaa Bold, then the
    // fallbacks). Unknown families fall back to the game's font. Null only if no font at all.
    const FontFace* Face(std::string_view family);

    // An open font; null (logged) when it cannot be opened. Owned by Fonts.
    TTF_Font* Get(std::string_view family, int pixelSize, bool bold = false, int outline = 0);

    std::size_t OpenCount() const { return m_Open.size(); }
    // Closes every open font (faces stay known).
    void CloseAll();

private:
    std::optional<FontFace> Resolve(std::string_view family);

    bool m_TtfReady = false;
    std::map<std::string, std::optional<FontFace>, std::less<>> m_Faces;
    using OpenKey = std::tuple<std::string, int, int, bool>; // file, size, outline, synthetic bold
    struct CloseFont {
        void operator()(TTF_Font* font) const;
    };
    std::map<OpenKey, std::unique_ptr<TTF_Font, CloseFont>> m_Open;
};

} // namespace eng
