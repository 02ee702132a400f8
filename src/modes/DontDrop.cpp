/*
 * Runs a mode in which tapping objects away brings the frogs down onto a landing board. Items are
 * sorted into lists and given listeners as they spawn, and from then on those listeners drive the
 * play: removals start the simulation, board contacts fill m_CompletedGlasses, and a lost frog
 * asks for a retry. OnUpdate watches the first frog's tilt, compares the two frog lists and runs
 * the countdown, sending the seconds left to the screen. Restarting and moving on go through
 * GameController.
 */
#include "modes/DontDrop.h"

#include <cmath>

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "frame/Sounds.h"
#include "level/GameAssets.h"
#include "level/Glass.h"
#include "level/Label.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "level/props/BoardStatic.h"
#include "level/props/RemoveOnTouch.h"
#include "level/props/Rigidbody2DStopper.h"
#include "level/props/StaticShapes.h"
#include "modes/DontDropModeGame.h"
#include "modes/FrogLid.h"
#include "modes/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextMesh.h"

INKFROG_REGISTER_COMPONENT(DontDrop)

void DontDrop::Reflect(eng::TypeBuilder<DontDrop>& t)
{
    t.Field("m_PopSound", &DontDrop::m_PopSound);
    t.Field("m_LandSound", &DontDrop::m_LandSound);
    t.Field("m_LidSound", &DontDrop::m_LidSound);
    t.Field("m_OnItemRemove", &DontDrop::m_OnItemRemove);
    t.Field("m_CompleteTimeChange", &DontDrop::m_CompleteTimeChange);
    t.Field("m_OnComplete", &DontDrop::m_OnComplete);
    t.Field("m_GameState", &DontDrop::m_GameState);
    t.Method("OnHome", &DontDrop::OnHome);
    t.Method("OnRetry", &DontDrop::OnRetry);
    t.Method("OnNext", &DontDrop::OnNext);
}

float DontDrop::SignedAngle(float degrees)
{
    // std::fmod keeps the sign of its input and stays within a full turn, so one correction is
    // enough: 350 becomes -10, -190 becomes 170, and 540 leaves 180, which stays.
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    else if (a > 180.0f) a -= 360.0f;
    return a;
}

// ---- The level as it loads ---------------------------------------------------------------------

void DontDrop::OnInitialized() { DrawController::Instance()->SetDrawMode(DrawMode::Disabled); }

void DontDrop::OnItemSpawned(Item* item)
{
    eng::GameObject& object = item->gameObject();
    // An item takes the first branch that fits, so a pipe or a frog never lands in m_Objects. The
    // rigid body and board checks further down are separate and apply to an item of whatever type.
    if (auto* pipe = dynamic_cast<Pipe*>(item)) {
        // Candy pours from the start and falls through the spout's own shape.
        for (auto* shape : object.GetComponentsInChildren<eng::PolygonCollider2D>(true))
            if (&shape->gameObject() != &object) shape->SetEnabled(false);
        m_Pipes.emplace_back(pipe);
        pipe->Open();
    } else if (auto* glass = dynamic_cast<Glass*>(item)) {
        m_Glasses.emplace_back(glass);
        // A frog that falls out of the level restarts it.
        auto* stopper = object.GetComponent<Rigidbody2DStopper>();
        if (!stopper) stopper = object.AddComponent<Rigidbody2DStopper>();
        // The listener holds a Ref instead of this, so an object that fires after the mode is gone
        // finds null and does nothing.
        eng::Ref<DontDrop> self = this;
        stopper->onDisabled.AddListener([self] {
            if (DontDrop* mode = self.Get()) mode->Glass_onDisabled();
        });
        // The first frog wears the lid; the others go bare.
        if (m_Glasses.size() == 1) m_Lid = FrogLid::PutOn(*glass);
        else FrogLid::HideHat(*glass);
    } else if (dynamic_cast<ICustomData*>(item)) {
        m_Objects.emplace_back(item);
    }

    if (object.GetComponent<eng::Rigidbody2D>()) {
        auto* removable = object.AddComponent<RemoveOnTouch>();
        eng::Ref<DontDrop> self = this;
        removable->onRemoved.AddListener([self] {
            if (DontDrop* mode = self.Get()) mode->Item_onRemoved();
        });
    }
    if (auto* board = dynamic_cast<BoardStatic*>(item)) {
        eng::Ref<DontDrop> self = this;
        board->onContact.AddListener([self](eng::GameObject* other) {
            if (DontDrop* mode = self.Get()) mode->HotItem_onContact(other);
        });
    }
}

void DontDrop::Ready(bool isShowHint)
{
    m_CompletedTime = 0.0f;
    if (!isShowHint) return;
    // A hint paid for before the retry is shown again for free.
    if (DontDropMode::Game* screen = m_GameState.Get()) screen->OnHintShow();
    // Goes straight to the controller, past Game::ShowHint, which is where the price is taken.
    GameController::Instance()->ShowHint();
}

void DontDrop::ShowHint()
{
    for (auto& ref : m_Objects) {
        Item* item = ref.Get();
        // Casting a null item gives null, so objects that are gone are skipped by the same test.
        auto* custom = dynamic_cast<ICustomData*>(item);
        if (!custom) continue;
        std::string text = custom->GetCustomData();
        if (text.empty()) continue;
        Label* label = GameAssets::Instantiate<Label>(Label::TEMPLATE_PATH, &item->transform());
        // The captions all come from one template, so a failure here ends the whole pass.
        if (!label) return;
        label->transform().SetLocalPosition({0.0f, 0.0f});
        // The caption reads upright whatever the object's own angle.
        label->transform().SetRotation(0.0f);
        if (eng::TextMesh* mesh = label->text.Get()) mesh->SetText(std::move(text));
        m_Labels.emplace_back(&label->gameObject());
    }
}

// ---- The rules, every frame ------------------------------------------------------------------------

void DontDrop::KnockLidOff(Glass* frog)
{
    // This mode never clears the flag, so OnUpdate knocks the lid off once. Without it, each
    // further frame beyond the limit would ask for another retry.
    m_IsLidFallen = true;
    if (LidStatic* lid = m_Lid.Get()) {
        const eng::Rigidbody2D* frogBody = frog->body();
        FrogLid::KnockOff(*lid, levelTransform(), frogBody ? frogBody->velocity() : eng::Vec2{});
    }
    Sounds::PlaySfx(m_LidSound);
    frog->PlayAnimDie();
    GameController::Instance()->Retry();
}

eModeResult DontDrop::OnUpdate()
{
    Glass* first = m_Glasses.empty() ? nullptr : m_Glasses.front().Get();
    // The rotation is folded first, because a raw 350 is only a 10 degree lean. The limit itself
    // is still allowed: 290 reads as -70 and stands, 285 reads as -75 and fails.
    if (first && !m_IsLidFallen && std::abs(SignedAngle(first->transform().rotation())) > MAX_TILT) KnockLidOff(first);

    DrawController::Instance()->SetDrawMode(DrawMode::Disabled);
    // Comparing sizes is enough because HotItem_onContact enters each frog once. With no frogs at
    // all, 0 is not less than 0 and the countdown begins at once.
    if (m_CompletedGlasses.size() < m_Glasses.size()) return eModeResult::Progress;

    m_CompletedTime += eng::Time::deltaTime;
    if (m_CompletedTime >= COMPLETE_DURATION) return eModeResult::Completed;
    // After 1.2 seconds the listeners get 1.8. The frame that reaches the full duration has
    // already returned, so the value sent is above zero.
    m_CompleteTimeChange.Invoke(COMPLETE_DURATION - m_CompletedTime);
    return eModeResult::Progress;
}

void DontDrop::OnCompleted()
{
    for (auto& ref : m_Glasses)
        if (Glass* glass = ref.Get()) glass->ForceSmile();
    PlayerData& record = PlayerData::Current();
    const int level = GameController::Instance()->level();
    // Completing the last level marks the challenge completed; the level after the last is
    // stored as it is, and the challenge screen and the next step take it back to level 1.
    record.CompleteLevel(LevelController::DONT_DROP, level, 1);
    record.ChooseLevel(LevelController::DONT_DROP, level + 1);
    // Raised last, so listeners that read the record find it already updated.
    m_OnComplete.Invoke();
}

// ---- Listeners ---------------------------------------------------------------------------------------

void DontDrop::Item_onRemoved()
{
    Sounds::PlaySfx(&Sounds::Sfx_PopSound);
    GameController::Instance()->StartSimulation();
    // Once the pile moves, the hint can no longer be bought.
    if (DontDropMode::Game* screen = m_GameState.Get()) screen->OnHintShow();
    m_OnItemRemove.Invoke();
}

void DontDrop::HotItem_onContact(eng::GameObject* other)
{
    if (!other || GameController::Instance()->isCompleted() || other->CompareTag("Drop")) return;
    Glass* glass = other->GetComponent<Glass>();
    if (!glass) return;
    // A frog may touch a board more than once. Entered twice, one frog out of two would bring the
    // count to 2 and start the countdown while the other is still up.
    for (auto& ref : m_CompletedGlasses)
        if (ref.Get() == glass) return;
    m_CompletedGlasses.emplace_back(glass);
    Sounds::PlaySfx(m_LandSound);
}

void DontDrop::Glass_onDisabled()
{
    // Once the level is solved, a frog that drops out must not cost the player the win.
    if (!GameController::Instance()->isCompleted()) GameController::Instance()->Retry();
}

void DontDrop::OnHome() { GameController::Instance()->Home(); }
void DontDrop::OnRetry() { GameController::Instance()->Retry(); }
void DontDrop::OnNext() { GameController::Instance()->Next(); }
