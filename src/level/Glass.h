#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/resources/Template.h"

namespace eng {
class Animator;
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
} // namespace eng

// The frog, target of every level. Its open mouth is covered by small circular trigger zones; every
// frame it checks them: a drawn line touching any zone kills it, and candy in every zone at once
// fills it and it smiles. Its face follows an animator with the triggers "Win", "Wait" and "Die"
// and the flag "IsInFlip". The frog only reports its state; the modes decide the level.
class Glass : public Item {
    INKFROG_COMPONENT(Glass, Item)
public:
    enum class FrogState : int32_t { Sad = 0, Excited = 1, Happy = 2, Die = 3 };

    struct Data {
        // The frog never judges its zones; it smiles only when a mode says so.
        bool manualSmile = false;

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static constexpr int MAX_OVERLAPS = 10;
    // Seconds between dying and the level starting again.
    static constexpr float DIE_RETRY_DELAY = 3.0f;

    static void Reflect(eng::TypeBuilder<Glass>& t);

    bool isSmiling() const { return m_IsSmiling; }
    eng::Rigidbody2D* body() const { return m_Body.Get(); }
    bool IsExcited() const { return state == FrogState::Excited; }
    // 1 once every zone held candy in the same check, else 0 (also with no zones).
    float Volume() const;
    int statusCount() const { return m_StatusCount; }
    const std::vector<eng::Ref<eng::CircleCollider2D>>& triggers() const { return m_Triggers; }

    void OnStartDrawing();
    void SetupInFlipMode();
    void PlayAnimDie();
    void Die();
    void ForceSmile();
    void ForceExcited() { state = FrogState::Excited; }
    void ResetState();
    void UpdateTheme();
    void FillWithWater();
    void SpawnParticles() {}

    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    const Data& data() const { return m_Data; }

    void Awake() override;
    void Start() override;
    void Update() override;

    FrogState state = FrogState::Sad;
    eng::Ref<eng::Animator> frogAnim;
    eng::Ref<eng::SpriteRenderer> hat;

private:
    eng::Routine RetryLater();
    void CheckZones();

    bool m_IsSmiling = false;
    eng::Ref<eng::Rigidbody2D> m_Body;
    eng::Ref<eng::SpriteRenderer> m_Glass;
    eng::TemplateRef m_Drop;
    uint32_t m_WaterLayerMask = 0;
    uint32_t m_LineLayerMask = 0;
    std::vector<eng::Ref<eng::CircleCollider2D>> m_Triggers;
    Data m_Data;
    std::vector<eng::Collider2D*> m_Colliders;
    eng::ContactFilter2D m_ContactFilter;
    eng::ContactFilter2D m_ContactFilterForLine;
    int m_StatusCount = 0;
};

template <>
struct eng::FieldCodec<Glass::Data> : LevelRecordCodec<Glass::Data> {};
