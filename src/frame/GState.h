#pragma once

#include <any>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

class GStateManager;

// A full-screen page of the game (menu, shop, play screen...). The screen's name is the name of
// its root object; it is active only while it is shown, and it talks only to the manager that
// owns it now. Subclasses override the hooks; the base versions do nothing.
class GState : public eng::Component {
    INKFROG_COMPONENT(GState, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<GState>& t);

    GStateManager* manager() const { return m_Manager.Get(); }
    void SetManager(GStateManager* manager);
    eng::Color shieldColor() const { return m_ShieldColor; }
    const std::string& stateName() const;

    // The screen is being left for `stateName`.
    virtual void Exit(const std::string& stateName) { (void)stateName; }
    // The screen is being entered from `stateName` ("" for a manager's first screen).
    virtual void Enter(const std::string& stateName) { (void)stateName; }
    // Once per frame while this is its manager's current screen.
    virtual void Tick() {}
    // While true, a switch away from this screen holds behind the opaque overlay.
    virtual bool IsLock() { return false; }
    // Shown on top of the current screen; `data` is the caller's payload (may be empty).
    virtual void OnShowAsPopup(const std::any& data) { (void)data; }

    // For buttons of a layout: asks this screen's manager to switch to the screen `name`.
    void LoadState(std::string name);
    // For buttons of a layout: closes the top pop-up of this screen's manager.
    void ClosePopup();

protected:
    eng::Color m_ShieldColor{0.0f, 0.0f, 0.0f, 0.6f};

private:
    eng::Ref<GStateManager> m_Manager;
};
