/*
 * Checks the small widgets: outlined text in its canvas and world flavours, the frame-rate
 * readout, the invisible tap area and the emoji constants. The text and frame-rate tests build
 * their objects by hand on a fixture, call the widget and read back the components it drives. Copy
 * makes the stacked labels, which a test assigns to the widget's fields before calling it. The tap
 * area and emoji tests use plain values and no fixture.
 */
#include <string>
#include <vector>

#include "CurrencyTestSupport.h"
#include "platform/log/LogCapture.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CustomText.h"
#include "ui/CustomTextUI.h"
#include "ui/EmojiList.h"
#include "ui/FpsDisplay.h"
#include "ui/Touchable.h"

namespace {

using currencytest::CurrencyTest;

// ---- Outlined text -----------------------------------------------------------------------------

class CustomTextTest : public CurrencyTest {
protected:
    // T chooses the flavour: a UI Text gets a stretched RectTransform first, a TextMesh keeps its
    // plain transform. The four offsets all differ (12, 3, -8, 4), so a test can tell which of
    // them a later call kept and which it overwrote.
    template <class T>
    T* Copy(eng::GameObject* parent, const char* name, eng::Color color)
    {
        eng::GameObject* go = eng::GameObject::Create(name, &parent->transform());
        if constexpr (std::is_same_v<T, eng::ui::Text>) {
            auto* rect = go->AddComponent<eng::ui::RectTransform>();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetOffsetMin({12, 3});
            rect->SetOffsetMax({-8, 4});
        }
        T* t = go->AddComponent<T>();
        t->SetColor(color);
        return t;
    }
};

TEST_F(CustomTextTest, UIFlavourKeepsItsThreeCopiesTogether)
{
    eng::ui::Canvas* screen = MakeCanvas();
    eng::GameObject* go = eng::GameObject::Create("Title", &screen->transform());
    go->AddComponent<eng::ui::RectTransform>();
    auto* title = go->AddComponent<CustomTextUI>();
    const eng::Color subColor = eng::Color::FromHex(0x237A3C);
    auto* shadow = Copy<eng::ui::Text>(go, "Shadow", eng::Color::Black());
    auto* sub = Copy<eng::ui::Text>(go, "Sub", subColor);
    auto* main = Copy<eng::ui::Text>(go, "Main", eng::Color::White());
    title->mainTxt = main;
    title->subTxt = sub;
    title->shadowTxt = shadow;
    title->mainRect = main->rectTransform();
    title->shadowRect = shadow->rectTransform();
    // The shadow starts out of line with the main copy; sizing puts it back in line.
    shadow->rectTransform()->SetOffsetMin({0, 0});
    shadow->rectTransform()->SetOffsetMax({0, 0});

    title->Text("Level 12", eng::Color::FromHex(0xFFC21A), eng::Color::FromHex(0x6B4020));
    for (auto* t : {main, sub, shadow}) EXPECT_EQ(t->text(), "Level 12");
    EXPECT_EQ(main->color(), eng::Color::FromHex(0xFFC21A));
    EXPECT_EQ(shadow->color(), eng::Color::FromHex(0x6B4020));
    EXPECT_EQ(sub->color(), subColor) << "the sub copy keeps its colour";

    title->Size(80);
    EXPECT_EQ(title->GetSize(), 80);
    for (auto* t : {main, sub, shadow}) EXPECT_EQ(t->fontSize(), 80);
    // Size 80 gives a vertical shift of 8, a tenth of it: main gets -8 and the shadow 8 in both
    // offsets, replacing main's 3 and 4. Main keeps its horizontal 12 and -8, and the shadow,
    // zeroed above, ends with the same pair.
    EXPECT_EQ(main->rectTransform()->offsetMin(), eng::Vec2(12, -8));
    EXPECT_EQ(main->rectTransform()->offsetMax(), eng::Vec2(-8, -8));
    EXPECT_EQ(shadow->rectTransform()->offsetMin(), eng::Vec2(12, 8));
    EXPECT_EQ(shadow->rectTransform()->offsetMax(), eng::Vec2(-8, 8));
    EXPECT_EQ(sub->rectTransform()->offsetMin(), eng::Vec2(12, 3)) << "the sub copy does not move";

    // The capture has to exist before the call, or the error would go by unseen. One valid and one
    // malformed argument show that each is applied by itself.
    eng::LogCapture log;
    title->Color("#3FA8EC", "not a colour");
    EXPECT_EQ(main->color(), eng::Color::FromHex(0x3FA8EC));
    EXPECT_EQ(shadow->color(), eng::Color::FromHex(0x6B4020)) << "a malformed colour changes nothing";
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "not a colour"));
}

TEST_F(CustomTextTest, WorldFlavourSpreadsMainUpAndShadowDown)
{
    eng::GameObject* go = eng::GameObject::Create("Score");
    auto* score = go->AddComponent<CustomText>();
    auto* shadow = Copy<eng::TextMesh>(go, "Shadow", eng::Color::Black());
    auto* sub = Copy<eng::TextMesh>(go, "Sub", eng::Color::White());
    auto* main = Copy<eng::TextMesh>(go, "Main", eng::Color::White());
    // Main starts at a non-zero x, so sizing that reset the whole position instead of only y would
    // fail the check for 0.25 below.
    main->transform().SetLocalPosition({0.25f, 0.0f});
    score->mainTxt = main;
    score->subTxt = sub;
    score->shadowTxt = shadow;
    score->mainRect = &main->gameObject();
    score->shadowRect = &shadow->gameObject();

    score->Text("+5");
    for (auto* t : {main, sub, shadow}) EXPECT_EQ(t->text(), "+5");
    score->Size(0.8f);
    EXPECT_FLOAT_EQ(score->GetSize(), 0.8f);
    for (auto* t : {main, sub, shadow}) EXPECT_FLOAT_EQ(t->fontSize(), 0.8f);
    // The world flavour shifts by a hundredth of the size: 0.8 gives 0.008, up for main and down
    // for the shadow.
    EXPECT_EQ(main->transform().localPosition(), eng::Vec2(0.25f, 0.008f)) << "x is kept";
    EXPECT_EQ(shadow->transform().localPosition(), eng::Vec2(0.0f, -0.008f));
    EXPECT_EQ(sub->transform().localPosition(), eng::Vec2(0.0f, 0.0f));
}

// ---- Frame rate --------------------------------------------------------------------------------

TEST_F(CurrencyTest, FpsDisplayShowsSixtyAtASteadySixtyAndKeepsGoingWhilePaused)
{
    eng::ui::Canvas* screen = MakeCanvas();
    eng::GameObject* go = eng::GameObject::Create("Fps", &screen->transform());
    auto* label = go->AddComponent<eng::ui::Text>();
    auto* fps = go->AddComponent<FpsDisplay>();
    fps->text = label;
    EXPECT_EQ(FpsDisplay::Instance(), fps);

    RunSeconds(1.1f);
    EXPECT_EQ(label->text(), "60 FPS");

    // Half the frame rate while the game is paused: the readout follows real time.
    eng::Time::timeScale = 0.0f;
    // 70 frames of 1/30 s are about 2.33 s of real time, while game time stands still at scale 0;
    // a counter fed by scaled time could not get to 30.
    for (int i = 0; i < 70; ++i) eng::World::Get().Frame(1.0f / 30.0f);
    EXPECT_EQ(label->text(), "30 FPS");
    // The time scale is static, so it is set back here; a failed EXPECT does not end the test, so
    // this line still runs.
    eng::Time::timeScale = 1.0f;

    EXPECT_EQ(FpsDisplay::Format(59.5f), "60 FPS");
    EXPECT_EQ(FpsDisplay::Format(29.4f), "29 FPS");
}

// ---- Invisible tap area ------------------------------------------------------------------------

TEST(TouchableTest, CatchesTouchesWithoutDrawing)
{
    Touchable area;
    EXPECT_TRUE(area.raycastTarget());
    // The rect is x, y, width, height, so it spans -50 to 50 on both axes, and the second point
    // misses on x alone.
    const eng::ui::UIPlacement placement{eng::Rect(-50, -50, 100, 100), {}};
    EXPECT_TRUE(area.HitsLocalPoint({10, 10}, placement));
    EXPECT_FALSE(area.HitsLocalPoint({80, 10}, placement));
    // Drawing with no canvas at all would crash if it touched anything.
    area.DrawUI(eng::ui::UIDrawContext{}, placement);
}

// ---- Emoji -------------------------------------------------------------------------------------

// The code points of a UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and its low bits start the value. U+2764 is E2 9D A4:
        // 0xE2 means three bytes and leaves 2, then 0x1D makes 0x9D and 0x24 makes 0x2764. The
        // text has to be well-formed UTF-8.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

TEST(EmojiListTest, EachNameIsOneCharacterWithoutVariationSelector)
{
    struct Case {
        const char* text;
        char32_t code;
    };
    const Case cases[] = {
        {EmojiList::GrinningFace, 0x1F600}, {EmojiList::RedHeart, 0x2764},    {EmojiList::VictoryHand, 0x270C},
        {EmojiList::Sparkles, 0x2728},      {EmojiList::MrsClaus, 0x1F936},   {EmojiList::Mage, 0x1F9D9},
        {EmojiList::MilitaryMedal, 0x1F396}, {EmojiList::HeavyDollarSign, 0x1F4B2}, {EmojiList::OncomingFist, 0x1F44A},
    };
    // Whole vectors are compared, so a U+FE0F after the symbol would make two elements and fail. A
    // failure prints the expected code in hex, as the table writes it.
    for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), std::vector<char32_t>{c.code}) << std::hex << uint32_t(c.code);
}

} // namespace
