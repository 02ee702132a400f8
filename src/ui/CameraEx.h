#pragma once

#include "frame/Singletons.h"
#include "platform/math/Vec.h"

namespace eng {
class Camera;
}

// Keeps the play field in view on every screen shape: it sets the camera's orthographic size so
// that the whole viewSize rectangle (world units) is visible. A screen narrower than the field
// fits the field's width (the extra height shows more above and below); a wider one fits its
// height. It fits when enabled and again whenever the camera's shape changes (a resized window).
//
// Template fields: "viewSize" ((10, 10) by default; the game scene uses the 10 x 17.8 field),
// "m_TargetCamera" (the camera to fit; the one on the same object when not set).
class CameraEx : public MonoSingleton<CameraEx> {
    INKFROG_COMPONENT(CameraEx, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<CameraEx>& t);

    eng::Vec2 viewSize{10.0f, 10.0f};

    eng::Camera* targetCamera();
    void SetTargetCamera(eng::Camera* camera);

    // The orthographic size that shows all of `view` at the aspect (width / height).
    static float FitSize(eng::Vec2 view, float aspect);
    // Fits the camera now (nothing without a camera or when the scene is empty).
    void Apply();

    void OnEnable() override;
    void LateUpdate() override;

private:
    eng::Ref<eng::Camera> m_TargetCamera;
    float m_AppliedAspect = -1.0f;
    eng::Vec2 m_AppliedView{};
};
