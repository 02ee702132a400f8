/*
 * Asks the player one yes-or-no question and hands the answer to a callback. Showing the pop-up
 * takes the callback from the payload, re-arms m_Answered and pops the parts in one after another.
 * Both buttons end in Answer, the watch button by way of a rewarded video, and the flag lets the
 * first answer through and drops later ones. The tweens are tied to the parts' objects, so a new
 * showing or the end of the pop-up can stop them.
 */
#include "modes/CompleteStar.h"

#include <vector>

#include "frame/App.h"
#include "frame/GStateManager.h"
#include "modes/CompleteStarCallBack.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(CompleteStar)

void CompleteStar::Reflect(eng::TypeBuilder<CompleteStar>& t)
{
    t.Field("m_Star1", &CompleteStar::m_Star1);
    t.Field("m_Star2", &CompleteStar::m_Star2);
    t.Field("m_Star3", &CompleteStar::m_Star3);
    t.Field("m_TitleText", &CompleteStar::m_TitleText);
    t.Field("m_ButtonWatchVideo", &CompleteStar::m_ButtonWatchVideo);
    t.Field("m_ButtonSkip", &CompleteStar::m_ButtonSkip);
    t.Method("OnButtonWatch", &CompleteStar::OnButtonWatch);
    t.Method("OnButtonSkip", &CompleteStar::OnButtonSkip);
}

void CompleteStar::OnShowAsPopup(const std::any& data)
{
    callback = nullptr;
    if (const auto* payload = std::any_cast<CompleteStarCallBack>(&data)) callback = payload->callback;
    else eng::Log::Warning("CompleteStar: shown without its callback; the answer goes nowhere");
    m_Answered = false;

    std::vector<eng::GameObject*> parts;
    // A missing part keeps its slot as null, so the indices still line up with gaps.
    auto add = [&parts](eng::Component* c) { parts.push_back(c ? &c->gameObject() : nullptr); };
    add(m_Star1.Get());
    add(m_Star2.Get());
    add(m_Star3.Get());
    add(m_TitleText.Get());
    add(m_ButtonWatchVideo.Get());
    add(m_ButtonSkip.Get());
    // The stars follow each other closely, the title and the buttons a little more slowly.
    const float gaps[] = {0.0f, 0.05f, 0.05f, 0.1f, 0.1f, 0.1f};
    float start = 0.0f;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The gaps add up to starts of 0, 0.05, 0.1, 0.2, 0.3 and 0.4 seconds, so the last part
        // settles at about 0.73. A missing part still adds its gap, and the others keep their
        // timing.
        start += gaps[i];
        eng::GameObject* part = parts[i];
        if (!part) continue;
        eng::Tweens::KillTarget(part);
        part->transform().SetLocalScale({0.0f, 0.0f});
        eng::Ref<eng::GameObject> ref = part;
        eng::Tweens::To(
            [ref] { return ref ? ref->transform().localScale() : eng::Vec2{}; },
            [ref](eng::Vec2 s) {
                if (eng::GameObject* o = ref.Get()) o->transform().SetLocalScale(s);
            },
            eng::Vec2{1.0f, 1.0f}, POP_DURATION)
            .SetEase(eng::Ease::OutBack)
            .SetDelay(start)
            .SetTarget(part);
    }
}

void CompleteStar::OnButtonWatch()
{
    if (m_Answered) return;
    eng::Ref<CompleteStar> self = this;
    // Paid only for a video watched to the end; until then the pop-up stays open.
    App::ShowVideo(this, [self] {
        if (CompleteStar* popup = self.Get()) popup->Answer(true);
    });
}

void CompleteStar::OnButtonSkip() { Answer(false); }

void CompleteStar::Answer(bool watched)
{
    // A second tap (or a video paying out after a skip) must neither answer twice nor close
    // whatever pop-up lies beneath.
    if (m_Answered) return;
    m_Answered = true;
    // Moved to a local so that the function stays alive while it runs, whatever happens to the
    // member meanwhile. A moved-from std::function has no specified content, hence the explicit
    // null.
    std::function<void(bool)> answer = std::move(callback);
    callback = nullptr;
    if (answer) answer(watched);
    ClosePopup();
}

void CompleteStar::OnDestroy()
{
    for (eng::Component* c : std::initializer_list<eng::Component*>{m_Star1.Get(), m_Star2.Get(), m_Star3.Get(), m_TitleText.Get(),
                                                                    m_ButtonWatchVideo.Get(), m_ButtonSkip.Get()})
        if (c) eng::Tweens::KillTarget(&c->gameObject());
}
