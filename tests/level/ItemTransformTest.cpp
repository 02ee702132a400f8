/*
 * Checks the text form of an item's transform: x, y, angle and two scale factors, separated by
 * single spaces. A bare Item in a freshly reset world reads and writes it, with bad input and a
 * decimal comma locale among the cases.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "level/Item.h"
#include "platform/core/World.h"

namespace {

class ItemTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        item = eng::GameObject::Create("Board")->AddComponent<Item>();
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        // The locale belongs to the whole process, so it is put back for the tests that run after
        // this one.
        std::setlocale(LC_ALL, "C");
    }
    Item* item = nullptr;
};

TEST_F(ItemTransformTest, ReadsFiveNumbersWithSignsFractionsAndExponents)
{
    item->DeserializeTransform("-1.5 +2 1.5E+02 0.5 2 extra pieces");
    EXPECT_FLOAT_EQ(item->transform().position().x, -1.5f);
    EXPECT_FLOAT_EQ(item->transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(item->transform().rotation(), 150.0f);
    EXPECT_EQ(item->transform().localScale(), (eng::Vec2{0.5f, 2.0f}));
}

TEST_F(ItemTransformTest, RejectsTooFewOrUnparsableNumbers)
{
    // In the last text the two spaces enclose an empty piece, which is no number; in "1,5" the
    // comma is not accepted as a decimal point.
    for (const char* bad : {"1 2 3 4", "1 2 x 4 5", "1,5 2 3 4 5", "", "1  2 3 4 5"})
        EXPECT_THROW(item->DeserializeTransform(bad), std::invalid_argument) << bad;
}

TEST_F(ItemTransformTest, WritesTheAngleInZeroTo360AndRoundTripsWhateverTheLocale)
{
    // A locale with a decimal comma must not change the file format.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    item->transform().SetPosition({0.5f, -3.0f});
    item->transform().SetRotation(-90.0f);
    item->transform().SetLocalScale({12.25f, 1.0f});
    std::string text = item->SerializeTransform();
    // -90 is written as -90 + 360 = 270.
    EXPECT_EQ(text, "0.5 -3 270 12.25 1");
    auto* other = eng::GameObject::Create("Copy")->AddComponent<Item>();
    other->DeserializeTransform(text);
    EXPECT_EQ(other->SerializeTransform(), text);
}

} // namespace
