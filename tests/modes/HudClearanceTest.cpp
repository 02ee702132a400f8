#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "OnScreenFixture.h"
#include "level/GameAssets.h"
#include "modes/Main.h"
#include "modes/MainModeGame.h"
#include "platform/ads/AdBannerView.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace modestest {
namespace {

// Every shipped main level laid out under the real play screen: no spout, frog or obstacle may sit
// under the ink bar, the stars, a button or the banner, where a finger could not reach it and the
// player could not see it.
class HudClearanceTest : public OnScreenTest {
protected:
    void SetUp() override { Start(INKFROG_SOURCE_DIR "/assets"); }

    // Screen rectangles (pixels, y down) of what the play screen always shows.
    std::vector<std::pair<std::string, eng::Rect>> HudRects(MainMode::Game& screen) const
    {
        std::vector<std::pair<std::string, eng::Rect>> rects;
        for (const char* path : {"Top/Level", "Top/Ink", "Top/Stars", "Retry", "Home", "Hint", "Coins"}) {
            eng::Transform* t = screen.transform().Find(path);
            EXPECT_NE(t, nullptr) << path;
            if (!t) continue;
            if (auto* r = t->gameObject().GetComponent<eng::ui::RectTransform>()) rects.emplace_back(path, r->screenRect());
        }
        const eng::Rect pixels = camera->pixelRect();
        const float banner = pixels.h * eng::AdBannerView::HEIGHT / 1920.0f;
        rects.emplace_back("banner", eng::Rect{pixels.x, pixels.y + pixels.h - banner, pixels.w, banner});
        return rects;
    }
    eng::Rect ScreenRectOf(const eng::Rect& world) const
    {
        const eng::Vec2 a = camera->WorldToScreenPoint(eng::Vec2{world.x, world.y});
        const eng::Vec2 b = camera->WorldToScreenPoint(eng::Vec2{world.x + world.w, world.y + world.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static bool Overlap(const eng::Rect& a, const eng::Rect& b, float slack)
    {
        return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
    }
};

TEST_F(HudClearanceTest, NoLevelPutsAnItemUnderTheHudOrTheBanner)
{
    ForEachMainLevel([this](Mode& played) {
        auto* mode = dynamic_cast<Main*>(&played);
        ASSERT_NE(mode, nullptr);
        MainMode::Game* screen = mode->gameState();
        ASSERT_NE(screen, nullptr);
        const auto hud = HudRects(*screen);
        std::vector<eng::Renderer*> renderers;
        mode->levelTransform()->gameObject().GetComponentsInChildren<eng::Renderer>(renderers);
        for (eng::Renderer* r : renderers) {
            if (r->gameObject().CompareTag("Hint")) continue; // a hint is drawn over everything on purpose
            const std::optional<eng::Rect> world = r->bounds();
            if (!world) continue;
            const eng::Rect item = ScreenRectOf(*world);
            for (const auto& [name, rect] : hud)
                EXPECT_FALSE(Overlap(item, rect, 2.0f)) << r->gameObject().name() << " lies under " << name;
        }
    });
}

} // namespace
} // namespace modestest
