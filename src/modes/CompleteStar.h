#pragma once

#include <any>
#include <functional>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

// The pop-up over a two-star win that offers the third star for a rewarded video. It answers
// the play screen once: true after a video watched to the end, false when skipped.
class CompleteStar : public GState {
    INKFROG_COMPONENT(CompleteStar, GState)
public:
    static constexpr float POP_DURATION = 0.33f;

    static void Reflect(eng::TypeBuilder<CompleteStar>& t);

    void OnShowAsPopup(const std::any& data) override;
    void OnButtonWatch();
    void OnButtonSkip();
    void OnDestroy() override;

    eng::Ref<eng::ui::Image> m_Star1;
    eng::Ref<eng::ui::Image> m_Star2;
    eng::Ref<eng::ui::Image> m_Star3;
    eng::Ref<eng::ui::Text> m_TitleText;
    eng::Ref<eng::ui::Button> m_ButtonWatchVideo;
    eng::Ref<eng::ui::Button> m_ButtonSkip;
    std::function<void(bool)> callback;

private:
    // Gives the answer and closes the pop-up, once per showing.
    void Answer(bool watched);

    bool m_Answered = true;
};
