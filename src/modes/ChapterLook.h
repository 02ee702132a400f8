#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

// Each chapter of a level class has its own scenery, so a screenshot tells which chapter it is: a
// sky colour, a backdrop picture (sky, far scenery and a ground strip) drawn behind the level, a
// tint for the fixed pieces (stones, boards, shapes) and the colour of its card in the chapter
// list. The frog, the candy and the play screen look the same everywhere.
//
// "Data/chapter_looks.json" holds, for each level class, one entry per chapter in order, and the
// item kinds the piece tint applies to:
//   { "tinted": ["BallStatic1", ...],
//     "Main": [ { "name": "Meadow morning", "sky": "#CDEBF5", "backdrop": "Sprites/Chapters/meadow",
//                 "pieces": "#FFFFFF", "card": "#E4F6DA" }, ... ] }
// Only "sky" is required. A class the file does not name, a chapter past the end of its list, or an
// entry that cannot be read (logged once) keeps the scene's own look.
struct ChapterLook {
    static constexpr const char* RESOURCE = "Data/chapter_looks";

    std::string name;                       // for the designer, not shown
    eng::Color sky;                         // the camera's clear colour, seen where the backdrop ends
    std::string backdrop;                   // picture resource path; empty draws no backdrop
    eng::Color pieces = eng::Color::White(); // multiplies the colour of the tinted kinds
    eng::Color card = eng::Color::White();   // multiplies the chapter's card in the chapter list

    // The look of `chapter` (from 1) of the level class `gameName`, when the file gives one.
    static std::optional<ChapterLook> Of(const std::string& gameName, int chapter);
    // Whether pieces of the item kind `kindName` take their chapter's tint.
    static bool IsTinted(std::string_view kindName);
};
