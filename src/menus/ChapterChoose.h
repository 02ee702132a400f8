#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/resources/Template.h"

namespace eng {
class GameObject;
namespace ui {
class RectTransform;
class ScrollRect;
class Text;
} // namespace ui
} // namespace eng

class LevelChoose;

// The chapter list: one tile per chapter of ten main levels, with the first level's picture, the
// level range, the stars collected and, for a locked chapter, the stars it needs. It opens
// scrolled to the player's frontier, or where the player left it when coming back from a
// chapter's levels.
class ChapterChoose : public GState {
    INKFROG_COMPONENT(ChapterChoose, GState)
public:
    static constexpr const char* TITLE_FORMAT = "{0}-{1}";
    static constexpr const char* STAR_FORMAT = "{0}/{1}";
    static constexpr const char* LOCKED_TITLE = "Locked";
    static constexpr const char* LOCKED_MESSAGE_FORMAT = "Collect {0} stars to unlock more levels.";
    static constexpr const char* LOCKED_BUTTON = "OK";

    static void Reflect(eng::TypeBuilder<ChapterChoose>& t);

    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;

    void OnButtonHome();

    // Where the list opens when there is no kept position: the frontier (the last unlocked
    // chapter) a little below the top; 1 is the top, 0 the bottom.
    static float FrontierScrollPosition(int unlockedCount, int chapterCount);

    float lastScrollPosition() const { return m_LastScrollPosition; }
    eng::ui::ScrollRect* scrollRect() const { return m_ScrollRect.Get(); }
    eng::ui::RectTransform* content() const { return m_Content.Get(); }
    eng::GameObject* commingSoon() const { return m_CommingSoon.Get(); }

private:
    void OnSelectChapter(int chapter);
    eng::Routine ScrollWhenLaidOut(float position);
    LevelChoose* LevelChooseState();

    eng::TemplateRef m_Prefab;
    eng::Ref<eng::ui::ScrollRect> m_ScrollRect;
    eng::Ref<eng::ui::RectTransform> m_Content;
    eng::Ref<eng::GameObject> m_CommingSoon;
    eng::Ref<LevelChoose> m_LevelChoose;
    eng::Ref<eng::ui::Text> m_StarText;
    float m_LastScrollPosition = -1.0f;
};
