/*
 * Clears the texture of an image whose level has a custom preview, leaving other images untouched.
 */
#include "menus/LevelPreviewRelease.h"

#include "level/GameAssets.h"
#include "platform/ui/RawImage.h"

void ReleaseLevelPreview(eng::ui::RawImage* image, int level)
{
    if (!image || level <= 0) return;
    if (GameAssets::HasCustomLevelPreview(level, GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX)) image->SetTexture(nullptr);
}
