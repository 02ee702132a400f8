#pragma once

#include <functional>
#include <string>

#include "ui/Popups.h"

namespace eng::ui {
class Text;
}

enum class ConfirmType : int { Ok = 0, YesNo = 1, YesNoQuit = 2 };

struct PopupConstants {
    // Speeds of the yes/no pop-up's show and close animations.
    static constexpr float TIME_MULTIPLY_APPEAR = 3.0f;
    static constexpr float TIME_MULTIPLY_DISAPPEAR = 2.0f;
};

// The animated message box with a title, a text, a yes/ok button with the caller's caption and a
// close button. It is loaded from its template on first use and reused afterwards. The caller's
// callback runs once the box has gone (and the pop-up beneath it, if any, has come back).
class PopupYesNo : public Popups {
    INKFROG_COMPONENT(PopupYesNo, Popups)
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Pop-ups/Yes No/Popup Yes No";

    static void Reflect(eng::TypeBuilder<PopupYesNo>& t);

    static void ShowYesNo(const std::string& title, const std::string& content, std::function<void()> onYes,
                          const std::string& yesBtnTxt, std::function<void()> onNo = {});
    static void ShowOK(const std::string& title, const std::string& content, const std::string& okBtnTxt,
                       std::function<void()> onOK = {});
    static ConfirmType GetConfirmType() { return _Instance ? _Instance->_type : ConfirmType::Ok; }
    // The loaded pop-up (loaded now if needed); null when its template cannot be built.
    static PopupYesNo* CheckInstance();
    static PopupYesNo* Instance() { return _Instance.Get(); }

    // The yes/ok button and the close button.
    void OnYes();
    void OnNo();

    void NextStep(int value) override { (void)value; }
    void Appear() override;
    void Disappear() override;
    void Disable() override { Popups::Disable(); }

    eng::Ref<eng::ui::Text> titleTxt;
    eng::Ref<eng::ui::Text> contentTxt;
    eng::Ref<eng::ui::Text> okBtnTxt;
    eng::Ref<eng::ui::Text> yesBtnTxt;
    eng::Ref<eng::GameObject> closeBtn;
    // The two faces of the main button: OK for a notice, Yes for a question (layout objects).
    eng::Ref<eng::GameObject> okBtn;
    eng::Ref<eng::GameObject> yesBtn;

private:
    void InitText(const std::string& title, const std::string& content, const std::string& caption);

    static inline eng::Ref<PopupYesNo> _Instance;
    ConfirmType _type = ConfirmType::Ok;
    std::function<void()> _onYes, _onNo, _onOK, _onClose;
};
