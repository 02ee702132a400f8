#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace eng::ui {
class Button;
class RectTransform;
} // namespace eng::ui

// A row of tab buttons with one page each: tapping a tab shows its page, hides the others and
// colours the tab images active or inactive.
//
// Template fields: "activeColor", "inactiveColor", "pages" (a list of {"tab": path to a button,
// "page": path to a rectangle}), "activeTab" (the tab shown first), "onTabChanged" (calls that
// receive the new index).
class TabGroup : public eng::Component {
    INKFROG_COMPONENT(TabGroup, eng::Component)
public:
    struct TabbedPage {
        eng::Ref<eng::ui::Button> tab;
        eng::Ref<eng::ui::RectTransform> page;
    };
    using OnTabChangedEvent = eng::Event<int>;

    static void Reflect(eng::TypeBuilder<TabGroup>& t);

    eng::Color activeColor = eng::Color::White();
    eng::Color inactiveColor{0.6f, 0.6f, 0.6f, 1.0f};
    std::vector<TabbedPage> pages;
    int activeTab = 0;
    OnTabChangedEvent onTabChanged;

    // Shows page `index` alone and colours the tabs; an index outside the list hides every page.
    // The event fires every time, also for the tab already open.
    void OpenTab(int index);

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<eng::Ref<eng::ui::Button>, int>> m_Listeners;
};

template <>
struct eng::FieldCodec<TabGroup::TabbedPage> {
    static void Read(TabGroup::TabbedPage& v, const eng::Json& j, eng::LoadContext& c);
};
