#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/Singletons.h"
#include "level/GameFlow.h"
#include "modes/Mode.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

class LevelController;
namespace eng {
class Camera;
}

// Runs one attempt of a level at a time: creates the mode object of the game, has the level
// controller spawn the level under it, keeps the attempt's flags, starts the pre-simulation and
// the simulation when the drawing (or the mode) asks, polls the mode every frame for its outcome
// and raises the four requests (retry, home, next level, level list) that the game screen turns
// into screen switches. One object in the game scene, carrying the level controller too.
class GameController : public MonoSingleton<GameController>, public GameFlow {
    INKFROG_COMPONENT(GameController, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<GameController>& t);

    void Awake() override;
    void OnDestroy() override;

    // Starts an attempt of `level` (from 1) of the game `gameName`; `showHint` makes the mode show
    // the hint at once (a retry after a hint was shown).
    void StartGame(const std::string& gameName, int level, bool showHint);
    // Each acts once per attempt.
    void StartPreSimulation() override;
    void StartSimulation() override;
    // The per-frame poll of the mode, called by the game screen.
    void Tick();
    // Ends the attempt: candy, lines and the mode (with its screens and items) are removed.
    void TearDown();
    // Shows the level's hint, once per attempt.
    void ShowHint();

    // Requests for the game screen. Retry acts once per attempt, so a failure and a button press
    // in the same frame restart the level once.
    void Retry() override;
    // Shows why the attempt is lost, with the reason's sound, and stops polling the mode; once per
    // attempt. The retry is the caller's (or the controller's own, after LOSS_NOTICE_SECONDS).
    void ShowLoss(LossReason reason) override;
    void Home();
    void Next();
    void Level();

    // Takes the level's thumbnail and stores it for the level being played, then calls `callback`.
    void Capture(std::function<void()> callback);
    void SetBackgroundActive(bool active) override;
    // The main camera at z -10 sees the level; at z 0 it does not. The play screens hide the level
    // this way while a shop covers the game.
    void SetLevelActive(bool active);

    int level() const { return m_Level; }
    bool isRetrying() const { return m_IsRetrying; }
    bool isCompleted() const { return m_IsCompleted; }
    bool isFinished() const { return m_IsFinished; }
    bool isHintShown() const { return m_IsShowHint; }
    bool isSimulated() const override { return m_IsSimulated; }
    // The level file of an attempt loads under the running mode, which hears of every item.
    eng::Transform* LevelRoot() const override;
    void OnItemSpawned(Item* item) override;
    void OnLevelDeserialized() override;
    bool isPreSimulated() const { return m_IsPreSimulated; }
    eng::Event<>& retry() { return m_Retry; }
    eng::Event<>& home() { return m_Home; }
    eng::Event<>& next() { return m_Next; }
    eng::Event<>& goToLevel() { return m_GoToLevel; }
    std::string ThumbnailPrefix() const;

    Mode* gameMode() const { return m_GameMode.Get(); }
    const std::string& gameName() const { return m_GameName; }
    LevelController* levelController() const { return m_LevelController.Get(); }
    eng::GameObject* background() const { return m_Background.Get(); }
    void SetBackground(eng::GameObject* background) { m_Background = background; }

    static constexpr float LEVEL_ACTIVE_CAMERA_Z = -10.0f;
    static constexpr float LEVEL_INACTIVE_CAMERA_Z = 0.0f;
    // Game time the reason of a loss is on screen before the level restarts.
    static constexpr float LOSS_NOTICE_SECONDS = 1.5f;
    // The object that draws the chapter's backdrop, a child of the running mode.
    static constexpr const char* BACKDROP_NAME = "Chapter Backdrop";

    bool isLossShown() const { return m_IsLossShown; }

private:
    void Complete();
    eng::Routine RetryAfterLossNotice(int attempt);
    // The level's chapter look is put on while an attempt runs: the camera shows its sky, a
    // backdrop under the mode (gone with it) is drawn behind the level and the fixed pieces take
    // its tint as they spawn. The scene's own colour comes back when the attempt ends.
    void UseChapterLook();
    void RestoreSceneSky();

    eng::Ref<Mode> m_GameMode;
    std::string m_GameName;
    int m_Level = 0;
    bool m_IsRetrying = false;
    bool m_IsCompleted = false;
    bool m_IsFinished = false;
    bool m_IsShowHint = false;
    bool m_IsLossShown = false;
    int m_Attempt = 0; // counts the attempts, so a late retry of an attempt that ended does nothing
    eng::RoutineHandle m_LossRetry; // the retry waiting behind the loss notice; stopped when the game is torn down
    eng::Ref<eng::GameObject> m_Background;
    eng::Ref<eng::GameObject> m_Backdrop; // the chapter's scenery, under the mode; null without one
    std::optional<eng::Color> m_SceneSky; // the camera's colour before the chapter's sky was put on
    eng::Color m_PieceTint = eng::Color::White(); // the attempt's chapter tint for the fixed pieces
    eng::Ref<LevelController> m_LevelController;
    eng::Event<> m_Retry;
    eng::Event<> m_Home;
    eng::Event<> m_Next;
    eng::Event<> m_GoToLevel;
    bool m_IsSimulated = false;
    bool m_IsPreSimulated = false;

    // Our renderer does not cull by the camera's depth, so a hidden level is also left out of the
    // camera's layers; this is the mask to give back when the level is shown again.
    uint32_t m_HiddenCullingMask = 0;
    eng::Ref<eng::Camera> m_HiddenCamera;
};
