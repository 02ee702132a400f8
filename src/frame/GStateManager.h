#pragma once

#include <any>
#include <string>
#include <vector>

#include "frame/GState.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace eng::ui {
class Canvas;
class Image;
} // namespace eng::ui

// Owns a set of screens, shows one of them as the current screen, switches between them by name
// behind the fading overlay, and shows further screens on top as pop-ups behind a shield.
// The application's GameManager and every game mode are managers.
class GStateManager : public eng::Component {
    INKFROG_COMPONENT(GStateManager, eng::Component)
public:
    static constexpr const char* GLOBAL_STATE_PATH_FORMAT = "States/{0}";

    static void Reflect(eng::TypeBuilder<GStateManager>& t);
    ~GStateManager() override { s_OpenPopups -= int(m_Popup.size()); }

    // Pop-ups open on any manager of the game.
    static int openPopupCount() { return s_OpenPopups; }

    // Switches the current screen to `name` behind the fade. Dropped while a switch runs, and
    // (logged) when no screen of that name exists.
    void Load(const std::string& name);
    // Shows `name` on top of the current screen; not blocked by a running switch.
    void ShowPopup(const std::string& name, const std::any& data = {});
    void ClosePopup();
    void CloseAllPopup();

    bool isBusy() const { return m_IsBusy; }
    GState* currentState() const { return m_CurrentState.Get(); }
    size_t popupCount() const { return m_Popup.size(); }
    GState* topPopup() const { return m_Popup.empty() ? nullptr : m_Popup.back().Get(); }
    const std::string& firstState() const { return m_FirstState; }
    void SetFirstState(std::string name) { m_FirstState = std::move(name); }
    std::vector<eng::Ref<GState>>& states() { return m_States; }
    eng::ui::Canvas* shield() const;
    eng::ui::Image* shieldImage() const;
    void SetShield(eng::ui::Canvas* canvas, eng::ui::Image* image);

    // Forgets the current screen and initialises every own screen.
    void ResetState();
    // Own screens first, then the shared ones (taken over by this manager), then a new copy of
    // the template "States/{name}". Null when none of them has the name.
    GState* FindStateByName(const std::string& name);
    GState* LoadGlobalState(const std::string& name);

    // The shared screens made from templates, for the whole process.
    static std::vector<eng::Ref<GState>>& globalStates() { return s_GlobalState; }
    // Tests start from an empty shared list (the screens themselves die with the world).
    static void ResetGlobalStatesForTests() { s_GlobalState.clear(); }

    void Start() override { StartStep(); }
    void Update() override { TickStep(); }

protected:
    // Shield off, own screens initialised, the first screen entered.
    virtual void StartStep();
    virtual void EnterFirstState();
    virtual void TickStep();

    std::string m_FirstState;
    std::vector<eng::Ref<GState>> m_States;

private:
    void InitState(GState* state);
    eng::Routine SwitchTo(eng::Ref<GState> next);

    static inline std::vector<eng::Ref<GState>> s_GlobalState;
    static inline int s_OpenPopups = 0;

    eng::Ref<eng::ui::Canvas> m_Shield;
    eng::Ref<eng::ui::Image> m_ShieldImage;
    bool m_IsBusy = false;
    eng::Ref<GState> m_CurrentState;
    std::vector<eng::Ref<GState>> m_Popup; // last in, first out
};
