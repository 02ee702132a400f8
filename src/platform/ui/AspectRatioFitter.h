#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {

// Keeps its element at a width : height ratio: by changing the height to suit the width, the
// width to suit the height, or by fitting inside (FitInParent) or covering (EnvelopeParent) the
// parent's box, centred on it -- a full-screen background picture covers every window shape
// without being squashed. Applied in the canvas's layout pass.
//
// Template fields: "m_AspectMode" ("None", "WidthControlsHeight", "HeightControlsWidth",
// "FitInParent", "EnvelopeParent"), "m_AspectRatio" (width / height).
class AspectRatioFitter : public Component {
    INKFROG_COMPONENT(AspectRatioFitter, Component)
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    static void Reflect(TypeBuilder<AspectRatioFitter>& t);

    Mode aspectMode() const { return m_AspectMode; }
    void SetAspectMode(Mode m) { m_AspectMode = m; }
    float aspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float r) { m_AspectRatio = r; }

    // Resizes the element now.
    void Apply();

private:
    Mode m_AspectMode = Mode::None;
    float m_AspectRatio = 1.0f;
};

} // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::AspectRatioFitter::Mode> {
    static void Read(ui::AspectRatioFitter::Mode& v, const Json& j, LoadContext& c);
};
} // namespace eng
