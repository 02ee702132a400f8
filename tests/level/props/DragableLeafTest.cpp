/*
 * Drives a leaf with simulated pointer events and checks where it goes, how often it reports a
 * move, and what it carries or passes on. The fixture spawns the leaf and counts its onMove calls;
 * Press and MoveTo each send one pointer event and run a frame, so a drag is a Press followed by
 * MoveTo calls. Releasing the pointer ends it.
 */
#include <vector>

#include "PropsScene.h"
#include "level/props/DragableLeaf.h"
#include "modes/Mode.h"

namespace {

class DragableLeafTest : public PropsScene {
protected:
    void SetUp() override
    {
        PropsScene::SetUp();
        leaf = Spawn<DragableLeaf>("DragableLeaf", {0, -5});
        leaf->onMove.AddListener([this] { ++moves; });
        Frames(2);
    }
    void Press(eng::Vec2 at)
    {
        Pointer(eng::Input::PointerAction::Down, at);
        Frames(1);
    }
    void MoveTo(eng::Vec2 at)
    {
        Pointer(eng::Input::PointerAction::Move, at);
        Frames(1);
    }
    eng::Vec2 position() const { return leaf->transform().position(); }
    DragableLeaf* leaf = nullptr;
    int moves = 0;
};

TEST_F(DragableLeafTest, DraggingSlidesTheLeafSidewaysKeepingTheGripAndStopsAtTheEdges)
{
    Press({0.5f, -5.0f}); // right of the leaf's centre
    // The press was 0.5 right of the centre, and that offset is kept: 1.5 - 0.5 = 1.0.
    MoveTo({1.5f, -3.0f});
    EXPECT_NEAR(position().x, 1.0f, 1e-3f); // the grip stays under the finger
    EXPECT_FLOAT_EQ(position().y, -5.0f); // vertical finger motion is ignored
    // Without a limit the leaf would go to 6.0 - 0.5 = 5.5.
    MoveTo({6.0f, -5.0f});
    EXPECT_FLOAT_EQ(position().x, DragableLeaf::MAX_X);
    MoveTo({-7.0f, -8.0f});
    EXPECT_FLOAT_EQ(position().x, -DragableLeaf::MAX_X);
    EXPECT_FLOAT_EQ(position().y, -5.0f);
    // One report for each MoveTo, including the two that ended at a limit; the press itself adds
    // none.
    EXPECT_EQ(moves, 3);
    Pointer(eng::Input::PointerAction::Up, {-7.0f, -8.0f});
    Frames(1);
    MoveTo({0.0f, -5.0f}); // released: moving the pointer no longer drags
    EXPECT_FLOAT_EQ(position().x, -DragableLeaf::MAX_X);
    EXPECT_EQ(moves, 3);
}

TEST_F(DragableLeafTest, APressAwayFromTheLeafDoesNotDragIt)
{
    // The press is 7 units above the leaf, so the moves that follow have nothing gripped, although
    // the pointer is down.
    Press({3.0f, 2.0f});
    MoveTo({4.0f, 2.0f});
    MoveTo({-1.0f, 2.0f});
    EXPECT_FLOAT_EQ(position().x, 0.0f);
    EXPECT_EQ(moves, 0);
}

TEST_F(DragableLeafTest, TheLeafCarriesItsRiderAndHandsTheModeToItsCatcher)
{
    struct FakeCatcher : eng::Component, ILeafCatcher {
        std::vector<Mode*> modes;
        void SetMode(Mode* mode) override { modes.push_back(mode); }
    };
    // The catcher has to be in place before SetMode is called on the leaf, and comparing the whole
    // vector checks that it is told exactly once.
    auto* catcher = leaf->catchThemAllCollider->AddComponent<FakeCatcher>();
    // Any mode will do: the leaf only hands it on (the shipped catcher takes just its own mode).
    Mode* mode = eng::GameObject::Create("Mode")->AddComponent<Mode>();
    leaf->SetMode(mode);
    EXPECT_EQ(catcher->modes, std::vector<Mode*>{mode});

    eng::GameObject* rider = eng::GameObject::Create("Rider", &leaf->transform());
    // The rider is a child of the leaf, so this is an offset from it: dragging the leaf from 0 to
    // 1 takes the rider's world x to 1 as well.
    rider->transform().SetLocalPosition({0, 0.6f});
    Press({0.0f, -5.0f});
    MoveTo({1.0f, -5.0f});
    EXPECT_NEAR(rider->transform().position().x, 1.0f, 1e-3f);
}

} // namespace
