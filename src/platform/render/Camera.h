#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
#include "platform/render/RenderView.h"

namespace eng {

class RenderTarget;

// An orthographic camera looking down the world's z axis at its object's x, y (its rotation and
// scale are not used). It sees `orthographicSize` world units above and below its centre and as
// much sideways as the output's shape allows. Each frame the world pass draws every enabled
// camera in ascending `depth`, those with a target texture first.
//
// Screen points are output pixels from the top-left corner, y down (what Input reports).
//
// Template fields: "orthographicSize", "backgroundColor", "clearFlags" ("SolidColor" or
// "Nothing"), "depth", "cullingMask" (layer mask).
class Camera : public Component {
    INKFROG_COMPONENT(Camera, Component)
public:
    enum class ClearFlags { SolidColor = 0, Nothing = 1 };

    static void Reflect(TypeBuilder<Camera>& t);
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first camera that was enabled; null when
    // there is no enabled camera.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras() { return s_Enabled; }

    float orthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    Color backgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(Color c) { m_BackgroundColor = c; }
    ClearFlags clearFlags() const { return m_ClearFlags; }
    void SetClearFlags(ClearFlags f) { m_ClearFlags = f; }
    float depth() const { return m_Depth; }
    void SetDepth(float d) { m_Depth = d; }
    uint32_t cullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }

    // Draw into this picture instead of the screen (null: the screen). The camera does not own it.
    RenderTarget* targetTexture() const { return m_Target; }
    void SetTargetTexture(RenderTarget* target) { m_Target = target; }

    // The pixels it draws to: the whole output, or the whole target texture.
    Rect pixelRect() const;
    // Width over height of pixelRect.
    float aspect() const;
    // Output pixels per world unit.
    float pixelsPerUnit() const;
    // The world area it sees: minimum corner and size.
    Rect worldRect() const;

    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The view renderers are drawn through (no canvas when nothing is installed).
    RenderView view() const;

    // Draws the world through this camera now: into the target texture when it has one,
    // else over the output. Nothing without an installed display.
    void Render();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    float m_OrthographicSize = 5.0f;
    Color m_BackgroundColor = Color::FromHex(0x314D79);
    ClearFlags m_ClearFlags = ClearFlags::SolidColor;
    float m_Depth = -1.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    RenderTarget* m_Target = nullptr;

    static inline std::vector<Camera*> s_Enabled;
};

template <>
struct FieldCodec<Camera::ClearFlags> {
    static void Read(Camera::ClearFlags& v, const Json& j, LoadContext& c);
};

} // namespace eng
