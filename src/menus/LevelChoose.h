#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/resources/Template.h"

namespace eng::ui {
class RectTransform;
class ScrollRect;
class Slider;
class Text;
} // namespace eng::ui

class Game;

// One chapter's ten levels as tiles with picture, number, stars and lock, the chapter's stars and
// how many of its levels are done. Choosing an unlocked level makes it the current one and starts it.
class LevelChoose : public GState {
    INKFROG_COMPONENT(LevelChoose, GState)
public:
    static constexpr const char* STATE_NAME = "Level Choose";
    static constexpr const char* LEVEL_TEXT_FORMAT = "LEVEL {0}-{1}";
    static constexpr const char* STAR_TEXT_FORMAT = "{0}/{1}";
    static constexpr const char* COMPLETE_TEXT_FORMAT = "{0}/{1}";
    static constexpr const char* LOCKED_TITLE = "Locked";
    static constexpr const char* LOCKED_MESSAGE = "Complete previous levels to unlock.";
    static constexpr const char* LOCKED_BUTTON = "OK";

    static void Reflect(eng::TypeBuilder<LevelChoose>& t);

    void SetChapter(int chapter) { m_Chapter = chapter; }
    int chapter() const { return m_Chapter; }

    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;

    void OnButtonBack();

    // Where the list opens: the top while few levels are done, the middle, then the bottom.
    static float ScrollPositionFor(int completed);

    eng::ui::ScrollRect* scrollRect() const { return m_ScrollRect.Get(); }
    eng::ui::RectTransform* content() const { return m_Content.Get(); }
    eng::ui::Text* levelText() const { return m_LevelText.Get(); }
    eng::ui::Text* levelStarText() const { return m_LevelStarText.Get(); }
    eng::ui::Slider* levelCompletedBar() const { return m_LevelCompletedBar.Get(); }
    eng::ui::Text* levelCompletedText() const { return m_LevelCompletedText.Get(); }
    eng::ui::Text* starText() const { return m_StarText.Get(); }

private:
    void AddLevelItem(int level, int stars);
    void OnLevelSelect(int level);
    eng::Routine ScrollWhenLaidOut(float position);
    Game* GameState();

    eng::Ref<eng::ui::Text> m_LevelText;
    eng::Ref<eng::ui::Text> m_LevelStarText;
    eng::Ref<eng::ui::Slider> m_LevelCompletedBar;
    eng::Ref<eng::ui::Text> m_LevelCompletedText;
    eng::Ref<eng::ui::ScrollRect> m_ScrollRect;
    eng::Ref<eng::ui::RectTransform> m_Content;
    eng::TemplateRef m_Prefab;
    eng::Ref<eng::ui::Text> m_StarText;
    eng::Ref<Game> m_Game;
    int m_Chapter = 1;
};
