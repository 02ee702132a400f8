#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "economy/PlayerData.h"
#include "level/GameFlow.h"
#include "level/LevelController.h"
#include "level/WaterDrop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/storage/Prefs.h"
#include "support/OwnAssets.h"
#include "support/TempDir.h"

namespace leveltest {

using testsupport::kAssets;

// Records what the game is asked for.
struct RecordingFlow : GameFlow {
    int retries = 0;
    bool simulated = false;
    std::vector<LossReason> losses;
    void Retry() override { ++retries; }
    void ShowLoss(LossReason reason) override { losses.push_back(reason); }
    void StartPreSimulation() override {}
    void StartSimulation() override { simulated = true; }
    bool isSimulated() const override { return simulated; }
};

// Stands for the running mode: a scene object with a level root, installed as the game while it
// exists, that remembers what the level controller told it, in order.
class ProbeMode : public eng::Component, public RecordingFlow {
    INKFROG_COMPONENT(ProbeMode, eng::Component)
public:
    void Awake() override
    {
        m_Root = eng::GameObject::Create("Level", &transform());
        GameFlow::Install(this);
    }
    void OnDestroy() override { GameFlow::Uninstall(this); }
    eng::Transform* levelTransform() const { return m_Root ? &m_Root->transform() : nullptr; }
    eng::Transform* LevelRoot() const override { return levelTransform(); }
    void OnItemSpawned(Item* item) override
    {
        items.push_back(item);
        calls.push_back("spawned");
    }
    void OnLevelDeserialized() override { calls.push_back("deserialized"); }
    std::vector<Item*> items;
    std::vector<std::string> calls;

private:
    eng::Ref<eng::GameObject> m_Root;
};

// A headless game scene with physics, the shipped assets, fresh stored settings and a loaded
// player record; frames are one physics step long (1/50 s) unless a test says otherwise.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        eng::Prefs::OpenShared(m_Data.path());
        PlayerData::ResetForTests();
        testsupport::OwnAssets::UseShipped();
        eng::Physics2D::Install();
        eng::Physics2D::ResetSettings();
        eng::Random::InitState(1234);
        PlayerData::Load();
        GameFlow::Install(&flow);
    }
    void TearDown() override
    {
        GameFlow::Uninstall(&flow);
        auto& world = eng::World::Get();
        world.Reset();
        world.SetSceneBuilder({});
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Uninstall();
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
        testsupport::OwnAssets::UseShipped();
    }

    static void Frame(float dt = eng::Time::fixedDeltaTime) { eng::World::Get().Frame(dt); }
    static void Frames(int n, float dt = eng::Time::fixedDeltaTime)
    {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    static void Seconds(float s)
    {
        for (float t = 0; t < s - 1e-4f; t += eng::Time::fixedDeltaTime) Frame();
    }

    // Replaces the loaded scene by an empty one of that name.
    static void LoadEmptyScene(const std::string& name)
    {
        auto& world = eng::World::Get();
        world.SetSceneBuilder([](const std::string&) { return true; });
        world.LoadScene(name);
        Frame();
    }

    static LevelController* MakeController()
    {
        return eng::GameObject::Create("GameController")->AddComponent<LevelController>();
    }

    // A solid still "line" (layer Line) like the ones the player draws.
    static eng::GameObject* LineBox(eng::Vec2 at, eng::Vec2 size)
    {
        auto* go = eng::GameObject::Create("Line");
        go->SetLayer(eng::Layers::Line);
        go->transform().SetPosition(at);
        go->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
        go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return go;
    }
    static eng::GameObject* Ground(eng::Vec2 at, eng::Vec2 size)
    {
        auto* go = eng::GameObject::Create("Ground");
        go->SetLayer(eng::Layers::Obstacle);
        go->transform().SetPosition(at);
        go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return go;
    }

    // An assets folder of the test's own (shipped content is copied into it as needed).
    void UseOwnAssets(const std::vector<std::string>& copyFolders = {}) { m_Assets.Use(copyFolders); }
    void WriteAsset(const std::string& relative, const std::string& text) { m_Assets.Write(relative, text); }

    RecordingFlow flow;

private:
    testsupport::TempDir m_Data;
    testsupport::OwnAssets m_Assets;
};

} // namespace leveltest
