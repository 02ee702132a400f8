/*
 * Asks the player for a rating and opens the store page on a positive answer. Rate looks up the
 * object that started last and calls its RateFunction, which asks through the replaceable s_Alert
 * or, if none is set, through ShowNativeAlert. Button index 0 is the only answer that leads to the
 * store.
 */
#include "services/AppiraterManager.h"

#include <SDL.h>

#include <cstring>

#include "platform/log/Log.h"
#include "services/OSHelper.h"

INKFROG_REGISTER_COMPONENT(AppiraterManager)

void AppiraterManager::Reflect(eng::TypeBuilder<AppiraterManager>& t)
{
    t.Field("IsDebug", &AppiraterManager::IsDebug);
    t.Field("DaysUntilPrompt", &AppiraterManager::DaysUntilPrompt);
    t.Field("UsesUntilPrompt", &AppiraterManager::UsesUntilPrompt);
    t.Field("SignificantEventsUntilPrompt", &AppiraterManager::SignificantEventsUntilPrompt);
    t.Field("TimeBeforeReminding", &AppiraterManager::TimeBeforeReminding);
    t.Field("AppId", &AppiraterManager::AppId);
}

void AppiraterManager::Start() { s_Current = this; }

void AppiraterManager::OnDestroy()
{
    // An older object that is destroyed after a newer one has started must not clear the newer
    // one's registration.
    if (s_Current.Get() == this) s_Current.Reset();
}

int AppiraterManager::ShowNativeAlert(const std::string& title, const std::string& message, const std::string& positive,
                                      const std::string& negative)
{
    // Without a screen (headless runs, tests, the automatic player) nobody could answer: "Later".
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null here when no video driver has been initialised.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        eng::Log::Info("AppiraterManager: \"", title, "\" answered \"", negative, "\" (no screen to show it on)");
        return 1;
    }
    // The ids are what SDL writes to pressed, and RateFunction relies on 0 being the positive
    // button. Return chooses 0 and Escape chooses 1.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, negative.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, positive.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus(); // over the game window when it has the focus
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    // Stays -1 if the box closes without a button being chosen, which RateFunction treats like
    // "Later".
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        eng::Log::Warning("AppiraterManager: the rating box cannot be shown: ", SDL_GetError());
        return -1;
    }
    return pressed;
}

void AppiraterManager::RateFunction()
{
    int pressed = s_Alert ? s_Alert(TITLE, MESSAGE, RATE_NOW, LATER) : ShowNativeAlert(TITLE, MESSAGE, RATE_NOW, LATER);
    // IsDebug only controls this line; a result of -1 is also logged as "Later".
    if (IsDebug) eng::Log::Info("AppiraterManager: the rating box was answered ", pressed == 0 ? RATE_NOW : LATER);
    if (pressed == 0) OSHelper::OpenAppstore();
}

void AppiraterManager::Rate()
{
    if (AppiraterManager* current = Instance()) current->RateFunction();
    else eng::Log::Warning("AppiraterManager: no rating object in the scene; no rating prompt");
}

double AppiraterManager::getElapsedTime()
{
    eng::Log::Warning("Wrong platform");
    return 0.0;
}

void AppiraterManager::showAlertDialog(const std::vector<std::string>& strings, std::function<void(int)> handler)
{
    (void)handler; // the plug-in would call it with the tapped button
    // The handler is not called on either path, so a caller must not wait for it.
    if (strings.size() < 3) {
        eng::Log::Error("AlertView requires at least 3 strings");
        return;
    }
    eng::Log::Warning("AlertView not supported on this platform");
}
