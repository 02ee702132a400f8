/*
 * Feeds outlines to DecomposeConvex with a limit of 8 corners per piece and checks the result by
 * its properties, not against fixed pieces. Each piece must be convex, counter-clockwise and
 * within the limit, and the areas together must match the outline. Outlines that enclose nothing
 * or hold broken numbers must give an empty list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/ConvexDecomposition.h"

using namespace eng;

namespace {

// Each pair of neighbouring edges, wrapping past the end, must not turn right. The small tolerance
// lets straight corners pass, so the area check is needed to refuse pieces that are flat.
bool IsConvexCCW(const std::vector<Vec2>& p)
{
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Vec2::Cross(b - a, c - b) < -1e-5f) return false;
    }
    return SignedArea2(p) > 0.0f;
}

std::vector<Vec2> Circle(int n, bool clockwise)
{
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * 3.14159265f * float(clockwise ? -i : i) / float(n);
        out.push_back({std::cos(a), std::sin(a)});
    }
    return out;
}

} // namespace

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutline)
{
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        int maxPieces; // at most this many (1 for an outline that is convex already)
    };
    // A comb of five teeth standing on a base, counter-clockwise: base first, then the teeth.
    std::vector<Vec2> combOutline{{0, -1}, {9, -1}};
    // Goes from the right tooth to the left to stay counter-clockwise: i = 4 adds (9,0), (9,3),
    // (8,3), (8,0), and i = 0 ends at (0,0) above the first point.
    for (int i = 4; i >= 0; --i) {
        combOutline.push_back({float(2 * i + 1), 0});
        combOutline.push_back({float(2 * i + 1), 3});
        combOutline.push_back({float(2 * i), 3});
        combOutline.push_back({float(2 * i), 0});
    }
    // Cut from corner to corner, a twelve-gon holds 10 triangles and a piece of 8 corners holds 6,
    // so 2 pieces is the least possible.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square with repeats", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"arrow (reflex tip)", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}, 2},
        {"sixteen-sided circle", Circle(16, false), 4},
        {"clockwise twelve-gon", Circle(12, true), 2},
        {"comb", combOutline, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = DecomposeConvex(c.outline, 8);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(int(pieces.size()), c.maxPieces);
        float area = 0.0f;
        for (auto& p : pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(IsConvexCCW(p));
            area += SignedArea2(p);
        }
        // A gap lowers the sum and an overlap raises it. The outline's area is taken without sign
        // because clockwise ones come out negative while the pieces are positive.
        EXPECT_NEAR(area, std::fabs(SignedArea2(c.outline)), 1e-3f * std::fabs(SignedArea2(c.outline)));
    }
}

TEST(ConvexDecomposition, DegenerateOutlinesGiveNoPieces)
{
    const std::vector<std::vector<Vec2>> cases = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}},         // all on a line
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, // one point
        {{0, 0}, {NAN, 1}, {1, 0}},       // broken data
    };
    for (const auto& outline : cases) EXPECT_TRUE(DecomposeConvex(outline, 8).empty()) << outline.size();
}
