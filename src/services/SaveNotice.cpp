/*
 * Turns failed settings writes into one dialog per run: the write-failure handler calls Report,
 * which hands the text to the plugged-in presenter.
 */
#include "services/SaveNotice.h"

#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

void SaveNotice::WatchStoredSettings()
{
    eng::Prefs::SetWriteFailureHandler([](const std::string& reason) { Report(reason); });
}

void SaveNotice::Report(std::string_view reason)
{
    if (s_Shown)
        return;
    // For the reason "the disk is full", the text ends "can't be saved: the disk is full."
    std::string message = MESSAGE_PREFIX;
    message += reason;
    message += '.';
    if (s_Presenter && s_Presenter(TITLE, message, BUTTON)) {
        s_Shown = true;
        eng::Log::Warning("SaveNotice: told the player: ", message);
    }
}

void SaveNotice::ResetForTests()
{
    s_Presenter = nullptr;
    s_Shown = false;
    eng::Prefs::SetWriteFailureHandler(nullptr);
}
