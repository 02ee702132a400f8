#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "level/GameAssets.h"
#include "level/GameFlow.h"
#include "level/ThumbnailCapturer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";
const std::string kPrefix = GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX;

// The game's background switch, as the game controller offers it to the level code.
struct BackgroundFlow : GameFlow {
    eng::Ref<eng::GameObject> background;
    std::vector<bool> switches;
    void Retry() override {}
    void StartPreSimulation() override {}
    void StartSimulation() override {}
    bool isSimulated() const override { return false; }
    void SetBackgroundActive(bool active) override
    {
        switches.push_back(active);
        if (background) background->SetActive(active);
    }
};

// A headless game of `size` pixels: the game camera on the 10 x 17.8 field, a full-screen opaque
// background, and assets of the test's own (a built-in thumbnail is written where a test wants one).
class ThumbnailTest : public ::testing::Test {
protected:
    void Start(eng::PixelSize size = {540, 960})
    {
        app = eng::Application::StartHeadlessForTests(data.path(), size);
        ASSERT_NE(app, nullptr);
        eng::Resources::SetRoot(assets.path());
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetLocalZ(-10.0f);
        gameCamera = cam->AddComponent<eng::Camera>();
        gameCamera->SetOrthographicSize(8.9f);
        background = Block("Background", {0, 0}, 2000, eng::Rgba8{40, 90, 200, 255});
        flow.background = background;
        GameFlow::Install(&flow);
    }
    void TearDown() override
    {
        GameFlow::Uninstall(&flow);
        app.reset();
        eng::World::Get().Reset();
        eng::Resources::SetRoot(kAssets);
    }

    // A square of `pixels` picture pixels (100 to the unit) of one colour at `at`.
    eng::GameObject* Block(const std::string& name, eng::Vec2 at, int pixels, eng::Rgba8 colour, int order = 0)
    {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<eng::SpriteRenderer>();
        r->SetSprite(eng::Sprite::FromTexture(eng::Graphics::textures()->FromImage(eng::Image(pixels, pixels, colour))));
        r->SetSortingOrder(order);
        return o;
    }
    ThumbnailCapturer* MakeCapturer()
    {
        return eng::GameObject::Create("ThumbnailCapturer")->AddComponent<ThumbnailCapturer>();
    }
    void WriteBuiltIn(int level, const eng::Image& picture)
    {
        std::filesystem::path file = assets.path() / (GameAssets::Format(GameAssets::DEFAULT_LEVEL_PREVIEW_PATH_FORMAT, std::to_string(level)) + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(picture.SavePNG(file.string()));
    }
    // Columns of `picture`'s middle row that are mostly red.
    static std::vector<int> RedColumns(const eng::Image& picture)
    {
        std::vector<int> columns;
        for (int x = 0; x < picture.Width(); ++x) {
            eng::Rgba8 p = picture.GetPixel(x, picture.Height() / 2);
            if (p.a > 200 && p.r > 200 && p.g < 60 && p.b < 60) columns.push_back(x);
        }
        return columns;
    }

    testsupport::TempDir data;
    testsupport::TempDir assets;
    std::unique_ptr<eng::Application> app;
    eng::Camera* gameCamera = nullptr;
    eng::GameObject* background = nullptr;
    BackgroundFlow flow;
};

TEST_F(ThumbnailTest, PictureShowsTheLevelOnTransparencyWithoutTheBackground)
{
    Start();
    Block("Candy", {0, 0}, 60, eng::Rgba8{230, 20, 20, 255}, 5);
    ThumbnailCapturer* capturer = MakeCapturer();
    app->Frame();

    eng::Image picture = capturer->Capture();
    ASSERT_EQ(picture.Width(), ThumbnailCapturer::THUMBNAIL_SIZE);
    ASSERT_EQ(picture.Height(), ThumbnailCapturer::THUMBNAIL_SIZE);
    // The corners are where only the background was: fully transparent, not blue.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {511, 0}, {0, 511}, {511, 511}, {100, 400}})
        EXPECT_EQ(picture.GetPixel(x, y).a, 0) << x << "," << y;
    eng::Rgba8 centre = picture.GetPixel(256, 256);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 60);

    // The background went away for the picture only, and the game still sees it on screen.
    EXPECT_EQ(flow.switches, (std::vector<bool>{false, true}));
    EXPECT_TRUE(background->activeSelf());
    app->Frame();
    eng::Rgba8 screenCorner = app->ReadLastFrame().GetPixel(2, 2);
    EXPECT_EQ(screenCorner, (eng::Rgba8{40, 90, 200, 255})) << "the capture camera never draws on the screen";
}

TEST_F(ThumbnailTest, PortraitKeepsTheFullWidthLandscapeTheCamerasOwnSize)
{
    // A block at x = 4.5: on a portrait screen the square spans the field's 10 units of width, on a
    // landscape one the camera's own 2 x 8.9 units. A landscape window shows the game in a portrait
    // column (304 of 960 pixels), so its picture is the portrait one.
    struct Case {
        eng::PixelSize screen;
        float halfWidthSeen;
    };
    for (const Case& c : {Case{{540, 960}, 8.9f * 540.0f / 960.0f}, Case{{960, 540}, 8.9f * 304.0f / 540.0f}}) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        Start(c.screen);
        Block("Candy", {4.5f, 0}, 40, eng::Rgba8{230, 20, 20, 255}, 5);
        ThumbnailCapturer* capturer = MakeCapturer();
        capturer->camera()->transform().SetLocalZ(3.0f);
        app->Frame();
        eng::Image picture = capturer->Capture();
        std::vector<int> red = RedColumns(picture);
        ASSERT_FALSE(red.empty());
        float middle = (red.front() + red.back()) / 2.0f;
        EXPECT_NEAR(middle, 256.0f + 4.5f / c.halfWidthSeen * 256.0f, 3.0f);

        // Everything about the camera is as it was before.
        eng::Camera* cam = capturer->camera();
        EXPECT_EQ(cam->targetTexture(), nullptr);
        EXPECT_FLOAT_EQ(cam->orthographicSize(), 8.9f);
        EXPECT_FLOAT_EQ(cam->transform().localZ(), 3.0f);
        EXPECT_EQ(cam->clearFlags(), eng::Camera::ClearFlags::SolidColor);
        EXPECT_FALSE(cam->enabled());
        TearDown();
    }
}

TEST_F(ThumbnailTest, ASolvedLevelStoresItsPictureAfterTheFrameAndReplacesItWhenSolvedAgain)
{
    Start();
    eng::GameObject* candy = Block("Candy", {-2.0f, 0}, 60, eng::Rgba8{230, 20, 20, 255}, 5);
    MakeCapturer();
    app->Frame();
    std::filesystem::path file = data.path() / "thumbs_7.png";
    EXPECT_EQ(GameAssets::LevelPreviewFile(7, kPrefix), file);
    EXPECT_FALSE(GameAssets::HasCustomLevelPreview(7, kPrefix));

    int done = 0;
    ThumbnailCapturer::CaptureAndStore(7, kPrefix, [&] { ++done; });
    EXPECT_EQ(done, 0) << "waits for the frame to be drawn";
    app->Frame();
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(GameAssets::HasCustomLevelPreview(7, kPrefix));
    std::optional<eng::Image> first = eng::Image::LoadPNG(file.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 512);
    EXPECT_EQ(first->GetPixel(5, 5).a, 0);
    EXPECT_FALSE(GameAssets::HasCustomLevelPreview(8, kPrefix)) << "only the solved level";

    candy->transform().SetPosition({2.0f, 0});
    ThumbnailCapturer::CaptureAndStore(7, kPrefix, [&] { ++done; });
    app->Frame();
    EXPECT_EQ(done, 2);
    std::optional<eng::Image> second = eng::Image::LoadPNG(file.string());
    ASSERT_TRUE(second);
    EXPECT_LT(RedColumns(*first).front(), 256);
    EXPECT_GT(RedColumns(*second).front(), 256) << "the new picture replaced the old one";
}

TEST_F(ThumbnailTest, ThePlayersPictureIsPreferredOverTheBuiltInOne)
{
    Start();
    WriteBuiltIn(3, eng::Image(8, 8, eng::Rgba8{0, 200, 0, 255}));

    std::shared_ptr<eng::Texture> builtIn = GameAssets::LevelPreview(3, kPrefix);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->Width(), 8);
    EXPECT_NE(builtIn->Path().find("level_3.png"), std::string::npos);
    EXPECT_EQ(GameAssets::LevelPreview(3, kPrefix), builtIn) << "built-in pictures are shared, not the caller's";
    EXPECT_EQ(GameAssets::LevelPreview(4, kPrefix), nullptr) << "no picture at all";

    ASSERT_TRUE(GameAssets::SaveLevelPreview(3, eng::Image(16, 16, eng::Rgba8{200, 0, 0, 128}), kPrefix));
    EXPECT_TRUE(GameAssets::HasCustomLevelPreview(3, kPrefix));
    std::shared_ptr<eng::Texture> own = GameAssets::LevelPreview(3, kPrefix);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Width(), 16);
    EXPECT_TRUE(own->Path().empty()) << "decoded from the data folder";
    EXPECT_NE(GameAssets::LevelPreview(3, kPrefix), own) << "a new texture for each caller";
    EXPECT_FALSE(GameAssets::HasCustomLevelPreview(3, "other_")) << "the prefix is part of the name";
}

TEST_F(ThumbnailTest, BrokenOrMissingPicturesNeverReplaceAGoodOne)
{
    Start();
    WriteBuiltIn(5, eng::Image(8, 8, eng::Rgba8{0, 200, 0, 255}));
    std::filesystem::path file = GameAssets::LevelPreviewFile(5, kPrefix);

    // A damaged file in the data folder: the built-in picture shows instead.
    std::ofstream(file, std::ios::binary) << "not a png";
    std::shared_ptr<eng::Texture> shown = GameAssets::LevelPreview(5, kPrefix);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 8);

    // An empty picture is refused and leaves the file as it was.
    ASSERT_TRUE(GameAssets::SaveLevelPreview(5, eng::Image(4, 4, eng::Rgba8{1, 2, 3, 255}), kPrefix));
    EXPECT_FALSE(GameAssets::SaveLevelPreview(5, eng::Image(), kPrefix));
    ASSERT_TRUE(eng::Image::LoadPNG(file.string()));
    EXPECT_EQ(eng::Image::LoadPNG(file.string())->Width(), 4);

    // A capturer that goes away before the frame ends: the waiting screen moves on, nothing is written.
    ThumbnailCapturer* capturer = MakeCapturer();
    int done = 0;
    ThumbnailCapturer::CaptureAndStore(5, kPrefix, [&] { ++done; });
    eng::World::Get().DestroyImmediate(&capturer->gameObject());
    EXPECT_EQ(done, 1);
    app->Frame();
    EXPECT_EQ(done, 1) << "called once only";
    EXPECT_EQ(eng::Image::LoadPNG(file.string())->Width(), 4);

    // No capturer at all: nothing waits.
    ThumbnailCapturer::CaptureAndStore(5, kPrefix, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST(ShippedThumbnailsTest, EveryMainLevelHasABuiltInPicture)
{
    // Rebuild them with the thumbs tool (tools/thumbs) after a level changes or is added.
    eng::Resources::SetRoot(kAssets);
    int count = GameAssets::LevelCount("Main");
    ASSERT_GT(count, 0);
    for (int level = 1; level <= count; ++level) {
        std::string path = GameAssets::Format(GameAssets::DEFAULT_LEVEL_PREVIEW_PATH_FORMAT, std::to_string(level));
        std::optional<std::filesystem::path> file = eng::Resources::Resolve(path, eng::Resources::kPictureExtensions);
        ASSERT_TRUE(file) << path << " is missing: run inkfrog_thumbs";
        std::optional<eng::Image> picture = eng::Image::LoadPNG(file->string());
        ASSERT_TRUE(picture) << *file;
        EXPECT_EQ(picture->Width(), ThumbnailCapturer::THUMBNAIL_SIZE) << *file;
        EXPECT_EQ(picture->Height(), ThumbnailCapturer::THUMBNAIL_SIZE) << *file;
        EXPECT_EQ(picture->GetPixel(0, 0).a, 0) << *file << ": drawn without its background";
    }
}

} // namespace
