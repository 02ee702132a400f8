#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/props/LabelledShape.h"
#include "modes/autoplay/DontDropPlayer.h"

namespace {

// The order written on the objects: numbers by value (not as text), then words, unlabelled
// objects left out, equal labels in the level's own order.
TEST(DontDropTapOrder, NumbersByValueThenWordsWithoutTheUnlabelled)
{
    const std::vector<std::string> labels = {"10", "2", "", "b", "1", "a", "2"};
    std::vector<Ball1> balls(labels.size());
    std::vector<Item*> objects;
    for (size_t i = 0; i < labels.size(); ++i) {
        balls[i].data.customData = labels[i];
        objects.push_back(&balls[i]);
    }
    std::vector<Item*> order = DontDropPlayer::TapOrder(objects);
    std::vector<std::string> read;
    for (Item* item : order) read.push_back(static_cast<Ball1*>(item)->data.customData);
    EXPECT_EQ(read, (std::vector<std::string>{"1", "2", "2", "10", "a", "b"}));
    EXPECT_EQ(order[1], &balls[1]) << "equal labels keep the level's order";
    EXPECT_EQ(order[2], &balls[6]);
}

} // namespace
