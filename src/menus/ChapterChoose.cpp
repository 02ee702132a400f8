/*
 * Builds the chapter list on entry and tears it down on exit. Enter makes the tiles, counts the
 * unlocked chapters as it goes, and hands a scroll position to a routine that applies it a frame
 * later. Exit stores the current position in m_LastScrollPosition, which the next Enter uses only
 * when it comes from the level list. A tap on a tile either passes the chapter to the LevelChoose
 * state and switches to it, or opens a dialog naming the stars needed.
 */
#include "menus/ChapterChoose.h"

#include <algorithm>

#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "menus/LevelChoose.h"
#include "menus/LevelsCategoryItem.h"
#include "modes/ChapterLook.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/Popup.h"

INKFROG_REGISTER_COMPONENT(ChapterChoose)

void ChapterChoose::Reflect(eng::TypeBuilder<ChapterChoose>& t)
{
    t.Field("m_Prefab", &ChapterChoose::m_Prefab);
    t.Field("m_ScrollRect", &ChapterChoose::m_ScrollRect);
    t.Field("m_Content", &ChapterChoose::m_Content);
    t.Field("m_CommingSoon", &ChapterChoose::m_CommingSoon);
    t.Field("m_LevelChoose", &ChapterChoose::m_LevelChoose);
    t.Field("m_StarText", &ChapterChoose::m_StarText);
    t.Method("OnButtonHome", &ChapterChoose::OnButtonHome);
}

float ChapterChoose::FrontierScrollPosition(int unlockedCount, int chapterCount)
{
    // A single chapter never scrolls (and would divide by zero below).
    if (chapterCount <= 1) return 1.0f;
    // The 1.5 stops half a step short of the frontier tile's own place, which leaves part of the
    // tile before it in view. With 3 of 10 unlocked this gives 1 - 1.5 / 9, about 0.83; with 1
    // unlocked it gives about 1.06, which the clamp brings back to 1.
    float p = 1.0f - (float(unlockedCount) - 1.5f) / float(chapterCount - 1);
    return std::clamp(p, 0.0f, 1.0f);
}

void ChapterChoose::Enter(const std::string& stateName)
{
    // The kept position only means something on the way back from a chapter's levels.
    if (stateName != "Level Choose") m_LastScrollPosition = -1.0f;

    const int levelCount = LevelController::GetLevelCount(LevelController::MAIN_GAME);
    // The chapter of the last level is also the number of chapters.
    const int chapterCount = LevelController::GetLevelChapter(levelCount);
    const std::string prefix = GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX;
    eng::Transform* content = m_Content ? &m_Content->transform() : nullptr;
    int unlockedCount = 0;
    for (int c = 1; c <= chapterCount; ++c) {
        const bool unlocked = LevelController::IsChapterUnlocked(c);
        // With ten levels to a chapter, chapter 2 runs from 10 * 2 - 9 = 11 to 20.
        const int first = LevelController::LEVELS_PER_CHAPTER * c - (LevelController::LEVELS_PER_CHAPTER - 1);
        const int last = LevelController::LEVELS_PER_CHAPTER * c;
        int sum = 0;
        for (int n = first; n <= last; ++n) sum += LevelController::GetLevelStars(n);

        eng::GameObject* tileObject = content ? m_Prefab.Instantiate(content) : nullptr;
        LevelsCategoryItem* tile = tileObject ? tileObject->GetComponent<LevelsCategoryItem>() : nullptr;
        // A failed tile ends the loop, so later chapters get no tile and are not counted in
        // unlockedCount.
        if (!tile) {
            eng::Log::Error("ChapterChoose: the chapter tile template \"", m_Prefab.path, "\" could not be made");
            if (tileObject) eng::Destroy(tileObject);
            break;
        }
        tileObject->SetActive(true);
        tile->SetContent(c, GameAssets::LevelPreview(first, prefix),
                         GameAssets::Format(TITLE_FORMAT, std::to_string(first), std::to_string(last)),
                         GameAssets::Format(STAR_FORMAT, std::to_string(sum), std::to_string(3 * LevelController::LEVELS_PER_CHAPTER)),
                         first, unlocked);
        // A chapter without a look of its own keeps the card colour from the template.
        if (std::optional<ChapterLook> look = ChapterLook::Of(LevelController::MAIN_GAME, c)) tile->SetCardColour(look->card);
        // The callback holds a Ref and resolves it at the tap, so it does nothing once this screen
        // is gone.
        eng::Ref<ChapterChoose> self = this;
        tile->onClick() = [self](int chapter) {
            if (ChapterChoose* s = self.Get()) s->OnSelectChapter(chapter);
        };
        if (unlocked) ++unlockedCount;
    }

    // This object outlives Exit while the tiles are made anew, so it has to be moved behind them
    // on each entry.
    if (eng::GameObject* soon = m_CommingSoon.Get()) soon->transform().SetAsLastSibling();

    if (eng::ui::Text* text = m_StarText.Get())
        text->SetText(GameAssets::Format(STAR_FORMAT, std::to_string(PlayerData::Current().stars), std::to_string(3 * levelCount)));

    // Zero is a real position, the bottom of the list, so only a negative value means that none
    // was kept.
    const float position = m_LastScrollPosition >= 0.0f ? m_LastScrollPosition : FrontierScrollPosition(unlockedCount, chapterCount);
    StartRoutine(ScrollWhenLaidOut(position));
}

// The content's height is only known once the layout has placed the new tiles.
eng::Routine ChapterChoose::ScrollWhenLaidOut(float position)
{
    co_await eng::WaitNextFrame();
    if (eng::ui::ScrollRect* scroll = m_ScrollRect.Get()) {
        // Any leftover glide is stopped first, or it could carry the list away from the position
        // set next.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(position);
    }
}

void ChapterChoose::Exit(const std::string& stateName)
{
    (void)stateName;
    // Read before the tiles go, because the position is relative to the content's height.
    if (eng::ui::ScrollRect* scroll = m_ScrollRect.Get()) m_LastScrollPosition = scroll->verticalNormalizedPosition();
    if (eng::ui::RectTransform* content = m_Content.Get()) {
        eng::Transform& t = content->transform();
        eng::GameObject* soon = m_CommingSoon.Get();
        // Walks from the end, so the indices still to be visited stay valid even if a child leaves
        // the list.
        for (int i = t.childCount() - 1; i >= 0; --i) {
            eng::GameObject& child = t.GetChild(i)->gameObject();
            if (&child != soon) eng::Destroy(&child);
        }
    }
    // The tiles' pictures are no longer used by anything.
    if (eng::TextureCache* textures = eng::Graphics::textures()) textures->UnloadUnused();
}

LevelChoose* ChapterChoose::LevelChooseState()
{
    // The state is looked up by name once and then kept; a failed lookup leaves null and is tried
    // again on the next call.
    if (LevelChoose* l = m_LevelChoose.Get()) return l;
    if (GStateManager* m = manager()) m_LevelChoose = dynamic_cast<LevelChoose*>(m->FindStateByName(LevelChoose::STATE_NAME));
    return m_LevelChoose.Get();
}

void ChapterChoose::OnSelectChapter(int chapter)
{
    if (LevelController::IsChapterUnlocked(chapter)) {
        // The chapter is set before the switch, so the level list already has it when it is
        // entered.
        if (LevelChoose* levels = LevelChooseState()) levels->SetChapter(chapter);
        LoadState(LevelChoose::STATE_NAME);
        return;
    }
    std::string message = GameAssets::Format(LOCKED_MESSAGE_FORMAT, std::to_string(LevelController::GetStarsNeededInChapter(chapter)));
    Popup::OpenAlertDialog(LOCKED_TITLE, message, LOCKED_BUTTON, {});
}

void ChapterChoose::OnButtonHome() { LoadState("Menu"); }
