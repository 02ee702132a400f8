#pragma once

#include <cstdint>
#include <string>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/Object.h"
#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Template.h"

class WaterDrop;

// A candy spout. Once opened it emits one drop every `waterInterval` seconds, at `velocity` in
// its direction with a small random scatter, until its stock runs out. All drops of all spouts
// live under one container object, so a level is cleared of candy in one call.
class Pipe : public Item {
    INKFROG_COMPONENT(Pipe, Item)
public:
    enum class Direction : int32_t { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    struct Data {
        Direction direction = Direction::Bottom;
        float velocity = 3.0f;      // world units per second
        float spawnRadius = 0.1f;   // half-width of the square scatter
        float waterInterval = 0.05f; // seconds between two drops
        int32_t waterCount = 60;    // -1: endless

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static constexpr const char* WATER_CONTAINER_NAME = "Water Container";
    // The most drops in play at once, from all spouts together; at the cap the spouts wait, as
    // they do with no stock, until drops leave. Shipped levels pour under three hundred and the
    // pouring benchmarks keep two thousand in play. Past that a pile of candy costs the physics
    // ever more per step (2500 piled drops take a tenth of a second a frame): a level asking for
    // a hundred thousand would stop the game answering.
    static constexpr int32_t MAX_LIVE_DROPS = 2000;

    static void Reflect(eng::TypeBuilder<Pipe>& t);

    // The container of every drop in play (made by the first spout when there is none).
    static eng::Transform* waterContainer() { return s_WaterContainer.Get() ? &s_WaterContainer->transform() : nullptr; }
    // Tears down every drop in the container and gives it back to the pool.
    static void ClearWaters();
    // The container, made now if there is none.
    static eng::Transform& EnsureWaterContainer();

    void Open() { m_IsOpened = true; }
    void Close() { m_IsOpened = false; }
    bool isOpened() const { return m_IsOpened; }
    // Switches automatic emission off for good; drops then come only from ManualSpawnWater().
    void SetManual() { m_isManual = true; }
    bool isManual() const { return m_isManual; }
    // One drop now, exactly at the spout, whether open or not; the stock is not touched.
    WaterDrop* ManualSpawnWater();
    void UpdatePipeData();

    void OnDataUpdatedInEditor() override { UpdatePipeData(); }
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;

    int32_t waterCounter() const { return m_WaterCounter; }
    void SetWaterCounter(int32_t value) { m_WaterCounter = value; }
    const Data& data() const { return m_Data; }
    void SetData(const Data& d) { m_Data = d; }
    eng::Vec2 directionVector() const { return m_DirectionVector; }
    float directionAngle() const { return m_DirectionAngle; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    WaterDrop* SpawnDrop(eng::Vec2 position);

    static inline eng::Ref<eng::GameObject> s_WaterContainer;
    // The cap is logged once per level, not every frame the spouts wait.
    static inline bool s_DropCapLogged = false;

    eng::Vec2 m_DirectionVector{0, -1};
    float m_Interval = 0.0f;
    float m_SoundInterval = 0.0f;
    bool m_IsOpened = false;
    float m_DirectionAngle = 180.0f;
    std::string m_UsedWater;
    eng::Sprite m_CandySprite;
    bool m_isManual = false;
    Data m_Data;
    eng::TemplateRef m_Drop;
    int32_t m_WaterCounter = 0;
    eng::Ref<eng::GameObject> m_PipeHorizontal;
    eng::Ref<eng::GameObject> m_PipeVertical;
};

template <>
struct eng::FieldCodec<Pipe::Data> : LevelRecordCodec<Pipe::Data> {};
