/*
 * Runs the catching challenge on top of ScoreChallenge: it sets up the level's pieces as they
 * spawn, releases drops on a schedule counted in frames and ends the run when a drop touches the
 * floor. The leaf's first movement starts the schedule. Coins are held as pending and shown early
 * on the panel, then written to the player's record when the result opens or the run is torn down.
 */
#include "modes/CatchThemAll.h"

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "frame/Sounds.h"
#include "level/Glass.h"
#include "level/Pipe.h"
#include "level/WaterDrop.h"
#include "level/props/DragableLeaf.h"
#include "level/props/HotBoardStatic.h"
#include "modes/GameController.h"
#include "modes/ScoreChallengeScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/GPoolManager.h"
#include "ui/PanelCoins.h"

INKFROG_REGISTER_COMPONENT(CatchThemAll)

namespace {
// The names the challenge's template opens its screens by.
constexpr char GAME_SCREEN[] = "CatchThemAllMode::Game";
constexpr char RESULT_SCREEN[] = "CatchThemAllMode::Result";
// The initialiser does the registering; the names are arrays because a string literal cannot
// itself be a template argument.
[[maybe_unused]] const bool s_ScreensRegistered = RegisterChallengeScreens<GAME_SCREEN, RESULT_SCREEN>();
} // namespace

void CatchThemAll::Reflect(eng::TypeBuilder<CatchThemAll>& t) { (void)t; }

CatchThemAll::CatchThemAll() : ScoreChallenge({&PlayerData::bestScoreCatchThemAll, REVIVE, s_ReviveScore}) {}

// ---- The level as it loads ---------------------------------------------------------------------

void CatchThemAll::OnInitialized() { DrawController::Instance()->SetDrawMode(DrawMode::Disabled); }

void CatchThemAll::OnItemSpawned(Item* item)
{
    if (auto* pipe = dynamic_cast<Pipe*>(item)) {
        // Drops leave from the spout's mouth, inside its picture: its collider would stop them.
        for (eng::PolygonCollider2D* c : pipe->gameObject().GetComponentsInChildren<eng::PolygonCollider2D>(true)) c->SetEnabled(false);
        // Manual mode is set before opening, because OnUpdate decides when each drop leaves.
        pipe->SetManual();
        m_Pipes.emplace_back(pipe);
        pipe->Open();
    } else if (auto* glass = dynamic_cast<Glass*>(item)) {
        m_Glass = glass;
        // The frog rides the leaf: it neither falls nor turns.
        if (eng::Rigidbody2D* body = glass->body()) {
            body->SetBodyType(eng::RigidbodyType2D::Kinematic);
            body->SetConstraints(eng::RigidbodyConstraints2D::FreezeAll);
        }
        if (eng::SpriteRenderer* hat = glass->hat.Get()) hat->gameObject().SetActive(false);
        glass->OnStartDrawing();
        SeatFrogOnLeaf();
    } else if (auto* leaf = dynamic_cast<DragableLeaf*>(item)) {
        m_Leaf = leaf;
        leaf->SetMode(this);
        // Runs on every move, not just the first: engagement is raised again each time, while the
        // start flag simply stays set.
        leaf->onMove.AddListener([this] {
            m_OnEngagement.Invoke();
            m_IsStarted = true;
        });
        SeatFrogOnLeaf();
    } else if (auto* floor = dynamic_cast<InvisibleHotBoardStatic*>(item)) {
        floor->onContact.AddListener([this](eng::GameObject* other) { HotItem_onContact(other); });
    }
}

void CatchThemAll::SeatFrogOnLeaf()
{
    // Called when either piece spawns, so their order does not matter: the first call finds one
    // missing and does nothing.
    Glass* glass = m_Glass.Get();
    DragableLeaf* leaf = m_Leaf.Get();
    if (glass && leaf) glass->transform().SetParent(&leaf->transform(), true);
}

// ---- Every frame ---------------------------------------------------------------------------------

eModeResult CatchThemAll::OnUpdate()
{
    if (GameController::Instance()->isRetrying() || m_IsLosing || !m_IsStarted) return eModeResult::Progress;
    // Counts only frames of active play, so the schedule stands still before the first move,
    // during a retry and while losing.
    ++tick;
    if (tick < tickDelay) return eModeResult::Progress;
    // The test is on the running total: drops fall at ticks 60, 118 and 177, as the interval falls
    // to 59 at tick 100. A gap that spans a change can therefore differ from the interval, here 58
    // frames.
    if (tick % tickToSpawnWater == 0 && !m_Pipes.empty()) {
        const int pick = eng::Random::Range(0, int(m_Pipes.size()));
        if (Pipe* pipe = m_Pipes[size_t(pick)].Get()) pipe->ManualSpawnWater();
    }
    // One frame less every 100 ticks takes the interval from 60 to its floor of 10 at tick 5000.
    // This follows the spawn test, so a new interval counts from the next frame.
    if (tick % tickToDecreaseTickToSpawn == 0 && tickToSpawnWater > minTickToSpawn) --tickToSpawnWater;
    return eModeResult::Progress;
}

void CatchThemAll::HotItem_onContact(eng::GameObject* other)
{
    if (GameController::Instance()->isCompleted() || !other || !other->CompareTag("Drop")) return;
    if (Glass* glass = m_Glass.Get()) glass->PlayAnimDie();
    // Torn down before it returns to the pool, which may hand the same object out again.
    if (WaterDrop* drop = other->GetComponent<WaterDrop>()) drop->TearDown();
    GPoolManager::Instance()->Despawn(other);
    // More drops can land while the run is already being lost; they are removed without repeating
    // the sound.
    if (!m_IsLosing) Sounds::PlaySfx(&Sounds::Sfx_Miss);
    Lose();
}

// ---- Coins ---------------------------------------------------------------------------------------

void CatchThemAll::IncreaseCoin(int amount)
{
    m_PendingCoins += amount;
    // A negative value on the panel stands for coins shown ahead of the record: two catches of 2
    // coins leave 4 pending and lower it by 4. Without a panel the coins still count.
    if (PanelCoins* panel = PanelCoins::Instance()) panel->SetValueToBeAdded(panel->valueToBeAdded() - amount);
}

void CatchThemAll::CreditPendingCoins()
{
    // Both the result screen and the teardown come here; zeroing the amount below keeps the second
    // call from paying again.
    if (m_PendingCoins == 0) return;
    PlayerData& record = PlayerData::Current();
    record.coins += m_PendingCoins;
    m_PendingCoins = 0;
    record.Save();
    // The panels that showed the coins ahead of the record show the record again.
    for (PanelCoins* panel : PanelCoins::activePanels())
        if (panel->valueToBeAdded() < 0) panel->SetValueToBeAdded(0);
}

void CatchThemAll::OnResultOpened() { CreditPendingCoins(); }

// A run left through home or retry keeps the coins it showed.
void CatchThemAll::OnTearDown() { CreditPendingCoins(); }
