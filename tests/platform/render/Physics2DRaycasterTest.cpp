#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/input/EventSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Physics2DRaycaster.h"
#include "platform/render/SpriteRenderer.h"
#include "RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

class Physics2DRaycasterTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        Physics2D::Install();
        Physics2D::ResetSettings();
        camera->gameObject().AddComponent<Physics2DRaycaster>();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        Physics2D::Uninstall();
    }
    static GameObject* Box(const char* name, Vec2 at, int layer, int sortingOrder)
    {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        go->AddComponent<SpriteRenderer>()->SetSortingOrder(sortingOrder);
        return go;
    }
};

TEST_F(Physics2DRaycasterTest, FindsTheFrontmostColliderUnderTheScreenPoint)
{
    // The world point (0, 0) is pixel (100, 200); one unit is 100 pixels, y down on screen.
    GameObject* back = Box("Back", {0, 0}, Layers::Default, 1);
    GameObject* front = Box("Front", {0.3f, 0}, Layers::Obstacle, 5);
    GameObject* hidden = Box("Hidden", {0, 1.2f}, Layers::IgnoreRaycast, 9);

    EventSystem& events = EventSystem::Get();
    RaycastResult hit;
    EXPECT_EQ(events.RaycastTop({110, 200}, &hit), front); // both overlap here: the higher order wins
    EXPECT_NEAR(hit.worldPosition.x, 0.1f, 1e-4f);
    EXPECT_EQ(events.RaycastTop({60, 200}), back);  // only the back box reaches x = -0.4
    EXPECT_EQ(events.RaycastTop({100, 80}), nullptr); // "Ignore Raycast" never takes pointer events
    EXPECT_EQ(events.RaycastTop({100, 380}), nullptr);
    EXPECT_EQ(events.RaycastTop({-50, 200}), nullptr); // off the camera's output

    // The event mask narrows it further; disabling the raycaster takes it out of the event system.
    auto* raycaster = camera->gameObject().GetComponent<Physics2DRaycaster>();
    raycaster->SetEventMask(1u << Layers::Default);
    EXPECT_EQ(events.RaycastTop({110, 200}), back);
    raycaster->SetEnabled(false);
    EXPECT_EQ(events.RaycastTop({110, 200}), nullptr);
    (void)hidden;
}

} // namespace
