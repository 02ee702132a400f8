#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderView.h"
#include "platform/render/SortingLayers.h"

namespace eng {

// Base of everything drawn in the world by cameras. Cameras draw the renderers of the layers in
// their culling mask whose bounds they see, back to front by sorting layer, then sorting order,
// then depth (a larger z is farther away, drawn first), then creation (later on top).
//
// Template fields: "sortingLayerName" (or "m_SortingLayerName", a layer name or id),
// "sortingOrder".
class Renderer : public Component {
    INKFROG_COMPONENT(Renderer, Component)
public:
    static void Reflect(TypeBuilder<Renderer>& t);
    ~Renderer() override;

    const char* sortingLayerName() const { return SortingLayers::IDToName(m_SortingLayer.id); }
    // An unknown name leaves the layer unchanged and logs a warning.
    void SetSortingLayerName(std::string_view name);
    int sortingLayerID() const { return m_SortingLayer.id; }
    void SetSortingLayerID(int id);
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // World box of what it draws now; nothing when it draws nothing.
    virtual std::optional<Rect> bounds() const = 0;
    // Draws through the camera's view. Called only for enabled renderers on active objects.
    virtual void Draw(const RenderView& view) = 0;

    // Depth: the local z values of the object and its parents added up.
    float worldZ() const;
    // Increases with every renderer made; the last tie-break of the draw order.
    uint64_t creationIndex() const { return m_CreationIndex; }

    // Every renderer now active and enabled, in no particular order.
    static const std::vector<Renderer*>& Active() { return s_Active; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Renderer();
    // For subclasses: the renderer starts or stops being drawn.
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    void Unregister();

    SortingLayerRef m_SortingLayer;
    int m_SortingOrder = 0;
    uint64_t m_CreationIndex = 0;
    int m_ActiveSlot = -1;

    static inline std::vector<Renderer*> s_Active;
    static inline uint64_t s_NextCreationIndex = 1;
};

} // namespace eng
