#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"

namespace eng::ui {
class Image;
class Text;
} // namespace eng::ui

// A counter panel that shows one currency of the player record. It never changes the record: a
// screen that grants a reward adds it to the record first and then starts the flying-icon effect,
// which sets valueToBeAdded to the amount still "in the air" so the panel keeps showing the old
// total and climbs as the icons land. A negative valueToBeAdded shows more than the record holds
// (coins earned during a Catch Them All run before they are stored).
//
// The number is refreshed when the panel starts and every frame, and written to the text only
// when it changed.
//
// Template fields: "m_ValueText" (the text that shows the number), "m_Image" (the icon the flying
// icons head for; when not set, the first image on the panel or below it).
class PanelCurrency : public eng::Component {
    INKFROG_COMPONENT(PanelCurrency, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<PanelCurrency>& t);

    // The currency amount the panel stands for; the base panel holds nothing.
    virtual int GetCurrentValue() { return 0; }

    int valueToBeAdded() const { return m_ValueToBeAdded; }
    void SetValueToBeAdded(int value) { m_ValueToBeAdded = value; }
    eng::ui::Image* image() const { return m_Image.Get(); }
    eng::ui::Text* valueText() const { return m_ValueText.Get(); }
    // The number last written into the text (-1 before the first write).
    int64_t lastValue() const { return m_LastValue; }

    // Shows GetCurrentValue() minus the pending amount when it differs from what is shown.
    void Refresh();

    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::ui::Text> m_ValueText;
    int32_t m_ValueToBeAdded = 0;
    eng::Ref<eng::ui::Image> m_Image;
    int64_t m_LastValue = -1;
    // A shown amount of exactly -1 must still reach the text the first time.
    bool m_Written = false;
};
