#pragma once

// A small level scene for the props: the real item templates, a main camera, physics, input and
// pointer events, driven one 60 Hz frame at a time.

#include <gtest/gtest.h>

#include <string>

#include "level/Item.h"
#include "level/SleepStart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

class PropsScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        eng::Resources::SetRoot(INKFROG_SOURCE_DIR "/assets");
        eng::Input::Reset();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Install();
        eng::World::Get().AddSystem(&eng::InputSystem::Get());
        eng::World::Get().AddSystem(&eng::EventSystem::Get());
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(8.9f);
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::World::Get().RemoveSystem(&eng::EventSystem::Get());
        eng::World::Get().RemoveSystem(&eng::InputSystem::Get());
        eng::Physics2D::Uninstall();
        eng::Input::Reset();
    }

    static void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(1.0f / 60.0f);
    }

    // An item made from its template and placed the way the level controller places it: data
    // read before its first frame.
    template <class T = Item>
    T* Spawn(const std::string& kind, eng::Vec2 position, const std::string& data = {})
    {
        eng::GameObject* o = eng::Templates::InstantiateOrThrow("Items/" + kind);
        o->transform().SetPosition(position);
        T* item = o->GetComponent<T>();
        EXPECT_NE(item, nullptr) << kind;
        if (item && !data.empty()) item->Deserialize(data);
        return item;
    }

    // What the level controller does when the simulation starts: loose pieces start moving.
    static void StartSimulation(eng::GameObject& item)
    {
        if (auto* sleep = item.GetComponent<SleepStart>()) sleep->Simulate();
    }

    // A candy drop as the spouts make them: a small tagged circle on the drop layer.
    static eng::Rigidbody2D* Drop(eng::Vec2 position, eng::Vec2 velocity = {})
    {
        eng::GameObject* o = eng::GameObject::Create("Drop");
        o->SetTag("Drop");
        o->SetLayer(eng::Layers::Drop);
        o->transform().SetPosition(position);
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        rb->SetMass(0.1f);
        rb->SetVelocity(velocity);
        o->AddComponent<eng::CircleCollider2D>()->SetRadius(0.11f);
        return rb;
    }

    void Pointer(eng::Input::PointerAction action, eng::Vec2 world)
    {
        eng::Input::QueuePointer(action, camera->WorldToScreenPoint(world));
    }

    eng::Camera* camera = nullptr;
};
