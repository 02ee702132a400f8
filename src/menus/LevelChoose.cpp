/*
 * Builds a chapter's level list when the screen is entered and takes it down again on exit. One
 * pass over the chapter's levels creates the tiles and gathers the totals for the labels and the
 * bar, then a routine scrolls the list a frame later. A tile's click comes back through
 * OnLevelSelect, which prepares the game screen and switches to it. SetChapter has to be called
 * before the screen is entered, because Enter reads the chapter once to work out its range.
 */
#include "menus/LevelChoose.h"

#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "menus/LevelsItem.h"
#include "modes/Game.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/Extensions.h"
#include "ui/Popup.h"

INKFROG_REGISTER_COMPONENT(LevelChoose)

namespace {

void SetText(const eng::Ref<eng::ui::Text>& label, std::string text)
{
    if (eng::ui::Text* t = label.Get()) t->SetText(std::move(text));
}

} // namespace

void LevelChoose::Reflect(eng::TypeBuilder<LevelChoose>& t)
{
    t.Field("m_LevelText", &LevelChoose::m_LevelText);
    t.Field("m_LevelStarText", &LevelChoose::m_LevelStarText);
    t.Field("m_LevelCompletedBar", &LevelChoose::m_LevelCompletedBar);
    t.Field("m_LevelCompletedText", &LevelChoose::m_LevelCompletedText);
    t.Field("m_ScrollRect", &LevelChoose::m_ScrollRect);
    t.Field("m_Content", &LevelChoose::m_Content);
    t.Field("m_Prefab", &LevelChoose::m_Prefab);
    t.Field("m_StarText", &LevelChoose::m_StarText);
    t.Field("m_Game", &LevelChoose::m_Game);
    t.Field("m_Chapter", &LevelChoose::m_Chapter);
    t.Method("OnButtonBack", &LevelChoose::OnButtonBack);
}

float LevelChoose::ScrollPositionFor(int completed)
{
    // A normalised position of 1 is the top and 0 the bottom: 3 levels done open at the top, 4 or
    // 5 in the middle, 6 or more at the bottom.
    if (completed < 4) return 1.0f;
    if (completed <= 5) return 0.5f;
    return 0.0f;
}

void LevelChoose::Enter(const std::string& stateName)
{
    (void)stateName;
    const int perChapter = LevelController::LEVELS_PER_CHAPTER;
    // Chapters count from 1. With ten levels in a chapter, chapter 2 starts at 20 - 9 = 11 and
    // ends at 20.
    const int first = perChapter * m_Chapter - (perChapter - 1);
    const int last = perChapter * m_Chapter;
    int completed = 0;
    int sum = 0;
    for (int n = first; n <= last; ++n) {
        const int stars = LevelController::GetLevelStars(n);
        AddLevelItem(n, stars);
        if (stars > 0) ++completed;
        sum += stars;
    }

    SetText(m_LevelText, GameAssets::Format(LEVEL_TEXT_FORMAT, std::to_string(first), std::to_string(last)));
    // The total allows three stars a level, so ten levels show a sum of 17 as "17/30".
    SetText(m_LevelStarText, GameAssets::Format(STAR_TEXT_FORMAT, std::to_string(sum), std::to_string(3 * perChapter)));
    if (eng::ui::Slider* bar = m_LevelCompletedBar.Get()) {
        bar->SetMaxValue(float(perChapter));
        bar->SetValue(float(completed));
    }
    SetText(m_LevelCompletedText, GameAssets::Format(COMPLETE_TEXT_FORMAT, std::to_string(completed), std::to_string(perChapter)));
    const int levelCount = LevelController::GetLevelCount(LevelController::MAIN_GAME);
    SetText(m_StarText, GameAssets::Format(STAR_TEXT_FORMAT, std::to_string(PlayerData::Current().stars), std::to_string(3 * levelCount)));

    StartRoutine(ScrollWhenLaidOut(ScrollPositionFor(completed)));
}

void LevelChoose::AddLevelItem(int level, int stars)
{
    eng::Transform* content = m_Content ? &m_Content->transform() : nullptr;
    eng::GameObject* tileObject = content ? m_Prefab.Instantiate(content) : nullptr;
    LevelsItem* tile = tileObject ? tileObject->GetComponent<LevelsItem>() : nullptr;
    // Catches a missing content object, a template that gave no object and an object without a
    // LevelsItem; only the last leaves something to destroy. The level then has no tile, but Enter
    // still counts its stars.
    if (!tile) {
        eng::Log::Error("LevelChoose: the level tile template \"", m_Prefab.path, "\" could not be made");
        if (tileObject) eng::Destroy(tileObject);
        return;
    }
    const bool unlocked = LevelController::IsLevelUnlocked(level);
    tileObject->SetActive(true);
    // Must come before SetStar, which writes the number label from the level stored here.
    tile->SetLevel(level);
    if (eng::ui::RawImage* picture = tile->previewImage())
        picture->SetTexture(GameAssets::LevelPreview(level, GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX));
    tile->SetStar(stars);
    tile->SetUnlocked(unlocked);
    // The callback keeps a Ref and tests it on every click instead of relying on a raw pointer to
    // this screen.
    eng::Ref<LevelChoose> self = this;
    tile->onClick() = [self](int n) {
        if (LevelChoose* s = self.Get()) s->OnLevelSelect(n);
    };
}

// The content's height is only known once the layout has placed the new tiles.
eng::Routine LevelChoose::ScrollWhenLaidOut(float position)
{
    co_await eng::WaitNextFrame();
    if (eng::ui::ScrollRect* scroll = m_ScrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(position);
    }
}

Game* LevelChoose::GameState()
{
    // A linked or already found screen is used first; otherwise the lookup by name is stored for
    // the next call. Without a manager, or when the state found is not a Game, the result is null
    // and callers must check it.
    if (Game* game = m_Game.Get()) return game;
    if (GStateManager* m = manager()) m_Game = dynamic_cast<Game*>(m->FindStateByName(Game::STATE_NAME));
    return m_Game.Get();
}

void LevelChoose::OnLevelSelect(int level)
{
    // Locked tiles carry the same callback as unlocked ones, so the lock is tested here and
    // answered with a dialog.
    if (!LevelController::IsLevelUnlocked(level)) {
        Popup::OpenAlertDialog(LOCKED_TITLE, LOCKED_MESSAGE, LOCKED_BUTTON, {});
        return;
    }
    Game* game = GameState();
    if (!game) {
        eng::Log::Error("LevelChoose: there is no game screen to start");
        return;
    }
    // Mode and level are set before LoadState, so the game screen already has them when the switch
    // is requested.
    game->SetGameName(LevelController::MAIN_GAME);
    game->SetLevel(level);
    PlayerData::Current().ChooseLevel(level);
    LoadState(Game::STATE_NAME);
}

void LevelChoose::Exit(const std::string& stateName)
{
    (void)stateName;
    // Enter adds a new set of tiles on every visit, so tiles left here would show up beside the
    // next set.
    if (eng::ui::RectTransform* content = m_Content.Get()) TransformExtension::RemoveChildren(content->transform());
    // The tiles' pictures are no longer used by anything.
    if (eng::TextureCache* textures = eng::Graphics::textures()) textures->UnloadUnused();
}

void LevelChoose::OnButtonBack() { LoadState("Chapter Choose"); }
