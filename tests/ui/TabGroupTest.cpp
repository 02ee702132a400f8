/*
 * Checks that a tab group shows one page at a time, colours its tabs to match and reports each
 * opening through an event. The fixture writes a shop layout to a temp folder, instantiates it and
 * runs one frame, so the layout's starting tab is already open and logged when a test begins. The
 * tests press tab buttons or call OpenTab, then compare pages, colours and the recorded indices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"
#include "ui/TabGroup.h"

namespace {

// A shop page with three tabs, built from a template so the page list and the event connection
// are read as a layout would write them.
constexpr const char* kShop = R"({ "name": "Shop",
  "components": [ { "type": "Canvas" },
    { "type": "TabGroup", "activeColor": "#FFFFFF", "inactiveColor": "#808080", "activeTab": 1,
      "pages": [ { "tab": "Tabs/Pencil", "page": "Pages/Pencil" },
                 { "tab": "Tabs/Frog", "page": "Pages/Frog" },
                 { "tab": "Tabs/Candy", "page": "Pages/Candy" } ],
      "onTabChanged": [ { "target": "Log", "component": "TabLog", "method": "Record" } ] } ],
  "children": [
    { "name": "Log", "components": [ { "type": "TabLog" } ] },
    { "name": "Tabs", "children": [
      { "name": "Pencil", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
      { "name": "Frog", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
      { "name": "Candy", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "Pages", "children": [
      { "name": "Pencil", "components": [ { "type": "RectTransform" } ] },
      { "name": "Frog", "components": [ { "type": "RectTransform" } ] },
      { "name": "Candy", "components": [ { "type": "RectTransform" } ] } ] } ] })";

// Receives the tab events through the template connection.
class TabLog : public eng::Component {
    INKFROG_COMPONENT(TabLog, eng::Component)
public:
    // Publishes the method under the name that the layout gives in onTabChanged. The two must
    // agree for the event to reach this component.
    static void Reflect(eng::TypeBuilder<TabLog>& t) { t.Method("Record", &TabLog::Record); }
    void Record(int index) { indices.push_back(index); }
    std::vector<int> indices;
};
INKFROG_REGISTER_COMPONENT(TabLog)

class TabGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        std::filesystem::create_directories(m_Dir.path() / "States");
        std::ofstream(m_Dir.path() / "States" / "Shop.json") << kShop;
        // The resource root is shared by the whole process, so the old one is kept and put back in
        // TearDown.
        m_SavedRoot = eng::Resources::Root();
        eng::Resources::SetRoot(m_Dir.path());
        // The cache is cleared here and again in TearDown, so that no template outlasts the root
        // it was read from.
        eng::Templates::ClearCache();
        root = eng::Templates::InstantiateOrThrow("States/Shop");
        group = root->GetComponent<TabGroup>();
        log = root->transform().Find("Log")->gameObject().GetComponent<TabLog>();
        // By the end of this frame tab 1 is open and its event logged, so the first recorded index
        // in each test is 1.
        eng::World::Get().Frame(1.0f / 60.0f);
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::Resources::SetRoot(m_SavedRoot);
        eng::Templates::ClearCache();
    }
    // The path must exist in the layout, because the result of the search is used without a check.
    eng::GameObject& Object(const char* path) const { return root->transform().Find(path)->gameObject(); }
    bool Shown(const char* page) const { return Object(page).activeSelf(); }
    eng::Color TabColor(const char* tab) const { return Object(tab).GetComponent<eng::ui::Image>()->color(); }
    // Expects the page at the given index to be the only active one, its tab white and the other
    // tabs grey, as the layout's two colours say. An index outside 0 to 2 would expect every page
    // hidden and every tab grey.
    void Check(int open) const
    {
        const char* names[] = {"Pencil", "Frog", "Candy"};
        for (int j = 0; j < 3; ++j) {
            // Adds the tab's name to a failure message, since the checks below share their lines
            // among three tabs.
            SCOPED_TRACE(names[j]);
            std::string page = std::string("Pages/") + names[j];
            std::string tab = std::string("Tabs/") + names[j];
            EXPECT_EQ(Shown(page.c_str()), j == open);
            EXPECT_EQ(TabColor(tab.c_str()), j == open ? eng::Color::White() : eng::Color::FromHex(0x808080));
        }
    }

    testsupport::TempDir m_Dir;
    std::filesystem::path m_SavedRoot;
    // These three objects belong to the world and must not be used after TearDown has reset it.
    eng::GameObject* root = nullptr;
    TabGroup* group = nullptr;
    TabLog* log = nullptr;
};

TEST_F(TabGroupTest, OpensTheFirstTabAndSwitchesOnTabClicks)
{
    // Nothing has been clicked yet: tab 1, the frog, comes from activeTab in the layout.
    Check(1);
    Object("Tabs/Candy").GetComponent<eng::ui::Button>()->Press();
    Check(2);
    EXPECT_EQ(group->activeTab, 2);
    Object("Tabs/Pencil").GetComponent<eng::ui::Button>()->Press();
    Check(0);
    // The 1 comes from the opening in the fixture and 2 and 0 from the clicks, so each click fires
    // the event once.
    EXPECT_EQ(log->indices, (std::vector<int>{1, 2, 0}));
}

TEST_F(TabGroupTest, ReopeningReappliesAndFiresAgainAndAnOutsideIndexHidesAll)
{
    // Tab 1 is already open, so without this wrong colour the check below would pass even if
    // reopening did nothing.
    Object("Tabs/Frog").GetComponent<eng::ui::Image>()->SetColor(eng::Color::Black());
    group->OpenTab(1);
    Check(1);
    // No page has index 7, so all are hidden, yet the index is stored and reported as given.
    group->OpenTab(7);
    for (const char* page : {"Pages/Pencil", "Pages/Frog", "Pages/Candy"}) EXPECT_FALSE(Shown(page)) << page;
    EXPECT_EQ(group->activeTab, 7);
    group->OpenTab(-1);
    // The opening gives the first 1 and the reopening the second. Repeated and out-of-range
    // indices are reported unfiltered, including -1.
    EXPECT_EQ(log->indices, (std::vector<int>{1, 1, 7, -1}));
}

} // namespace
