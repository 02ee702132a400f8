#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/FrameSystem.h"

namespace eng {

class Camera;
class Renderer;

// Draws the frame: its Render() runs Graphics::DrawFrame(), whose world pass (registered the
// first time the system is asked for) draws every enabled camera. Cameras with a target texture
// draw first, then those on the screen; each group in ascending depth, cameras of equal depth in
// the order they were enabled.
class RenderSystem : public FrameSystem {
public:
    static RenderSystem& Get();

    int Order() const override { return 100; }
    void Render() override;

    // The world pass: every enabled camera, as above.
    static void DrawWorld();
    // One camera: clears its area (or its target) when it clears, then draws the renderers of
    // its culling mask that it sees, back to front. Nothing without an installed display.
    static void DrawCamera(Camera& camera);

    // Renderers drawn by the last DrawCamera (after culling), for tests and the frame statistics.
    static std::size_t lastDrawnCount() { return s_LastDrawn; }

private:
    RenderSystem();
    int m_WorldPass = 0;
    static inline std::size_t s_LastDrawn = 0;
};

} // namespace eng
