/*
 * Checks the order in which component callbacks, frame systems and routines run when objects are
 * created, switched, destroyed, loaded with a scene or taken through a frame. Helper components
 * append lines to the shared g_Log, and tests compare it with the exact sequence expected,
 * clearing it first where only later events matter. The World singleton and the log outlive a
 * test, so WorldTest resets them between cases. The last part looks at objects whose components
 * have no callbacks for switching, and checks that a change below them is still noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

std::vector<std::string> g_Log;

// Overrides all eight callbacks and logs each as tag.Name, so that several probes in one tree can
// be told apart.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "p") : m_Tag(std::move(tag)) {}
    void Awake() override { g_Log.push_back(m_Tag + ".Awake"); }
    void OnEnable() override { g_Log.push_back(m_Tag + ".OnEnable"); }
    void Start() override { g_Log.push_back(m_Tag + ".Start"); }
    void Update() override { g_Log.push_back(m_Tag + ".Update"); }
    void FixedUpdate() override { g_Log.push_back(m_Tag + ".FixedUpdate"); }
    void LateUpdate() override { g_Log.push_back(m_Tag + ".LateUpdate"); }
    void OnDisable() override { g_Log.push_back(m_Tag + ".OnDisable"); }
    void OnDestroy() override { g_Log.push_back(m_Tag + ".OnDestroy"); }
    std::string m_Tag;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The World is reset before the log is cleared, so lines logged by objects that are torn
        // down here do not reach the test.
        World::Get().Reset();
        g_Log.clear();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frame() { World::Get().Frame(1.0f / 60.0f); }
};

TEST_F(WorldTest, ActiveObjectWakesAndEnablesAtOnceAndStartsBeforeFirstUpdate)
{
    auto* o = GameObject::Create("A");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_Log.clear();
    Time::fixedDeltaTime = 1.0f; // no physics step this frame
    Frame();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, InactiveObjectWakesOnFirstActivationOnly)
{
    auto* o = GameObject::Create("A");
    // Switched off before the component is added; on an active object AddComponent would call
    // Awake and OnEnable at once.
    o->SetActive(false);
    o->AddComponent<Probe>("a");
    EXPECT_TRUE(g_Log.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    // Awake comes once although the object is activated twice. There is no Start, because no frame
    // has run.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(WorldTest, SwitchingObjectsBeforeTheirFirstFrameStartsEachOnceAndKeepsTheUpdateOrder)
{
    Time::fixedDeltaTime = 1.0f; // no physics step
    std::vector<GameObject*> objects;
    for (const char* tag : {"a", "b", "c"}) {
        objects.push_back(GameObject::Create(tag));
        objects.back()->AddComponent<Probe>(tag);
    }
    // The newest ("c") and the oldest ("a") leave and come back, "a" twice.
    for (GameObject* o : {objects[2], objects[0], objects[0]}) {
        // Each off and on moves the object to the end of the update order. From a, b, c, switching
        // "c" changes nothing, switching "a" gives b, c, a, and switching "a" again leaves that as
        // it is.
        o->SetActive(false);
        o->SetActive(true);
    }
    g_Log.clear();
    Frame();
    // The first frame calls Start in creation order, but Update and LateUpdate in the order of the
    // latest activation. Both switches of "a" still lead to a single Start.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "b.Update", "c.Update", "a.Update", "b.LateUpdate",
                                               "c.LateUpdate", "a.LateUpdate"}));
    g_Log.clear();
    Frame();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"b.Update", "c.Update", "a.Update", "b.LateUpdate", "c.LateUpdate", "a.LateUpdate"}));
}

// Moves a sibling out of the hierarchy being switched on.
class Mover : public Component {
public:
    Transform* target = nullptr;
    void OnEnable() override
    {
        g_Log.push_back("mover.OnEnable");
        // Runs while the parent's activation is still working through its children, so the list of
        // children changes in the middle of that walk.
        if (target) target->SetParent(nullptr, true);
    }
};

TEST_F(WorldTest, ActivatingAParentWakesChildrenEvenOnesACallbackMovesAway)
{
    auto* parent = GameObject::Create("P");
    // The parent goes off before anything is put below it, so the components added next stay
    // asleep until it is switched on.
    parent->SetActive(false);
    auto* first = GameObject::Create("First", &parent->transform());
    auto* grandchild = GameObject::Create("G", &first->transform());
    grandchild->AddComponent<Probe>("g");
    auto* second = GameObject::Create("Second", &parent->transform());
    second->AddComponent<Probe>("s");
    first->AddComponent<Mover>()->target = &second->transform();
    parent->SetActive(true);
    EXPECT_EQ(second->transform().parent(), nullptr);
    // The walk goes depth first: First with its mover, then its child G, then Second. Second has
    // already left the parent by then but must still be woken.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"mover.OnEnable", "g.Awake", "g.OnEnable", "s.Awake", "s.OnEnable"}));
    g_Log.clear();
    parent->SetActive(false);
    // Second now stands on its own, so switching the parent off does not reach it, and Mover does
    // not log OnDisable.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"g.OnDisable"}));
}

TEST_F(WorldTest, DeactivatingParentDisablesChildrenAndSkipsTheirUpdates)
{
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Probe>("c");
    g_Log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching a parent changes what the child is in effect, not the child's own flag.
    EXPECT_TRUE(child->activeSelf());
    Frame();
    // The frame adds nothing: a component under an inactive parent gets neither Start nor Update.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNoneAfter)
{
    auto* o = GameObject::Create("A");
    auto* p = o->AddComponent<Probe>("a");
    auto* child = GameObject::Create("C", &o->transform());
    // The refs cover the object, its component and its child, because destroying the object must
    // take all three with it.
    Ref<GameObject> ref(o);
    Ref<Probe> pref(p);
    Ref<GameObject> childRef(child);
    Destroy(o);
    EXPECT_TRUE(ref); // still there until the frame ends
    g_Log.clear();
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(childRef);
    // No Update after Destroy was requested? It still updates this frame, then goes.
    EXPECT_EQ(g_Log.back(), "a.OnDestroy");
    EXPECT_EQ(World::Get().objectCount(), 0u);
}

TEST_F(WorldTest, ConstructionScopeWakesTheWholeTreeAfterItIsBuilt)
{
    {
        // While the scope lives, Awake and OnEnable are held back. They run when it ends at the
        // closing brace, parent before child, so they can rely on a finished tree.
        World::ConstructionScope scope;
        auto* root = GameObject::Create("R");
        root->AddComponent<Probe>("r");
        auto* child = GameObject::Create("C", &root->transform());
        child->AddComponent<Probe>("c");
        EXPECT_TRUE(g_Log.empty());
    }
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(WorldTest, FrameRunsPhysicsStepsFromAnAccumulatorOfScaledTime)
{
    auto* o = GameObject::Create("A");
    o->AddComponent<Probe>("a");
    int fixed = 0;
    // Sixty frames of 1/60 s add up to one second, which holds 50 steps of 0.02 s. A frame is
    // shorter than a step, so ten of the frames run without one and the remainder carries over.
    for (int i = 0; i < 60; ++i) {
        g_Log.clear();
        Frame();
        for (auto& s : g_Log) fixed += s == "a.FixedUpdate";
    }
    EXPECT_EQ(fixed, 50); // one second of 0.02 s steps
    // With a time scale of 0 the frames add nothing to the accumulator, so no further step comes
    // due.
    Time::timeScale = 0.0f;
    g_Log.clear();
    for (int i = 0; i < 10; ++i) Frame();
    for (auto& s : g_Log) EXPECT_NE(s, "a.FixedUpdate");
}

// Logs a label for each phase a FrameSystem is called in, so its place among the component
// callbacks can be read from the log.
class Order : public FrameSystem {
public:
    void BeginFrame() override { g_Log.push_back("input"); }
    void PhysicsStep(float) override { g_Log.push_back("physics"); }
    void AfterPhysicsStep() override { g_Log.push_back("contacts"); }
    void AfterLateUpdate() override { g_Log.push_back("tweens"); }
    void Render() override { g_Log.push_back("render"); }
};

class RoutineProbe : public Component {
public:
    void Start() override { StartRoutine(Run()); }
    // One pass of the loop spans a single frame: it resumes after Update, then again at the end of
    // the frame, and then waits for the next one.
    Routine Run()
    {
        for (;;) {
            co_await WaitNextFrame();
            g_Log.push_back("routine");
            co_await WaitEndOfFrame();
            g_Log.push_back("endofframe");
        }
    }
};

TEST_F(WorldTest, OneFunctionFixesTheOrderOfAFrame)
{
    Order order;
    World::Get().AddSystem(&order);
    auto* o = GameObject::Create("A");
    o->AddComponent<Probe>("a");
    o->AddComponent<RoutineProbe>();
    // Two frames get Start and the routine's first wait out of the way, so the third shows the
    // steady order.
    Frame();
    Frame();
    g_Log.clear();
    // The earlier frames leave about 0.0133 s in the accumulator. This frame raises that to 0.03
    // s, enough for one step of 0.0167 s but not for two.
    Time::fixedDeltaTime = 1.0f / 60.0f; // exactly one step per frame
    Frame();
    // `order` lives on the stack and was registered by address, so it has to leave the World
    // before the test returns.
    World::Get().RemoveSystem(&order);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"input", "a.FixedUpdate", "physics", "contacts", "a.Update", "routine",
                                               "a.LateUpdate", "tweens", "render", "endofframe"}));
}

TEST_F(WorldTest, SceneLoadReplacesTheSceneButKeepsPersistentObjects)
{
    auto* keep = GameObject::Create("Keep");
    DontDestroyOnLoad(keep);
    // A Ref can be asked after the object is destroyed, which a plain pointer cannot.
    Ref<GameObject> gone(GameObject::Create("Gone"));
    std::vector<std::string> built;
    World::Get().SetSceneBuilder([&](const std::string& name) {
        built.push_back(name);
        GameObject::Create("FromScene");
        return true;
    });
    World::Get().LoadScene("Game");
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(built, std::vector<std::string>{"Game"});
    EXPECT_EQ(World::Get().activeScene().name(), "Game");
    EXPECT_FALSE(keep->isDestroyed());
    // The persistent object survives but is not listed among the new scene's roots, so the size is
    // 1 and not 2.
    ASSERT_EQ(World::Get().activeScene().rootObjects().size(), 1u);
    EXPECT_EQ(World::Get().activeScene().rootObjects()[0]->name(), "FromScene");
    // The builder captured the local `built` by reference, so it is removed before that variable
    // goes away.
    World::Get().SetSceneBuilder(nullptr);
}

} // namespace

// ---- Objects whose parts have nothing to do on switching ------------------------------------

class Marker : public Component {}; // no lifecycle moments at all

class PrivateUpdater : public Component {
    void Update() override {}
};

class Derived : public Probe {};

TEST(ComponentHooksTest, OnlyTheMomentsAClassOverridesCount)
{
    EXPECT_EQ(Component::HooksOf<Marker>(), 0);
    EXPECT_EQ(Component::HooksOf<Probe>(), Component::AllHooks);
    EXPECT_EQ(Component::HooksOf<Derived>(), Component::AllHooks); // inherited overrides count
    // A private override cannot be looked at from outside; it counts, which only costs a call.
    EXPECT_NE(Component::HooksOf<PrivateUpdater>() & Component::HookFrameCalls, 0);
    // Mover overrides OnEnable alone, so its mask is exactly that one bit.
    EXPECT_EQ(Component::HooksOf<Mover>(), Component::HookOnEnable);
}

// Counts how often it is resumed in the caller's variable, which must therefore outlive the
// routine.
Routine WaitForever(int& resumed)
{
    for (;;) {
        co_await WaitNextFrame();
        ++resumed;
    }
}

// A tree of plain parts switched a few times learns that switching has nothing to call; each
// of these changes below it must bring the calls back.
struct QuietTreeCase {
    const char* name;
    // Builds more of the tree before it is switched (may be null).
    void (*prepare)(GameObject& leaf);
    // Changes the quiet tree under `leaf`; returns what switching the root off must log.
    std::vector<std::string> (*change)(GameObject& leaf, int& resumed);
};

const QuietTreeCase kQuietTreeCases[] = {
    {"PartAddedBelow", nullptr,
     [](GameObject& leaf, int&) {
         leaf.AddComponent<Probe>("added");
         return std::vector<std::string>{"added.OnDisable"};
     }},
    {"ChildCreatedBelow", nullptr,
     [](GameObject& leaf, int&) {
         GameObject::Create("New", &leaf.transform())->AddComponent<Probe>("new");
         return std::vector<std::string>{"new.OnDisable"};
     }},
    {"LivelyObjectMovedBelow", nullptr,
     [](GameObject& leaf, int&) {
         auto* lively = GameObject::Create("Lively");
         lively->AddComponent<Probe>("moved");
         lively->transform().SetParent(&leaf.transform(), true);
         return std::vector<std::string>{"moved.OnDisable"};
     }},
    {"InactiveChildSwitchedOn",
     [](GameObject& leaf) {
         auto* sleeper = GameObject::Create("Sleeper", &leaf.transform());
         // Switched off before its Probe is added, so the Probe has not been woken when the change
         // later activates it.
         sleeper->SetActive(false);
         sleeper->AddComponent<Probe>("sleeper");
     },
     [](GameObject& leaf, int&) {
         leaf.transform().Find("Sleeper")->gameObject().SetActive(true);
         return std::vector<std::string>{"sleeper.OnDisable"};
     }},
    {"RoutineOfAPlainPart", nullptr,
     [](GameObject& leaf, int& resumed) {
         leaf.GetComponent<Marker>()->StartRoutine(WaitForever(resumed));
         // No line is expected, since Marker has no callbacks; what matters in this case is that
         // the routine stops.
         return std::vector<std::string>{};
     }},
};

class QuietTreeTest : public WorldTest, public ::testing::WithParamInterface<QuietTreeCase> {};

TEST_P(QuietTreeTest, SwitchingAgainReachesWhatWasAddedBelow)
{
    auto* root = GameObject::Create("Root");
    root->AddComponent<Marker>();
    auto* leaf = GameObject::Create("Leaf", &root->transform());
    leaf->AddComponent<Marker>();
    if (GetParam().prepare) GetParam().prepare(*leaf);
    // Three rounds with nothing to call let the tree settle into its quiet state, which the change
    // must then undo.
    for (int i = 0; i < 3; ++i) {
        root->SetActive(false);
        root->SetActive(true);
    }
    int resumed = 0;
    const std::vector<std::string> expected = GetParam().change(*leaf, resumed);
    // This frame lets a routine started by the change be resumed before the tree goes off, and the
    // count taken next is the baseline.
    Frame();
    const int resumedWhileOn = resumed;
    g_Log.clear();
    root->SetActive(false);
    // The log was cleared just before the switch, so the Awake, OnEnable and frame lines caused by
    // the change do not count.
    EXPECT_EQ(g_Log, expected);
    // A routine that was still alive would raise `resumed` in these two frames.
    Frame();
    Frame();
    EXPECT_EQ(resumed, resumedWhileOn); // a routine of a switched-off part stays stopped
    EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, QuietTreeTest, ::testing::ValuesIn(kQuietTreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, APlainPartIsStillDestroyedWithItsObjectAfterQuietSwitching)
{
    // Overrides OnDestroy alone, so switching has nothing to call on it, yet being skipped there
    // must not cost it its OnDestroy.
    class Farewell : public Component {
    public:
        void OnDestroy() override { g_Log.push_back("farewell.OnDestroy"); }
    };
    auto* o = GameObject::Create("O");
    o->AddComponent<Farewell>();
    o->SetActive(false);
    o->SetActive(true);
    World::Get().Destroy(o);
    Frame();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"farewell.OnDestroy"}));
}
