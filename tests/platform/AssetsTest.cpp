// Assets by address: the catalogue, loads that complete on a later frame, failures, caching and menus.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scenes/Assets.h"
#include "platform/scenes/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/platform/SaveTestDir.h"

namespace {
// Sits on the SettingMenu template that SetUp writes, which names it by its type string, so the
// class name and that string have to change together. It lets the menu tests count how many
// objects woke and see which child each copy's reference points to.
class AssetMenuProbe : public Component {
    PLUMBURY_COMPONENT(AssetMenuProbe, Component)
public:
    // Shared by every instance and so by every test in the process; SetUp zeroes it, otherwise
    // counts would carry over from one test to the next.
    static inline int awakes = 0;
    Handle<GameObject> closeButton;
    // The string is the key used under "fields" in the template JSON, so renaming one without the
    // other would leave closeButton unfilled.
    void Fields(FieldVisitor& v) override { v("closeButton", closeButton); }

protected:
    void Awake() override { ++awakes; }
};
PLUMBURY_REGISTER_COMPONENT(AssetMenuProbe)

bool AnyLineHasAll(const std::vector<std::string>& lines, const std::vector<std::string>& pieces) {
    // One single line must hold every piece, in any order; pieces spread over two lines do not
    // count. No lines gives false, and an empty list of pieces matches whichever line comes first.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [&](const std::string& p) { return line.find(p) != std::string::npos; });
    });
}

// Compared as a whole with the loaded text, so a loader that trimmed the final newline or
// converted line endings would fail the test.
const char* const kCsv = "name,cost\nShelf_Tomato,10\nCashier_1,20\n";

// Gives each test its own content folder with one shared catalogue. The engine is left to the
// tests, so it is created after the files exist and a test can still point ContentDir elsewhere
// first.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // folder that was not made.
        ASSERT_TRUE(dir_.Made());
        // Content is a subfolder of the test directory, not its root, which leaves room for a real
        // file beside it that loads must not reach.
        ContentDir::Set(dir_.Root() / "content");
        Log::ClearKept();
        AssetMenuProbe::awakes = 0;
        // Good and faulty entries share one catalogue on purpose: the faulty ones feed the failure
        // cases, and the other tests show that they do not spoil their neighbours.
        Write("content/assets.json", R"({
            "audio": {"sfx/coin": {"waveform": "Square", "frequency": 880, "endFrequency": 1320, "length": 0.12, "gain": 0.5},
                      "music/main": {"waveform": "Triangle", "frequency": 262, "length": 8},
                      "sfx/bad": {"waveform": "Hum", "length": 1},
                      "sfx/silent": {"length": 0}},
            "meshes": {"mesh/shelf": {"shape": "Box", "size": [2, 1, 0.5], "color": [0.6, 0.4, 0.2], "label": "Shelf"}},
            "sprites": {"icon/tomato": {"color": [0.9, 0.1, 0.1], "size": [48, 48], "label": "Tomato", "icon": "T"}},
            "texts": {"table/Store1": "progression/Store1.csv", "table/gone": "progression/Gone.csv",
                      "table/escape": "../outside.csv"},
            "menus": {"menu/settings": "SettingMenu", "menu/missing": "NoSuchMenu"}})");
        Write("content/progression/Store1.csv", kCsv);
        // This file really exists, so when "table/escape" is refused the cause is the path check
        // and not a missing file.
        Write("outside.csv", "secret\n");
        // "@/Close" refers to the child declared in the same template, which is what lets the menu
        // test check that each copy points to its own child.
        Write("content/templates/SettingMenu.json", R"({"name": "SettingMenu", "layer": "UI", "components": [
            {"type": "AssetMenuProbe", "fields": {"closeButton": "@/Close"}}], "children": [{"name": "Close"}]})");
    }
    void TearDown() override {
        ContentDir::Reset();
        // Several tests turn quiet mode on and do not turn it off. TearDown runs even when an
        // ASSERT leaves the body early, so the setting cannot leak into later tests.
        Log::SetQuiet(false);
    }
    // Names are relative to the test directory, not to the content folder, hence the "content/"
    // prefix on most calls.
    void Write(const std::string& name, const std::string& text) { SaveTestDir::WriteText(dir_.Root() / name, text); }

    SaveTestDir dir_;
};

struct KindCase {
    const char* address;
    AssetKind kind;
};

class AssetsKindTest : public AssetsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AssetsKindTest, CompletesOnALaterFrameWithItsKind) {
    // Guards against a load completing inside the request (re-entrant callbacks), never completing, or
    // handing back the wrong kind.
    const KindCase& c = GetParam();
    Engine engine;
    std::vector<AssetLoad> results;
    Assets::LoadAsync(c.address, [&](const AssetLoad& r) { results.push_back(r); });
    // Checked before any Step, so a callback run inside LoadAsync itself would show up here.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Assets::IsLoading(c.address));
    EXPECT_FALSE(Assets::IsLoaded(c.address));
    engine.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, AssetStatus::Succeeded) << results[0].error;
    EXPECT_EQ(results[0].address, c.address);
    ASSERT_TRUE(results[0].asset);
    EXPECT_EQ(results[0].asset->kind, c.kind);
    // Picks the accessor that belongs to the expected kind. The last branch takes whatever is left
    // as a menu, so a new kind needs its own branch or it would be tested through Menu().
    bool hasData = c.kind == AssetKind::Audio    ? results[0].asset->Audio() != nullptr
                   : c.kind == AssetKind::Mesh   ? results[0].asset->Mesh() != nullptr
                   : c.kind == AssetKind::Sprite ? results[0].asset->Sprite() != nullptr
                   : c.kind == AssetKind::Text   ? results[0].asset->Text() != nullptr
                                                 : results[0].asset->Menu() != nullptr;
    EXPECT_TRUE(hasData);
    EXPECT_FALSE(Assets::IsLoading(c.address));
    EXPECT_TRUE(Assets::IsLoaded(c.address));
    // A second frame would expose a request that was completed but left in the queue.
    engine.Step();
    EXPECT_EQ(results.size(), 1u) << "one completion per request";
}

// Each test is named after its kind, and GoogleTest needs unique names, so a second case of the
// same kind would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    AssetKinds, AssetsKindTest,
    ::testing::Values(KindCase{"sfx/coin", AssetKind::Audio}, KindCase{"mesh/shelf", AssetKind::Mesh},
                      KindCase{"icon/tomato", AssetKind::Sprite}, KindCase{"table/Store1", AssetKind::Text},
                      KindCase{"menu/settings", AssetKind::Menu}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(EnumName(info.param.kind)); });

TEST_F(AssetsTest, DescriptorsCarryTheirValues) {
    // Guards against catalogue values being dropped or read into the wrong member.
    Engine engine;
    // Load returns its result directly, with no Step in this test.
    AssetLoad coin = Assets::Load("sfx/coin");
    ASSERT_TRUE(coin.Succeeded());
    const AudioClip* clip = coin.asset->Audio();
    EXPECT_EQ(clip->address, "sfx/coin");
    EXPECT_EQ(clip->waveform, AudioWaveform::Square);
    EXPECT_FLOAT_EQ(clip->frequency, 880);
    EXPECT_FLOAT_EQ(clip->endFrequency, 1320);
    EXPECT_FLOAT_EQ(clip->length, 0.12f);
    EXPECT_FLOAT_EQ(clip->gain, 0.5f);
    const AudioClip* music = Assets::Load("music/main").asset->Audio();
    EXPECT_EQ(music->waveform, AudioWaveform::Triangle);
    EXPECT_FLOAT_EQ(music->length, 8);
    const MeshAsset* mesh = Assets::Load("mesh/shelf").asset->Mesh();
    EXPECT_EQ(mesh->shape, MeshShape::Box);
    EXPECT_FLOAT_EQ(mesh->size.x, 2);
    // The catalogue colour is [0.6, 0.4, 0.2], so g must be 0.4; as the channels all differ, a
    // swapped order would be caught. The size [2, 1, 0.5] works the same way for x.
    EXPECT_FLOAT_EQ(mesh->color.g, 0.4f);
    EXPECT_EQ(mesh->label, "Shelf");
    const SpriteAsset* sprite = Assets::Load("icon/tomato").asset->Sprite();
    EXPECT_FLOAT_EQ(sprite->size.x, 48);
    EXPECT_EQ(sprite->icon, "T");
    EXPECT_EQ(sprite->label, "Tomato");
    // The list follows the catalogue and not what can be loaded: "sfx/bad" and "sfx/silent" appear
    // although loading them fails. The expected order is alphabetical, not the order in the JSON.
    EXPECT_EQ(Assets::Addresses(AssetKind::Audio),
              (std::vector<std::string>{"music/main", "sfx/bad", "sfx/coin", "sfx/silent"}));
    EXPECT_TRUE(Assets::Exists("menu/settings"));
    EXPECT_FALSE(Assets::Exists("menu/none"));
}

TEST_F(AssetsTest, TextAssetLoadsAtOnceForSceneStart) {
    // Guards against a table read at scene start coming back empty because the load is still running.
    Engine engine;
    AssetLoad table = Assets::Load("table/Store1");
    ASSERT_TRUE(table.Succeeded()) << table.error;
    ASSERT_TRUE(table.asset->Text());
    EXPECT_EQ(table.asset->Text()->text, kCsv);
    // The path stays as the catalogue gives it, relative to the content folder.
    EXPECT_EQ(table.asset->Text()->path, "progression/Store1.csv");
    EXPECT_TRUE(Assets::IsLoaded("table/Store1"));
    EXPECT_EQ(Assets::Load("table/Store1").asset, table.asset) << "cached";
}

struct FailCase {
    const char* name;
    const char* address;
    // A fragment that must occur in the error text, such as the bad enum value "Hum" or the
    // missing file's name.
    const char* reason;
};

class AssetsFailureTest : public AssetsTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(AssetsFailureTest, FailsWithItsStatusAndAWarning) {
    // Guards against a bad address crashing, never calling back, or failing without saying which address.
    const FailCase& c = GetParam();
    // Quiet mode does not stop lines from being kept, which the warning check below relies on.
    Log::SetQuiet(true);
    Engine engine;
    std::vector<AssetLoad> results;
    Assets::LoadAsync(c.address, [&](const AssetLoad& r) { results.push_back(r); });
    // Failures arrive through the same callback and on a later frame, just like successes.
    engine.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, AssetStatus::Failed);
    EXPECT_FALSE(results[0].asset);
    EXPECT_NE(results[0].error.find(c.reason), std::string::npos) << results[0].error;
    // The address is matched with its quotes, so a longer address that merely contains it would
    // not count.
    EXPECT_TRUE(AnyLineHasAll(Log::KeptLines(), {"warning: ", std::string("\"") + c.address + "\"", "Failed"}));
    EXPECT_FALSE(Assets::IsLoaded(c.address));
    EXPECT_FALSE(Assets::IsLoading(c.address));
    // The direct load must fail too, so an earlier failed request does not leave behind something
    // that later passes for a loaded asset.
    EXPECT_FALSE(Assets::Load(c.address).Succeeded());
}

// The faults sit at different levels. "table/escape" is an acceptable address whose catalogue path
// leaves the content folder, while the last three are refused for the form of the address itself.
// The backslash case is sfx\coin once the literal is read, close to the valid "sfx/coin".
INSTANTIATE_TEST_SUITE_P(AssetFaults, AssetsFailureTest,
                         ::testing::Values(FailCase{"UnknownAddress", "sfx/none", "unknown address"},
                                           FailCase{"BadEnumInDescriptor", "sfx/bad", "Hum"},
                                           FailCase{"ZeroLengthClip", "sfx/silent", "length"},
                                           FailCase{"MissingTextFile", "table/gone", "Gone.csv"},
                                           FailCase{"TextPathLeavesContent", "table/escape", "refused"},
                                           FailCase{"MissingMenuTemplate", "menu/missing", "NoSuchMenu"},
                                           FailCase{"AddressClimbsOut", "../outside.csv", "refused"},
                                           FailCase{"AbsoluteAddress", "/etc/passwd", "refused"},
                                           FailCase{"BackslashAddress", "sfx\\coin", "refused"}),
                         [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(AssetsTest, MissingCatalogueFailsEveryAddress) {
    // Guards against a content folder without assets.json crashing the first load.
    Log::SetQuiet(true);
    // Replaces the folder chosen in SetUp before the engine exists. SetUp writes nothing under
    // this name, so there is no catalogue to find.
    ContentDir::Set(dir_.Root() / "empty");
    Engine engine;
    AssetStatus status = AssetStatus::None;
    Assets::LoadAsync("sfx/coin", [&](const AssetLoad& r) { status = r.status; });
    engine.Step();
    EXPECT_EQ(status, AssetStatus::Failed);
    EXPECT_TRUE(AnyLineHasAll(Log::KeptLines(), {"assets.json"}));
}

TEST_F(AssetsTest, LoadsStayInFlightForTheirFramesAndCompleteInRequestOrder) {
    // Guards against requests overtaking each other, a second request of an address being dropped, and the
    // in-flight state clearing early (the sound manager drops requests while one is in flight).
    Engine engine;
    // With 3 frames, the first two Steps must deliver nothing and the third must deliver all three
    // requests.
    Assets::SetLoadFrames(3);
    std::vector<std::string> order;
    auto record = [&](const char* tag) {
        // The tag is captured by value because the returned callback outlives this call, while
        // order is shared by reference so that all callbacks write to one list.
        return [&order, tag](const AssetLoad& r) { order.push_back(std::string(tag) + ":" + r.address); };
    };
    Assets::LoadAsync("sfx/coin", record("a"));
    Assets::LoadAsync("mesh/shelf", record("b"));
    // Repeats the first address after a different one. If requests were grouped by address, "c"
    // would arrive before "b"; if repeats were merged, it would not arrive at all.
    Assets::LoadAsync("sfx/coin", record("c"));
    for (int frame = 1; frame <= 2; ++frame) {
        engine.Step();
        EXPECT_TRUE(order.empty()) << "frame " << frame;
        EXPECT_TRUE(Assets::IsLoading("sfx/coin"));
    }
    engine.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a:sfx/coin", "b:mesh/shelf", "c:sfx/coin"}));
    EXPECT_FALSE(Assets::IsLoading("sfx/coin"));
}

TEST_F(AssetsTest, RequestFromACallbackWaitsForTheNextFrame) {
    // Guards against a callback's own request completing inside the same completion pass (unbounded chains).
    Engine engine;
    int completions = 0;
    Assets::LoadAsync("sfx/coin", [&](const AssetLoad&) {
        ++completions;
        // By now the clip has been loaded once, yet the new request must still wait: the first
        // Step gives 1 completion and leaves this one in flight, and the second gives 2.
        Assets::LoadAsync("sfx/coin", [&](const AssetLoad&) { ++completions; });
    });
    engine.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Assets::IsLoading("sfx/coin"));
    engine.Step();
    EXPECT_EQ(completions, 2);
}

TEST_F(AssetsTest, DestroyedOwnerGetsNoCallback) {
    // Guards against a completion calling into a component destroyed while its load ran.
    Engine engine;
    GameObject* holder = engine.CreateObject("Holder");
    auto* owner = holder->AddComponent<AssetMenuProbe>();
    bool called = false;
    // Passing the owner as the last argument ties the callback to that component's life.
    Assets::LoadAsync(
        "sfx/coin", [&](const AssetLoad&) { called = true; }, owner);
    Destroy(holder);
    engine.Step();
    EXPECT_FALSE(called);
    // Only the callback is dropped; the load itself still finishes and its asset can be used by
    // others.
    EXPECT_TRUE(Assets::IsLoaded("sfx/coin"));
}

TEST_F(AssetsTest, MenuInstantiatesIndependentCopiesUnderTheParent) {
    // Guards against menus sharing the kept template (one press changing every copy) or the template itself
    // running in the background.
    Engine engine;
    GameObject* layer = engine.CreateObject("BelowCashHUD");
    std::vector<GameObject*> made;
    auto keep = [&](GameObject* obj, AssetStatus status) {
        EXPECT_EQ(status, AssetStatus::Succeeded);
        made.push_back(obj);
    };
    Assets::InstantiateAsync("menu/settings", &layer->transform, keep);
    Assets::InstantiateAsync("menu/settings", &layer->transform, keep);
    EXPECT_TRUE(made.empty());
    engine.Step();
    ASSERT_EQ(made.size(), 2u);
    ASSERT_TRUE(made[0] && made[1]);
    EXPECT_NE(made[0], made[1]);
    for (GameObject* menu : made) {
        EXPECT_EQ(menu->Parent(), layer);
        EXPECT_EQ(menu->Name(), "SettingMenu");
        // The number that the template's layer name "UI" must resolve to.
        EXPECT_EQ(menu->Layer(), 5);
        auto* probe = menu->GetComponent<AssetMenuProbe>();
        ASSERT_TRUE(probe);
        // Each copy must refer to its own Close child. A reference copied without being redirected
        // would still point into the template.
        EXPECT_EQ(probe->closeButton.Get(), &menu->transform.Find("Close")->gameObject());
    }
    EXPECT_EQ(AssetMenuProbe::awakes, 2) << "only the copies awake";
    // The kept template belongs to no scene, and it is the same object that Scenes::Template
    // returns, so both routes share one copy of it.
    GameObject* kept = Assets::Load("menu/settings").asset->Menu()->root.Get();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetScene(), nullptr);
    EXPECT_EQ(kept, Scenes::Template("SettingMenu").Get());
}

TEST_F(AssetsTest, MenuForAGoneParentIsNotMade) {
    // Guards against a menu load finishing after its layer was destroyed (a scene change) and creating an
    // orphan or calling a dead caller.
    Engine engine;
    GameObject* layer = engine.CreateObject("Layer");
    bool called = false;
    // No owner is passed, so the parent's destruction alone must cancel the request. The caller is
    // not even told of a failure.
    Assets::InstantiateAsync("menu/settings", &layer->transform, [&](GameObject*, AssetStatus) { called = true; });
    Destroy(layer);
    engine.Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(AssetMenuProbe::awakes, 0);
}

TEST_F(AssetsTest, InstantiatingANonMenuFails) {
    // Guards against an address of another kind being copied as if it were a menu.
    Log::SetQuiet(true);
    Engine engine;
    AssetStatus status = AssetStatus::None;
    int calls = 0;
    GameObject* made = nullptr;
    // A null parent given at the request is not the same as a parent that has since been
    // destroyed: the callback still runs here.
    Assets::InstantiateAsync("sfx/coin", nullptr, [&](GameObject* obj, AssetStatus s) {
        ++calls;
        made = obj;
        status = s;
    });
    engine.Step();
    // made starts as null, so the null check below proves something only because this line shows
    // that the callback ran.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, AssetStatus::Failed);
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(AnyLineHasAll(Log::KeptLines(), {"\"sfx/coin\"", "Failed", "not a menu"}));
}

struct NameCase {
    const char* name;
    bool safe;
};

// Does not use the AssetsTest fixture, so no content folder is written. Names that pass are
// therefore only checked for their form and not read.
class AssetsContentNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AssetsContentNameTest, OnlyNamesInsideContentPass) {
    // Guards against a scene, catalogue or build-list name reading a file outside content/.
    const NameCase& c = GetParam();
    EXPECT_EQ(ContentDir::IsSafeName(c.name), c.safe) << c.name;
    if (!c.safe) {
        std::string text, error;
        EXPECT_FALSE(ContentDir::ReadText(c.name, text, error));
        EXPECT_NE(error.find("refused"), std::string::npos);
        Engine engine;
        TemplateStore templates;
        EXPECT_FALSE(templates.Node(c.name, error));
        EXPECT_NE(error.find("refused"), std::string::npos);
    }
}

// The rule concerns the form of the name, not where it would lead: "scenes//Store1.json" and
// "./build.json" are refused although they would resolve inside the folder. "scenes/../../x" goes
// down one level and up two, so checking only the start of a name would not be enough.
INSTANTIATE_TEST_SUITE_P(AssetNames, AssetsContentNameTest,
                         ::testing::Values(NameCase{"scenes/Store1.json", true}, NameCase{"build.json", true},
                                           NameCase{"menus/Settings", true}, NameCase{"..", false},
                                           NameCase{"../build.json", false}, NameCase{"scenes/../../x", false},
                                           NameCase{"/etc/passwd", false}, NameCase{"scenes\\Store1.json", false},
                                           NameCase{"scenes//Store1.json", false}, NameCase{"./build.json", false},
                                           NameCase{"", false}));
}  // namespace
