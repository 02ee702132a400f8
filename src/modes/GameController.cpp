#include "modes/GameController.h"

#include "modes/ChapterLook.h"
#include "frame/Sounds.h"
#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

INKFROG_REGISTER_COMPONENT(GameController)

void GameController::Reflect(eng::TypeBuilder<GameController>& t)
{
    t.Field("m_Background", &GameController::m_Background);
    t.Method("Retry", &GameController::Retry);
    t.Method("Home", &GameController::Home);
    t.Method("Next", &GameController::Next);
    t.Method("Level", &GameController::Level);
    t.Method("ShowHint", &GameController::ShowHint);
}

void GameController::Awake()
{
    // The level controller lives on the same object; a controller made on demand brings its own.
    LevelController* level = gameObject().GetComponent<LevelController>();
    if (!level) level = gameObject().AddComponent<LevelController>();
    m_LevelController = level;
    // No strokes before the first attempt prepares the drawing.
    DrawController::Instance()->SetEnabled(false);
    GameFlow::Install(this);
}

void GameController::OnDestroy() { GameFlow::Uninstall(this); }

// ---- The attempt ------------------------------------------------------------------------------

void GameController::StartGame(const std::string& gameName, int level, bool showHint)
{
    m_IsRetrying = false;
    m_IsCompleted = false;
    m_IsSimulated = false;
    m_IsPreSimulated = false;
    m_IsFinished = false;
    m_IsLossShown = false;
    ++m_Attempt;
    m_GameName = gameName;
    // An attempt left running (a start without a tear-down) must not leave its mode behind.
    if (m_GameMode) TearDown();
    if (!LevelController::StartFresh(gameName, level))
        eng::Log::Warning("GameController: bodies of the last attempt are still in the physics; level ", level,
                          " may play differently from a fresh start");

    DrawController::Instance()->Initialize();
    PlayerData* record = &PlayerData::Current();
    record->CheckTimeoutData();

    Mode* mode = Mode::FromTemplate(gameName);
    if (!mode) {
        eng::Log::Error("GameController: no mode template for the game \"", gameName, "\"; nothing to play");
        return;
    }
    LevelController* levels = m_LevelController.Get();
    m_GameMode = mode;
    mode->OnInitialized();

    m_Level = level;
    UseChapterLook();
    if (levels) {
        levels->Clear();
        if (std::optional<std::string> text = GameAssets::Level(gameName, level)) levels->Deserialize(*text, gameName);
        else eng::Log::Error("GameController: there is no level ", level, " of \"", gameName, "\"");
    }
    SetLevelActive(true);

    // The mode may have been taken away by what it heard while the level loaded.
    if (Mode* m = m_GameMode.Get()) m->Ready(showHint);
}

eng::Transform* GameController::LevelRoot() const
{
    Mode* mode = m_GameMode.Get();
    return mode ? mode->levelTransform() : nullptr;
}

void GameController::OnItemSpawned(Item* item)
{
    if (m_PieceTint != eng::Color::White() && ChapterLook::IsTinted(item->gameObject().name())) {
        eng::SpriteRenderer* sprite = item->gameObject().GetComponent<eng::SpriteRenderer>();
        if (sprite) sprite->SetColor(sprite->color() * m_PieceTint);
    }
    if (Mode* mode = m_GameMode.Get()) mode->OnItemSpawned(item);
}

void GameController::OnLevelDeserialized()
{
    if (Mode* mode = m_GameMode.Get()) mode->OnDeserialized();
}

void GameController::StartPreSimulation()
{
    if (m_IsPreSimulated) return;
    m_IsPreSimulated = true;
    if (LevelController* levels = m_LevelController.Get()) levels->StartPreSimulation();
    if (Mode* mode = m_GameMode.Get()) mode->OnPreSimulationStarted();
}

void GameController::StartSimulation()
{
    if (m_IsSimulated) return;
    m_IsSimulated = true;
    if (LevelController* levels = m_LevelController.Get()) levels->StartSimulation();
    if (Mode* mode = m_GameMode.Get()) mode->OnSimulationStarted();
}

void GameController::Tick()
{
    Mode* mode = m_GameMode.Get();
    if (!m_IsSimulated || m_IsFinished || !mode) return;
    switch (mode->OnUpdate()) {
    case eModeResult::Failed:
        if (std::optional<LossReason> reason = mode->lossReason()) {
            // The player sees why before the level restarts.
            ShowLoss(*reason);
            m_LossRetry = StartRoutine(RetryAfterLossNotice(m_Attempt));
            break;
        }
        Sounds::PlaySfx(&Sounds::Sfx_Level_Fail);
        Retry();
        m_IsFinished = true;
        break;
    case eModeResult::Completed:
        Sounds::PlaySfx(&Sounds::Sfx_Level_Win);
        Complete();
        m_IsFinished = true;
        break;
    case eModeResult::Progress:
        break;
    }
}

void GameController::ShowLoss(LossReason reason)
{
    if (m_IsLossShown || m_IsCompleted) return;
    m_IsLossShown = true;
    m_IsFinished = true;
    DrawController* draw = DrawController::Instance();
    draw->UpdateDrawings(true);
    draw->SetDrawMode(DrawMode::Disabled);
    switch (reason) {
    case LossReason::FrogScared: break; // the frog itself cries out
    case LossReason::OutOfCandy: Sounds::PlaySfx(&Sounds::Sfx_Level_Fail); break;
    case LossReason::FrogFell: Sounds::PlaySfx(&Sounds::Sfx_Frog_Fall); break;
    }
    if (Mode* mode = m_GameMode.Get()) mode->ShowLoss(reason);
}

eng::Routine GameController::RetryAfterLossNotice(int attempt)
{
    co_await eng::WaitSeconds(LOSS_NOTICE_SECONDS);
    // The player may have left or restarted in the meantime.
    if (attempt == m_Attempt && m_GameMode) Retry();
}

void GameController::Complete()
{
    m_IsCompleted = true;
    DrawController* draw = DrawController::Instance();
    // A stroke still under the finger becomes a line before drawing stops.
    draw->UpdateDrawings(true);
    draw->SetDrawMode(DrawMode::Disabled);
    if (Mode* mode = m_GameMode.Get()) mode->OnCompleted();
}

void GameController::TearDown()
{
    m_IsShowHint = false;
    // A retry still waiting behind a loss notice belongs to the attempt that ends here.
    StopRoutine(m_LossRetry);
    m_LossRetry = {};
    RestoreSceneSky();
    Pipe::ClearWaters();
    DrawController::Instance()->TearDown();
    Mode* mode = m_GameMode.Get();
    m_GameMode.Reset();
    if (!mode) return;
    mode->OnTearDown();
    // Taken out of play now (its items leave the physics, its screens stop), freed at the end of
    // the frame: a retry starts the next attempt within the same frame.
    eng::GameObject& object = mode->gameObject();
    object.SetActive(false);
    eng::Destroy(&object);
}

void GameController::ShowHint()
{
    if (m_IsShowHint) return;
    m_IsShowHint = true;
    Sounds::PlaySfx(&Sounds::Sfx_Hint);
    if (Mode* mode = m_GameMode.Get()) mode->ShowHint();
}

// ---- Requests -----------------------------------------------------------------------------------

void GameController::Retry()
{
    if (m_IsRetrying) return;
    m_IsRetrying = true;
    m_Retry.Invoke();
}

void GameController::Home() { m_Home.Invoke(); }
void GameController::Next() { m_Next.Invoke(); }
void GameController::Level() { m_GoToLevel.Invoke(); }

std::string GameController::ThumbnailPrefix() const
{
    if (Mode* mode = m_GameMode.Get()) return mode->GetThumbnailPrefix();
    return GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX;
}

// ---- Pictures and views ---------------------------------------------------------------------------

void GameController::Capture(std::function<void()> callback)
{
    const ThumbnailCapture& capture = thumbnailCapture();
    if (!capture) {
        if (callback) callback();
        return;
    }
    // The picture is always stored with the main prefix: the level choice shows only those.
    capture(m_Level, GameAssets::DEFAULT_LEVEL_PREVIEW_NAME_PREFIX, std::move(callback));
}

void GameController::SetBackgroundActive(bool active)
{
    // Level pictures are taken without any scenery, like the built-in ones.
    if (eng::GameObject* background = m_Background.Get()) background->SetActive(active);
    if (eng::GameObject* backdrop = m_Backdrop.Get()) backdrop->SetActive(active);
}

void GameController::UseChapterLook()
{
    const std::optional<ChapterLook> look = ChapterLook::Of(m_GameName, LevelController::GetLevelChapter(m_Level));
    m_PieceTint = look ? look->pieces : eng::Color::White();
    if (eng::Camera* camera = eng::Camera::main()) {
        if (!m_SceneSky) m_SceneSky = camera->backgroundColor();
        camera->SetBackgroundColor(look ? look->sky : *m_SceneSky);
    }
    Mode* mode = m_GameMode.Get();
    if (!look || look->backdrop.empty() || !mode) return;
    // Centred on the play field, behind everything the level draws.
    eng::GameObject* backdrop = eng::GameObject::Create(BACKDROP_NAME, &mode->gameObject().transform());
    m_Backdrop = backdrop;
    backdrop->transform().SetPosition({0, 0});
    auto* picture = backdrop->AddComponent<eng::SpriteRenderer>();
    picture->SetSprite(eng::Sprite::Load(look->backdrop));
    picture->SetSortingLayerName("Background");
}

void GameController::RestoreSceneSky()
{
    if (!m_SceneSky) return;
    if (eng::Camera* camera = eng::Camera::main()) camera->SetBackgroundColor(*m_SceneSky);
    m_SceneSky.reset();
}

void GameController::SetLevelActive(bool active)
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    camera->transform().SetLocalZ(active ? LEVEL_ACTIVE_CAMERA_Z : LEVEL_INACTIVE_CAMERA_Z);
    if (!active && !m_HiddenCamera) {
        m_HiddenCullingMask = camera->cullingMask();
        camera->SetCullingMask(0);
        m_HiddenCamera = camera;
    } else if (active) {
        // Only the camera that was hidden gets its mask back; a camera made since keeps its own.
        if (eng::Camera* hidden = m_HiddenCamera.Get()) hidden->SetCullingMask(m_HiddenCullingMask);
        m_HiddenCamera.Reset();
    }
}
