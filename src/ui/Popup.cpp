/*
 * Shows one notice at a time with one or two buttons. OpenAlertDialog finds or makes the popup,
 * and Open fills in texts, captions and callbacks before enabling the canvas. A button press goes
 * through Press, which closes the box and then runs the matching callback. The enabled state of
 * the canvas tells whether a notice is showing; a flag stands in when there is no canvas. A notice
 * opened while another is showing is dropped, and its callbacks never run.
 */
#include "ui/Popup.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(Popup)

void Popup::Reflect(eng::TypeBuilder<Popup>& t)
{
    t.Field("m_ButtonOK", &Popup::m_ButtonOK);
    t.Field("m_ButtonCancel", &Popup::m_ButtonCancel);
    t.Field("m_TextTitle", &Popup::m_TextTitle);
    t.Field("m_TextDescription", &Popup::m_TextDescription);
    t.Field("m_Canvas", &Popup::m_Canvas);
    t.Method("OnButtonOK", &Popup::OnButtonOK);
    t.Method("OnButtonCancel", &Popup::OnButtonCancel);
}

// Prefers a popup that already exists, then a copy of the template, which is kept across scene
// loads. If the template is missing or has no Popup on its root, the base class has the last word.
Popup* Popup::Instance()
{
    if (Popup* found = InstanceIfAny()) return found;
    if (eng::Templates::Exists(TEMPLATE_PATH)) {
        if (eng::GameObject* copy = eng::Templates::Instantiate(TEMPLATE_PATH)) {
            if (copy->GetComponent<Popup>()) {
                eng::DontDestroyOnLoad(copy);
                return MonoSingleton<Popup>::Instance();
            }
            eng::Log::Error("Popup: the template ", TEMPLATE_PATH, " has no Popup on its root");
            eng::Destroy(copy);
        }
    }
    return MonoSingleton<Popup>::Instance();
}

void Popup::Awake()
{
    // Hidden until a notice is opened.
    if (eng::ui::Canvas* canvas = m_Canvas.Get()) canvas->SetEnabled(false);
}

bool Popup::isShowing() const
{
    if (eng::ui::Canvas* canvas = m_Canvas.Get()) return canvas->enabled();
    return m_ShowingWithoutCanvas;
}

const std::string& Popup::title() const { return m_Title; }
const std::string& Popup::message() const { return m_Message; }

// The cancel action goes into the OK slot, because Open hides the cancel button for a
// single-button notice; OnButtonOK is what runs it.
void Popup::OpenAlertDialog(const std::string& title, const std::string& message, const std::string& cancel,
                            std::function<void()> onCancel)
{
    // The lone button is the OK button of the layout; it carries the caller's caption.
    if (Popup* popup = Instance()) popup->Open(title, message, {cancel, {}, false}, std::move(onCancel), {});
}

void Popup::OpenAlertDialog(const std::string& title, const std::string& message, const std::string& ok,
                            const std::string& cancel, std::function<void()> onOk, std::function<void()> onCancel)
{
    if (Popup* popup = Instance()) popup->Open(title, message, {ok, cancel, true}, std::move(onOk), std::move(onCancel));
}

void Popup::SetCaption(eng::ui::Button* button, const std::string& caption)
{
    if (!button || caption.empty()) return;
    if (auto* label = button->gameObject().GetComponentInChildren<eng::ui::Text>(true)) label->SetText(caption);
}

// Gives an empty string when the button or its label is missing.
std::string Popup::caption(const eng::Ref<eng::ui::Button>& button)
{
    eng::ui::Button* b = button.Get();
    auto* label = b ? b->gameObject().GetComponentInChildren<eng::ui::Text>(true) : nullptr;
    return label ? label->text() : std::string{};
}

void Popup::Open(const std::string& title, const std::string& message, const Captions& captions,
                 std::function<void()> onOk, std::function<void()> onCancel)
{
    // The notice on screen stays, with its callbacks.
    if (isShowing()) return;
    const bool twoButtons = captions.twoButtons;
    // Kept apart from the text components, so title() and message() also answer when the layout
    // has no texts.
    m_Title = title;
    m_Message = message;
    if (eng::ui::Text* t = m_TextTitle.Get()) t->SetText(title);
    if (eng::ui::Text* t = m_TextDescription.Get()) t->SetText(message);
    // A caller that passes no caption keeps the layout's.
    SetCaption(m_ButtonOK.Get(), captions.ok);
    SetCaption(m_ButtonCancel.Get(), captions.cancel);
    m_OK = std::move(onOk);
    m_Cancel = std::move(onCancel);
    if (eng::ui::Button* ok = m_ButtonOK.Get()) ok->gameObject().SetActive(true);
    // Set on every opening, since the notice before may have left the button in the other state.
    if (eng::ui::Button* cancel = m_ButtonCancel.Get()) cancel->gameObject().SetActive(twoButtons);
    PlaceButtons(twoButtons);
    if (eng::ui::Canvas* canvas = m_Canvas.Get()) {
        canvas->SetEnabled(true);
    } else {
        eng::Log::Warning("Popup: no dialog layout; \"", title, "\": ", message);
        // Makes isShowing() true without a canvas, so later notices are still held off and Press
        // still accepts an answer.
        m_ShowingWithoutCanvas = true;
    }
}

void Popup::PlaceButtons(bool twoButtons)
{
    eng::ui::Button* ok = m_ButtonOK.Get();
    eng::ui::Button* cancel = m_ButtonCancel.Get();
    auto* okRect = ok ? ok->gameObject().GetComponent<eng::ui::RectTransform>() : nullptr;
    auto* cancelRect = cancel ? cancel->gameObject().GetComponent<eng::ui::RectTransform>() : nullptr;
    if (!okRect) return;
    // Remembered the first time only. Reading the position again after a two-button notice would
    // take the shifted place as home, and the buttons would drift further with each one.
    if (!m_OkHome) m_OkHome = okRect->anchoredPosition();
    const eng::Vec2 home = *m_OkHome;
    if (!twoButtons || !cancelRect) {
        // Undoes the shift that an earlier two-button notice may have left.
        okRect->SetAnchoredPosition(home);
        return;
    }
    // OK on the right, cancel on the left, a small gap between them.
    constexpr float GAP = 40.0f;
    // For an OK button 300 wide the offset is 0.5 * (300 + 40) = 170. The two positions are then
    // 340 apart, which leaves the gap of 40 between buttons of equal width and pivot.
    const float offset = 0.5f * (okRect->sizeDelta().x + GAP);
    okRect->SetAnchoredPosition({home.x + offset, home.y});
    cancelRect->SetAnchoredPosition({home.x - offset, home.y});
}

// The slot is a reference to m_OK or m_Cancel, so the callback is moved into a local before both
// are cleared. The local also keeps it alive while it runs, even if it opens a new notice that
// fills the same members.
void Popup::Press(std::function<void()>& slot)
{
    // A second press after the box has closed does nothing, so one notice runs at most one
    // callback.
    if (!isShowing()) return;
    // The box is closed before the callback runs, so that a callback opening a follow-up notice
    // (a purchase confirmed, then its receipt) gets it shown instead of dropped.
    std::function<void()> callback = std::move(slot);
    // Both are cleared whichever button was pressed: the unused callback lets go of what it
    // captured, and a moved-from function is not guaranteed to be empty.
    m_OK = nullptr;
    m_Cancel = nullptr;
    if (eng::ui::Canvas* canvas = m_Canvas.Get()) canvas->SetEnabled(false);
    m_ShowingWithoutCanvas = false;
    if (callback) callback();
}

void Popup::OnButtonOK() { Press(m_OK); }
void Popup::OnButtonCancel() { Press(m_Cancel); }
