/*
 * Each fit finds the camera, works out a size from its aspect and viewSize, then records both
 * inputs. LateUpdate compares the current values with that record, so an unchanged frame sets
 * nothing on the camera.
 */
#include "ui/CameraEx.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

INKFROG_REGISTER_COMPONENT(CameraEx)

void CameraEx::Reflect(eng::TypeBuilder<CameraEx>& t)
{
    t.Field("viewSize", &CameraEx::viewSize);
    t.Field("m_TargetCamera", &CameraEx::m_TargetCamera);
    // A second template name for the same field.
    t.Field("targetCamera", &CameraEx::m_TargetCamera);
    t.Method("Apply", &CameraEx::Apply);
}

eng::Camera* CameraEx::targetCamera()
{
    if (!m_TargetCamera) m_TargetCamera = gameObject().GetComponent<eng::Camera>();
    return m_TargetCamera.Get();
}

void CameraEx::SetTargetCamera(eng::Camera* camera)
{
    m_TargetCamera = camera;
    // While inactive only the reference changes; OnEnable does the fit later.
    if (isActiveAndEnabled()) Apply();
}

float CameraEx::FitSize(eng::Vec2 view, float aspect)
{
    if (aspect <= 0.0f || view.y <= 0.0f) return view.y * 0.5f;
    const float v = view.x / view.y;
    // For a 10 x 17.8 view (ratio about 0.56), aspect 0.5 gives 10 / (2 * 0.5) = 10, while aspect
    // 1 gives 17.8 / 2 = 8.9.
    return aspect < v ? view.x / (2.0f * aspect) : view.y * 0.5f;
}

void CameraEx::Apply()
{
    eng::Scene* scene = gameObject().scene();
    if (!scene || scene->rootObjects().empty()) return;
    eng::Camera* camera = targetCamera();
    if (!camera) return;
    const float aspect = camera->aspect();
    camera->SetOrthographicSize(FitSize(viewSize, aspect));
    m_AppliedAspect = aspect;
    m_AppliedView = viewSize;
}

void CameraEx::OnEnable() { Apply(); }

void CameraEx::LateUpdate()
{
    // A window may be resized at any time; refit only when the shape or the view changed.
    eng::Camera* camera = targetCamera();
    if (!camera) return;
    if (camera->aspect() != m_AppliedAspect || !(viewSize == m_AppliedView)) Apply();
}
