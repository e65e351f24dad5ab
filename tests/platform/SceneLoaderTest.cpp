// Scene files and templates to GameObjects, reference resolution, the build list and background loading.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scenes/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/platform/SaveTestDir.h"

namespace {
// Scene JSON goes in, and the GameObjects, errors or load states that come out are checked. The
// first tests hand text straight to SceneLoader::LoadSceneText with a TemplateStore and read back
// probe components registered here, or the collected error lines. The later ones write a build
// list and scene files into a temporary content folder, start loads through Scenes and step the
// engine until the returned operation finishes. The content folder, the kept log lines and the
// lifecycle counters are static state that outlives a test, so the code using them resets them
// before or after itself.
enum class Crate { Wood, Metal, Glass };
}  // namespace
// The strings pair with the enumerators by position, so the two lists must keep the same order:
// "Glass" in a file has to arrive as Crate::Glass. A string outside the list, such as "Paper", has
// to be an error. The unnamed namespace is closed before this line and reopened after it because
// the macro is used at global scope.
PLUMBURY_ENUM_NAMES(Crate, "Wood", "Metal", "Glass");

namespace {
// Target of component references. The number tells copies apart once a reference has resolved: the
// template test expects 7 behind CrateA's marker and 9 behind CrateB's.
class LoaderTarget : public Component {
    PLUMBURY_COMPONENT(LoaderTarget, Component)
public:
    int number = 0;
    void Fields(FieldVisitor& v) override { v("number", number); }
};
PLUMBURY_REGISTER_COMPONENT(LoaderTarget)

class LoaderOther : public Component {
    // A second type without fields. GameManager carries it next to a LoaderTarget, so a reference
    // that ignores the wanted type lands on the wrong component and shows.
    PLUMBURY_COMPONENT(LoaderOther, Component)
};
PLUMBURY_REGISTER_COMPONENT(LoaderOther)

struct ProbeStats {
    // The defaults are part of the tests: a file that gives just "level": 4 must leave rate at
    // 0.5, so changing either value here changes an expected result.
    int level = 1;
    float rate = 0.5f;
    // A plain record, not a Component, so this is no override. Its members are reached through the
    // owning field, as in the override key "#LoaderProbe.stats.level".
    void Fields(FieldVisitor& v) {
        v("level", level);
        v("rate", rate);
    }
};

// Holds a field of every kind the scene texts use, so one component can show whether a value,
// enum, list, nested record or reference came through.
class LoaderProbe : public Component {
    PLUMBURY_COMPONENT(LoaderProbe, Component)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Crate crate = Crate::Wood;
    // The declared handle type decides what a reference yields. "@/Player" in this field gives the
    // object itself, while the same text in marker gives the LoaderTarget on that object.
    Handle<GameObject> target;
    Handle<LoaderTarget> marker;
    Handle<LoaderOther> other;
    // Any component type fits here, so without "#Type" the first one listed on the object is
    // taken; with "#LoaderOther" the named one is.
    Handle<Component> anyComp;
    // Filled with a "tpl:" string rather than an "@" path, and then points at a kept template
    // outside the scene.
    Handle<GameObject> prefab;
    std::vector<int> levels;
    std::vector<Handle<GameObject>> route;
    ProbeStats stats;
    // These strings are the keys in the JSON texts and also the names quoted in expected errors,
    // such as "LoaderProbe.marker". Renaming one compiles, but breaks the raw strings further down
    // at run time.
    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("crate", crate);
        v("target", target);
        v("marker", marker);
        v("other", other);
        v("anyComp", anyComp);
        v("prefab", prefab);
        v("levels", levels);
        v("route", route);
        v("stats", stats);
    }
};
PLUMBURY_REGISTER_COMPONENT(LoaderProbe)

// Counts lifecycle calls, to tell kept templates (never awake) from running copies.
class LoaderLife : public Component {
    PLUMBURY_COMPONENT(LoaderLife, Component)
public:
    // Shared by all instances and kept from test to test in one process, so a test that reads the
    // counters sets both to zero before it creates its Engine.
    static inline int awakes = 0;
    static inline int updates = 0;
    // Points at a child of the same template, which shows whether a copy's handle follows the copy
    // or still leads into the original.
    Handle<GameObject> part;
    void Fields(FieldVisitor& v) override { v("part", part); }

protected:
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
};
PLUMBURY_REGISTER_COMPONENT(LoaderLife)

std::string PathOf(const GameObject* o) {
    std::string out;
    // Walks from the object up to its root and puts each parent's name in front: "Slot", then
    // "Shelf_A/Slot", and at the end "Managers/Shelves/Shelf_A/Slot". A null object gives an empty
    // string.
    for (; o; o = o->Parent()) out = out.empty() ? o->Name() : o->Name() + "/" + out;
    return out;
}

// The pieces must all occur in the same line, in any order. Pieces spread over two lines do not
// count, so an error has to name the place and the fault together. An empty list of lines gives
// false.
bool AnyLineHasAll(const std::vector<std::string>& lines, const std::vector<std::string>& pieces) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [&](const std::string& p) { return line.find(p) != std::string::npos; });
    });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// ---------------------------------------------------------------- the loader on its own

TEST(SceneLoaderTest, ReadsNodePropertiesAndFieldsOfEveryKind) {
    // Guards against values silently lost between the file and the objects (transforms, layer aliases,
    // enums, lists, nested records, disabled components).
    Engine engine;
    TemplateStore templates;
    std::vector<std::string> errors;
    // The name and build index are passed in by the caller. The "scene" key in the text is
    // optional, but when present it must agree with the name, as the WrongSceneName case shows.
    auto scene = SceneLoader::LoadSceneText("Kinds", 3, R"({"scene": "Kinds", "roots": [
        {"name": "Desk", "layer": "Desk", "tag": "Cashier", "active": false,
         "pos": [1, 2, 3], "rot": [0, 90, 0], "scale": 2,
         "components": [{"type": "LoaderProbe", "enabled": false, "fields": {
             "count": 7, "speed": 2.5, "label": "till", "crate": "Glass", "levels": [3, 1, 2],
             "stats": {"level": 4}}}]},
        {"name": "Mat", "layer": 19, "scale": [1, 2, 3]}]})",
                                            templates, &errors);
    // A fatal check, because the lines below dereference the scene. The collected errors are
    // printed with the failure.
    ASSERT_TRUE(scene) << Joined(errors);
    EXPECT_EQ(scene->Name(), "Kinds");
    EXPECT_EQ(scene->BuildIndex(), 3);
    // Desk is inactive and its probe disabled, yet both must still be found by the lookups here
    // and below.
    GameObject* desk = scene->Find("Desk");
    ASSERT_TRUE(desk);
    // The file says "Desk", a layer name that stands for 13. Mat further down gives its layer as
    // the plain number 19, so both spellings are covered.
    EXPECT_EQ(desk->Layer(), 13);
    EXPECT_EQ(desk->Tag(), "Cashier");
    EXPECT_FALSE(desk->ActiveSelf());
    EXPECT_NEAR(desk->transform.LocalPosition().y, 2, 1e-5);
    EXPECT_NEAR(desk->transform.LocalEulerAngles().y, 90, 1e-3);
    // A single number scales all axes alike, so "scale": 2 must reach z as well. Mat uses the [x,
    // y, z] form instead and expects y to be 2.
    EXPECT_NEAR(desk->transform.LocalScale().z, 2, 1e-5);
    auto* probe = desk->GetComponent<LoaderProbe>();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->Enabled());
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "till");
    EXPECT_EQ(probe->crate, Crate::Glass);
    EXPECT_EQ(probe->levels, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(probe->stats.level, 4);
    EXPECT_FLOAT_EQ(probe->stats.rate, 0.5f);  // absent keys keep their defaults
    GameObject* mat = scene->Find("Mat");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->Layer(), 19);
    EXPECT_NEAR(mat->transform.LocalScale().y, 2, 1e-5);
}

TEST(SceneLoaderTest, ChildOrderIsKept) {
    // Guards against children (markers, demand lists) coming out sorted or reversed instead of in file order.
    Engine engine;
    TemplateStore templates;
    // Neither in alphabetical order nor in its reverse, so sorting the children in either
    // direction would fail the comparison below.
    const std::vector<std::string> names = {"Zeta", "Alpha", "Mid", "Beta", "Omega", "Gamma", "Aa"};
    std::string children;
    for (auto& n : names)
        children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + n +
                    R"(", "children": [{"name": "B"}, {"name": "A"}]})";
    // "Second" stands before "First" on purpose: sorted roots would come out the other way round.
    std::string text = R"({"roots": [{"name": "Second"}, {"name": "First", "children": [)" + children + "]}]}";
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("Order", 0, text, templates, &errors);
    ASSERT_TRUE(scene) << Joined(errors);
    ASSERT_EQ(scene->Roots().size(), 2u);
    EXPECT_EQ(scene->Roots()[0]->Name(), "Second");
    GameObject* first = scene->Find("First");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Children().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(first->Children()[i]->Name(), names[i]);
        ASSERT_EQ(first->Children()[i]->Children().size(), 2u);
        // The grandchildren are listed as B, then A, so order is checked one level further down
        // too.
        EXPECT_EQ(first->Children()[i]->Children()[0]->Name(), "B");
    }
}

// One reference and where it must land. Every case reads the probe on Managers/Shelves/Shelf_B.
struct RefCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and use
    // just letters, digits and underscores. The same holds for the names in the other case tables.
    const char* name;
    const char* field;  // target (GameObject), marker (LoaderTarget), other (LoaderOther), anyComp (Component)
    const char* ref;
    const char* expectedPath;
    const char* expectedType;  // component type, or "" for an object
};

class SceneLoaderRefTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(SceneLoaderRefTest, ResolvesToTheRightObject) {
    // Guards against a path form resolving to a wrong or neighbouring object, or "#Type" being ignored.
    const RefCase& c = GetParam();
    Engine engine;
    TemplateStore templates;
    // Builds a one-key object such as {"target": "@/Player"}. The strings are pasted in without
    // escaping, so a case must not contain quotes or backslashes.
    std::string fields = std::string(R"({")") + c.field + R"(": ")" + c.ref + R"("})";
    // Four objects carry a LoaderTarget, and the probe sits on Shelf_B beside one of them. A path
    // that resolves to a neighbour would therefore still find a fitting component, and the path
    // comparison is what exposes it.
    std::string text = R"({"roots": [
        {"name": "Managers", "children": [
            {"name": "GameManager", "id": "gm", "components": [
                {"type": "LoaderTarget", "fields": {"number": 1}}, {"type": "LoaderOther"}]},
            {"name": "Shelves", "children": [
                {"name": "Shelf_A", "components": [{"type": "LoaderTarget", "fields": {"number": 2}}],
                 "children": [{"name": "Slot"}]},
                {"name": "Shelf_B", "components": [{"type": "LoaderTarget", "fields": {"number": 3}},
                                                   {"type": "LoaderProbe", "fields": )" +
                       fields + R"(}]}]}]},
        {"name": "Player", "components": [{"type": "LoaderTarget", "fields": {"number": 4}}]}]})";
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("Refs", 0, text, templates, &errors);
    ASSERT_TRUE(scene) << Joined(errors);
    auto* probe = scene->Find("Managers/Shelves/Shelf_B")->GetComponent<LoaderProbe>();
    ASSERT_TRUE(probe);
    std::string field = c.field;
    const GameObject* landed = nullptr;
    const Component* comp = nullptr;
    // Reads the handle that the case filled. A field name not listed here falls through to
    // anyComp, so a new kind of field needs its own branch.
    if (field == "target")
        landed = probe->target.Get();
    else if (field == "marker")
        comp = probe->marker.Get();
    else if (field == "other")
        comp = probe->other.Get();
    else
        comp = probe->anyComp.Get();
    // For a component reference, the path to compare is that of the object owning it. For "target"
    // comp stays null and landed is already set. An unresolved handle leaves landed null and stops
    // at the next check.
    if (comp) landed = &comp->gameObject();
    ASSERT_TRUE(landed);
    EXPECT_EQ(PathOf(landed), c.expectedPath);
    if (*c.expectedType) {
        ASSERT_TRUE(comp);
        EXPECT_STREQ(comp->TypeName(), c.expectedType);
    }
}

// The steps start at Shelf_B, the object holding the probe, not at the component. "@../Shelf_A"
// goes up to Shelves and down again. "@../../../Player" passes Shelves and Managers, reaches the
// level of the scene's roots and picks Player there, so climbing out of a root is allowed in a
// scene. GameManager lists LoaderTarget before LoaderOther, which is why the case without a hash
// expects LoaderTarget.
INSTANTIATE_TEST_SUITE_P(
    SceneRefForms, SceneLoaderRefTest,
    ::testing::Values(
        RefCase{"AbsoluteRoot", "target", "@/Player", "Player", ""},
        RefCase{"AbsoluteDeep", "target", "@/Managers/Shelves/Shelf_A/Slot", "Managers/Shelves/Shelf_A/Slot", ""},
        RefCase{"Self", "target", "@.", "Managers/Shelves/Shelf_B", ""},
        RefCase{"Sibling", "target", "@../Shelf_A", "Managers/Shelves/Shelf_A", ""},
        RefCase{"Uncle", "target", "@../../GameManager", "Managers/GameManager", ""},
        RefCase{"OtherRootByClimbing", "target", "@../../../Player", "Player", ""},
        RefCase{"DotSteps", "target", "@./../Shelf_A/./Slot", "Managers/Shelves/Shelf_A/Slot", ""},
        RefCase{"ById", "target", "@id:gm", "Managers/GameManager", ""},
        RefCase{"ComponentByDeclaredType", "marker", "@/Player", "Player", "LoaderTarget"},
        RefCase{"OwnComponent", "marker", "@.", "Managers/Shelves/Shelf_B", "LoaderTarget"},
        RefCase{"ComponentById", "marker", "@id:gm#LoaderTarget", "Managers/GameManager", "LoaderTarget"},
        RefCase{"SecondComponentByType", "other", "@id:gm", "Managers/GameManager", "LoaderOther"},
        RefCase{"HashPicksAmongMany", "anyComp", "@/Managers/GameManager#LoaderOther", "Managers/GameManager",
                "LoaderOther"},
        RefCase{"FirstFitWithoutHash", "anyComp", "@/Managers/GameManager", "Managers/GameManager", "LoaderTarget"}),
    [](const ::testing::TestParamInfo<RefCase>& info) { return std::string(info.param.name); });

TEST(SceneLoaderTest, ListsOfReferencesResolveInOrder) {
    // Guards against list elements of references being resolved against the wrong element or order.
    Engine engine;
    TemplateStore templates;
    std::vector<std::string> errors;
    // P3 comes before P1, so a sorted result would fail. The null in the middle must keep its
    // place as an empty handle; dropping it would shorten the list to two and shift P1.
    auto scene = SceneLoader::LoadSceneText("Route", 0, R"({"roots": [
        {"name": "Points", "children": [{"name": "P1"}, {"name": "P2"}, {"name": "P3"}]},
        {"name": "Walker", "components": [{"type": "LoaderProbe", "fields": {
            "route": ["@/Points/P3", null, "@/Points/P1"]}}]}]})",
                                            templates, &errors);
    ASSERT_TRUE(scene) << Joined(errors);
    auto* probe = scene->Find("Walker")->GetComponent<LoaderProbe>();
    ASSERT_EQ(probe->route.size(), 3u);
    EXPECT_EQ(probe->route[0].Get(), scene->Find("Points/P3"));
    EXPECT_FALSE(probe->route[1]);
    EXPECT_EQ(probe->route[2].Get(), scene->Find("Points/P1"));
}

// A file that must not load, and the pieces that one error line has to name.
struct BadCase {
    const char* name;
    const char* text;
    // Fragments rather than whole messages, so wording may change as long as the place and the
    // cause stay in one line.
    std::vector<std::string> pieces;
};

class SceneLoaderBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderBadInputTest, GivesAClearErrorAndNoScene) {
    // Guards against broken content crashing the game, loading half a scene, or failing without saying
    // where the fault is.
    const BadCase& c = GetParam();
    Engine engine;
    TemplateStore templates;
    // A template that contains itself. Without cycle detection, building it would not end.
    templates.AddText("loop", R"({"name": "Loop", "children": [{"template": "loop", "name": "Again"}]})");
    // From Lid, the first ".." reaches the template's root and the second would leave it. The
    // scene in ClimbsAboveTemplateRoot does have a root called Outside, and the reference must
    // still be refused.
    templates.AddText("lidded", R"({"name": "Lidded", "children": [{"name": "Lid",
        "components": [{"type": "LoaderProbe", "fields": {"target": "@../../Outside"}}]}]})");
    Log::SetQuiet(true);
    // Drops lines kept from earlier tests, which could otherwise satisfy the check on the log
    // below.
    Log::ClearKept();
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("BadScene", 2, c.text, templates, &errors);
    // Restored before the checks, because a failing ASSERT returns from the test at once and would
    // leave the log quiet for later tests.
    Log::SetQuiet(false);
    EXPECT_FALSE(scene);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(AnyLineHasAll(errors, c.pieces)) << Joined(errors);
    EXPECT_TRUE(AnyLineHasAll(Log::ErrorLines(), c.pieces)) << "the error must be logged too";
}

// A node is named by its path, as in "A/B", or by its position when it has no usable name, as in
// "A/children[0]". Misspelt keys and fields ("position", "cuont") count as errors instead of being
// skipped. The key "set" is accepted just beside "template"; on a plain node it is unknown.
INSTANTIATE_TEST_SUITE_P(
    SceneLoaderFaults, SceneLoaderBadInputTest,
    ::testing::Values(
        BadCase{"BadReference",
                R"({"roots": [{"name": "Managers", "children": [{"name": "GameManager", "components": [
                    {"type": "LoaderProbe", "fields": {"marker": "@/Managers/ProgressManager"}}]}]}]})",
                {"Scene \"BadScene\"", "Managers/GameManager", "LoaderProbe.marker", "ProgressManager"}},
        BadCase{"ReferenceToObjectWithoutTheComponent",
                R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"marker": "@."}}]}]})",
                {"Scene \"BadScene\"", "\"A\"", "LoaderProbe.marker", "no LoaderTarget"}},
        BadCase{
            "HashOnGameObjectField",
            R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"target": "@.#LoaderProbe"}}]}]})",
            {"LoaderProbe.target", "#Type"}},
        BadCase{
            "UnknownId",
            R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"target": "@id:nobody"}}]}]})",
            {"LoaderProbe.target", "nobody"}},
        BadCase{
            "NotAReference",
            R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"target": "Player"}}]}]})",
            {"LoaderProbe.target", "not a reference"}},
        BadCase{"ClimbsAboveTemplateRoot",
                R"({"roots": [{"name": "Outside"}, {"template": "lidded", "name": "Box"}]})",
                {"Box/Lid", "LoaderProbe.target", "above the template root"}},
        BadCase{"MalformedJson", R"({"roots": [{"name": "A",]})", {"Scene \"BadScene\"", "not valid JSON"}},
        BadCase{"NotAnObject", R"([1, 2, 3])", {"Scene \"BadScene\"", "JSON object"}},
        BadCase{"MissingRoots", R"({"scene": "BadScene"})", {"missing the \"roots\" list"}},
        BadCase{"RootsNotAList", R"({"roots": {"name": "A"}})", {"\"roots\" must be a list"}},
        BadCase{"WrongSceneName", R"({"scene": "Store9", "roots": []})", {"Store9"}},
        BadCase{"NodeNotAnObject", R"({"roots": [{"name": "A", "children": [42]}]})", {"A/children[0]", "JSON object"}},
        BadCase{"MissingName",
                R"({"roots": [{"name": "A", "children": [{"layer": 3}]}]})",
                {"A/children[0]", "needs a \"name\""}},
        BadCase{"NameWithSlash", R"({"roots": [{"name": "A/B"}]})", {"may not contain"}},
        BadCase{"UnknownComponentType",
                R"({"roots": [{"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]}]})",
                {"Scene \"BadScene\"", "A/B", "unknown component type \"NoSuchThing\""}},
        BadCase{"ComponentWithoutType", R"({"roots": [{"name": "A", "components": [{"fields": {}}]}]})", {"\"type\""}},
        BadCase{"BadEnumName",
                R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"crate": "Paper"}}]}]})",
                {"\"A\"", "LoaderProbe.crate", "Paper"}},
        BadCase{"WrongFieldType",
                R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"count": "many"}}]}]})",
                {"LoaderProbe.count", "integer"}},
        BadCase{"UnknownField",
                R"({"roots": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"cuont": 1}}]}]})",
                {"LoaderProbe.cuont", "no such field"}},
        BadCase{"DuplicateSiblingName",
                R"({"roots": [{"name": "Shelves", "children": [{"name": "S1"}, {"name": "S2"}, {"name": "S1"}]}]})",
                {"Shelves/S1", "already named \"S1\""}},
        BadCase{"DuplicateRootName", R"({"roots": [{"name": "A"}, {"name": "A"}]})", {"already named \"A\""}},
        BadCase{"UnknownNodeKey",
                R"({"roots": [{"name": "A", "position": [1, 2, 3]}]})",
                {"\"A\"", "unknown key \"position\""}},
        BadCase{"BadLayerName", R"({"roots": [{"name": "A", "layer": "Ceiling"}]})", {"\"layer\"", "Ceiling"}},
        BadCase{"BadPosition", R"({"roots": [{"name": "A", "pos": [1, 2]}]})", {"\"pos\" must be [x, y, z]"}},
        BadCase{"UnknownTemplate", R"({"roots": [{"template": "nowhere", "name": "A"}]})", {"template \"nowhere\""}},
        BadCase{"TemplateCycle", R"({"roots": [{"template": "loop"}]})", {"template cycle", "loop -> loop"}},
        BadCase{"TemplateNameClimbsOut",
                R"({"roots": [{"template": "../build", "name": "A"}]})",
                {"refused template name"}},
        BadCase{"SetOnMissingChild",
                R"({"roots": [{"template": "lidded", "name": "Box", "set": {"Top#LoaderProbe.count": 1}}]})",
                {"\"Box\"", "set \"Top#LoaderProbe.count\"", "no object \"Top\""}},
        BadCase{"SetWithoutTemplate",
                R"({"roots": [{"name": "A", "set": {"#LoaderProbe.count": 1}}]})",
                {"unknown key \"set\""}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- templates

TEST(SceneLoaderTest, TemplateInstancesResolveInsideThemselvesAndTakeOverrides) {
    // Guards against an instance's references escaping to another copy, and overrides not landing (or
    // landing in every copy).
    Engine engine;
    TemplateStore templates;
    // Inside a template "@/" starts at the template's own root, so "@/Lid" means this crate's Lid
    // and the root's name is not part of the path. The rate of 0.25 differs from the default 0.5,
    // so the two can be told apart after an override.
    templates.AddText("crate", R"({"name": "Crate", "layer": "Loose", "components": [
        {"type": "LoaderProbe", "fields": {"target": "@/Lid", "marker": "@./Lid#LoaderTarget", "count": 1,
                                           "label": "plain", "stats": {"level": 2, "rate": 0.25}}}],
        "children": [{"name": "Lid", "components": [{"type": "LoaderTarget", "fields": {"number": 7}}]},
                     {"name": "Base"}]})");
    std::vector<std::string> errors;
    // An override key is a path below the instance, then "#Type.field" for a component or
    // ".property" for the object itself. An empty path means the instance's root:
    // "#LoaderProbe.count" sets CrateB's own probe, "Base.active" switches off its child.
    auto scene = SceneLoader::LoadSceneText("Store", 1, R"({"roots": [{"name": "Crates", "children": [
        {"template": "crate", "name": "CrateA", "pos": [1, 0, 0]},
        {"template": "crate", "name": "CrateB", "pos": [2, 0, 0], "layer": "Carrier",
         "set": {"#LoaderProbe.count": 5, "Lid#LoaderTarget.number": 9, "Base.active": false,
                 "#LoaderProbe.stats.level": 4, "#LoaderProbe.target": "@/Crates/CrateA"},
         "children": [{"name": "Extra"}]}]}]})",
                                            templates, &errors);
    ASSERT_TRUE(scene) << Joined(errors);
    GameObject* a = scene->Find("Crates/CrateA");
    GameObject* b = scene->Find("Crates/CrateB");
    ASSERT_TRUE(a && b);
    auto* pa = a->GetComponent<LoaderProbe>();
    auto* pb = b->GetComponent<LoaderProbe>();
    ASSERT_TRUE(pa && pb);

    // CrateA gives no layer, so the template's "Loose" applies, which is 9. CrateB's "Carrier"
    // replaces it with 8.
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_NEAR(a->transform.LocalPosition().x, 1, 1e-6);
    EXPECT_EQ(pa->count, 1);
    EXPECT_EQ(pa->target.Get(), scene->Find("Crates/CrateA/Lid"));
    ASSERT_TRUE(pa->marker);
    EXPECT_EQ(&pa->marker->gameObject(), scene->Find("Crates/CrateA/Lid"));
    EXPECT_EQ(pa->marker->number, 7);

    EXPECT_EQ(b->Layer(), 8);
    EXPECT_EQ(pb->count, 5);
    EXPECT_EQ(pb->label, "plain");
    EXPECT_EQ(pb->stats.level, 4);
    // Overriding stats.level must leave its neighbour at the template's 0.25. A result of 0.5
    // would mean the whole record was rebuilt from defaults.
    EXPECT_FLOAT_EQ(pb->stats.rate, 0.25f);
    EXPECT_EQ(pb->target.Get(), a) << "a reference in \"set\" resolves in the scene";
    ASSERT_TRUE(pb->marker);
    EXPECT_EQ(&pb->marker->gameObject(), scene->Find("Crates/CrateB/Lid"));
    // Shows two things at once: the marker leads to CrateB's own Lid, and the override landed
    // there. CrateA's 7 above shows that it did not reach the other copy.
    EXPECT_EQ(pb->marker->number, 9);
    EXPECT_FALSE(scene->Find("Crates/CrateB/Base")->ActiveSelf());
    EXPECT_TRUE(scene->Find("Crates/CrateA/Base")->ActiveSelf());
    // The template's children come first, in their order, and the instance's additional ones
    // follow.
    ASSERT_EQ(b->Children().size(), 3u);
    EXPECT_EQ(b->Children()[0]->Name(), "Lid");
    EXPECT_EQ(b->Children()[1]->Name(), "Base");
    EXPECT_EQ(b->Children()[2]->Name(), "Extra");
}

TEST(SceneLoaderTest, KeptTemplateNeverRunsAndInstantiatesIntoTheScene) {
    // Guards against a "tpl:" template running its components in the background, or copies from it still
    // pointing into the kept original.
    LoaderLife::awakes = 0;
    LoaderLife::updates = 0;
    Engine engine;
    // The store shared by Scenes, not a local one, because Scenes::Template looks the kept
    // template up there further down.
    TemplateStore& templates = Scenes::Templates();
    templates.AddText("cash_pile", R"({"name": "CashPile", "components": [
        {"type": "LoaderLife", "fields": {"part": "@/Bill"}}], "children": [{"name": "Bill"}]})");
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("Store", 1, R"({"roots": [{"name": "Spawner", "components": [
        {"type": "LoaderProbe", "fields": {"prefab": "tpl:cash_pile"}}]}]})",
                                            templates, &errors);
    ASSERT_TRUE(scene) << Joined(errors);
    // The scene is handed over to the engine, so from here on it is reached through
    // engine.ActiveScene().
    engine.ActivateScene(std::move(scene));
    // Several frames, so that a template wrongly placed in a running scene would have had time to
    // raise the counters.
    for (int i = 0; i < 3; ++i) engine.Step();

    auto* spawner = engine.ActiveScene().Find("Spawner")->GetComponent<LoaderProbe>();
    ASSERT_TRUE(spawner->prefab);
    GameObject& kept = *spawner->prefab;
    EXPECT_EQ(kept.GetScene(), nullptr);
    EXPECT_TRUE(templates.IsBuilt("cash_pile"));
    // Loading the prefab field built the template; asking for it by name must return that same
    // object, not a second build.
    EXPECT_EQ(Scenes::Template("cash_pile").Get(), &kept);
    EXPECT_EQ(LoaderLife::awakes, 0);
    EXPECT_EQ(LoaderLife::updates, 0);
    EXPECT_EQ(kept.GetComponent<LoaderLife>()->part.Get(), &kept.transform.Find("Bill")->gameObject());

    GameObject* copy = Instantiate(kept);
    engine.Step();
    EXPECT_EQ(LoaderLife::awakes, 1);
    EXPECT_EQ(LoaderLife::updates, 1);
    EXPECT_EQ(copy->GetScene(), &engine.ActiveScene());
    // The copy's handle has to lead to the copy's own Bill. Pointing at the kept one would let a
    // running object change the template.
    EXPECT_EQ(copy->GetComponent<LoaderLife>()->part.Get(), &copy->transform.Find("Bill")->gameObject());
}

// ---------------------------------------------------------------- loading from a content folder

class SceneLoadingTest : public ::testing::Test {
protected:
    // If the directory could not be made, the fatal check ends the set-up and the test body is
    // skipped; TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(dir_.Made());
        ContentDir::Set(dir_.Root());
        Log::ClearKept();
        // The position in this list is the build index: Boot 0, Big 1, Broken 2, Missing 3. The
        // tests load by these numbers, so reordering breaks them. Missing.json is deliberately not
        // written below.
        Write("build.json", R"({"scenes": [
            {"name": "Boot", "file": "scenes/Boot.json"},
            {"name": "Big", "file": "scenes/Big.json"},
            {"name": "Broken", "file": "scenes/Broken.json"},
            {"name": "Missing", "file": "scenes/Missing.json"}]})");
        Write("scenes/Boot.json", R"({"scene": "Boot", "roots": [{"name": "Boot"}]})");
        std::string children;
        for (int i = 0; i < 300; ++i)
            children += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                        R"(", "components": [{"type": "LoaderTarget", "fields": {"number": )" + std::to_string(i) +
                        "}}]}";
        // The root's probe refers to the last of its 300 children, which comes later in the file,
        // so the reference can be resolved only after the objects have been created.
        Write("scenes/Big.json", R"({"scene": "Big", "roots": [{"name": "Big", "components": [
            {"type": "LoaderProbe", "fields": {"target": "@/Big/Item299"}}], "children": [)" +
                                     children + "]}]}");
        Write("scenes/Broken.json", R"({"scene": "Broken", "roots": [{"name": "X", "components": [
            {"type": "LoaderProbe", "fields": {"target": "@/Nowhere"}}]}]})");
    }
    // Undoes process-wide settings, including the quiet log that the failure tests switch on and
    // leave on. It runs before dir_ is destroyed, so the content folder is reset before its files
    // are removed.
    void TearDown() override {
        ContentDir::Reset();
        Log::SetQuiet(false);
    }
    void Write(const std::string& name, const std::string& text) { SaveTestDir::WriteText(dir_.Root() / name, text); }

    SaveTestDir dir_;
};

TEST_F(SceneLoadingTest, HeldActivationWaitsAtNinetyPercentThenActivates) {
    // Guards against a background load that jumps straight to done, activates while held, or leaves the
    // persistent objects behind.
    Engine engine;
    GameObject* keeper = engine.CreateObject("Keeper");
    DontDestroyOnLoad(keeper);
    GameObject* loose = engine.CreateObject("Loose");
    Handle<GameObject> looseHandle(loose);

    // The budget that the exact frame count below is worked out from.
    Scenes::SetObjectsPerFrame(20);
    auto op = Scenes::LoadSceneAsync(1);
    // Held before the first step, so the load cannot activate on its own while progress is being
    // sampled.
    op->SetAllowSceneActivation(false);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->SceneName(), "Big");

    std::vector<float> seen;
    int frames = 0;
    // The cap turns a load that stops moving into a failed check instead of an endless loop.
    while (op->Progress() < 0.9f && frames < 1000) {
        engine.Step();
        ++frames;
        seen.push_back(op->Progress());
        EXPECT_EQ(Scenes::ActiveSceneName(), "Untitled");
    }
    ASSERT_GE(op->Progress(), 0.9f);
    // 1 parse + 301 objects + 301 components at 20 a frame, plus the parse's own frame.
    EXPECT_EQ(frames, 32);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Must come after the sortedness check, because unique moves elements. On a sorted list it
    // counts the distinct values, and the first element stays in place, so the next line can still
    // read it.
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 10) << "progress must move over many frames";
    EXPECT_LT(seen.front(), 0.1f);

    // Keeps stepping after the work is finished, to show that the hold lasts and the old scene
    // lives on until activation is allowed.
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(Scenes::IsLoading());
    EXPECT_TRUE(looseHandle.IsAlive());

    op->SetAllowSceneActivation(true);
    engine.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(Scenes::IsLoading());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Big");
    EXPECT_EQ(Scenes::ActiveSceneIndex(), 1);
    GameObject* big = engine.ActiveScene().Find("Big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Children().size(), 300u);
    EXPECT_EQ(big->GetComponent<LoaderProbe>()->target.Get(), engine.ActiveScene().Find("Big/Item299"));
    // Activation and Awake both fall within the single step above.
    EXPECT_TRUE(big->Children()[5]->GetComponent<LoaderTarget>()->HasAwoken());
    EXPECT_FALSE(looseHandle.IsAlive()) << "the old scene's objects go";
    // The same pointer as before the load, so the object was kept and not copied.
    EXPECT_EQ(engine.PersistentScene().Find("Keeper"), keeper) << "persistent objects stay";
}

TEST_F(SceneLoadingTest, PersistentObjectsSurviveEveryLoad) {
    // Guards against a scene change destroying (or re-awaking) the app-wide objects marked to survive loads.
    LoaderLife::awakes = 0;
    LoaderLife::updates = 0;
    Engine engine;
    GameObject* keeper = engine.CreateObject("Keeper");
    engine.CreateObject("Child", keeper);
    keeper->AddComponent<LoaderLife>();
    DontDestroyOnLoad(keeper);
    Handle<GameObject> keeperHandle(keeper);
    // Goes back to Boot at the end, so returning to a scene loaded earlier is covered as well.
    for (const char* name : {"Boot", "Big", "Boot"}) {
        auto op = Scenes::LoadSceneAsync(std::string_view(name));
        ASSERT_TRUE(engine.StepUntil([&] { return op->IsDone(); }, 200)) << name;
        EXPECT_EQ(Scenes::ActiveSceneName(), name);
        ASSERT_TRUE(keeperHandle.IsAlive()) << name;
        EXPECT_TRUE(keeper->transform.Find("Child"));
        EXPECT_EQ(keeper->GetScene(), &engine.PersistentScene());
    }
    // Exactly one Awake over three loads; a higher count would mean the object was woken again by
    // a scene change.
    EXPECT_EQ(LoaderLife::awakes, 1);
    EXPECT_GT(LoaderLife::updates, 0);
}

TEST_F(SceneLoadingTest, DirectLoadActivatesAtTheNextFrame) {
    // Guards against a direct load replacing the scene in the middle of the caller's frame.
    Engine engine;
    // Even a direct load returns an operation and leaves the old scene active until the next step,
    // so the caller can finish its frame with its objects intact.
    auto op = Scenes::LoadScene("Boot");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Untitled");
    engine.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Boot");
    EXPECT_EQ(Scenes::ActiveSceneIndex(), 0);
}

// A load that must fail and leave the running scene alone.
struct FailedLoad {
    const char* name;
    const char* scene;  // by name; "" uses index 99
    const char* piece;
};

// Joins the content folder fixture with the case parameter, so the cases run against the files
// written in SetUp.
class SceneLoadingFailureTest : public SceneLoadingTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(SceneLoadingFailureTest, KeepsTheRunningScene) {
    // Guards against a failed load tearing down the running scene or leaving the caller waiting forever.
    Engine engine;
    Log::SetQuiet(true);
    Scenes::LoadScene(0);
    engine.Step();
    // The handle watches the running scene's own object. The scene name alone would not notice if
    // Boot had been torn down and loaded again.
    Handle<GameObject> boot(engine.ActiveScene().Find("Boot"));
    ASSERT_TRUE(boot);

    const FailedLoad& c = GetParam();
    auto op = *c.scene ? Scenes::LoadSceneAsync(std::string_view(c.scene)) : Scenes::LoadSceneAsync(99);
    // A failed load must also report that it is done, or a caller waiting on IsDone would wait
    // forever. The limit of 20 frames makes that a test failure.
    EXPECT_TRUE(engine.StepUntil([&] { return op->IsDone(); }, 20));
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(AnyLineHasAll(op->Errors(), {c.piece})) << Joined(op->Errors());
    EXPECT_TRUE(AnyLineHasAll(Log::ErrorLines(), {c.piece}));
    EXPECT_EQ(Scenes::ActiveSceneName(), "Boot");
    EXPECT_TRUE(boot.IsAlive());
    EXPECT_FALSE(Scenes::IsLoading());
    engine.Step();  // the scene keeps running
}

// The loads fail at different stages: Broken is read but has a reference that leads nowhere,
// Missing is listed without a file, Store99 is not in the build list, and index 99 lies past its
// four entries.
INSTANTIATE_TEST_SUITE_P(SceneLoadingFaults, SceneLoadingFailureTest,
                         ::testing::Values(FailedLoad{"BadReference", "Broken", "LoaderProbe.target"},
                                           FailedLoad{"MissingFile", "Missing", "scenes/Missing.json"},
                                           FailedLoad{"NotListed", "Store99", "Store99"},
                                           FailedLoad{"IndexOutOfRange", "", "build index 99"}),
                         [](const ::testing::TestParamInfo<FailedLoad>& info) { return std::string(info.param.name); });

TEST_F(SceneLoadingTest, LoadsRunOneAfterAnother) {
    // Guards against two queued loads interleaving or the second activating before the first.
    Engine engine;
    auto first = Scenes::LoadSceneAsync(1);
    // A direct load is queued behind the running one as well; it does not overtake it or cancel
    // it.
    auto second = Scenes::LoadScene(0);
    EXPECT_TRUE(engine.StepUntil([&] { return first->IsDone(); }, 100));
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Big");
    // Boot needs just one more frame once Big has activated, the same as a direct load with
    // nothing ahead of it.
    engine.Step();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Boot");
}
}  // namespace
