/*
 * Keeps the list of enabled cameras and converts between world units and output pixels. Cameras
 * join the list when enabled and leave it when disabled or destroyed; main picks from it. The
 * conversions start from pixelRect, which gives the shape and scale that view gathers for drawing
 * and for the point functions, so nothing is stored that could go stale after a resize or a move.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderSystem.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(Camera)

void FieldCodec<Camera::ClearFlags>::Read(Camera::ClearFlags& v, const Json& j, LoadContext& c)
{
    ReadNamedEnum(v, j, c, {{"SolidColor", Camera::ClearFlags::SolidColor}, {"Nothing", Camera::ClearFlags::Nothing}});
}

// The target texture is not a template field; it can only be set from code.
void Camera::Reflect(TypeBuilder<Camera>& t)
{
    RenderField(t, "orthographicSize", &Camera::m_OrthographicSize);
    RenderField(t, "backgroundColor", &Camera::m_BackgroundColor);
    RenderField(t, "clearFlags", &Camera::m_ClearFlags);
    RenderField(t, "depth", &Camera::m_Depth);
    RenderField(t, "cullingMask", &Camera::m_CullingMask);
}

// The list holds raw pointers, so a camera must not be destroyed while still in it.
Camera::~Camera() { Unregister(); }

Camera* Camera::main()
{
    // With several tagged cameras, the one enabled earliest wins.
    for (Camera* c : s_Enabled)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return s_Enabled.empty() ? nullptr : s_Enabled.front();
}

void Camera::OnEnable()
{
    // Enabling twice must not list the camera twice.
    if (std::find(s_Enabled.begin(), s_Enabled.end(), this) == s_Enabled.end()) s_Enabled.push_back(this);
    // Scripted input written in world units goes through whichever camera is main when it is due.
    Input::SetWorldToScreen([](Vec2 world) {
        // Looked up at each call, so the function does not depend on the camera that installed it.
        // With no camera the point is returned unchanged.
        Camera* c = Camera::main();
        return c ? c->WorldToScreenPoint(world) : world;
    });
}

void Camera::OnDisable() { Unregister(); }

// Does nothing if the camera is not listed, so disabling and then destroying is fine.
void Camera::Unregister() { s_Enabled.erase(std::remove(s_Enabled.begin(), s_Enabled.end(), this), s_Enabled.end()); }

Rect Camera::pixelRect() const
{
    if (m_Target) {
        PixelSize s = m_Target->Size();
        return {0.0f, 0.0f, float(s.width), float(s.height)};
    }
    PixelSize s = Graphics::outputSize();
    return {0.0f, 0.0f, float(s.width), float(s.height)};
}

float Camera::aspect() const
{
    Rect r = pixelRect();
    // An output without height counts as square, which avoids a division by zero.
    return r.h > 0.0f ? r.w / r.h : 1.0f;
}

float Camera::pixelsPerUnit() const
{
    Rect r = pixelRect();
    // A camera of size 0 would divide by zero; it sees a tiny area instead.
    float size = std::max(m_OrthographicSize, 1e-4f);
    // The height spans twice the size: 720 pixels at size 5 give 72 pixels per unit.
    return r.h / (2.0f * size);
}

Rect Camera::worldRect() const
{
    Vec2 c = transform().position();
    // At size 5 on 1280 by 720 the halves are 5 and about 8.89, so the area is about 17.78 by 10
    // units.
    float halfH = m_OrthographicSize;
    float halfW = halfH * aspect();
    return {c.x - halfW, c.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

RenderView Camera::view() const
{
    RenderView v;
    v.canvas = Graphics::canvas();
    v.text = Graphics::text();
    v.worldCentre = transform().position();
    v.pixelsPerUnit = pixelsPerUnit();
    v.pixelRect = pixelRect();
    v.worldRect = worldRect();
    return v;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return view().ToWorld(screen); }

// Only x and y are converted; z passes through.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return Vec3(ScreenToWorldPoint(screen.xy()), screen.z); }

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return view().ToScreen(world); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return Vec3(WorldToScreenPoint(world.xy()), world.z); }

void Camera::Render() { RenderSystem::DrawCamera(*this); }

} // namespace eng
