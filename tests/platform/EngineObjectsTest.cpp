// Hierarchy, transforms, component lookups in hierarchy order, Instantiate's independent copies and the
// report of a missing reference.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
enum class Flavour { Plain, Sweet, Sour };
}
// The three names stand in the same order as the enumerators, so a new enumerator needs its name
// added at the matching place. The line sits between two blocks of the unnamed namespace, at file
// scope.
PLUMBURY_ENUM_NAMES(Flavour, "Plain", "Sweet", "Sour");

namespace {
// Carries nothing but a number, so that a test can tell which of several markers a lookup or a
// copy has handed back.
class Marker : public Component {
    PLUMBURY_COMPONENT(Marker, Component)
public:
    int number = 0;
    void Fields(FieldVisitor& v) override { v("number", number); }
};
PLUMBURY_REGISTER_COMPONENT(Marker)

class Holder : public Component {
    PLUMBURY_COMPONENT(Holder, Component)
public:
    // The copy test gives each plain field a value other than its default (count 1 becomes 5,
    // speed 2.5 becomes 0.25), so a field left out of the copy shows up as its default.
    int count = 1;
    float speed = 2.5f;
    std::string label = "x";
    Flavour flavour = Flavour::Plain;
    std::vector<int> levels;
    Handle<GameObject> inside;   // points into the copied tree
    Handle<Marker> outside;      // points elsewhere
    // Refers to a component on a child object, where `inside` refers to the object itself, so both
    // kinds of handle into the tree are tried.
    Handle<Marker> ownMarker;

    // Hands every field to the visitor under its own name. A field added to the class needs a line
    // here to be seen by visitors.
    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("flavour", flavour);
        v("levels", levels);
        v("inside", inside);
        v("outside", outside);
        v("ownMarker", ownMarker);
    }
};
// AddAndRemoveAtRunTime adds this component by the string "Holder", so renaming the class means
// changing that test too.
PLUMBURY_REGISTER_COMPONENT(Holder)

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return (a - b).Length() < eps; }

TEST(TransformTest, WorldPoseThroughParents) {
    Engine engine;
    GameObject* parent = engine.CreateObject("p");
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    GameObject* child = engine.CreateObject("c", parent);
    child->transform.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z into +x; scale 2 doubles it.
    EXPECT_TRUE(Near(child->transform.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(parent->transform.TransformPoint({0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(Near(parent->transform.InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    // Goes from world to local: (10, 4, 0) less the parent's (10, 0, 0) is (0, 4, 0), which a turn
    // about y leaves alone and the scale of 2 halves to (0, 2, 0).
    child->transform.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child->transform.LocalPosition(), {0, 2, 0}));
    // The child has no turn of its own, so its world yaw is the parent's 90.
    EXPECT_NEAR(child->transform.EulerAngles().y, 90.0f, 1e-3f);
}

// A grandchild's kept world position against the chain walked by hand, for parents that a turn under an
// uneven scale shears and parents that it does not; each level is moved after the first read, so that the
// kept poses are made again from their parents' kept ones.
struct ChainCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits.
    const char* name;
    // The leaf gets no scale from the case; only the two levels above it can shear or stretch its
    // position.
    Vec3 rootScale, midScale;
    Vec3 rootTurn, midTurn, leafTurn;
};

class KeptPoseTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(KeptPoseTest, MatchesTheChainWalkedByHand) {
    // Guards against a child pose taken from its parent's rotation and scale where they shear it.
    const ChainCase& c = GetParam();
    Engine engine;
    GameObject* root = engine.CreateObject("root");
    GameObject* mid = engine.CreateObject("mid", root);
    GameObject* leaf = engine.CreateObject("leaf", mid);
    root->transform.SetLocalPosition({3, 1, -2});
    root->transform.SetLocalEulerAngles(c.rootTurn);
    root->transform.SetLocalScale(c.rootScale);
    mid->transform.SetLocalPosition({1, 2, 0.5f});
    mid->transform.SetLocalEulerAngles(c.midTurn);
    mid->transform.SetLocalScale(c.midScale);
    leaf->transform.SetLocalEulerAngles(c.leafTurn);
    // Takes a point from the leaf's space to the world using local values alone, so it cannot
    // repeat an error in a kept pose. Each level scales first, then turns, then shifts, and the
    // climb ends at the root, whose parent is null. For "Unturned" in step 0 the leaf's origin
    // goes (0, 1, -1), then (1, 3, -0.5), then (4, 4, -2.5).
    auto walked = [&](Vec3 local) {
        Vec3 p = local;
        for (Transform* t = &leaf->transform; t; t = t->Parent())
            p = t->LocalPosition() + t->LocalRotation() * Vec3::Scale(t->LocalScale(), p);
        return p;
    };
    // Step 0 reads the first poses, step 1 reads after the middle object has moved, and step 2
    // reads after the root has turned.
    for (int step = 0; step < 3; ++step) {
        Vec3 at{0.5f * static_cast<float>(step), 1, -1};
        leaf->transform.SetLocalPosition(at);
        // The leaf's own origin: its first level gives just the leaf's local position. This must
        // be worked out afresh in each step, since the levels above have changed.
        Vec3 expected = walked({0, 0, 0});
        EXPECT_TRUE(Near(leaf->transform.Position(), expected)) << "step " << step;
        // A point of the leaf's own space goes the same way.
        EXPECT_TRUE(Near(leaf->transform.TransformPoint({1, 0, 0}), walked({1, 0, 0}))) << "step " << step;
        // Moving a parent makes the kept poses below it again.
        if (step == 0) mid->transform.SetLocalPosition({-1, 0, 2});
        // Adds 30 degrees of yaw to the case's own turn, so "EvenScaleTurned" goes from 40 to 70.
        if (step == 1) root->transform.SetLocalEulerAngles(c.rootTurn + Vec3{0, 30, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transform, KeptPoseTest,
    ::testing::Values(ChainCase{"Unturned", {1, 1, 1}, {1, 1, 1}, {}, {}, {}},
                      ChainCase{"EvenScaleTurned", {2, 2, 2}, {0.5f, 0.5f, 0.5f}, {0, 40, 0}, {10, 0, 20}, {0, 0, 35}},
                      ChainCase{"UnevenScaleUnturnedBelow", {2, 1, 3}, {1, 4, 1}, {0, 25, 0}, {}, {0, 90, 0}},
                      ChainCase{"UnevenScaleTurnedBelow", {2, 1, 3}, {1, 1, 1}, {}, {0, 45, 0}, {}},
                      ChainCase{"ShearedTwice", {3, 1, 1}, {1, 2, 1}, {0, 30, 10}, {20, 45, 0}, {5, 5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    a->transform.SetPosition({5, 0, 0});
    GameObject* b = engine.CreateObject("b");
    b->transform.SetPosition({1, 1, 1});
    // With true the world position stays and the local one is worked out anew: 1 - 5 = -4 along x.
    b->transform.SetParent(&a->transform, true);
    EXPECT_TRUE(Near(b->transform.Position(), {1, 1, 1}));
    EXPECT_TRUE(Near(b->transform.LocalPosition(), {-4, 1, 1}));
    // With false the local position (-4, 1, 1) stays as it is, and with no parent it becomes the
    // world position.
    b->transform.SetParent(nullptr, false);
    EXPECT_TRUE(Near(b->transform.Position(), {-4, 1, 1}));
    // An object that loses its parent joins the scene's roots at the end, after `a`.
    EXPECT_EQ(engine.ActiveScene().Roots().back().get(), b);
}

TEST(TransformTest, LookAtAndEuler) {
    Engine engine;
    GameObject* o = engine.CreateObject("o");
    o->transform.LookAt({0, 0, -5});
    // The target lies straight behind the default +z facing, so this is the half turn; the yaw
    // must read as +180, not -180.
    EXPECT_TRUE(Near(o->transform.Forward(), {0, 0, -1}));
    EXPECT_NEAR(o->transform.EulerAngles().y, 180.0f, 1e-3f);
    o->transform.SetEulerAngles({30, 45, 0});
    Vec3 e = o->transform.EulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.y, 45.0f, 1e-3f);
}

TEST(TransformTest, FindByNameAndPath) {
    Engine engine;
    GameObject* root = engine.CreateObject("Root");
    GameObject* body = engine.CreateObject("Body", root);
    GameObject* hand = engine.CreateObject("Hand", body);
    EXPECT_EQ(root->transform.Find("Body/Hand"), &hand->transform);
    // A path starts among the direct children, and Hand is a grandchild. FindDeep searches further
    // down.
    EXPECT_EQ(root->transform.Find("Hand"), nullptr);
    EXPECT_EQ(root->transform.FindDeep("Hand"), &hand->transform);
    // A scene path starts with the name of a root, whereas a transform's path leaves out the
    // object it starts from.
    EXPECT_EQ(engine.ActiveScene().Find("Root/Body/Hand"), hand);
    EXPECT_EQ(engine.ActiveScene().Find("Root/Nope"), nullptr);
    // Repeated names and stray slashes must not confuse the walk.
    GameObject* inner = engine.CreateObject("Root", root);
    // The second "Root" has to match the child and not the root again; the leading slash adds no
    // empty name to match.
    EXPECT_EQ(engine.ActiveScene().Find("/Root/Root"), inner);
    EXPECT_EQ(engine.ActiveScene().Find("Root//Body/Hand"), hand);
}

TEST(LookupTest, ChildrenInHierarchyOrderWithAndWithoutInactive) {
    // Markers are found in hierarchy order; stacks and queues depend on it.
    Engine engine;
    GameObject* root = engine.CreateObject("root");
    std::vector<GameObject*> objs;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = engine.CreateObject("m" + std::to_string(i), root);
        o->AddComponent<Marker>()->number = i;
        GameObject* sub = engine.CreateObject("s", o);
        // Numbers of 10 and up mark the lower level, so the expected lists tell a depth-first walk
        // (0, 10, 1, 11) from one that goes level by level (0, 1, 2, 10).
        sub->AddComponent<Marker>()->number = 10 + i;
        objs.push_back(o);
    }
    // Hides the object's child as well, although that child was not itself switched off: both 1
    // and 11 drop out of the first list below.
    objs[1]->SetActive(false);
    auto numbers = [](const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms) out.push_back(m->number);
        return out;
    };
    EXPECT_EQ(numbers(root->GetComponentsInChildren<Marker>()), (std::vector<int>{0, 10, 2, 12}));
    EXPECT_EQ(numbers(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{0, 10, 1, 11, 2, 12}));
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->number, 0);
    // The inactive object the search starts from is skipped too, not only those beneath it.
    EXPECT_EQ(objs[1]->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(objs[1]->GetComponentInChildren<Marker>(true)->number, 1);
    GameObject* deep = &objs[2]->transform.GetChild(0)->gameObject();
    // The search upward begins at the object itself, so it finds 12 before the parent's 2.
    EXPECT_EQ(deep->GetComponentInParent<Marker>()->number, 12);
    EXPECT_EQ(deep->GetComponentsInParent<Marker>().size(), 2u);
    EXPECT_EQ(engine.FindFirstObjectOfType<Marker>()->number, 0);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 6u);
}

TEST(LookupTest, AddAndRemoveAtRunTime) {
    Engine engine;
    GameObject* o = engine.CreateObject("o");
    auto* m = o->AddComponent<Marker>();
    EXPECT_EQ(o->GetComponent<Marker>(), m);
    EXPECT_NE(o->AddComponentByName("Holder"), nullptr);
    // The removal shows at once: the lookup below gives null without a frame in between, while the
    // other component stays.
    Destroy(m);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    EXPECT_NE(o->GetComponent<Holder>(), nullptr);
}

TEST(InstantiateTest, CopyIsIndependentAndRemapsInnerReferences) {
    Engine engine;
    GameObject* other = engine.CreateObject("other");
    auto* outsideMarker = other->AddComponent<Marker>();

    GameObject* tpl = engine.CreateObject("tpl");
    auto* holder = tpl->AddComponent<Holder>();
    GameObject* inner = engine.CreateObject("inner", tpl);
    auto* innerMarker = inner->AddComponent<Marker>();
    innerMarker->number = 7;
    inner->transform.SetLocalPosition({1, 2, 3});
    holder->count = 5;
    holder->speed = 0.25f;
    holder->label = "shelf";
    holder->flavour = Flavour::Sour;
    holder->levels = {1, 2, 3};
    holder->inside = inner;
    holder->outside = outsideMarker;
    holder->ownMarker = innerMarker;

    GameObject* parent = engine.CreateObject("parent");
    // The new parent stands at the origin with no turn, so (4, 0, 0) is the copy's world position
    // as well as its local one.
    GameObject* copy = engine.Instantiate(*tpl, &parent->transform, {4, 0, 0}, Quat::Identity());
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->count, 5);
    EXPECT_EQ(ch->speed, 0.25f);
    EXPECT_EQ(ch->label, "shelf");
    EXPECT_EQ(ch->flavour, Flavour::Sour);
    EXPECT_EQ(ch->levels, (std::vector<int>{1, 2, 3}));
    // The target is outside the copied tree, so the copy must share it with the original.
    EXPECT_EQ(ch->outside.Get(), outsideMarker);
    ASSERT_TRUE(ch->inside);
    // The target is inside the copied tree, so the handle must lead to the copy's own child, found
    // under `copy` below.
    EXPECT_NE(ch->inside.Get(), inner);
    EXPECT_TRUE(ch->inside->transform.IsChildOf(copy->transform));
    EXPECT_EQ(ch->ownMarker->number, 7);
    EXPECT_NE(ch->ownMarker.Get(), innerMarker);
    EXPECT_TRUE(Near(copy->transform.Position(), {4, 0, 0}));
    // The copy's (4, 0, 0) plus the inner object's kept local (1, 2, 3).
    EXPECT_TRUE(Near(ch->inside->transform.Position(), {5, 2, 3}));
    EXPECT_EQ(copy->transform.Parent(), &parent->transform);

    // Changing the copy leaves the original alone.
    ch->levels.push_back(4);
    ch->ownMarker->number = 9;
    EXPECT_EQ(holder->levels.size(), 3u);
    EXPECT_EQ(innerMarker->number, 7);
    // With the original gone, a handle that still led into its tree would be dead.
    Destroy(tpl);
    EXPECT_TRUE(ch->inside.IsAlive());
}

TEST(HandleTest, GenerationMakesStaleHandlesNull) {
    // A slot reused by a new object must not make an old handle point at it.
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    Handle<GameObject> ha(a);
    Destroy(a);
    // Made straight after the destruction, with `ha` still held, so that a freed slot could be
    // taken again.
    GameObject* b = engine.CreateObject("b");
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_TRUE(Handle<GameObject>(b).IsAlive());
    EXPECT_TRUE(IsDestroyed(ha));
}
}  // namespace

namespace {

TEST(MissingReferenceTest, EachComponentAndFieldIsReportedOnceNamingBoth) {
    // A reference missing at a use that comes round every frame must neither stay silent nor flood the log.
    Engine engine;
    // The log's settings and kept lines are shared by the whole program: lines left by earlier
    // tests must go before counting, and both are put back at the end.
    Log::SetQuiet(true);
    Log::ClearKept();
    GameObject* shop = engine.CreateObject("Shop");
    auto* first = shop->AddComponent<Marker>();
    auto* second = engine.CreateObject("Stall")->AddComponent<Marker>();
    // Three reports of the same field on the same component must give one line.
    for (int i = 0; i < 3; ++i) first->ReportMissingReference("target");
    first->ReportMissingReference("other");
    // The same field name on another component counts as a separate report.
    second->ReportMissingReference("target");
    EXPECT_EQ(Log::ErrorLines(), (std::vector<std::string>{"Marker on Shop: target is not set",
                                                           "Marker on Shop: other is not set",
                                                           "Marker on Stall: target is not set"}));
    // A new component in the same place is a new object: its own missing reference is reported again.
    Destroy(first);
    engine.Step();
    shop->AddComponent<Marker>()->ReportMissingReference("target");
    // The three lines from before plus one for the new component, though object, type and field
    // name are the same as in the first.
    EXPECT_EQ(Log::ErrorLines().size(), 4u);
    Log::ClearKept();
    Log::SetQuiet(false);
}

}  // namespace
