/*
 * Shows one shared message box, either as a question or as a notice. The static show calls fetch
 * or build the box, store its type and callbacks, fill in the texts and then start Appear, in that
 * order, because the later steps read what the earlier ones stored. A button press runs nothing of
 * the caller's at once: it stores a close action and starts the closing animation. When that ends,
 * the box leaves the pop-up stack first, and only then does the action call the caller's callback.
 */
#include "ui/PopupYesNo.h"

#include "frame/GameStatics.h"
#include "frame/Sounds.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/resources/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AnimationHelper.h"

INKFROG_REGISTER_COMPONENT(PopupYesNo)

void PopupYesNo::Reflect(eng::TypeBuilder<PopupYesNo>& t)
{
    t.Field("titleTxt", &PopupYesNo::titleTxt);
    t.Field("contentTxt", &PopupYesNo::contentTxt);
    t.Field("okBtnTxt", &PopupYesNo::okBtnTxt);
    t.Field("yesBtnTxt", &PopupYesNo::yesBtnTxt);
    t.Field("closeBtn", &PopupYesNo::closeBtn);
    t.Field("okBtn", &PopupYesNo::okBtn);
    t.Field("yesBtn", &PopupYesNo::yesBtn);
    t.Method("OnYes", &PopupYesNo::OnYes);
    t.Method("OnNo", &PopupYesNo::OnNo);
}

namespace {
void SetActive(const eng::Ref<eng::GameObject>& object, bool active)
{
    // An unset or dead reference is skipped, and an object already in the wanted state is left
    // alone.
    if (eng::GameObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}
} // namespace

PopupYesNo* PopupYesNo::CheckInstance()
{
    // A box whose object is marked destroyed is not reused; a new one is built in its place.
    if (PopupYesNo* existing = _Instance.Get(); existing && !existing->gameObject().isDestroyed()) return existing;
    eng::ui::Canvas* canvas = CanvasPopup3();
    eng::GameObject* copy = eng::Templates::Instantiate(TEMPLATE_PATH, canvas ? &canvas->gameObject().transform() : nullptr);
    PopupYesNo* popup = copy ? copy->GetComponent<PopupYesNo>() : nullptr;
    if (!popup) {
        eng::Log::Error("PopupYesNo: the template ", TEMPLATE_PATH, " did not give a PopupYesNo");
        // The copy is removed so that a failed build leaves no stray object. _Instance is not set,
        // so the next call tries again.
        if (copy) eng::Destroy(copy);
        return nullptr;
    }
    // Hidden until the first show (the template may have been authored visible).
    popup->SetRootShown(false);
    // SetRootShown works only on the root group, so the panel and the background are switched off
    // separately. Appear hands both to the animation helper.
    if (eng::ui::CanvasGroup* panel = popup->Panel.Get()) panel->gameObject().SetActive(false);
    SetActive(popup->Background, false);
    _Instance = popup;
    return popup;
}

void PopupYesNo::ShowYesNo(const std::string& title, const std::string& content, std::function<void()> onYes,
                           const std::string& yesBtnTxt, std::function<void()> onNo)
{
    PopupYesNo* popup = CheckInstance();
    if (!popup) return;
    // InitText picks the buttons by the type, so it is set first. Both callbacks are replaced,
    // even by empty ones, so an earlier question's actions cannot run for this one.
    popup->_type = ConfirmType::YesNo;
    popup->_onYes = std::move(onYes);
    popup->_onNo = std::move(onNo);
    popup->InitText(title, content, yesBtnTxt);
    popup->Appear();
}

void PopupYesNo::ShowOK(const std::string& title, const std::string& content, const std::string& okBtnTxt,
                        std::function<void()> onOK)
{
    PopupYesNo* popup = CheckInstance();
    if (!popup) return;
    popup->_type = ConfirmType::Ok;
    popup->_onOK = std::move(onOK);
    SetActive(popup->closeBtn, false);
    popup->InitText(title, content, okBtnTxt);
    popup->Appear();
}

// Shows the buttons that fit _type and gives the caption to the visible main button. For Ok that
// is okBtn alone; for YesNo it is yesBtn together with closeBtn.
void PopupYesNo::InitText(const std::string& title, const std::string& content, const std::string& caption)
{
    SetActive(closeBtn, _type != ConfirmType::Ok);
    SetActive(okBtn, _type == ConfirmType::Ok);
    SetActive(yesBtn, _type != ConfirmType::Ok);
    if (eng::ui::Text* t = titleTxt.Get()) {
        const bool hasTitle = !title.empty();
        // An empty title hides the title object, which keeps its old text until a later call
        // brings a title.
        if (t->gameObject().activeSelf() != hasTitle) t->gameObject().SetActive(hasTitle);
        if (hasTitle) t->SetText(title);
    }
    if (eng::ui::Text* t = contentTxt.Get()) t->SetText(content);
    if (_type == ConfirmType::Ok) {
        if (eng::ui::Text* t = okBtnTxt.Get()) t->SetText(caption);
    } else if (_type == ConfirmType::YesNo) {
        if (eng::ui::Text* t = yesBtnTxt.Get()) t->SetText(caption);
    }
}

namespace {
eng::ui::Image* BackgroundImage(const eng::Ref<eng::GameObject>& background)
{
    eng::GameObject* o = background.Get();
    return o ? o->GetComponent<eng::ui::Image>() : nullptr;
}
eng::GameObject* PanelObject(const eng::Ref<eng::ui::CanvasGroup>& panel)
{
    eng::ui::CanvasGroup* g = panel.Get();
    return g ? &g->gameObject() : nullptr;
}
} // namespace

void PopupYesNo::Appear()
{
    // The base puts the box on the stack and shows its root before the animation starts. Popups
    // also calls this override when the box comes back from beneath another one; it then animates
    // in again with the texts it already has.
    Popups::Appear();
    AnimationHelper::AnimatePopupShowScaleHalf(this, BackgroundImage(Background), PanelObject(Panel), Panel.Get(),
                                               PopupConstants::TIME_MULTIPLY_APPEAR, {}, true);
}

void PopupYesNo::Disappear()
{
    // The animation may end after the box has been destroyed, so its callback holds a reference
    // and checks it.
    eng::Ref<PopupYesNo> self = this;
    AnimationHelper::AnimatePopupCloseScaleHalf(
        this, BackgroundImage(Background), PanelObject(Panel), Panel.Get(), PopupConstants::TIME_MULTIPLY_DISAPPEAR,
        [self] {
            PopupYesNo* popup = self.Get();
            if (!popup) return;
            // The qualified call runs the base's stack step; a plain Disappear() would start the
            // closing animation again.
            popup->Popups::Disappear();
            // Taken out first: the callback may open the pop-up again with a new close action.
            std::function<void()> onClose = std::move(popup->_onClose);
            // A moved-from function has no guaranteed state, so it is emptied explicitly.
            popup->_onClose = nullptr;
            if (onClose) onClose();
        },
        true);
}

void PopupYesNo::OnYes()
{
    // Leaving before _onClose is touched keeps a second tap during an animation from replacing the
    // pending action or starting another close.
    if (GameStatics::IsAnimating) return;
    Sounds::IgnorePopupClose = true;
    // _type is read when the action runs, not at the press: Ok leads to _onOK, the other types to
    // _onYes. Disappear's end callback has found the box alive by then, so a plain this is enough.
    _onClose = [this] {
        // A copy: the callback may show the pop-up again and replace the stored one.
        std::function<void()> callback = _type != ConfirmType::Ok ? _onYes : _onOK;
        if (callback) callback();
    };
    Disappear();
}

void PopupYesNo::OnNo()
{
    if (GameStatics::IsAnimating) return;
    Sounds::IgnorePopupClose = true;
    _onClose = [this] {
        // With no callback given, the close button simply closes the box.
        std::function<void()> callback = _onNo;
        if (callback) callback();
    };
    Disappear();
}
