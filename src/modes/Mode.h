#pragma once

#include <string>

#include <optional>

#include "frame/GStateManager.h"
#include "level/GameFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class Item;

// What a mode reports each frame while the simulation runs.
enum class eModeResult : int32_t { Progress = 0, Completed = 1, Failed = 2 };

// Base of the game modes (the root component of a mode template "Modes/{0}"). A mode is itself a
// screen manager: its own screens are its play screen "Game" and its result screen "Result", and
// its template names "Game" as the first screen, entered on the mode's first frame. It owns the
// level root "Level", made when the mode is created, under which the level's items are spawned,
// and it is told about the attempt through the hooks below; the base versions do nothing.
//
// Hook order within one attempt: creation, OnInitialized, OnItemSpawned for each item,
// OnDeserialized, Ready, the first screen entered, OnPreSimulationStarted, OnSimulationStarted,
// OnUpdate every frame, OnCompleted (on completion only), OnTearDown. ShowHint at Ready or when a
// screen asks, once per attempt.
//
// The level code sits below the modes: it reaches the running mode only through the game
// controller's side of level/GameFlow.h.
class Mode : public GStateManager {
    INKFROG_COMPONENT(Mode, GStateManager)
public:
    static constexpr const char* LEVEL_TRANSFORM_NAME = "Level";

    // The mode template of a game ("Modes/{0}"), instantiated without parent; its mode, or null
    // (and an error in the log, nothing left behind) when the template is missing or carries none.
    static Mode* FromTemplate(const std::string& gameName);

    // Subclasses that override Awake call Mode::Awake first.
    void Awake() override
    {
        if (!m_LevelTransform) m_LevelTransform = eng::GameObject::Create(LEVEL_TRANSFORM_NAME, &transform());
    }

    eng::Transform* levelTransform() const { return m_LevelTransform.Get() ? &m_LevelTransform->transform() : nullptr; }

    virtual std::string GetThumbnailPrefix() { return "thumbs_"; }
    virtual eModeResult OnUpdate() { return eModeResult::Progress; }
    virtual int GetStarReceived() { return 0; }
    virtual void OnInitialized() {}
    virtual void OnSimulationStarted() {}
    virtual void OnPreSimulationStarted() {}
    virtual void Ready(bool isShowHint) { (void)isShowHint; }
    virtual void OnItemSpawned(Item* item) { (void)item; }
    virtual void OnDeserialized() {}
    virtual void OnCompleted() {}
    virtual void ShowHint() {}
    virtual void OnTearDown() {}
    // Why the last Failed outcome was a loss, for a mode that tells the player; none restarts at once.
    virtual std::optional<LossReason> lossReason() const { return std::nullopt; }
    // Shows the player why the attempt was lost (on the mode's play screen).
    virtual void ShowLoss(LossReason reason) { (void)reason; }

protected:
    // A mode made in code without screens (a level test, the design view) has no first screen:
    // it then simply shows nothing instead of looking for a shared screen called "".
    void EnterFirstState() override
    {
        if (!m_FirstState.empty()) GStateManager::EnterFirstState();
    }

private:
    eng::Ref<eng::GameObject> m_LevelTransform;
};
