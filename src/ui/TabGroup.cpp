/*
 * Shows one page of a set and colours its tab as active. Start opens the initial tab and then ties
 * each tab button to OpenTab with its own index; OnDestroy undoes those ties.
 */
#include "ui/TabGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

INKFROG_REGISTER_COMPONENT(TabGroup)

void eng::FieldCodec<TabGroup::TabbedPage>::Read(TabGroup::TabbedPage& v, const eng::Json& j, eng::LoadContext& c)
{
    if (!j.is_object()) c.Fail("expected a tabbed page {\"tab\": path, \"page\": path}");
    // An unknown key is reported, so a misspelt name does not pass as a missing one. Both keys may
    // be absent; OpenTab skips a reference that is unset.
    for (auto& [key, value] : j.items())
        if (key != "tab" && key != "page") c.Fail("unknown key \"" + key + "\" in a tabbed page");
    if (j.contains("tab")) eng::FieldCodec<eng::Ref<eng::ui::Button>>::Read(v.tab, j["tab"], c);
    if (j.contains("page")) eng::FieldCodec<eng::Ref<eng::ui::RectTransform>>::Read(v.page, j["page"], c);
}

void TabGroup::Reflect(eng::TypeBuilder<TabGroup>& t)
{
    t.Field("activeColor", &TabGroup::activeColor);
    t.Field("inactiveColor", &TabGroup::inactiveColor);
    t.Field("pages", &TabGroup::pages);
    t.Field("activeTab", &TabGroup::activeTab);
    t.Field("onTabChanged", &TabGroup::onTabChanged);
    t.Method("OpenTab", &TabGroup::OpenTab);
}

void TabGroup::Start()
{
    // This also fires onTabChanged, so listeners added before Start hear of the initial tab.
    OpenTab(activeTab);
    eng::Ref<TabGroup> self = this;
    for (size_t i = 0; i < pages.size(); ++i) {
        eng::ui::Button* tab = pages[i].tab.Get();
        if (!tab) continue;
        const int index = int(i);
        int id = tab->onClick().AddListener([self, index] {
            if (TabGroup* g = self.Get()) g->OpenTab(index);
        });
        // The id is kept because a button may outlive the group and its listener must then be
        // removed.
        m_Listeners.emplace_back(tab, id);
    }
}

void TabGroup::OnDestroy()
{
    for (auto& [tab, id] : m_Listeners)
        if (eng::ui::Button* b = tab.Get()) b->onClick().RemoveListener(id);
    m_Listeners.clear();
}

// An index that matches no page, such as -1, closes all pages, and is still stored and announced.
void TabGroup::OpenTab(int index)
{
    for (size_t j = 0; j < pages.size(); ++j) {
        const bool open = int(j) == index;
        if (eng::ui::Button* tab = pages[j].tab.Get()) {
            // The tab's own Image is preferred; the button's target graphic is the fallback.
            eng::ui::Graphic* graphic = tab->gameObject().GetComponent<eng::ui::Image>();
            if (!graphic) graphic = tab->targetGraphic();
            if (graphic) graphic->SetColor(open ? activeColor : inactiveColor);
        }
        if (eng::ui::RectTransform* page = pages[j].page.Get()) page->gameObject().SetActive(open);
    }
    // Stored before the event, so listeners already read the new value.
    activeTab = index;
    onTabChanged.Invoke(index);
}
