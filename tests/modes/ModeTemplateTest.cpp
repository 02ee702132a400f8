/*
 * Checks that a mode template yields an unparented mode with its own level root, and an unusable
 * one null.
 */
#include "ModesFixture.h"

namespace modestest {
namespace {

TEST_F(ModesTest, AModeTemplateGivesItsModeWithItsOwnLevelRoot)
{
    // No shipped folder is copied in, so "Missing" has no template to find.
    UseOwnAssets({});
    WriteAsset("Modes/Plain.json", R"({"name": "Plain", "components": []})");
    WriteAsset("Modes/Probe.json", R"({"name": "Probe", "components": [{"type": "ProbeMode"}]})");

    // Baseline that would expose an object left over from a rejected template.
    const size_t before = eng::World::Get().objectCount();
    EXPECT_EQ(Mode::FromTemplate("Plain"), nullptr) << "a template without a mode";
    EXPECT_EQ(Mode::FromTemplate("Missing"), nullptr);
    EXPECT_EQ(eng::World::Get().objectCount(), before) << "nothing is left behind";

    Mode* mode = Mode::FromTemplate("Probe");
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(dynamic_cast<ProbeMode*>(mode), nullptr);
    EXPECT_EQ(mode->transform().parent(), nullptr);
    ASSERT_NE(mode->levelTransform(), nullptr);
    EXPECT_EQ(mode->levelTransform()->gameObject().name(), "Level");
}

} // namespace
} // namespace modestest
