/*
 * Hands a notice to the plugged-in presenter, or writes it to the log as a warning when there is
 * none.
 */
#include "services/AdNotice.h"

#include "platform/log/Log.h"

void AdNotice::Show(Style style, const std::string& title, const std::string& message, const std::string& button)
{
    if (s_Presenter) {
        s_Presenter(style, title, message, button);
        return;
    }
    eng::Log::Warning("AdNotice (no dialog plugged in): ", title, ": ", message, " [", button, "]");
}
