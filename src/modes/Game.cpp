/*
 * Turns the controller's four events into state loads and carries the choice of game, level and
 * hint from one attempt to the next. Enter starts an attempt from the stored fields, so the
 * request handlers set those fields first and then call LoadState. Subscriptions follow whichever
 * controller is current: Awake and Enter both ask for them, and OnDestroy gives them up.
 */
#include "modes/Game.h"

#include "economy/PlayerData.h"
#include "frame/App.h"
#include "frame/GStateManager.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "modes/AlertDialog.h"
#include "modes/GameController.h"
#include "platform/core/Time.h"
#include "platform/gfx/Texture.h"
#include "platform/render/Graphics.h"
#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(Game)

void Game::Reflect(eng::TypeBuilder<Game>& t)
{
    t.Field("m_GameName", &Game::m_GameName);
    t.Field("m_Level", &Game::m_Level);
    t.Field("showHintOntRetry", &Game::showHintOntRetry);
    t.Field("m_GameController", &Game::m_GameController);
    t.Method("Retry", &Game::Retry);
    t.Method("Next", &Game::Next);
    t.Method("Home", &Game::Home);
    t.Method("Level", &Game::Level);
}

GameController* Game::controller() const
{
    if (GameController* c = m_GameController.Get()) return c;
    return GameController::Instance();
}

void Game::Awake()
{
    // The screen may come from a shared template, which cannot point at the scene's controller:
    // it then drives the one of the scene.
    if (!m_GameController) m_GameController = GameController::Instance();
    Subscribe();
}

void Game::OnDestroy() { Unsubscribe(); }

void Game::Subscribe()
{
    GameController* c = m_GameController.Get();
    // Awake and Enter both come here, so a controller that is already subscribed is left alone. A
    // second set of listeners would run Retry twice for one event.
    if (!c || m_Subscribed == c) return;
    // Must come before the ids are overwritten, since they are the only handle on the previous
    // controller's listeners.
    Unsubscribe();
    m_RetryId = c->retry().AddListener([this] { Retry(); });
    m_NextId = c->next().AddListener([this] { Next(); });
    m_HomeId = c->home().AddListener([this] { Home(); });
    m_LevelId = c->goToLevel().AddListener([this] { Level(); });
    m_Subscribed = c;
}

void Game::Unsubscribe()
{
    // Listener ids mean something only to the controller that issued them, so this uses
    // m_Subscribed, not m_GameController. If that controller is gone, there is nothing to remove.
    GameController* c = m_Subscribed.Get();
    if (!c) return;
    c->retry().RemoveListener(m_RetryId);
    c->next().RemoveListener(m_NextId);
    c->home().RemoveListener(m_HomeId);
    c->goToLevel().RemoveListener(m_LevelId);
    m_Subscribed.Reset();
}

void Game::Enter(const std::string& stateName)
{
    (void)stateName;
    // The scene's controller may have been replaced since this screen was made.
    if (!m_GameController) m_GameController = GameController::Instance();
    Subscribe();
    controller()->StartGame(m_GameName, m_Level, showHintOntRetry);
}

void Game::Exit(const std::string& stateName)
{
    (void)stateName;
    controller()->TearDown();
    // The level's pictures are no longer used by anything.
    if (eng::TextureCache* textures = eng::Graphics::textures()) textures->UnloadUnused();
}

void Game::Tick() { controller()->Tick(); }

// ---- Requests -------------------------------------------------------------------------------------

void Game::Retry()
{
    eng::Time::timeScale = 1.0f;
    // Read before the state switch, because Exit tears the controller down and that clears its
    // hint flag.
    showHintOntRetry = controller()->isHintShown();
    LoadState(STATE_NAME);
}

void Game::Home()
{
    eng::Time::timeScale = 1.0f;
    showHintOntRetry = false;
    LoadState("Menu");
}

void Game::Level()
{
    showHintOntRetry = false;
    LoadState("Chapter Choose");
}

void Game::Next()
{
    showHintOntRetry = false;
    if (m_GameName == LevelController::MAIN_GAME) {
        // Levels 1 and 2 move on without an ad; the first request comes after level 3.
        if (m_Level > 2) App::ShowInterstitialAd(this);
        const int count = LevelController::GetLevelCount(LevelController::MAIN_GAME);
        if (m_Level < count) {
            // The gate looks at the next level's chapter, so it can only close when the level just
            // played is the last of its chapter.
            const int chapter = LevelController::GetLevelChapter(m_Level + 1);
            if (LevelController::IsChapterUnlocked(chapter)) {
                // The result screen has already moved the current level on.
                m_Level = PlayerData::Current().CurrentLevel(LevelController::MAIN_GAME);
                LoadState(STATE_NAME);
            } else {
                std::string message = GameAssets::Format(LOCKED_MESSAGE_FORMAT, std::to_string(LevelController::GetStarsNeededInChapter(chapter)));
                // The dialog's callback may run after this screen is destroyed, so it holds a
                // reference and checks it instead of capturing this.
                eng::Ref<Game> self = this;
                AlertDialog::Open(LOCKED_TITLE, message, "Ok", [self] {
                    if (Game* g = self.Get()) g->LoadState("Level Choose");
                });
            }
        } else {
            // No next level exists here: with 40 levels and level 40 played, 40 stays the chosen
            // one and the chapter list opens.
            PlayerData::Current().ChooseLevel(m_Level);
            LoadState("Chapter Choose");
        }
    } else if (m_GameName == LevelController::DONT_DROP) {
        PlayerData& record = PlayerData::Current();
        m_Level = record.CurrentLevel(LevelController::DONT_DROP);
        // Past the end the game wraps around: with 20 levels, a current level of 21 becomes 1. The
        // record is set too, so later reads agree with m_Level.
        if (LevelController::GetLevelCount(LevelController::DONT_DROP) < m_Level) {
            m_Level = 1;
            record.ChooseLevel(LevelController::DONT_DROP, 1);
        }
        LoadState(STATE_NAME);
    }
}
