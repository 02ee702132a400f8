#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

// Writes to the parts of a challenge screen. A screen's template may leave a part out (a layout
// without a best-score line), so each write to a missing part does nothing.
namespace ScreenParts {

// The coin shop's screen, opened over a challenge when coins run short.
inline constexpr const char* SHOP_COIN = "Shop Coin";

inline void SetActive(const eng::Ref<eng::GameObject>& object, bool active)
{
    if (eng::GameObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

inline bool IsActive(const eng::Ref<eng::GameObject>& object) { return object && object->activeSelf(); }

inline void SetText(const eng::Ref<eng::ui::Text>& label, std::string text)
{
    if (eng::ui::Text* t = label.Get()) t->SetText(std::move(text));
}

inline void SetNumber(const eng::Ref<eng::ui::Text>& label, int value) { SetText(label, std::to_string(value)); }

} // namespace ScreenParts
