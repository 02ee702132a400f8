/*
 * Drives the frog from its mouth zones: Start prepares two layer filters, and Update counts the
 * zones that hold candy each frame unless the frog smiles, is dead or is set to smile manually. A
 * line in a zone leads to Die, which reports the loss and asks for a retry after a delay; candy in
 * all zones leads to ForceSmile. The outcome stays in state and m_IsSmiling, which hold back
 * further checks until ResetState clears them.
 */
#include "level/Glass.h"

#include "frame/Sounds.h"
#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "level/GameFlow.h"
#include "level/Pipe.h"
#include "platform/log/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(Glass)

void Glass::Reflect(eng::TypeBuilder<Glass>& t)
{
    t.Field("m_Body", &Glass::m_Body);
    t.Field("m_Glass", &Glass::m_Glass);
    t.Field("m_Drop", &Glass::m_Drop);
    t.Field("m_WaterLayerMask", &Glass::m_WaterLayerMask);
    t.Field("m_LineLayerMask", &Glass::m_LineLayerMask);
    t.Field("m_Triggers", &Glass::m_Triggers);
    t.Field("m_Data", &Glass::m_Data);
    t.Field("frogAnim", &Glass::frogAnim);
    t.Field("hat", &Glass::hat);
    t.Method("OnStartDrawing", &Glass::OnStartDrawing);
    t.Method("ForceSmile", &Glass::ForceSmile);
    t.Method("ResetState", &Glass::ResetState);
}

void Glass::Data::ReadMembers(Data& d, const LevelData::Json& j) { LevelData::Read(j, "manualSmile", d.manualSmile); }

LevelData::OrderedJson Glass::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["manualSmile"] = manualSmile;
    return j;
}

void Glass::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/true);
    if (!record) return;
    // Reading into a copy keeps m_Data whole if a read throws.
    Data d = m_Data;
    Data::ReadMembers(d, *record);
    m_Data = d;
}

std::string Glass::Serialize() { return LevelData::Write(m_Data.ToJson()); }

void Glass::Awake()
{
    // A template that lists no zones gets every circle on the frog: its mouth zones.
    if (m_Triggers.empty())
        for (auto* c : gameObject().GetComponentsInChildren<eng::CircleCollider2D>(true)) m_Triggers.emplace_back(c);
    if (!m_Body) m_Body = gameObject().GetComponent<eng::Rigidbody2D>();
}

void Glass::Start()
{
    // OverlapCollider gets this buffer as a raw pointer with MAX_OVERLAPS as its size, so it must
    // hold that many entries.
    m_Colliders.assign(MAX_OVERLAPS, nullptr);
    m_ContactFilter = {};
    m_ContactFilter.useTriggers = false;
    m_ContactFilter.SetLayerMask(m_WaterLayerMask);
    m_ContactFilterForLine = {};
    m_ContactFilterForLine.useTriggers = false;
    m_ContactFilterForLine.SetLayerMask(m_LineLayerMask);
    UpdateTheme();
    state = FrogState::Sad;
    m_IsSmiling = false;
}

float Glass::Volume() const
{
    int zones = int(m_Triggers.size());
    if (zones == 0) return 0.0f;
    // Integer division gives 1 only when the count reaches the number of zones: with 3 zones, 2 /
    // 3 is 0 and 3 / 3 is 1.
    int whole = m_StatusCount / zones;
    return whole >= 1 ? 1.0f : 0.0f;
}

void Glass::Update()
{
    if (m_IsSmiling || m_Data.manualSmile || state == FrogState::Die) return;
    CheckZones();
}

void Glass::CheckZones()
{
    if (m_Colliders.size() < size_t(MAX_OVERLAPS)) m_Colliders.assign(MAX_OVERLAPS, nullptr);
    m_StatusCount = 0;
    for (auto& ref : m_Triggers) {
        if (state == FrogState::Die) break;
        eng::CircleCollider2D* zone = ref.Get();
        // A zone that is switched off holds nothing and touches nothing.
        if (!zone || !zone->isActiveAndEnabled()) continue;
        // The line test comes before the candy test, so a zone touched by both kills the frog.
        // Returning at once also keeps ForceSmile below from overwriting the Die state.
        if (eng::Physics2D::OverlapCollider(zone, m_ContactFilterForLine, m_Colliders.data(), MAX_OVERLAPS) > 0) {
            Die();
            return;
        }
        if (eng::Physics2D::OverlapCollider(zone, m_ContactFilter, m_Colliders.data(), MAX_OVERLAPS) > 0) {
            ++m_StatusCount;
            state = FrogState::Excited;
        }
    }
    // A zone skipped above still counts in m_Triggers.size(): with one of 4 switched off the count
    // stops at 3 and the frog does not fill.
    if (m_StatusCount >= int(m_Triggers.size())) ForceSmile();
}

void Glass::OnStartDrawing()
{
    if (auto* a = frogAnim.Get()) a->SetTrigger("Wait");
}

void Glass::SetupInFlipMode()
{
    if (auto* a = frogAnim.Get()) a->SetBool("IsInFlip", true);
}

void Glass::PlayAnimDie()
{
    if (auto* a = frogAnim.Get()) a->SetTrigger("Die");
}

void Glass::Die()
{
    // Update tests this state, so the zones cannot kill the frog again on the next frames while
    // the retry is pending.
    state = FrogState::Die;
    PlayAnimDie();
    Sounds::PlaySfx(&Sounds::Sfx_Frog_Sad);
    if (GameFlow* flow = GameFlow::Current()) flow->ShowLoss(LossReason::FrogScared);
    StartRoutine(RetryLater());
}

eng::Routine Glass::RetryLater()
{
    co_await eng::WaitSeconds(DIE_RETRY_DELAY);
    // The running game is looked up again after the wait, since the one that was told of the loss
    // may have been uninstalled meanwhile.
    if (GameFlow* flow = GameFlow::Current()) flow->Retry();
}

void Glass::ForceSmile()
{
    // Called once per fill: a smiling frog checks its mouth no more, so the gulp is heard once.
    if (!m_IsSmiling) Sounds::PlaySfx(&Sounds::Sfx_Frog_Happy);
    m_IsSmiling = true;
    state = FrogState::Happy;
    if (auto* a = frogAnim.Get()) a->SetTrigger("Win");
}

// Lets Update check the zones again; m_StatusCount keeps its old value until that check recounts
// it.
void Glass::ResetState()
{
    state = FrogState::Sad;
    m_IsSmiling = false;
}

void Glass::UpdateTheme()
{
    PlayerData* record = PlayerData::Instance();
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    // Without a player record or a chosen skin, the catalogue's default name is used.
    std::string name = record && !record->usedGlass.empty() ? record->usedGlass : db->GetDefaultGlassName();
    const CosmeticGlass* skin = db->GetGlass(name);
    if (!skin) {
        eng::Log::Warning("frog skin \"", name, "\" is not in the catalogue; the frog keeps its own");
        return;
    }
    if (auto* a = frogAnim.Get()) a->SetController(skin->LoadAnimator());
    if (auto* h = hat.Get()) {
        std::string path = skin->LoadHat();
        // A skin without a hat clears the sprite, so the previous skin's hat does not stay on.
        if (path.empty()) h->SetSprite({});
        else h->SetSprite(eng::Sprite::Load(path));
    }
}

void Glass::FillWithWater()
{
    GPoolManager* pool = GPoolManager::Instance();
    for (auto& ref : m_Triggers) {
        eng::CircleCollider2D* zone = ref.Get();
        if (!zone) continue;
        eng::GameObject* drop = pool->Spawn(m_Drop);
        if (!drop) return;
        drop->transform().SetParent(&Pipe::EnsureWaterContainer(), true);
        // The offset is local to the zone, so TransformPoint turns it into the circle's centre in
        // the world.
        eng::Vec2 p = zone->transform().TransformPoint(zone->offset());
        drop->transform().SetPosition(p);
        // The body is placed along with the transform and its velocity is cleared, so the drop
        // starts at rest inside the zone.
        if (auto* b = drop->GetComponent<eng::Rigidbody2D>()) {
            b->SetPosition(p);
            b->SetVelocity({});
        }
    }
}
