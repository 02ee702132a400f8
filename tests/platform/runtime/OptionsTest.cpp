/*
 * Checks ParseOptions, which turns a list of argument strings into filled-in options plus an error
 * text that stays empty on success.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Options.h"

using namespace eng;

TEST(Options, ReadsEveryOption)
{
    auto r = ParseOptions({"--headless", "--frames", "480", "--screenshot", "menu.png", "--data-dir", "/tmp/x", "--input", "in.json",
                           "--window", "720x1280", "--fullscreen", "--fps", "--ads", "offline", "--assets", "/opt/data"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 480);
    // The optional values are dereferenced without a check, which relies on the error having been
    // asserted empty first.
    EXPECT_EQ(*r.options.screenshot, "menu.png");
    EXPECT_EQ(*r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.inputScript, "in.json");
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_TRUE(r.options.showFps);
    EXPECT_EQ(r.options.ads, "offline");
    EXPECT_EQ(*r.options.assets, "/opt/data");
}

TEST(Options, BadInputIsAClearError)
{
    // Each expected text is a fragment searched for in the message, so the rest of the wording may
    // change. 10x10 has the right form and is still refused, so the size is checked for range as
    // well as for shape.
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frames", "ten"}, "whole number"},
        {{"--window", "540"}, "size like 540x960"},
        {{"--window", "10x10"}, "size like 540x960"},
        {{"--ads", "maybe"}, "available, none or offline"},
        {{"stray"}, "unexpected argument"},
    };
    for (auto& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.args[0] << " -> " << r.error;
    }
}

TEST(Options, SubCommandKeepsItsOwnArguments)
{
    // The sub-commands read their own --assets, so the game's stays unset.
    auto r = ParseOptions({"--headless", "autoplay", "--levels", "1-30", "--mode", "trace", "--assets", "x"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.positional,
              (std::vector<std::string>{"autoplay", "--levels", "1-30", "--mode", "trace", "--assets", "x"}));
    EXPECT_FALSE(r.options.assets);
}
