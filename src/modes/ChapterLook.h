#pragma once

#include <optional>
#include <string>

#include "platform/math/Color.h"

// Each chapter of a level class has its own sky, so a screenshot tells which chapter it is.
// "Data/chapter_looks.json" lists, for each level class, the background colour of its chapters
// in order: { "Main": { "background": ["#CDEBF5", ...] } }. A class, or a chapter past the end of
// its list, that the file does not name keeps the scene camera's own colour.
struct ChapterLook {
    static constexpr const char* RESOURCE = "Data/chapter_looks";

    // The sky of `chapter` (from 1) of the level class `gameName`, when the file names one.
    static std::optional<eng::Color> Background(const std::string& gameName, int chapter);
};
