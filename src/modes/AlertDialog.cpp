/*
 * Hands each alert to the installed opener if there is one; otherwise logs its title and message
 * and opens the popup dialog.
 */
#include "modes/AlertDialog.h"

#include "platform/log/Log.h"
#include "ui/Popup.h"

void AlertDialog::Open(const std::string& title, const std::string& message, const std::string& button, std::function<void()> onClose)
{
    if (s_Opener) {
        s_Opener(title, message, button, std::move(onClose));
        return;
    }
    eng::Log::Info("alert \"", title, "\": ", message);
    Popup::OpenAlertDialog(title, message, button, std::move(onClose));
}
