#include "level/ThumbnailCapturer.h"

#include <algorithm>
#include <utility>

#include "level/GameAssets.h"
#include "level/GameFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

INKFROG_REGISTER_COMPONENT(ThumbnailCapturer)

void ThumbnailCapturer::Reflect(eng::TypeBuilder<ThumbnailCapturer>& t) { t.Field("m_Camera", &ThumbnailCapturer::m_Camera); }

void ThumbnailCapturer::Awake()
{
    if (!m_Camera) m_Camera = gameObject().GetComponent<eng::Camera>();
    if (!m_Camera) {
        m_Camera = gameObject().AddComponent<eng::Camera>();
        m_OwnCamera = true;
    }
    // The capture camera draws only when asked: left on, it would paint over the game every frame.
    m_Camera->SetEnabled(false);
    s_Instance = this;
    // The game controller sits above the level code; it is handed the capture as a plain function.
    GameFlow::SetThumbnailCapture(&ThumbnailCapturer::CaptureAndStore);
}

void ThumbnailCapturer::OnDestroy()
{
    if (s_Instance.Get() == this) {
        s_Instance.Reset();
        GameFlow::SetThumbnailCapture(nullptr);
    }
    // Screens waiting for a picture move on without one.
    std::vector<Pending> pending = std::move(m_Pending);
    m_Pending.clear();
    for (Pending& p : pending)
        if (p.callback) p.callback(eng::Image());
}

void ThumbnailCapturer::Capture(Callback callback)
{
    std::uint64_t id = m_NextId++;
    m_Pending.push_back({id, std::move(callback)});
    StartRoutine(CaptureAtEndOfFrame(id));
}

eng::Routine ThumbnailCapturer::CaptureAtEndOfFrame(std::uint64_t id)
{
    // The picture shows the frame the player saw last, finished.
    co_await eng::WaitEndOfFrame();
    Callback callback = TakePending(id);
    if (!callback) co_return;
    eng::Image picture = Capture();
    callback(picture);
}

ThumbnailCapturer::Callback ThumbnailCapturer::TakePending(std::uint64_t id)
{
    auto it = std::find_if(m_Pending.begin(), m_Pending.end(), [id](const Pending& p) { return p.id == id; });
    if (it == m_Pending.end()) return {};
    Callback callback = std::move(it->callback);
    m_Pending.erase(it);
    return callback;
}

void ThumbnailCapturer::FollowMainCamera()
{
    eng::Camera* own = m_Camera.Get();
    eng::Camera* game = eng::Camera::main();
    if (!own || !game || game == own) return;
    // x and y only: the picture is always taken from the level's depth.
    own->transform().SetPosition(game->transform().position());
    own->SetOrthographicSize(game->orthographicSize());
    own->SetCullingMask(game->cullingMask());
}

eng::Image ThumbnailCapturer::Capture()
{
    eng::Camera* cam = m_Camera.Get();
    if (!cam) {
        eng::Log::Error("thumbnail: the capturer has no camera; no picture taken");
        return {};
    }
    std::unique_ptr<eng::RenderTarget> target = eng::Graphics::CreateRenderTarget(THUMBNAIL_SIZE, THUMBNAIL_SIZE);
    if (!target) {
        eng::Log::Error("thumbnail: nothing to draw with; no picture taken");
        return {};
    }
    if (m_OwnCamera) FollowMainCamera();

    // Remembered before the target is set: the screen's shape decides the framing.
    const float aspect = cam->aspect();
    const float size = cam->orthographicSize();
    const eng::Camera::ClearFlags clearFlags = cam->clearFlags();
    const eng::Color background = cam->backgroundColor();
    const float z = cam->transform().localZ();

    cam->SetClearFlags(eng::Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(eng::Color::Clear());
    cam->transform().SetLocalZ(CAPTURE_CAMERA_Z);
    cam->SetTargetTexture(target.get());
    // On a portrait screen the square keeps the screen's full width; otherwise its full height.
    cam->SetOrthographicSize(aspect < 1.0f ? aspect * size : size);

    GameFlow* flow = GameFlow::Current();
    if (flow) flow->SetBackgroundActive(false);
    cam->Render();
    if (flow) flow->SetBackgroundActive(true);

    eng::Image picture = target->ReadPixels();

    cam->SetTargetTexture(nullptr);
    cam->SetOrthographicSize(size);
    cam->SetClearFlags(clearFlags);
    cam->SetBackgroundColor(background);
    cam->transform().SetLocalZ(z);
    return picture;
}

void ThumbnailCapturer::CaptureAndStore(int level, const std::string& prefix, std::function<void()> done)
{
    ThumbnailCapturer* capturer = Instance();
    if (!capturer) {
        eng::Log::Warning("thumbnail: no capturer in the scene; level ", level, " keeps its picture");
        if (done) done();
        return;
    }
    capturer->Capture([level, prefix, done = std::move(done)](const eng::Image& picture) {
        // An empty picture (no display, capturer gone) must not replace a good one.
        if (!picture.Empty()) GameAssets::SaveLevelPreview(level, picture, prefix);
        if (done) done();
    });
}
