#include "modes/AlertDialog.h"

#include "platform/log/Log.h"

void AlertDialog::Open(const std::string& title, const std::string& message, const std::string& button, std::function<void()> onClose)
{
    if (s_Opener) {
        s_Opener(title, message, button, std::move(onClose));
        return;
    }
    // Without a dialog on screen the notice is logged and closed at once, so that the flow that
    // waits for its closing (the level choice after "Locked") still goes on.
    eng::Log::Info("alert \"", title, "\": ", message);
    if (onClose) onClose();
}
