#pragma once

// Small components for the template tests: one field of each kind a template can set, object
// references, and events whose listeners are connected by method name.

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/resources/Template.h"

namespace probes {

// What the probes saw, in order ("Root.Awake target=Nozzle").
std::vector<std::string>& Journal();

enum class Mood { Calm = 0, Busy = 2 };

class Probe : public eng::Component {
    INKFROG_COMPONENT(Probe, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<Probe>& t)
    {
        t.Field("m_Flag", &Probe::m_Flag)
            .Field("m_Count", &Probe::m_Count)
            .Field("m_Speed", &Probe::m_Speed)
            .Field("m_Mood", &Probe::m_Mood)
            .Field("m_Label", &Probe::m_Label)
            .Field("m_Offset", &Probe::m_Offset)
            .Field("m_Point", &Probe::m_Point)
            .Field("m_Tint", &Probe::m_Tint)
            .Field("m_Steps", &Probe::m_Steps)
            .Field("m_Target", &Probe::m_Target)
            .Field("m_Peer", &Probe::m_Peer)
            .Field("m_Raw", &Probe::m_Raw)
            .Field("m_OnPoke", &Probe::m_OnPoke)
            .Field("m_OnScore", &Probe::m_OnScore)
            .Field("m_Spawn", &Probe::m_Spawn)
            .Field("m_Notes", &Probe::m_Notes);
        t.Method("Poke", &Probe::Poke).Method("AddScore", &Probe::AddScore);
    }

    void Awake() override;
    void Poke() { ++pokes; }
    void AddScore(int amount) { score += amount; }

    bool m_Flag = false;
    int m_Count = 0;
    float m_Speed = 0.0f;
    Mood m_Mood = Mood::Calm;
    std::string m_Label;
    eng::Vec2 m_Offset;
    eng::Vec3 m_Point;
    eng::Color m_Tint;
    std::vector<int> m_Steps;
    eng::Ref<eng::GameObject> m_Target;
    eng::Ref<Probe> m_Peer;
    eng::GameObject* m_Raw = nullptr;
    eng::Event<> m_OnPoke;
    eng::Event<int> m_OnScore;
    eng::TemplateRef m_Spawn;
    eng::TextAsset m_Notes;

    int pokes = 0;
    int score = 0;
};

// Its fields are found through its base too.
class LoudProbe : public Probe {
    INKFROG_COMPONENT(LoudProbe, Probe)
public:
    static void Reflect(eng::TypeBuilder<LoudProbe>& t) { t.Field("m_Volume", &LoudProbe::m_Volume); }
    float m_Volume = 1.0f;
};

} // namespace probes
