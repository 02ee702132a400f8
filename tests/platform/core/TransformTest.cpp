/*
 * Checks how transforms in a parent and child tree work out world values, what reparenting keeps,
 * how paths are looked up, and how moves and inactive parents reach the children. Objects live in
 * the shared World, which the fixture resets around each test, so the count of root objects covers
 * one test's objects.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace eng;

namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

void ExpectNear(Vec2 a, Vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(TransformTest, ChildWorldValuesFollowParentRotationAndScale)
{
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", &p->transform());
    p->transform().SetPosition({1, 1});
    p->transform().SetRotation(90);
    p->transform().SetLocalScale({2, 2});
    c->transform().SetLocalPosition({1, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 0) grows to (2, 0), turns
    // to (0, 2) and lands on (1, 3).
    ExpectNear(c->transform().position(), {1, 3});
    EXPECT_NEAR(c->transform().rotation(), 90, 1e-4f);
    ExpectNear(c->transform().InverseTransformPoint(c->transform().position()), {0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues)
{
    auto* p = GameObject::Create("P");
    p->transform().SetPosition({5, 0});
    p->transform().SetRotation(30);
    auto* a = GameObject::Create("A");
    a->transform().SetPosition({1, 2});
    a->transform().SetParent(&p->transform(), true);
    ExpectNear(a->transform().position(), {1, 2});
    auto* b = GameObject::Create("B");
    b->transform().SetLocalPosition({1, 0});
    b->transform().SetParent(&p->transform(), false);
    ExpectNear(b->transform().localPosition(), {1, 0});
    // Keeping local values moves b: it ends one unit from P along P's turned x axis, at about
    // (5.87, 0.5).
    ExpectNear(b->transform().position(), Vec2{5, 0} + Vec2{1, 0}.Rotated(30));
    // A and B left the root list when they got a parent, so P alone remains.
    EXPECT_EQ(World::Get().activeScene().rootObjects().size(), 1u);
}

TEST_F(TransformTest, FindWalksNamesAndParents)
{
    auto* root = GameObject::Create("Root");
    auto* panel = GameObject::Create("Panel", &root->transform());
    auto* button = GameObject::Create("Button", &panel->transform());
    EXPECT_EQ(root->transform().Find("Panel/Button"), &button->transform());
    EXPECT_EQ(button->transform().Find("../.."), &root->transform());
    EXPECT_EQ(root->transform().Find("Panel/Nope"), nullptr);
}

TEST_F(TransformTest, MovingAParentBumpsTheChildsChangeCount)
{
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", &p->transform());
    uint32_t before = c->transform().changeCount();
    p->transform().SetPosition({3, 3});
    // The child itself was not touched; a cache keyed on its count must still notice the parent's
    // move.
    EXPECT_NE(c->transform().changeCount(), before);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheObject)
{
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* o = GameObject::Create("O");
    o->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    // A null parent makes o a root again. Its own active flag was never cleared, so it comes back
    // without a SetActive call.
    o->transform().SetParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
}

} // namespace
