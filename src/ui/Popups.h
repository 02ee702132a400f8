#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace eng {
class GameObject;
namespace ui {
class Canvas;
class CanvasGroup;
} // namespace ui
} // namespace eng

// Base of the animated pop-ups. It keeps the stack of shown pop-ups, the last one on top: when the
// top one goes away, the one beneath shows itself again (without being pushed a second time).
// One-shot flags let a pop-up skip a step of that bookkeeping once; the step that honours a flag
// clears it.
class Popups : public eng::Component {
    INKFROG_COMPONENT(Popups, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<Popups>& t);

    // Fading group of the whole pop-up (alpha, touches).
    eng::Ref<eng::ui::CanvasGroup> Root;
    // The object holding the dimming background picture.
    eng::Ref<eng::GameObject> Background;
    // Fading group of the panel (the part that scales).
    eng::Ref<eng::ui::CanvasGroup> Panel;

    // The canvases of the scene that pop-ups are placed under, found by name on first use.
    static eng::ui::Canvas* CanvasPage();
    static eng::ui::Canvas* CanvasPopup();
    static eng::ui::Canvas* CanvasPopupAnimated();
    static eng::ui::Canvas* CanvasPopup2();
    static eng::ui::Canvas* CanvasPopup3();
    static eng::ui::Canvas* CanvasToast();
    static eng::ui::Canvas* CanvasFX();
    // The canvas named `name`, or, when the scene has none, a new full-screen one of that name
    // above every screen (so that a pop-up always has somewhere to appear).
    static eng::ui::Canvas* FindOrCreateCanvas(const std::string& name, int sortingOrder);

    static inline bool IsShowed = false;
    static inline std::vector<eng::Ref<Popups>> Stacks;
    static inline bool DestroyIgnore = false;
    static inline bool StackIgnore = false;
    static inline bool DisappearIgnore = false;
    static inline bool DisappearIgnoreNextAppear = false;
    static inline bool _isSetStacks = false;

    // Each pop-up's own next step (a multi-page pop-up turns its page).
    virtual void NextStep(int value) = 0;
    virtual void Appear();
    virtual void Disappear();
    virtual void Disable();

    // A scene has loaded: the stack is set up afresh once per scene.
    static void OnSceneLoaded();
    // The scene is changing: nothing shown survives it.
    static void OnSceneChanging() { Stacks.clear(); }
    static void ResetForTests();

    void OnDestroy() override;

protected:
    // Root shown or hidden: alpha, interactable, blocks touches.
    void SetRootShown(bool shown);
    void RemoveFromStack();

private:
    void Hide(bool honourNextAppear);
};
