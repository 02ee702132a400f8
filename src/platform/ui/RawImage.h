#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

// A texture shown as it is over the element's box, or a part of it (uvRect, 0..1 from the
// bottom-left): level thumbnails captured at run time, or a picture file.
//
// Template fields (besides the Graphic ones): "m_Texture" (a picture path, as for sprites),
// "m_UVRect" ([x, y, w, h]).
class RawImage : public Graphic {
    INKFROG_COMPONENT(RawImage, Graphic)
public:
    static void Reflect(TypeBuilder<RawImage>& t);

    // A texture made at run time; null shows nothing.
    void SetTexture(std::shared_ptr<Texture> texture);
    // A picture file (or whatever texture the sprite holds).
    void SetPicture(Sprite picture) { m_Picture = std::move(picture); }
    const Sprite& picture() const { return m_Picture; }
    bool hasTexture() const { return !m_Picture.empty(); }
    UVRect uvRect() const { return m_UVRect; }
    void SetUVRect(UVRect r) { m_UVRect = r; }

    void DrawUI(const UIDrawContext& context, const UIPlacement& placement) override;
    void HashDrawState(DrawStateHash& hash) const override;

private:
    Sprite m_Picture;
    UVRect m_UVRect;
    std::vector<SDL_Vertex> m_Vertices;
};

} // namespace eng::ui
