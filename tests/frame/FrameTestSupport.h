/*
 * Provides a world with one state manager and recording screens for tests of screen switching.
 * MakeManager builds the screens as children of the manager, and each ProbeState writes the hooks
 * it receives into the fixture's journal, so a test can compare the exact order of calls. Frames
 * are stepped by hand at a fixed length, which makes results repeatable.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/GState.h"
#include "frame/GStateManager.h"
#include "frame/GameStatics.h"
#include "frame/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

// A screen that writes every hook it hears into a shared journal ("Menu.Enter()", "Shop.Exit(Menu)").
class ProbeState : public GState {
    INKFROG_COMPONENT(ProbeState, GState)
public:
    // Not owned: it points to the fixture's journal, which outlives the screens because TearDown
    // resets the world first.
    std::vector<std::string>* journal = nullptr;
    bool locked = false;
    int ticks = 0;
    std::string lastPayload;

    void Exit(const std::string& s) override { Note("Exit(" + s + ")"); }
    void Enter(const std::string& s) override { Note("Enter(" + s + ")"); }
    // Ticks are counted and kept out of the journal, where one entry per frame would bury the
    // switches.
    void Tick() override { ++ticks; }
    bool IsLock() override { return locked; }
    void OnShowAsPopup(const std::any& data) override
    {
        // A payload must hold a std::string; any other type makes any_cast throw. No payload is
        // noted as an empty text.
        lastPayload = data.has_value() ? std::any_cast<std::string>(data) : "";
        Note("Popup(" + lastPayload + ")");
    }
    void SetShieldColor(eng::Color c) { m_ShieldColor = c; }

private:
    void Note(const std::string& what)
    {
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
};

// A fresh world with one manager; its screens are made in code and placed under it.
class FrameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // World, global states, scenes and the animation flag are shared by the whole process, so they
    // are cleared before and after each test.
    static void Clean()
    {
        eng::World::Get().Reset();
        GStateManager::ResetGlobalStatesForTests();
        Scenes::ResetForTests();
        GameStatics::IsAnimating = false;
    }

    template <class M = GStateManager>
    M* MakeManager(const std::vector<std::string>& screens, const std::string& first)
    {
        eng::GameObject* root = eng::GameObject::Create("Manager");
        M* m = root->AddComponent<M>();
        for (const std::string& name : screens) {
            eng::GameObject* o = eng::GameObject::Create(name, &root->transform());
            ProbeState* s = o->AddComponent<ProbeState>();
            s->journal = &journal;
            m->states().emplace_back(s);
        }
        // The first state is named once the screens are registered and before any frame has run.
        m->SetFirstState(first);
        return m;
    }
    static ProbeState* Screen(GStateManager* m, const std::string& name)
    {
        for (auto& s : m->states())
            if (s && s->gameObject().name() == name) return static_cast<ProbeState*>(s.Get());
        return nullptr;
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
    }
    // Runs frames until the manager is idle again; returns how many ran (fails past the limit).
    static int FramesUntilIdle(GStateManager* m, int limit = 600)
    {
        int n = 0;
        // The limit of 600 frames is ten seconds of game time and keeps a stuck switch from
        // hanging the test.
        while (m->isBusy() && n < limit) {
            eng::World::Get().Frame(kFrame);
            ++n;
        }
        EXPECT_FALSE(m->isBusy()) << "the switch did not finish";
        return n;
    }

    std::vector<std::string> journal;
};
