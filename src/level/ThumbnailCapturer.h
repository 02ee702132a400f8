#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/gfx/Image.h"

namespace eng {
class Camera;
}

// Photographs the level as the player left it (lines, candy, frogs; no UI, no background) into a
// square picture with transparency, for the level selection screens. It carries its own camera,
// framed like the game camera, which draws only when a picture is taken. The newest capturer in
// the scene is the one the game uses; while it exists, a solved level's picture is stored in the
// data folder (see GameAssets::SaveLevelPreview).
//
// Template fields: "m_Camera" (its camera; when not set, the camera on its own object, or one it
// makes that follows the game's main camera).
class ThumbnailCapturer : public eng::Component {
    INKFROG_COMPONENT(ThumbnailCapturer, eng::Component)
public:
    static constexpr int THUMBNAIL_SIZE = 512;
    // The level is seen from here; the capture camera goes there for the picture.
    static constexpr float CAPTURE_CAMERA_Z = -10.0f;

    using Callback = std::function<void(const eng::Image& picture)>;

    static void Reflect(eng::TypeBuilder<ThumbnailCapturer>& t);
    static ThumbnailCapturer* Instance() { return s_Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Waits until the current frame has been drawn, then takes the picture and hands it to
    // `callback`. Every callback runs exactly once: a capturer destroyed before the frame ends
    // hands over an empty picture, so nobody waits for a picture that never comes.
    void Capture(Callback callback);
    // The picture now: THUMBNAIL_SIZE square, transparent where nothing was drawn. Empty (logged)
    // without a camera or anything to draw with. The camera is left as it was found.
    eng::Image Capture();

    // The camera the pictures are taken with (null only before Awake).
    eng::Camera* camera() const { return m_Camera.Get(); }

    // Takes the picture of `level` and stores it under `prefix`, then calls `done` (also when
    // there is no capturer or no picture). This is what the game controller is given.
    static void CaptureAndStore(int level, const std::string& prefix, std::function<void()> done);

private:
    struct Pending {
        std::uint64_t id;
        Callback callback;
    };
    eng::Routine CaptureAtEndOfFrame(std::uint64_t id);
    // Takes the pending callback of `id` out of the list (empty when it was already served).
    Callback TakePending(std::uint64_t id);
    void FollowMainCamera();

    eng::Ref<eng::Camera> m_Camera;
    // The camera was made here rather than authored: it copies the game camera's framing.
    bool m_OwnCamera = false;
    std::vector<Pending> m_Pending;
    std::uint64_t m_NextId = 1;

    static inline eng::Ref<ThumbnailCapturer> s_Instance;
};
