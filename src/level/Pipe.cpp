/*
 * Reads, writes and runs a candy spout. Awake and Start set the pictures and direction from
 * m_Data, Start also fills the stock and looks up the player's candy picture, and Update then
 * emits through SpawnDrop while the spout is open, not manual and in stock. Drops come from the
 * pool, hang under one container shared through a static, and are counted by WaterDrop, whose
 * total holds the spouts back at the cap. ClearWaters empties that container and rearms the cap's
 * log line.
 */
#include "level/Pipe.h"

#include "frame/Sounds.h"
#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "level/WaterDrop.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(Pipe)

void Pipe::Reflect(eng::TypeBuilder<Pipe>& t)
{
    t.Field("m_Data", &Pipe::m_Data);
    t.Field("m_Drop", &Pipe::m_Drop);
    t.Field("m_PipeHorizontal", &Pipe::m_PipeHorizontal);
    t.Field("m_PipeVertical", &Pipe::m_PipeVertical);
    t.Method("Open", &Pipe::Open);
    t.Method("Close", &Pipe::Close);
}

void Pipe::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    // Read as a plain number first, so a value outside the enum is rejected before the cast: 3 is
    // Left, 4 throws.
    int32_t direction = int32_t(d.direction);
    LevelData::Read(j, "direction", direction);
    if (direction < 0 || direction > 3) throw LevelDataError("\"direction\": " + std::to_string(direction) + " is not 0 to 3");
    // Filled in a copy, so a bad later member cannot leave d half changed.
    Data r = d;
    r.direction = Direction(direction);
    LevelData::ReadInRange(j, "velocity", r.velocity, -LevelData::MAX_SPEED, LevelData::MAX_SPEED);
    LevelData::ReadInRange(j, "spawnRadius", r.spawnRadius, 0.0f, LevelData::MAX_SIZE);
    LevelData::ReadInRange(j, "waterInterval", r.waterInterval, 0.0f, LevelData::MAX_INTERVAL);
    LevelData::Read(j, "waterCount", r.waterCount);
    if (r.waterCount < -1) throw LevelDataError("\"waterCount\": -1 (endless) or a count from 0");
    d = r;
}

LevelData::OrderedJson Pipe::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["direction"] = int32_t(direction);
    j["velocity"] = LevelData::FloatValue(velocity);
    j["spawnRadius"] = LevelData::FloatValue(spawnRadius);
    j["waterInterval"] = LevelData::FloatValue(waterInterval);
    j["waterCount"] = waterCount;
    return j;
}

void Pipe::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    // Starts from the current data, not from the defaults. The pictures and m_WaterCounter are not
    // touched here; a Start still to come picks the new values up.
    Data d = m_Data;
    Data::ReadMembers(d, *record);
    m_Data = d;
}

std::string Pipe::Serialize() { return LevelData::Write(m_Data.ToJson()); }

eng::Transform& Pipe::EnsureWaterContainer()
{
    if (!s_WaterContainer) s_WaterContainer = eng::GameObject::Create(WATER_CONTAINER_NAME);
    return s_WaterContainer->transform();
}

void Pipe::ClearWaters()
{
    s_DropCapLogged = false;
    eng::GameObject* container = s_WaterContainer.Get();
    if (!container) return;
    eng::Transform& t = container->transform();
    GPoolManager* pool = GPoolManager::Instance();
    while (t.childCount() > 0) {
        // The first child is taken afresh each turn because removal changes the list, so an index
        // walking forward would skip drops.
        eng::Transform* first = t.GetChild(0);
        eng::GameObject& drop = first->gameObject();
        if (auto* w = drop.GetComponent<WaterDrop>()) w->TearDown();
        pool->Despawn(&drop);
        // Something put there that no pool knows: take it out anyway, or this would never end.
        if (t.childCount() > 0 && t.GetChild(0) == first) eng::World::Get().DestroyImmediate(&drop);
    }
}

void Pipe::Awake()
{
    EnsureWaterContainer();
    // Show the right spout picture from the start (the design view draws spouts before their
    // first frame).
    UpdatePipeData();
}

void Pipe::Start()
{
    // Repeated because m_Data may have been replaced since Awake, and neither Deserialize nor
    // SetData refreshes the pictures.
    UpdatePipeData();
    // From here on the stock lives in m_WaterCounter, so a later change to m_Data.waterCount does
    // not refill a running spout.
    m_WaterCounter = m_Data.waterCount;
    PlayerData* record = PlayerData::Instance();
    m_UsedWater = record ? record->usedWater : std::string();
    const CosmeticWater* skin = m_UsedWater.empty() ? nullptr : CosmeticDatabase::Instance()->GetWater(m_UsedWater);
    if (skin) {
        auto sprite = eng::Sprite::Find(skin->LoadSprite());
        if (sprite) m_CandySprite = *sprite;
        else eng::Log::Warning("candy skin \"", m_UsedWater, "\" has no picture; the drops keep their own");
    }
}

void Pipe::UpdatePipeData()
{
    auto place = [](eng::Ref<eng::GameObject>& picture, bool show, float angle) {
        if (!picture) return;
        picture->SetActive(show);
        if (show) picture->transform().SetLocalRotation(angle);
    };
    // The vertical picture points down and the horizontal one points right when unturned.
    switch (m_Data.direction) {
    case Direction::Top:
        // The angle runs counterclockwise from up and is separate from the picture's turn: Top has
        // angle 0, yet its picture, drawn pointing down, turns by 180.
        m_DirectionAngle = 0.0f;
        place(m_PipeHorizontal, false, 0.0f);
        place(m_PipeVertical, true, 180.0f);
        break;
    case Direction::Right:
        m_DirectionAngle = 270.0f;
        place(m_PipeVertical, false, 0.0f);
        place(m_PipeHorizontal, true, 0.0f);
        break;
    case Direction::Bottom:
        m_DirectionAngle = 180.0f;
        place(m_PipeHorizontal, false, 0.0f);
        place(m_PipeVertical, true, 0.0f);
        break;
    case Direction::Left:
        m_DirectionAngle = 90.0f;
        place(m_PipeVertical, false, 0.0f);
        place(m_PipeHorizontal, true, 180.0f);
        break;
    }
    // The up vector turned by the angle, rounded to the exact axis.
    switch (m_Data.direction) {
    case Direction::Top: m_DirectionVector = {0, 1}; break;
    case Direction::Right: m_DirectionVector = {1, 0}; break;
    case Direction::Bottom: m_DirectionVector = {0, -1}; break;
    case Direction::Left: m_DirectionVector = {-1, 0}; break;
    }
}

WaterDrop* Pipe::SpawnDrop(eng::Vec2 position)
{
    eng::GameObject* o = GPoolManager::Instance()->Spawn(m_Drop);
    if (!o) return nullptr;
    o->transform().SetParent(&EnsureWaterContainer(), true);
    o->transform().SetPosition(position);
    auto* drop = o->GetComponent<WaterDrop>();
    // A pooled body can still carry the motion of its last use, so position, velocity and spin are
    // all set anew.
    if (auto* body = o->GetComponent<eng::Rigidbody2D>()) {
        body->SetPosition(position);
        body->SetVelocity(m_DirectionVector * m_Data.velocity);
        body->SetAngularVelocity(0.0f);
    }
    if (!drop) {
        eng::Log::Error("drop template \"", m_Drop.path, "\" has no WaterDrop");
        return nullptr;
    }
    // Initialize also counts the drop, and that count is what Update compares with MAX_LIVE_DROPS.
    if (m_CandySprite) drop->Initialize(m_CandySprite);
    else drop->Initialize();
    return drop;
}

WaterDrop* Pipe::ManualSpawnWater() { return SpawnDrop(transform().position()); }

void Pipe::Update()
{
    // A stock of -1 pours without end, while 0 and other negatives stop the spout.
    if (!m_IsOpened || !(m_WaterCounter > 0 || m_WaterCounter == -1) || m_isManual) return;
    // Returns before the timers advance, so time spent at the cap does not build up drops owed.
    if (WaterDrop::Count() >= MAX_LIVE_DROPS) {
        if (!s_DropCapLogged) {
            s_DropCapLogged = true;
            eng::Log::Warning(MAX_LIVE_DROPS, " drops are in play; the spouts wait until some leave");
        }
        return;
    }
    m_Interval += eng::Time::deltaTime;
    m_SoundInterval += eng::Time::deltaTime;
    // The pour ticks four times a second while candy flows, not once per drop: a drop every
    // 0.05 s would take every voice of the effects channel.
    if (m_SoundInterval >= 0.25f) {
        m_SoundInterval -= 0.25f;
        Sounds::PlaySfx(&Sounds::Sfx_Candy, 0.5f);
    }
    if (m_Interval < m_Data.waterInterval) return;
    float rx = eng::Random::Level().Range(-m_Data.spawnRadius, m_Data.spawnRadius);
    float ry = eng::Random::Level().Range(-m_Data.spawnRadius, m_Data.spawnRadius);
    SpawnDrop(transform().position() + eng::Vec2{rx, ry});
    // Keeps the remainder so the rate holds: at 0.05 s with 0.02 s frames, the third frame reaches
    // 0.06, emits and leaves 0.01. One frame emits at most one drop, so a single 0.2 s frame
    // leaves 0.15 for the next ones.
    m_Interval -= m_Data.waterInterval;
    if (m_WaterCounter > 0) --m_WaterCounter;
}
