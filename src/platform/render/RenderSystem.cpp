#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/gfx/Draw.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"

namespace eng {

namespace {

struct DrawItem {
    Renderer* renderer;
    int layer;
    int order;
    float z;
    uint64_t creation;
};

bool DrawsBefore(const DrawItem& a, const DrawItem& b)
{
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z; // farther away first
    return a.creation < b.creation;
}

// Fills the rectangle with the colour as it is (alpha included), like clearing the output.
void ClearRect(SDL_Renderer* renderer, const Rect& r, Color c)
{
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Reused between frames so a steady frame allocates nothing.
std::vector<DrawItem> s_Items;
std::vector<Camera*> s_Cameras;
int s_Depth = 0; // DrawCamera from inside a renderer's Draw gets a list of its own

} // namespace

RenderSystem& RenderSystem::Get()
{
    static RenderSystem system;
    return system;
}

RenderSystem::RenderSystem() { m_WorldPass = Graphics::AddPass(Graphics::WORLD, "world", [] { DrawWorld(); }); }

void RenderSystem::Render() { Graphics::DrawFrame(); }

void RenderSystem::DrawWorld()
{
    if (!Graphics::available()) return;
    // A copy: a camera may be switched off while the frame is drawn.
    s_Cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(s_Cameras.begin(), s_Cameras.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture() != nullptr, bt = b->targetTexture() != nullptr;
        if (at != bt) return at;
        return a->depth() < b->depth();
    });
    for (Camera* c : s_Cameras)
        if (c->isActiveAndEnabled()) DrawCamera(*c);
}

void RenderSystem::DrawCamera(Camera& camera)
{
    Canvas2D* canvas = Graphics::canvas();
    if (!canvas) return;
    RenderView view = camera.view();
    RenderTarget* target = camera.targetTexture();
    if (target) target->Begin();
    canvas->ResetClip();
    if (camera.clearFlags() == Camera::ClearFlags::SolidColor) {
        if (target) target->Clear(camera.backgroundColor());
        else ClearRect(canvas->Renderer(), view.pixelRect, camera.backgroundColor());
    }

    std::vector<DrawItem> local;
    std::vector<DrawItem>& items = s_Depth == 0 ? s_Items : local;
    ++s_Depth;
    items.clear();
    const uint32_t mask = camera.cullingMask();
    for (Renderer* r : Renderer::Active()) {
        int layer = r->gameObject().layer();
        if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) continue;
        auto box = r->bounds();
        if (!box || !Overlaps(*box, view.worldRect)) continue;
        items.push_back({r, r->sortingLayerID(), r->sortingOrder(), r->worldZ(), r->creationIndex()});
    }
    std::sort(items.begin(), items.end(), DrawsBefore);
    // A renderer's Draw may switch another renderer off (destroying waits for the frame's end):
    // the list is checked again as it is drawn.
    for (DrawItem& item : items)
        if (item.renderer->isActiveAndEnabled()) item.renderer->Draw(view);
    s_LastDrawn = items.size();
    --s_Depth;
    if (target) target->End();
}

} // namespace eng
