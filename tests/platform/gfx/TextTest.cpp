/*
 * Checks font lookup, text measuring and text drawing on a 240x120 software display. Most drawing
 * tests follow one path: measure a string through the text renderer, draw it through the canvas,
 * read the pixels back and compare the bounds of the matching pixels with the measured size.
 * Expected positions come from measurements, not fixed numbers, because the installed font can
 * differ between machines. The font lookup test also changes a setting shared by the whole process
 * and has to reset it before it ends.
 */
#include "platform/gfx/Draw.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"

#include "GfxTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include "support/TempDir.h"
#include "support/EnvironmentSkip.h"

namespace {

using eng::Color;
using eng::Image;
using eng::Rect;
using eng::Rgba8;
using eng::TextAlign;
using eng::TextStyle;
using eng::TextVerticalAlign;
using eng::Vec2;

// Pixel bounds of everything not black.
struct Bounds {
    // The limits start inside out so that the first matching pixel sets all four. They stay that
    // way when nothing matches, so check Empty() before using them.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN; // x1/y1 inclusive
    int count = 0;
    bool Empty() const { return count == 0; }
};

// Bounds and number of the pixels that pred accepts, in columns fromX up to but not including toX,
// clipped to the image.
template <typename Pred>
Bounds Find(const Image& image, Pred pred, int fromX = 0, int toX = INT_MAX)
{
    Bounds b;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = std::max(0, fromX); x < std::min(image.Width(), toX); ++x)
            if (pred(image.GetPixel(x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

bool Lit(Rgba8 p) { return p.r > 30 || p.g > 30 || p.b > 30; }
// The three colour tests leave a wide gap between strong and weak channels, so blended letter
// edges are not counted: red at half coverage over black is about 128 and matches none of them.
bool Reddish(Rgba8 p) { return p.r > 150 && p.g < 60 && p.b < 60; }
bool Bluish(Rgba8 p) { return p.b > 150 && p.r < 60 && p.g < 60; }
bool Greenish(Rgba8 p) { return p.g > 150 && p.r < 60 && p.b < 60; }

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = eng::Display::CreateForTests(WIDTH, HEIGHT);
        ASSERT_NE(display, nullptr);
        // The empty family name asks for the game's own font. This comes before the text renderer
        // is made, as every test here needs a usable face.
        if (fonts.Face("") == nullptr) INKFROG_SKIP_UNLESS_CI() << "no font installed";
        text.emplace(display->Renderer(), fonts);
        canvas.emplace(*display, &*text);
        display->Clear(Color::Black());
    }

    TextStyle Style(int size = 32) const
    {
        TextStyle style;
        style.size = size;
        return style;
    }

    static constexpr int WIDTH = 240;
    static constexpr int HEIGHT = 120;
    // Members are destroyed in reverse order: the canvas goes before the text renderer it points
    // to, and that goes before the fonts and the display it was built from. Keep this order when
    // adding members.
    std::unique_ptr<eng::Display> display;
    eng::Fonts fonts;
    std::optional<eng::TextRenderer> text;
    std::optional<eng::Canvas2D> canvas;
};

TEST_F(TextTest, GameFontIsFoundByFamilyWithFallbacks)
{
    const eng::FontFace* game = fonts.Face("");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->regularFile.empty());
    // The checks below name this particular family, so they mean something only where it is
    // installed.
    if (!eng::Fonts::FindFile("Comfortaa", 200)) INKFROG_SKIP_UNLESS_CI() << "Comfortaa is not installed";
    EXPECT_EQ(game->family, "Comfortaa");
    EXPECT_NE(game->regularFile.find("Bold"), std::string::npos) << game->regularFile;
    EXPECT_FALSE(eng::Fonts::FindFile("No Such Family 42", 80).has_value());
    // An unknown family falls back to the game font, although FindFile itself reports it as
    // missing.
    EXPECT_EQ(fonts.Face("No Such Family 42")->regularFile, game->regularFile);
    EXPECT_NE(fonts.Get("", 20), nullptr);
    // Asking again for the same family and size must return the very same font object, while
    // another size gets its own.
    EXPECT_EQ(fonts.Get("", 20), fonts.Get("", 20));
    EXPECT_NE(fonts.Get("", 20), fonts.Get("", 21));
    EXPECT_EQ(fonts.Get("", 0), nullptr);
}

// Later starts take the font files from the data folder instead of asking fontconfig; a
// remembered file that is gone, or answers given under other installed fonts, are asked again.
TEST_F(TextTest, FontLookupsAreRememberedUntilTheFileOrTheFontsChange)
{
    testsupport::TempDir dir;
    const auto memory = dir.path() / "fonts.cache";
    // This has to come before the first lookup, because the answer must land in the memory file
    // for rewrite to find it.
    eng::Fonts::RememberLookupsIn(memory);
    const auto real = eng::Fonts::FindFile("DejaVu Sans", 200);
    if (!real) {
        // The memory is a static setting that outlives this test, so it is reset on each way out
        // once the lookup has run.
        eng::Fonts::RememberLookupsIn({});
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // A stand-in file put in place of the answer shows whether the memory was read.
    const auto standIn = dir.path() / "StandIn.ttf";
    std::filesystem::copy_file(*real, standIn);
    // Replaces the first occurrence of from in the memory file. The assertion inside leaves only
    // this lambda, not the whole test.
    auto rewrite = [&](const std::string& from, const std::string& to) {
        std::ifstream in(memory);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, from.size(), to);
        std::ofstream(memory, std::ios::trunc) << text;
    };
    rewrite(*real, standIn.string());
    // The first line of the file records which fonts were installed when the answers were given.
    std::ifstream firstLine(memory);
    std::string stamp;
    std::getline(firstLine, stamp);
    firstLine.close();

    struct Case {
        const char* what;
        std::function<void()> change;
        bool standInAnswers;
    };
    const Case cases[] = {
        {"remembered", [] {}, true},
        {"the remembered file is gone", [&] { std::filesystem::remove(standIn); }, false},
        {"the fonts changed",
         [&] {
             std::filesystem::copy_file(*real, standIn);
             rewrite(*real, standIn.string()); // the lookup just asked fontconfig again
             rewrite(stamp, "changed");
         },
         false},
    };
    for (const Case& c : cases) {
        c.change();
        // Naming the file again plays the part of a new program start.
        eng::Fonts::RememberLookupsIn(memory);
        EXPECT_EQ(eng::Fonts::FindFile("DejaVu Sans", 200), c.standInAnswers ? standIn.string() : *real) << c.what;
    }
    // Families that are not installed are remembered as such, and still answer nothing.
    EXPECT_FALSE(eng::Fonts::FindFile("No Such Family 42", 80).has_value());
    // The second lookup runs after the file is taken up again, so it covers the remembered "not
    // installed" answer.
    eng::Fonts::RememberLookupsIn(memory);
    EXPECT_FALSE(eng::Fonts::FindFile("No Such Family 42", 80).has_value());
    eng::Fonts::RememberLookupsIn({});
}

TEST_F(TextTest, TextIsDrawnInsideItsMeasuredBox)
{
    TextStyle style = Style();
    Vec2 size = text->MeasureText("Hello", style);
    canvas->DrawText("Hello", Vec2(20, 30), style);
    Bounds lit = Find(display->ReadPixels(), Lit);
    ASSERT_FALSE(lit.Empty());
    EXPECT_GE(lit.x0, 20);
    EXPECT_GE(lit.y0, 30);
    EXPECT_LE(lit.x1, 20 + int(size.x));
    EXPECT_LE(lit.y1, 30 + int(size.y));
    // Staying inside the box is not enough, as a single stray pixel would do that; the letters
    // must also span over half the measured width.
    EXPECT_GT(lit.x1 - lit.x0, int(size.x) / 2);
}

TEST_F(TextTest, MeasuringGrowsWithTextSizeAndLines)
{
    TextStyle style = Style(24);
    TextStyle big = Style(48);
    TextStyle bold = Style(24);
    bold.bold = true;
    Vec2 hi = text->MeasureText("Hi", style);
    Vec2 hello = text->MeasureText("Hello", style);
    Vec2 helloThere = text->MeasureText("Hello there", style);
    EXPECT_GT(hi.x, 0.0f);
    EXPECT_LT(hi.x, hello.x);
    EXPECT_LT(hello.x, helloThere.x);
    // Height comes from the line, not from the letters in it.
    EXPECT_EQ(hi.y, hello.y);
    // Twice the size should be about twice as wide; 1.8 leaves room for rounding of the glyph
    // widths.
    EXPECT_GT(text->MeasureText("Hello", big).x, 1.8f * hello.x);
    EXPECT_GE(text->MeasureText("Hello", bold).x, hello.x); // some faces keep their advances in bold
    Vec2 twoLines = text->MeasureText("Hello\nHi", style);
    // The widest line decides the width, here "Hello" and not "Hi".
    EXPECT_EQ(twoLines.x, hello.x);
    EXPECT_GT(twoLines.y, 1.8f * hello.y);
    // Tags take no room; unknown tags are text and do.
    EXPECT_EQ(text->MeasureText("<color=red>Hello</color>", style), hello);
    EXPECT_GT(text->MeasureText("<i>Hello</i>", style).x, hello.x);
    TextStyle plain = style;
    plain.richText = false;
    // An unknown tag must measure the same whether tags are parsed or not.
    EXPECT_EQ(text->MeasureText("<i>Hello</i>", style), text->MeasureText("<i>Hello</i>", plain));
    EXPECT_GT(text->MeasureText("<size=48>Hello</size>", style).x, 1.8f * hello.x);
}

TEST_F(TextTest, ColourTagsColourTheirRuns)
{
    TextStyle style = Style(28);
    style.color = Color(0, 1, 0, 1); // untagged runs
    float redWidth = text->MeasureText("MMM", style).x;
    float blueWidth = text->MeasureText("MMM", style).x;
    canvas->DrawText("<color=#ff0000>MMM</color><color=blue>MMM</color>MMM", Vec2(10, 10), style);
    Image image = display->ReadPixels();
    // Expected borders between the three colours: the text starts at x = 10 and each group of
    // letters is as wide as the measured "MMM". The checks below allow one pixel for rounding.
    int split1 = 10 + int(redWidth), split2 = split1 + int(blueWidth);

    Bounds red = Find(image, Reddish);
    Bounds blue = Find(image, Bluish);
    Bounds green = Find(image, Greenish);
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(blue.Empty());
    ASSERT_FALSE(green.Empty());
    EXPECT_LE(red.x1, split1 + 1);
    EXPECT_GE(blue.x0, split1 - 1);
    EXPECT_LE(blue.x1, split2 + 1);
    EXPECT_GE(green.x0, split2 - 1);

    // The label's alpha fades tagged runs too.
    display->Clear(Color::Black());
    // The tag's own colour is opaque, so nothing may show only if the label's alpha is multiplied
    // into it.
    style.color = Color(1, 1, 1, 0);
    canvas->DrawText("<color=#ff0000>MMM</color>", Vec2(10, 10), style);
    EXPECT_TRUE(Find(display->ReadPixels(), Lit).Empty());
}

TEST_F(TextTest, UnknownTagsAreDrawnAsText)
{
    TextStyle style = Style(28);
    canvas->DrawText("<q>", Vec2(10, 10), style);
    canvas->DrawText("<b></b>", Vec2(10, 60), style); // known tags and nothing else: nothing drawn
    Image image = display->ReadPixels();
    Bounds literal = Find(image, Lit);
    ASSERT_FALSE(literal.Empty());
    // The second string starts at y = 60, so a lit pixel from there on would mean that its tags
    // were drawn.
    EXPECT_LT(literal.y1, 60);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsBox)
{
    struct Case {
        TextAlign align;
        TextVerticalAlign valign;
        float expectX, expectY; // centre of the lit pixels
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 40, 20},
        {TextAlign::Center, TextVerticalAlign::Middle, 120, 60},
        {TextAlign::Right, TextVerticalAlign::Bottom, 200, 100},
    };
    const Rect box(0, 0, WIDTH, HEIGHT);
    TextStyle style = Style(32);
    Vec2 size = text->MeasureText("HHHHH", style);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        // Without this the bounds would also take in the text of the previous case.
        display->Clear(Color::Black());
        style.align = c.align;
        style.verticalAlign = c.valign;
        canvas->DrawText("HHHHH", box, style);
        Bounds lit = Find(display->ReadPixels(), Lit);
        ASSERT_FALSE(lit.Empty());
        float cx = 0.5f * float(lit.x0 + lit.x1), cy = 0.5f * float(lit.y0 + lit.y1);
        // Text against an edge has its centre half its measured size away from that edge: 100 px
        // of right-aligned text is centred at 240 - 50 = 190. Only centred text uses the position
        // from the table.
        float expectX = c.align == TextAlign::Left ? size.x / 2 : c.align == TextAlign::Right ? WIDTH - size.x / 2 : c.expectX;
        float expectY = c.valign == TextVerticalAlign::Top ? size.y / 2 : c.valign == TextVerticalAlign::Bottom ? HEIGHT - size.y / 2 : c.expectY;
        // Letters sit a little inside their line box (bearings, descender room).
        EXPECT_NEAR(cx, expectX, 4.0f);
        EXPECT_NEAR(cy, expectY, 0.25f * size.y);
    }
}

TEST_F(TextTest, MultiLineCentredTextCentresEachLine)
{
    TextStyle style = Style(24);
    style.align = TextAlign::Center;
    canvas->DrawText("HHHHHHHH\nHH", Rect(0, 0, WIDTH, HEIGHT), style);
    Image image = display->ReadPixels();
    float lineHeight = text->MeasureText("HH", style).y;
    // This covers both lines, but the longer first line alone sets the left and right limits.
    Bounds first = Find(image, Lit);
    Bounds second{};
    // Starting two rows below the first line's box keeps its pixels out of the second line's
    // bounds.
    for (int y = int(lineHeight) + 2; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (Lit(image.GetPixel(x, y))) {
                second.x0 = std::min(second.x0, x);
                second.x1 = std::max(second.x1, x);
                ++second.count;
            }
    ASSERT_FALSE(second.Empty());
    EXPECT_NEAR(0.5f * float(first.x0 + first.x1), WIDTH / 2.0f, 3.0f);
    EXPECT_NEAR(0.5f * float(second.x0 + second.x1), WIDTH / 2.0f, 3.0f);
    // Were the lines centred only as a block, both would start at the same x. Two letters under
    // eight must start well to the right.
    EXPECT_GT(second.x0, first.x0 + 20);
}

TEST_F(TextTest, BestFitShrinksToTheBoxAndNeverGrows)
{
    TextStyle style = Style(40);
    const char* label = "A rather long label";
    const Rect box(10, 10, 120, 60);
    // The label has to be too wide at full size, or the fitting below would prove nothing.
    ASSERT_GT(text->MeasureText(label, style).x, box.w);

    int fitted = text->FitSize(label, style, box.Size());
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, style.bestFitMinSize);
    TextStyle atFit = Style(fitted);
    EXPECT_LE(text->MeasureText(label, atFit).x, box.w + 0.5f);
    TextStyle oneMore = Style(fitted + 1);
    // One size more must overflow; otherwise a needlessly small answer would pass as well.
    EXPECT_GT(text->MeasureText(label, oneMore).x, box.w); // the largest that fits

    EXPECT_EQ(text->FitSize("Hi", style, box.Size()), 40);
    style.bestFitMinSize = 30;
    // The minimum is a floor: it is returned even though the label is still too wide for the box.
    EXPECT_EQ(text->FitSize(label, style, box.Size()), 30);
    style.bestFitMinSize = 8;

    // With this flag DrawText does the fitting itself, so the letters must end by 10 + 120 = 130.
    style.bestFit = true;
    canvas->DrawText(label, box, style);
    Bounds lit = Find(display->ReadPixels(), Lit);
    ASSERT_FALSE(lit.Empty());
    EXPECT_GE(lit.x0, 10);
    EXPECT_LE(lit.x1, 130);
}

TEST_F(TextTest, OutlineIsDrawnBehindTheLetters)
{
    TextStyle style = Style(36);
    style.color = Color(1, 1, 1, 1);
    style.outline = 3;
    style.outlineColor = Color(1, 0, 0, 1);
    TextStyle plain = Style(36);
    Vec2 withOutline = text->MeasureText("Oo", style);
    Vec2 without = text->MeasureText("Oo", plain);
    // An outline of 3 adds 3 px on the left and 3 on the right.
    EXPECT_EQ(withOutline.x, without.x + 6.0f);

    canvas->DrawText("Oo", Vec2(20, 20), style);
    Image image = display->ReadPixels();
    Bounds red = Find(image, Reddish);
    Bounds white = Find(image, [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(white.Empty());
    // The outline rings the letters: it reaches further on every side, the fill stays on top.
    EXPECT_LT(red.x0, white.x0);
    EXPECT_GT(red.x1, white.x1);
    EXPECT_LT(red.y0, white.y0);
    EXPECT_GT(red.y1, white.y1);
    // An outline painted over the letters would leave hardly any white.
    EXPECT_GT(white.count, red.count / 4);
}

TEST_F(TextTest, LabelsAreRenderedOnceAndTheLeastRecentlyUsedGoFirst)
{
    TextStyle style = Style(20);
    canvas->DrawText("Score", Vec2(0, 0), style);
    style.color = Color(1, 0, 0, 0.5f);
    canvas->DrawText("Score", Vec2(0, 40), style, 1.5f);
    EXPECT_EQ(text->CachedCount(), 1u); // colour and scale do not re-render

    // The pixel limit is far out of reach here, so only the limit of two labels counts.
    text->SetCacheLimits(2, std::size_t(1) << 30);
    canvas->DrawText("Coins", Vec2(0, 0), style);
    canvas->DrawText("Score", Vec2(0, 0), style); // used again: now the most recent
    // A third label pushes out "Coins", which was drawn before the latest use of "Score".
    canvas->DrawText("Hints", Vec2(0, 0), style);
    EXPECT_EQ(text->CachedCount(), 2u);
    EXPECT_TRUE(text->IsCached("Score", style));
    EXPECT_TRUE(text->IsCached("Hints", style));
    EXPECT_FALSE(text->IsCached("Coins", style));

    // New limits apply at once, without another draw. One pixel is less than any label needs, yet
    // the most recent one is kept.
    text->SetCacheLimits(100, 1); // a pixel budget keeps only the newest
    EXPECT_EQ(text->CachedCount(), 1u);
    EXPECT_TRUE(text->IsCached("Hints", style));
    text->Clear();
    EXPECT_EQ(text->CachedCount(), 0u);
    EXPECT_EQ(text->CachedPixels(), 0u);
}

} // namespace
