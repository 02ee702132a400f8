/*
 * Writes small JSON templates into the fixture's content folder, builds objects from them through
 * Templates, and compares the resulting tree, fields, references and log with what the JSON asked
 * for. Templates are named without the .json ending that their files carry. Probe components note
 * their Awake in Journal, so the tests can check the order of waking and whether references were
 * set by then. The failure tests compare the world's object count before and after a broken build,
 * so surrounding objects must be created before that count is taken.
 */
#include <gmock/gmock.h>

#include "ContentFixture.h"
#include "platform/core/Layers.h"
#include "platform/resources/Template.h"

using eng::GameObject;
using eng::Log;
using eng::Templates;
using eng::TemplateError;
using eng::World;
using probes::Journal;
using probes::Probe;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using TemplateTest = ContentTest;

// An empty path means the root itself and does not go through Find. The result is null both when
// no object lies at the path and when the object there has no Probe, so callers that dereference
// it at once rely on the template having put one there.
Probe* ProbeAt(GameObject* root, const std::string& path)
{
    eng::Transform* t = path.empty() ? &root->transform() : root->transform().Find(path);
    return t ? t->gameObject().GetComponent<Probe>() : nullptr;
}

// A pipe with a spout and a nozzle whose components point at each other.
const char* kPipe = R"({
  "name": "Pipe", "layer": "Obstacle", "tag": "Spawner", "position": [2, 3], "rotation": 90, "scale": [2, 2], "z": -1,
  "components": [ { "type": "Probe",
      "m_Flag": true, "m_Count": 7, "m_Speed": 0.05, "m_Mood": 2, "m_Label": "pipe",
      "m_Offset": {"x": 1, "y": -1}, "m_Point": [1, 2, 3], "m_Tint": "#FF000080", "m_Steps": [1, 2, 3],
      "m_Target": "Spout/Nozzle", "m_Peer": "Spout", "m_Raw": "Spout",
      "m_Spawn": "Items/Drop", "m_Notes": "Levels/Main/count" } ],
  "children": [
    { "name": "Spout", "layer": 10, "components": [ { "type": "Probe", "m_Target": ".." } ],
      "children": [ { "name": "Nozzle", "components": [ { "type": "Probe", "m_Target": "/Spout" } ] } ] },
    { "name": "Spare", "active": false, "components": [ { "type": "Probe", "m_Target": "/" } ] }
  ] })";

// References are paths seen from the object that holds the component: "Spout/Nozzle" goes down
// from Pipe, and ".." on Spout goes up to Pipe. A leading slash starts at the template's root
// instead, so "/Spout" on Nozzle finds its own parent and "/" on Spare finds Pipe. Pipe hangs
// under Level here, which keeps the root of the template apart from the top of the scene.
TEST_F(TemplateTest, BuildsTheTreeWithFieldsAndWakesItInTreeOrderOnceReferencesAreSet)
{
    Write("Items/Pipe.json", kPipe);
    // Pipe names this template in m_Spawn. A reference to a missing template fails the whole
    // build, so the file has to exist even though nothing here instantiates it.
    Write("Items/Drop.json", R"({"name": "Drop"})");
    Write("Levels/Main/count", "40");

    GameObject* parent = GameObject::Create("Level");
    GameObject* pipe = Templates::Instantiate("Items/Pipe", &parent->transform());
    // The message is evaluated only on failure. It tests for an empty log first because back() on
    // an empty container is undefined.
    ASSERT_NE(pipe, nullptr) << (m_Log.Lines().empty() ? "" : m_Log.Lines().back().message);

    EXPECT_EQ(pipe->transform().parent(), &parent->transform());
    EXPECT_EQ(pipe->name(), "Pipe");
    EXPECT_EQ(pipe->layer(), eng::Layers::Obstacle);
    EXPECT_EQ(pipe->tag(), "Spawner");
    EXPECT_EQ(pipe->transform().localPosition(), eng::Vec2(2, 3));
    EXPECT_FLOAT_EQ(pipe->transform().localRotation(), 90.0f);
    EXPECT_EQ(pipe->transform().localScale(), eng::Vec2(2, 2));
    EXPECT_FLOAT_EQ(pipe->transform().localZ(), -1.0f);

    Probe* p = ProbeAt(pipe, "");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_Flag);
    EXPECT_EQ(p->m_Count, 7);
    EXPECT_FLOAT_EQ(p->m_Speed, 0.05f);
    EXPECT_EQ(p->m_Mood, probes::Mood::Busy);
    EXPECT_EQ(p->m_Label, "pipe");
    EXPECT_EQ(p->m_Offset, eng::Vec2(1, -1));
    EXPECT_FLOAT_EQ(p->m_Point.z, 3.0f);
    // The colour is written as red, green, blue, alpha: in "#FF000080" the leading FF is 255 and
    // the trailing 80 is 128.
    EXPECT_EQ(p->m_Tint.R8(), 255);
    EXPECT_EQ(p->m_Tint.A8(), 128);
    EXPECT_EQ(p->m_Steps, (std::vector<int>{1, 2, 3}));
    // The two path-like fields differ: m_Spawn keeps the path it was given, while m_Notes holds
    // the contents of the file at its path, "40".
    EXPECT_EQ(p->m_Spawn.path, "Items/Drop");
    EXPECT_EQ(p->m_Notes.text, "40");

    Probe* spout = ProbeAt(pipe, "Spout");
    Probe* nozzle = ProbeAt(pipe, "Spout/Nozzle");
    Probe* spare = ProbeAt(pipe, "Spare");
    EXPECT_EQ(p->m_Target.Get(), &nozzle->gameObject());
    EXPECT_EQ(p->m_Peer.Get(), spout);
    EXPECT_EQ(p->m_Raw, &spout->gameObject());
    EXPECT_EQ(spout->m_Target.Get(), pipe);
    // Spout gives its layer as the number 10 where Pipe gives a name, so both forms of the key are
    // covered.
    EXPECT_EQ(spout->gameObject().layer(), eng::Layers::Drop);
    EXPECT_EQ(nozzle->m_Target.Get(), &spout->gameObject());
    EXPECT_EQ(spare->m_Target.Get(), pipe);
    EXPECT_FALSE(spare->gameObject().activeSelf());

    // Awake in tree order, every reference already resolved; the inactive child sleeps on.
    EXPECT_THAT(Journal(), ElementsAre("Pipe.Awake target=Nozzle", "Spout.Awake target=Pipe", "Nozzle.Awake target=Spout"));

    // Each instance is built afresh from the parsed file.
    GameObject* second = Templates::Instantiate("Items/Pipe");
    ASSERT_NE(second, nullptr);
    // The second instance must point at its own Nozzle. If resolved pointers were kept with the
    // parsed file, this would still be the first pipe's object.
    EXPECT_EQ(ProbeAt(second, "")->m_Target.Get(), &ProbeAt(second, "Spout/Nozzle")->gameObject());
    EXPECT_EQ(m_Log.Count(Log::Level::Error), 0u);
}

// One template is included twice, once with overrides and once nearly bare, so that a change to
// the first would show if it leaked into the second. Values written beside "template" replace
// those of the included root, and "fields" replaces single component fields by component type.
TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndStayReachable)
{
    Write("Items/Label.json", R"({ "name": "Label", "position": [5, 5],
        "components": [ { "type": "LoudProbe", "m_Label": "default", "m_Speed": 1, "m_Volume": 0.5, "m_Peer": "Text" } ],
        "children": [ { "name": "Text", "components": [ { "type": "Probe", "m_Target": ".." } ] } ] })");
    // The component in Label is a LoudProbe, yet its inherited fields are overridden under the key
    // "Probe" and its own m_Volume under "LoudProbe": a base type's name reaches a derived
    // component. The single number 3 for scale means (3, 3). The second child overrides just its
    // active state and so keeps the name "Label" and the position (5, 5).
    Write("Items/Sign.json", R"({ "name": "Sign",
        "components": [ { "type": "Probe", "m_Target": "Caption/Text" } ],
        "children": [
          { "template": "Items/Label", "name": "Caption", "position": [0, 1], "scale": 3,
            "fields": { "Probe": { "m_Label": "hello", "m_Target": "/", "m_Peer": null }, "LoudProbe": { "m_Volume": 2 } } },
          { "template": "Items/Label", "active": false } ] })");

    GameObject* sign = Templates::Instantiate("Items/Sign");
    ASSERT_NE(sign, nullptr) << m_Log.Lines().back().message;
    ASSERT_EQ(sign->transform().childCount(), 2);
    GameObject* caption = &sign->transform().GetChild(0)->gameObject();
    GameObject* plain = &sign->transform().GetChild(1)->gameObject();

    EXPECT_EQ(caption->name(), "Caption");
    EXPECT_EQ(caption->transform().localPosition(), eng::Vec2(0, 1));
    EXPECT_EQ(caption->transform().localScale(), eng::Vec2(3, 3));
    auto* label = caption->GetComponent<probes::LoudProbe>();
    EXPECT_EQ(label->m_Label, "hello");
    EXPECT_FLOAT_EQ(label->m_Speed, 1.0f) << "fields not overridden keep the template's values";
    EXPECT_FLOAT_EQ(label->m_Volume, 2.0f);
    EXPECT_EQ(label->m_Target.Get(), sign) << "\"/\" in an override is the including template's root";
    EXPECT_EQ(label->m_Peer.Get(), nullptr) << "an override to none wins over the template's reference";
    EXPECT_EQ(ProbeAt(caption, "Text")->m_Target.Get(), caption) << "the nested template's own paths stay its own";
    // Sign's path "Caption/Text" uses the name given by the override and then goes on into the
    // included template. The lookup works only once the nested tree is built and renamed.
    EXPECT_EQ(ProbeAt(sign, "")->m_Target.Get(), &caption->transform().GetChild(0)->gameObject());

    EXPECT_EQ(plain->name(), "Label");
    EXPECT_EQ(plain->transform().localPosition(), eng::Vec2(5, 5));
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(plain->GetComponent<probes::LoudProbe>()->m_Label, "default");
    EXPECT_EQ(plain->GetComponent<probes::LoudProbe>()->m_Peer.Get(), ProbeAt(plain, "Text"));

    ASSERT_NE(caption->GetComponent<eng::TemplateInstance>(), nullptr);
    // The nested root remembers the template it came from, Items/Label, not the one that included
    // it. Clone depends on an object being known as made from a template.
    EXPECT_EQ(caption->GetComponent<eng::TemplateInstance>()->path, "Items/Label");
    EXPECT_EQ(sign->GetComponent<eng::TemplateInstance>()->path, "Items/Sign");
    // The second label is inactive, so neither it nor its Text appears here. "Caption.Awake
    // target=Sign" also shows that the overriding reference was in place before Awake ran.
    EXPECT_THAT(Journal(), ElementsAre("Sign.Awake target=Text", "Caption.Awake target=Sign", "Text.Awake target=Caption"));
}

// A listener may leave out "component", in which case the method is looked up on the target object
// by name alone. An empty target is the object that holds the event. Poke is therefore connected
// to Screen twice, once in each form, and one Invoke gives two pokes.
TEST_F(TemplateTest, EventsCallMethodsConnectedByName)
{
    Write("Items/Button.json", R"({ "name": "Button",
        "components": [ { "type": "Probe",
          "m_OnPoke": [ { "target": "Screen", "component": "Probe", "method": "Poke" },
                        { "target": "Screen", "method": "Poke" } ],
          "m_OnScore": [ { "target": "Screen", "method": "AddScore" },
                         { "target": "", "method": "AddScore", "arg": 100 } ] } ],
        "children": [ { "name": "Screen", "components": [ { "type": "Probe" } ] } ] })");
    GameObject* button = Templates::Instantiate("Items/Button");
    ASSERT_NE(button, nullptr) << m_Log.Lines().back().message;
    Probe* self = ProbeAt(button, "");
    Probe* screen = ProbeAt(button, "Screen");

    self->m_OnPoke.Invoke();
    EXPECT_EQ(screen->pokes, 2);
    // One call feeds both listeners: Screen has no "arg" and receives the 7, while Button's own
    // listener has "arg" 100 and ignores the 7.
    self->m_OnScore.Invoke(7);
    EXPECT_EQ(screen->score, 7) << "without a static argument the event's own is passed";
    EXPECT_EQ(self->score, 100) << "a static argument replaces the event's";
}

struct ErrorCase {
    const char* label;
    // Pairs of a path under the content folder, with its extension, and the text to write there.
    // The list may be empty, as in MissingTemplate, where the absence of the file is the fault.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> expected; // pieces of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing case would be printed as raw bytes instead of its label.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class TemplateErrorTest : public ContentTest, public testing::WithParamInterface<ErrorCase> {};

// Runs the same broken template through both entry points. The throwing form supplies the message,
// which is then searched for in the log written by the other form, so the two cannot drift apart
// in wording.
TEST_P(TemplateErrorTest, NamesTheFaultAndLeavesNothingBehind)
{
    for (auto& [path, text] : GetParam().files) Write(path, text);
    GameObject* level = GameObject::Create("Level");
    // Counted after Level is created, so that Level belongs to the baseline and any extra object
    // comes from the failed build.
    size_t before = World::Get().objectCount();

    std::string message;
    try {
        Templates::InstantiateOrThrow("Items/Bad", &level->transform());
        // Reached only if nothing was thrown. FAIL returns from the test, so the checks below do
        // not run against an empty message.
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        message = e.what();
    }
    // The pieces are matched separately, so a case can pin the location and the reason without
    // fixing the words between them.
    for (const std::string& piece : GetParam().expected) EXPECT_THAT(message, HasSubstr(piece));
    EXPECT_EQ(World::Get().objectCount(), before);
    EXPECT_EQ(level->transform().childCount(), 0);
    EXPECT_TRUE(Journal().empty()) << "nothing of a broken instance wakes";

    // The logging form reports the same message and returns nothing.
    EXPECT_EQ(Templates::Instantiate("Items/Bad", &level->transform()), nullptr);
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, message));
    EXPECT_EQ(World::Get().objectCount(), before);
}

// Every case has a healthy part built before the fault, so a leak would show.
const std::string kGoodStart = R"("name": "Bad", "components": [ { "type": "Probe" } ], )";

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    testing::Values(
        ErrorCase{"UnknownComponent",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Pump" } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: components[0]", "unknown component type \"Pump\""}},
        ErrorCase{"UnknownField",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "LoudProbe", "m_Volum": 1 } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: LoudProbe.m_Volum: unknown field"}},
        ErrorCase{"WrongType",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "LoudProbe", "m_Speed": "fast" } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: LoudProbe.m_Speed: expected a number"}},
        ErrorCase{"WrongTypeInsideAVector",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Probe", "m_Point": {"x": 1, "y": "up"} } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: Probe.m_Point:"}},
        ErrorCase{"MissingNestedTemplate",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "template": "Items/Ghost", "name": "Boo" } ] })"}},
                  {"Items/Bad.json: Bad/Boo", "template \"Items/Ghost\" not found"}},
        ErrorCase{"BrokenNestedTemplate",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "template": "Items/Inner", "name": "In" } ] })"},
                   {"Items/Inner.json", R"({ "children": [ { "name": "Deep", "components": [ { "type": "Probe", "m_Target": "Nope" } ] } ] })"}},
                  {"Items/Inner.json: Inner/Deep: Probe.m_Target: no object at path \"Nope\""}},
        ErrorCase{"MissingTemplateRef",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Probe", "m_Spawn": "Items/Ghost" } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: Probe.m_Spawn: template \"Items/Ghost\" not found"}},
        ErrorCase{"BadReferencePath",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Probe", "m_Peer": "../Nobody" } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: Probe.m_Peer: no object at path \"../Nobody\""}},
        ErrorCase{"ReferenceOutOfTheInstance",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Probe", "m_Target": "../.." } ] } ] })"}},
                  {"Probe.m_Target: no object at path \"../..\""}},
        ErrorCase{"ReferenceToObjectWithoutTheComponent",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Probe", "m_Peer": "../Empty" } ] }, { "name": "Empty" } ] })"}},
                  {"Items/Bad.json: Bad/Kid: Probe.m_Peer: object \"../Empty\" has no component"}},
        ErrorCase{"UnknownEventMethod",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "name": "Kid", "components": [ { "type": "Probe", "m_OnPoke": [ { "target": "..", "method": "Explode" } ] } ] } ] })"}},
                  {"Items/Bad.json: Bad/Kid: Probe.m_OnPoke", "no method \"Explode\""}},
        ErrorCase{"OverrideOfAbsentComponent",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "template": "Items/Inner", "fields": { "LoudProbe": { "m_Volume": 3 } } } ] })"},
                   {"Items/Inner.json", R"({ "components": [ { "type": "Probe" } ] })"}},
                  {"Items/Bad.json: Bad/Inner: fields", "no LoudProbe component"}},
        ErrorCase{"MisspelledKey", {{"Items/Bad.json", R"({ "name": "Bad", "postion": [0, 0] })"}}, {"Items/Bad.json: Bad: unknown key \"postion\""}},
        ErrorCase{"ChildrenOnAReference",
                  {{"Items/Bad.json", R"({ "children": [ { "template": "Items/Inner", "children": [] } ] })"}, {"Items/Inner.json", "{}"}},
                  {"Items/Bad.json: Bad/Inner: unknown key \"children\""}},
        ErrorCase{"UnknownLayer", {{"Items/Bad.json", R"({ "layer": "Lava" })"}}, {"Items/Bad.json: Bad: layer: unknown layer \"Lava\""}},
        ErrorCase{"SelfInclusion",
                  {{"Items/Bad.json", "{" + kGoodStart + R"("children": [ { "template": "Items/Bad" } ] })"}},
                  {"template \"Items/Bad\" includes itself"}},
        ErrorCase{"MalformedJson", {{"Items/Bad.json", R"({ "name": "Bad", })"}}, {"Items/Bad.json: malformed JSON"}},
        ErrorCase{"MissingTemplate", {}, {"template \"Items/Bad\" not found"}}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.label); });

// The same refusal applies to a path passed in by code and to one written in a child's "template"
// key. Both log the path as it was given, and neither leaves an object behind, not even the root
// that included the refused child.
TEST_F(TemplateTest, RefusesTemplatePathsOutsideTheRoot)
{
    Write("Items/Pipe.json", "{}");
    EXPECT_EQ(Templates::Instantiate("../Items/Pipe"), nullptr);
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, "\"../Items/Pipe\""));
    Write("Items/Bad.json", R"({ "children": [ { "template": "/etc/passwd" } ] })");
    EXPECT_EQ(Templates::Instantiate("Items/Bad"), nullptr);
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, "template path \"/etc/passwd\" refused"));
    EXPECT_EQ(World::Get().objectCount(), 0u);
}

TEST_F(TemplateTest, CloneRebuildsTheTemplateWithTheOriginalsNameAndPlacement)
{
    Write("Items/Label.json", R"({ "components": [ { "type": "Probe", "m_Label": "default" } ], "children": [ { "name": "Text" } ] })");
    // A root may itself be a template reference. This makes RedLabel a variant: everything of
    // Label, with one field replaced.
    Write("Items/RedLabel.json", R"({ "template": "Items/Label", "fields": { "Probe": { "m_Label": "red" } } })");

    GameObject* original = Templates::Instantiate("Items/RedLabel");
    ASSERT_NE(original, nullptr) << m_Log.Lines().back().message;
    // Name, position, rotation and active state are changed on the live object, and all four must
    // show up on the copy. They belong to this one object, so they are carried over on top of the
    // rebuilt template.
    original->SetName("Shop Coin");
    original->transform().SetLocalPosition({4, 2});
    original->transform().SetLocalRotation(30);
    original->SetActive(false);
    original->GetComponent<Probe>()->m_Count = 99; // changed by code: not part of the template

    GameObject* parent = GameObject::Create("Screens");
    GameObject* copy = Templates::Clone(original, &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->name(), "Shop Coin");
    EXPECT_EQ(copy->transform().localPosition(), eng::Vec2(4, 2));
    EXPECT_FLOAT_EQ(copy->transform().localRotation(), 30.0f);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Probe>()->m_Label, "red") << "a variant is copied as the variant";
    // The template sets no m_Count, so the rebuilt Probe has its starting value 0 and not the 99
    // of the original.
    EXPECT_EQ(copy->GetComponent<Probe>()->m_Count, 0);
    EXPECT_NE(copy->transform().Find("Text"), nullptr);
    // Two templates took part in building this root, Items/Label and Items/RedLabel, yet it
    // carries a single record.
    EXPECT_EQ(copy->GetComponents<eng::TemplateInstance>().size(), 1u);

    GameObject* handMade = GameObject::Create("Hand made");
    size_t before = World::Get().objectCount();
    // Without a template there is nothing to rebuild from, so Clone logs the object's name,
    // returns null and creates nothing.
    EXPECT_EQ(Templates::Clone(handMade), nullptr);
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, "\"Hand made\" was not made from a template"));
    EXPECT_EQ(World::Get().objectCount(), before);
}

TEST_F(TemplateTest, TemplateRefInstantiatesItsTemplate)
{
    Write("Items/Pipe.json", R"({ "components": [ { "type": "Probe", "m_Spawn": "Items/Drop" } ] })");
    Write("Items/Drop.json", R"({ "name": "Drop", "components": [ { "type": "Probe", "m_Count": 3 } ] })");
    GameObject* pipe = Templates::Instantiate("Items/Pipe");
    ASSERT_NE(pipe, nullptr);
    // The reference needs just its path to build the object, and the parent is passed through as
    // with Templates::Instantiate. A default-made reference has no path and gives null, as the
    // last check shows.
    GameObject* drop = pipe->GetComponent<Probe>()->m_Spawn.Instantiate(&pipe->transform());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetComponent<Probe>()->m_Count, 3);
    EXPECT_EQ(drop->transform().parent(), &pipe->transform());
    EXPECT_EQ(eng::TemplateRef{}.Instantiate(), nullptr);
}

// The scan goes down into subfolders, passes over files that are not .json, and carries on after a
// broken template. The errors come back in path order, Items/Hot before Items/Typo, which is why
// they can be checked by index.
TEST_F(TemplateTest, ValidateAllReportsEveryBrokenTemplateWithoutWakingAnything)
{
    Write("Items/Good.json", R"({ "components": [ { "type": "Probe", "m_Target": "Kid" } ], "children": [ { "name": "Kid" } ] })");
    Write("Items/Hot/Broken.json", R"({ "components": [ { "type": "Probe", "m_Target": "Nobody" } ] })");
    Write("Items/Typo.json", R"({ "compnents": [] })");
    Write("Items/README.md", "not a template");
    GameObject* bystander = GameObject::Create("Bystander");
    size_t before = World::Get().objectCount();

    std::vector<std::string> errors = Templates::ValidateAll("Items");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("Items/Hot/Broken.json: Broken: Probe.m_Target"));
    EXPECT_THAT(errors[1], HasSubstr("Items/Typo.json: Typo: unknown key \"compnents\""));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(World::Get().objectCount(), before);
    // An equal count would not reveal that one object was lost and another left over, so the
    // bystander is checked by itself.
    EXPECT_FALSE(bystander->isDestroyed());

    // A missing folder is an error in the list. An empty list would read as a folder with no
    // broken templates.
    EXPECT_THAT(Templates::ValidateAll("Nothing"), ElementsAre(HasSubstr("\"Nothing\" not found")));
}

} // namespace
