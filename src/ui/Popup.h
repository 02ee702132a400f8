#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/Singletons.h"
#include "platform/core/Object.h"
#include "platform/math/Vec.h"

namespace eng::ui {
class Button;
class Canvas;
class Text;
} // namespace eng::ui

// The game's plain notice and confirmation box: a title, a message and one or two buttons. It
// shows at once, without animation or sound. While one notice is showing, further requests are
// dropped, so a burst of taps cannot stack boxes. The buttons carry the captions the caller
// gives ("Yes" and "No" for a purchase); an empty caption keeps the layout's.
class Popup : public MonoSingleton<Popup> {
    INKFROG_COMPONENT(Popup, eng::Component)
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Pop-ups/Alert Dialog/Popup";

    static void Reflect(eng::TypeBuilder<Popup>& t);

    // The dialog of the scene; when the scene has none, it is built from its template (and, if even
    // that fails, an empty one that only logs is made).
    static Popup* Instance();

    // One button: `onCancel` runs when it is pressed.
    static void OpenAlertDialog(const std::string& title, const std::string& message, const std::string& cancel,
                                std::function<void()> onCancel);
    // Two buttons.
    static void OpenAlertDialog(const std::string& title, const std::string& message, const std::string& ok,
                                const std::string& cancel, std::function<void()> onOk, std::function<void()> onCancel);

    void OnButtonOK();
    void OnButtonCancel();

    bool isShowing() const;
    // What a button of the dialog reads now.
    static std::string caption(const eng::Ref<eng::ui::Button>& button);
    const std::string& title() const;
    const std::string& message() const;

    void Awake() override;

    eng::Ref<eng::ui::Button> m_ButtonOK;
    eng::Ref<eng::ui::Button> m_ButtonCancel;
    eng::Ref<eng::ui::Text> m_TextTitle;
    eng::Ref<eng::ui::Text> m_TextDescription;
    eng::Ref<eng::ui::Canvas> m_Canvas;

private:
    struct Captions {
        std::string ok, cancel;
        bool twoButtons = false;
    };
    void Open(const std::string& title, const std::string& message, const Captions& captions,
              std::function<void()> onOk, std::function<void()> onCancel);
    static void SetCaption(eng::ui::Button* button, const std::string& caption);
    void Press(std::function<void()>& slot);
    // The layout puts both buttons on one spot, where a lone OK belongs; a question needs them
    // side by side, or the cancel button would cover OK.
    void PlaceButtons(bool twoButtons);

    std::function<void()> m_OK;
    std::function<void()> m_Cancel;
    std::string m_Title;
    std::string m_Message;
    bool m_ShowingWithoutCanvas = false;
    std::optional<eng::Vec2> m_OkHome; // OK's place in the layout, read at the first opening
};
