/*
 * Gives the physics tests a shared base that sets up the world, advances it and builds simple
 * bodies. A derived fixture runs this SetUp before its own changes, since the settings are reset
 * here.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

// A fresh world with the physics installed; frames of exactly one fixed step.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        eng::Physics2D::Install();
        eng::Physics2D::ResetSettings();
    }
    void TearDown() override
    {
        // The objects go first, while the physics is still installed; uninstalling comes last.
        eng::World::Get().Reset();
        eng::Physics2D::ResetSettings();
        eng::Physics2D::Uninstall();
    }

    static void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) eng::World::Get().Frame(eng::Time::fixedDeltaTime);
    }

    static eng::GameObject* StaticBox(eng::Vec2 at, eng::Vec2 size, int layer = 0)
    {
        // Gets a collider but no Rigidbody2D, so it stays where it is put.
        auto* go = eng::GameObject::Create("Ground");
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return go;
    }

    static eng::GameObject* Drop(eng::Vec2 at, float radius = 0.1f, int layer = 0)
    {
        auto* go = eng::GameObject::Create("Drop");
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        // The body makes it fall under gravity, unlike the box above.
        go->AddComponent<eng::Rigidbody2D>();
        go->AddComponent<eng::CircleCollider2D>()->SetRadius(radius);
        return go;
    }
};
