#pragma once

namespace eng::ui {
class RawImage;
}

// A level tile going away lets go of the level's picture when it was decoded from the player's
// own capture (the tile owned it); built-in pictures are shared resources and stay where they are.
void ReleaseLevelPreview(eng::ui::RawImage* image, int level);
