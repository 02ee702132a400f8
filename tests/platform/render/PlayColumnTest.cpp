/*
 * Checks the play column against a table of output sizes, including empty ones.
 */
#include <gtest/gtest.h>

#include "platform/render/PlayColumn.h"

namespace {

TEST(PlayColumnTest, AWideOutputGetsACentredPortraitColumnAndATallOneIsUsedWhole)
{
    struct Case {
        eng::PixelSize output;
        eng::Rect column;
    };
    // 720 * 9 / 16 = 405, and the spare 875 pixels halve to 437, rounded down. With one spare
    // pixel, as at 541, the whole width is used.
    for (Case c : {Case{{1280, 720}, {437, 0, 405, 720}}, Case{{960, 960}, {210, 0, 540, 960}},
                   Case{{1920, 1080}, {656, 0, 608, 1080}}, Case{{1080, 1920}, {0, 0, 1080, 1920}},
                   Case{{540, 960}, {0, 0, 540, 960}}, Case{{541, 960}, {0, 0, 541, 960}}, Case{{542, 960}, {1, 0, 540, 960}},
                   Case{{540, 1200}, {0, 0, 540, 1200}}, Case{{0, 720}, {}}, Case{{1280, 0}, {}}}) {
        SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height));
        EXPECT_EQ(eng::PlayColumn::For(c.output), c.column);
    }
}

} // namespace
