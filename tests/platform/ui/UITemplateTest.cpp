/*
 * Checks that a UI screen written as JSON is built, laid out and wired to a component's methods,
 * and that bad values are refused. Each test writes template files into a temporary directory,
 * which the fixture makes the resource root, and instantiates them by path without the .json
 * ending. A tap travels through the input and event systems to the button, whose click entries
 * call MenuProbe by method name. The probe's fields then show which calls arrived and with what
 * argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "UITestSupport.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Counts the calls a screen's buttons make to it.
class MenuProbe : public Component {
    INKFROG_COMPONENT(MenuProbe, Component)
public:
    static void Reflect(TypeBuilder<MenuProbe>& t)
    {
        // The template's m_OnClick entries use these strings as "method", so renaming one side
        // alone breaks the click test.
        t.Method("OnPlay", &MenuProbe::OnPlay);
        t.Method("OnLevel", &MenuProbe::OnLevel);
    }
    void OnPlay() { ++plays; }
    void OnLevel(int level) { lastLevel = level; }
    int plays = 0;
    int lastLevel = 0;
};
INKFROG_REGISTER_COMPONENT(MenuProbe)

class UITemplateTest : public uitest::UITest {
protected:
    // The base SetUp has to run first: it saves the fallback output size that SetOutputSize
    // changes below, and the base TearDown restores it. The old resource root is likewise read
    // before it is replaced.
    void SetUp() override
    {
        UITest::SetUp();
        m_SavedRoot = Resources::Root();
        Resources::SetRoot(m_Dir.path());
        Log::SetStderrEnabled(false);
        Templates::ClearCache();
        SetOutputSize(621, 1104); // half the reference resolution
    }
    void TearDown() override
    {
        // The world is emptied while the temporary root is still in place. Clearing the cache
        // afterwards keeps templates read from this directory out of later tests.
        UITest::TearDown();
        Templates::ClearCache();
        Log::SetStderrEnabled(true);
        Resources::SetRoot(m_SavedRoot);
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::path file = m_Dir.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before a template is read from it. Binary mode stops newline translation.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    testsupport::TempDir m_Dir;
    std::filesystem::path m_SavedRoot;
};

TEST_F(UITemplateTest, AScreenAuthoredAsATemplateLaysOutDrawsAndCallsItsMethods)
{
    // Panel's RectTransform keys have no m_ prefix while Play's do, and the box check below relies
    // on both spellings. The second click entry names no component, so OnLevel has to be found
    // from the target alone.
    Write("States/Menu.json", R"({
      "components": [ {"type": "Canvas", "sortingOrder": 3, "m_MatchWidthOrHeight": 0},
                      {"type": "GraphicRaycaster"}, {"type": "MenuProbe"} ],
      "children": [
        { "name": "Panel",
          "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
                          {"type": "CanvasGroup", "m_Alpha": 0.5},
                          {"type": "Image", "m_Color": "#fff4e0", "m_CornerRadius": 40} ],
          "children": [
            { "name": "Play",
              "components": [
                {"type": "RectTransform", "m_AnchorMin": [0.5, 0], "m_AnchorMax": [0.5, 0], "m_Pivot": [0.5, 0],
                 "m_AnchoredPosition": [0, 200], "m_SizeDelta": [400, 200]},
                {"type": "Image", "m_Type": "Sliced", "m_FillMethod": "Radial360", "m_FillAmount": 0.3},
                {"type": "Button", "m_PressScale": 0.9,
                 "m_OnClick": [ {"target": "/", "component": "MenuProbe", "method": "OnPlay"},
                                {"target": "/", "method": "OnLevel", "arg": 12} ]} ],
              "children": [ { "name": "Label", "components": [
                {"type": "Text", "m_Text": "Play", "m_FontSize": 64, "m_Alignment": "MiddleCenter", "m_BestFit": true} ] } ] } ] } ] })");

    GameObject* menu = Templates::Instantiate("States/Menu");
    ASSERT_NE(menu, nullptr);
    auto* canvas = menu->GetComponent<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    // Match 0 scales by width only: 621 output pixels over a reference width of 1242 give 0.5.
    EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5f);

    Transform* play = menu->transform().Find("Panel/Play");
    ASSERT_NE(play, nullptr);
    auto* img = play->gameObject().GetComponent<ui::Image>();
    EXPECT_EQ(img->type(), ui::Image::Type::Sliced);
    EXPECT_EQ(img->fillMethod(), ui::Image::FillMethod::Radial360);
    auto* rt = play->gameObject().GetComponent<ui::RectTransform>();
    // Panel: the canvas less 50 units each side; Play: 200 up from its bottom, centred.
    Rect box = rt->canvasRect();
    // The canvas is 1242 units wide, so the centred pivot lies at x 621 and the left edge of the
    // 400-unit box at 421. The bottom edge is the panel's inset of 50 plus the offset of 200,
    // which makes 250.
    EXPECT_NEAR(box.x, 621 - 200, 0.01f);
    EXPECT_NEAR(box.y, 50 + 200, 0.01f);

    // Screen y grows downwards, hence the minus sign to move up.
    Vec2 centre = rt->screenPosition() + Vec2{0, -50}; // pivot at the bottom: 100 units up is 50 px
    Tap(centre);
    auto* probe = menu->GetComponent<MenuProbe>();
    // Exactly one call: the press and the release in Tap must not each count as a click.
    EXPECT_EQ(probe->plays, 1);
    EXPECT_EQ(probe->lastLevel, 12);
    EXPECT_EQ(play->gameObject().GetComponent<ui::Button>()->pressScale(), 0.9f);
    // The template does not set this flag, so false has to come from the component itself.
    EXPECT_FALSE(play->Find("Label")->gameObject().GetComponent<ui::Text>()->raycastTarget());
}

TEST_F(UITemplateTest, MisspeltUIValuesAreRefusedWithTheirField)
{
    struct Case {
        const char* component;
        // A fragment that must occur in the error text, not the whole message.
        const char* expected;
    } cases[] = {
        {R"({"type": "Image", "m_Type": "Slised"})", "Image.m_Type: unknown value \"Slised\""},
        {R"({"type": "Text", "m_Alignment": 12})", "Text.m_Alignment: no value 12"},
        {R"({"type": "RectTransform", "m_Pivot": [1]})", "RectTransform.m_Pivot"},
        {R"({"type": "Image", "m_Border": [1, 2, -3, 4]})", "cannot be negative"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A separate path for each case, Bad/Case0 to Bad/Case3, keeps the result independent of
        // what the template cache holds for an earlier one.
        std::string path = "Bad/Case" + std::to_string(n++);
        Write(path + ".json", std::string(R"({"components": [)") + c.component + "]}");
        // The inner catch checks the wording and then rethrows, because EXPECT_THROW must still
        // see the exception to check its type. Swallowing it there would make the case fail as if
        // nothing had been thrown.
        EXPECT_THROW(
            {
                try {
                    Templates::InstantiateOrThrow(path);
                } catch (const TemplateError& e) {
                    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
                    throw;
                }
            },
            TemplateError);
    }
}

} // namespace
