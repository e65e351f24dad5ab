// The goods catalogue: every one of the 120 kinds must have exactly one entry whatever the content says (a
// short or faulty file is a clear error at start, never a read past the list or another kind's numbers),
// money must come out exact (ceil(1.2 x 100) is 120, not 121), icons load once for any number of waiting
// images, and the goods-sold counters must survive a restart through the player file.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/mart/ProgressManager.h"
#include "game/mart/SaveFiles.h"
#include "platform/scenes/Assets.h"
#include "platform/scenes/ContentDir.h"
#include "platform/ui/Image.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "game/stations/FactoryUI.h"
#include "game/goods/MyObjectCash.h"
#include "game/goods/GoodsCatalogueFile.h"
#include "tests/platform/SaveTestDir.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

const std::vector<std::string>& KindNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int k = 0; k < MyObjectManager::kKinds; ++k) n.emplace_back(EnumName(static_cast<MyObjectType>(k)));
        return n;
    }();
    return names;
}

// A catalogue text with one row per kind given, priced 2.5 and with quota 3 (so defaults stand out).
std::string CatalogueText(const std::vector<std::string>& kinds, const std::string& extraRow = "") {
    nlohmann::json goods = nlohmann::json::array();
    for (const std::string& k : kinds) goods.push_back({{"kind", k}, {"price", 2.5}, {"quota", 3}});
    std::string text = nlohmann::json{{"goods", goods}, {"marts", {{"Store1", {"Tomato", "Wheat"}}}}}.dump();
    if (!extraRow.empty()) text.insert(text.find("[") + 1, extraRow + ",");
    return text;
}

class GoodsCatalogueTest : public StoreScene {
protected:
    // A content folder holding only a catalogue text and its asset entry.
    MyObjectManager* CatalogueFromText(const std::string& text) {
        SaveTestDir::WriteText(content_.Root() / "assets.json",
                               R"({"texts": {"text/goodsCatalogue": "goods/catalogue.json"}})");
        SaveTestDir::WriteText(content_.Root() / "goods" / "catalogue.json", text);
        ContentDir::Set(content_.Root());
        return MakeCatalogue();
    }
    SaveTestDir content_;
};

// ---------------------------------------------------------------- The shipped content

TEST_F(GoodsCatalogueTest, ShippedCatalogueDescribesEveryKindInOrderWithItsAssets) {
    // A content file that skips, repeats or misspells a kind would give some kind the defaults or another
    // kind's price; the shipped one must describe all 120 in order, with assets that exist.
    MyObjectManager* catalogue = MakeCatalogue();
    EXPECT_TRUE(catalogue->CatalogueErrors().empty()) << catalogue->CatalogueErrors().front();
    ASSERT_EQ(catalogue->myObjectList.size(), 120u);
    for (int k = 0; k < 120; ++k) {
        const auto kind = static_cast<MyObjectType>(k);
        MyObject* entry = catalogue->GetEntry(kind);
        ASSERT_NE(entry, nullptr) << k;
        EXPECT_EQ(entry->objectType, kind);
        EXPECT_TRUE(Assets::Exists(entry->objectMeshAddressable.address)) << EnumName(kind);
    }
    // Each mart lists cash and coupons, and icons that exist.
    ASSERT_EQ(catalogue->martAddressables.size(), 22u);
    for (int scene = 0; scene < 22; ++scene) {
        catalogue->SetCurrentScene(scene);
        EXPECT_FALSE(catalogue->GetAddressableSprite(MyObjectType::Coin).Empty()) << scene;
        EXPECT_FALSE(catalogue->GetAddressableSprite(MyObjectType::Coupon).Empty()) << scene;
        for (const AssetAddress& icon : catalogue->martAssetReferenceList) EXPECT_TRUE(Assets::Exists(icon.address)) << icon.address;
    }
}

TEST_F(GoodsCatalogueTest, ShippedTemplatesBuildWithTheirReferences) {
    // A mart takes its goods, its thief's notes and its drop-off cards from these; a broken reference
    // would leave every good without a mesh or every card without text.
    std::string error;
    GameObject* catalogue = Scenes::Templates().Root("GoodsCatalogue", error);
    ASSERT_NE(catalogue, nullptr) << error;
    auto* manager = catalogue->GetComponent<MyObjectManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->catalogueFile.address, "text/goodsCatalogue");
    ASSERT_TRUE(manager->thiefObjectCash);
    EXPECT_TRUE(manager->thiefObjectCash->myRigidBody);
    EXPECT_TRUE(manager->thiefObjectCash->mesh_renderer);

    GameObject* goods = Scenes::Templates().Root("Goods", error);
    ASSERT_NE(goods, nullptr) << error;
    auto* good = goods->GetComponent<MyObjectController>();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->mesh_renderer.Get(), goods->GetComponent<MeshRenderer>());
    EXPECT_EQ(goods->Layer(), 9);

    GameObject* card = Scenes::Templates().Root("FactoryUI", error);
    ASSERT_NE(card, nullptr) << error;
    auto* ui = card->GetComponent<FactoryUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->requirementTMP && ui->objectIcon);
}

TEST_F(GoodsCatalogueTest, ProcessedGoodsSellForMoreThanWhatTheyAreMadeOf) {
    // Prices are design data: a machine whose output sells for less than its input would make the player
    // lose money by building it.
    MyObjectManager* catalogue = MakeCatalogue();
    using T = MyObjectType;
    const std::vector<std::pair<T, T>> chains = {
        {T::Wheat, T::FlourBag},      {T::FlourBag, T::Bread},         {T::Tomato, T::TomatoSauce},
        {T::TomatoSauce, T::Pizza},   {T::Orange, T::OrangeJuice},     {T::Coffee, T::CoffeeBag},
        {T::CoffeeBag, T::CoffeeCup}, {T::Blueberry, T::BlueberryJam}, {T::Lettuce, T::Salad},
        {T::Potato, T::PotatoFries},  {T::RiceGrass, T::Rice},         {T::Rice, T::Sushi},
        {T::Cacao, T::Chocolate},     {T::Sugarcane, T::Sugar},        {T::Olive, T::OliveOil},
        {T::Corn, T::Popcorn},        {T::Sausage, T::Hotdog},         {T::Clam, T::ClamChowder},
    };
    for (auto [raw, made] : chains)
        EXPECT_LT(catalogue->GetObjectPrizeCents(raw), catalogue->GetObjectPrizeCents(made))
            << EnumName(raw) << " -> " << EnumName(made);
}

// ---------------------------------------------------------------- Faulty content

struct FaultyCatalogue {
    const char* name;
    std::function<std::string()> text;
    const char* errorNames;  // a piece of the error line
    MyObjectType defaulted;  // a kind that must get price 1 and quota 5
    bool rowsRead = true;    // the other rows were read (the file is a catalogue at all)
};

class FaultyCatalogueTest : public GoodsCatalogueTest, public ::testing::WithParamInterface<FaultyCatalogue> {};

TEST_P(FaultyCatalogueTest, IsAClearErrorAtStartAndEveryKindStillLooksUp) {
    // With a short list the kinds past its end (Coupon among them) were read out of range.
    const FaultyCatalogue& c = GetParam();
    MyObjectManager* catalogue = CatalogueFromText(c.text());
    ASSERT_FALSE(catalogue->CatalogueErrors().empty());
    bool named = false;
    for (const std::string& line : Log::ErrorLines()) named = named || line.find(c.errorNames) != std::string::npos;
    EXPECT_TRUE(named) << "no error line names \"" << c.errorNames << "\"";

    ASSERT_EQ(catalogue->myObjectList.size(), 120u);
    for (int k = 0; k < 120; ++k) EXPECT_EQ(catalogue->GetEntry(static_cast<MyObjectType>(k))->objectType, static_cast<MyObjectType>(k));
    EXPECT_EQ(catalogue->GetObjectPrizeCents(c.defaulted), 100);
    EXPECT_EQ(catalogue->GetDemandQuota(static_cast<int>(c.defaulted)), 5);
    // The kinds that are described keep their own numbers.
    if (c.rowsRead) {
        EXPECT_EQ(catalogue->GetObjectPrizeCents(MyObjectType::Tomato), 250);
    }
    EXPECT_EQ(catalogue->objectTypeSoldList, std::vector<int>(120, 0));
}

std::vector<std::string> KindsWithout(std::initializer_list<MyObjectType> left) {
    std::vector<std::string> out;
    for (int k = 0; k < 120; ++k)
        if (std::find(left.begin(), left.end(), static_cast<MyObjectType>(k)) == left.end()) out.push_back(KindNames()[static_cast<size_t>(k)]);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Content, FaultyCatalogueTest,
    ::testing::Values(
        FaultyCatalogue{"OnlyTheFirst115",
                        [] { return CatalogueText({KindNames().begin(), KindNames().begin() + 115}); },
                        "115 of 120 goods kinds are described; missing Bean, SteakAndEggs, CannedBeans, Stew, Coupon",
                        MyObjectType::Coupon},
        FaultyCatalogue{"AKindTwice",
                        [] {
                            std::vector<std::string> k = KindsWithout({MyObjectType::Bread});
                            k.insert(k.begin() + 6, "Noodle");
                            return CatalogueText(k);
                        },
                        "Noodle is described twice", MyObjectType::Bread},
        FaultyCatalogue{"AMisspelledKind",
                        [] {
                            std::vector<std::string> k = KindsWithout({MyObjectType::Pizza});
                            k.insert(k.begin() + 7, "Piza");
                            return CatalogueText(k);
                        },
                        "goods row 7: no known \"kind\"", MyObjectType::Pizza},
        FaultyCatalogue{"APriceWithThreeDecimals",
                        [] {
                            return CatalogueText(KindsWithout({MyObjectType::Cookie}),
                                                 R"({"kind": "Cookie", "price": 1.005})");
                        },
                        "at most two decimal places", MyObjectType::Cookie},
        FaultyCatalogue{"NotACatalogue", [] { return std::string("not json"); }, "not valid JSON", MyObjectType::Wheat,
                        false}),
    [](const ::testing::TestParamInfo<FaultyCatalogue>& info) { return std::string(info.param.name); });

TEST_F(GoodsCatalogueTest, EntriesOutOfOrderAreLookedUpByTheirKind) {
    // "Entry i must describe kind i": a list in another order used to give kind i the numbers of whatever
    // entry stood at i.
    std::vector<std::string> kinds = KindNames();
    std::reverse(kinds.begin(), kinds.end());
    nlohmann::json goods = nlohmann::json::array();
    for (size_t i = 0; i < kinds.size(); ++i) goods.push_back({{"kind", kinds[i]}, {"price", static_cast<int>(i) + 1}});
    MyObjectManager* catalogue = CatalogueFromText(nlohmann::json{{"goods", goods}}.dump());
    EXPECT_TRUE(catalogue->CatalogueErrors().empty());
    EXPECT_EQ(catalogue->GetObjectPrizeCents(MyObjectType::Coupon), 100);  // first row, price 1
    EXPECT_EQ(catalogue->GetObjectPrizeCents(MyObjectType::Wheat), 12000);  // last row, price 120
}

// ---------------------------------------------------------------- Money

struct PriceCase {
    double price;
    int count;
    int expected;
};

class SalePriceTest : public GoodsCatalogueTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SalePriceTest, CustomersPayTheExactCeilingOfPriceTimesCount) {
    // In 32-bit floats 1.2 x 100 is 120.0000048, whose ceiling charges the customer 121.
    const PriceCase& c = GetParam();
    std::vector<std::string> kinds = KindNames();
    nlohmann::json goods = nlohmann::json::array();
    for (const std::string& k : kinds) goods.push_back({{"kind", k}, {"price", k == "Bread" ? c.price : 1.0}});
    MyObjectManager* catalogue = CatalogueFromText(nlohmann::json{{"goods", goods}}.dump());
    EXPECT_EQ(catalogue->GetPriceForCount(MyObjectType::Bread, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Prices, SalePriceTest,
                         ::testing::Values(PriceCase{1.2, 100, 120}, PriceCase{1.5, 3, 5}, PriceCase{1.1, 3, 4},
                                           PriceCase{0.1, 10, 1}, PriceCase{0.07, 100, 7}, PriceCase{2.5, 2, 5},
                                           PriceCase{1, 0, 0}, PriceCase{1, -3, 0},
                                           PriceCase{99999.99, 100000, 2147483647}));

// ---------------------------------------------------------------- Icons on demand

TEST_F(GoodsCatalogueTest, ImagesWaitingForAnIconAreAllServedByItsLoadAndLaterOnesAtOnce) {
    // Each request used to be able to start its own load, and images asking before the first load ended
    // must not be left without their icon.
    MyObjectManager* catalogue = MakeCatalogue();
    catalogue->SetCurrentScene(1);
    std::vector<Image*> images;
    for (int i = 0; i < 10; ++i) images.push_back(engine.CreateObject("Icon")->AddComponent<Image>());
    for (Image* image : images) catalogue->SetObjectIcon(MyObjectType::Tomato, *image);
    EXPECT_TRUE(Assets::IsLoading("icon/goods/Tomato"));
    EXPECT_TRUE(images.front()->sprite.Empty());
    EXPECT_EQ(catalogue->GetEntry(MyObjectType::Tomato)->queingImageList.size(), 10u);
    engine.Step();
    engine.Step();
    for (Image* image : images) EXPECT_EQ(image->sprite.address, "icon/goods/Tomato");
    EXPECT_TRUE(catalogue->GetEntry(MyObjectType::Tomato)->queingImageList.empty());

    Image* late = engine.CreateObject("Icon")->AddComponent<Image>();
    catalogue->SetObjectIcon(MyObjectType::Tomato, *late);
    EXPECT_EQ(late->sprite.address, "icon/goods/Tomato");
}

TEST_F(GoodsCatalogueTest, AKindTheMartDoesNotListGetsItsIconInAMartThatLists) {
    // Store1 sells no fish: its image keeps what it showed, and the first mart listing fish loads it.
    MyObjectManager* catalogue = MakeCatalogue();
    catalogue->SetCurrentScene(static_cast<int>(MySceneType::Store1));
    Image* image = engine.CreateObject("Icon")->AddComponent<Image>();
    image->sprite.address = "icon/goods/Coin";
    catalogue->SetObjectIcon(MyObjectType::Fish, *image);
    StepSeconds(0.1);
    EXPECT_EQ(image->sprite.address, "icon/goods/Coin");

    catalogue->SetCurrentScene(static_cast<int>(MySceneType::Store6));
    Image* second = engine.CreateObject("Icon")->AddComponent<Image>();
    catalogue->SetObjectIcon(MyObjectType::Fish, *second);
    StepSeconds(0.1);
    EXPECT_EQ(second->sprite.address, "icon/goods/Fish");
    EXPECT_EQ(image->sprite.address, "icon/goods/Fish");
}

TEST_F(GoodsCatalogueTest, AFailedMeshLoadCanBeTriedAgain) {
    // A failed load used to count as "under way" for ever, so the kind never got its mesh.
    std::vector<std::string> kinds = KindNames();
    nlohmann::json goods = nlohmann::json::array();
    for (const std::string& k : kinds) goods.push_back({{"kind", k}, {"mesh", "mesh/goods/" + k}});
    MyObjectManager* catalogue = CatalogueFromText(nlohmann::json{{"goods", goods}}.dump());
    auto* renderer = engine.CreateObject("Model")->AddComponent<MeshRenderer>();
    catalogue->SetObjectMesh(MyObjectType::Egg, *renderer);
    StepSeconds(0.1);  // the content folder lists no meshes: the load fails
    EXPECT_TRUE(renderer->mesh.Empty());

    ContentDir::Reset();  // the real content has the mesh
    catalogue->SetObjectMesh(MyObjectType::Egg, *renderer);
    StepSeconds(0.1);
    EXPECT_EQ(renderer->mesh.address, "mesh/goods/Egg");
}

TEST_F(GoodsCatalogueTest, AGoodReusedAsAnotherKindKeepsTheMeshOfItsNewKind) {
    // A pooled good asked for one kind's mesh and, before that load ended, was handed out as a kind whose
    // mesh was loaded already: the late load then dressed it as the old kind.
    MyObjectManager* catalogue = MakeCatalogue();
    auto* other = engine.CreateObject("Other")->AddComponent<MeshRenderer>();
    catalogue->SetObjectMesh(MyObjectType::Milk, *other);
    StepSeconds(0.1);
    auto* reused = engine.CreateObject("Reused")->AddComponent<MeshRenderer>();
    catalogue->SetObjectMesh(MyObjectType::Egg, *reused);
    catalogue->SetObjectMesh(MyObjectType::Milk, *reused);
    EXPECT_EQ(reused->mesh.address, "mesh/goods/Milk");
    StepSeconds(0.1);
    EXPECT_EQ(reused->mesh.address, "mesh/goods/Milk");
}

// ---------------------------------------------------------------- Goods sold

TEST_F(GoodsCatalogueTest, SoldCountersAddUpAndSurviveARestartOnceThePlayerFileIsSaved) {
    // The counters are what the event menus show; losing them at a restart loses event progress.
    {
        MyObjectManager* catalogue = MakeCatalogue();
        const int before = catalogue->GetNumberOfObjectSold(MyObjectType::Fish);
        catalogue->NewSceneStartListeningToSaveAgain();
        catalogue->AddSoldObject(MyObjectType::Fish, 3);
        catalogue->AddSoldObject(MyObjectType::Fish, 3);
        EXPECT_EQ(catalogue->GetNumberOfObjectSold(MyObjectType::Fish), before + 6);
        EventManager::TriggerEvent("StartSavingPlayerFile");
        ASSERT_TRUE(SaveStore::Instance().Store(SaveFiles::kPlayer));
    }
    // A new run: nothing cached, the counters come from storage.
    Engine restarted;
    MyObjectManager::instance.Reset();
    SaveStore::Open(env.Data());
    GameObject* obj = restarted.CreateObject("MyObjectManager");
    obj->SetActive(false);
    auto* catalogue = obj->AddComponent<MyObjectManager>();
    catalogue->catalogueFile.address = "text/goodsCatalogue";
    obj->SetActive(true);
    EXPECT_EQ(catalogue->GetNumberOfObjectSold(MyObjectType::Fish), 6);
    EXPECT_EQ(catalogue->objectTypeSoldList.size(), 120u);
}

TEST_F(GoodsCatalogueTest, ASavedListFromAnOlderVersionIsPaddedTo120) {
    // Kinds added since a save was written must count from 0, not read past the saved list.
    SaveStore::Instance().SaveValue(SaveFiles::kPlayer, "MyObjectManager",
                                    nlohmann::json{{"objectTypeSoldList", {4, 5, 6}}}, SaveLocation::Storage);
    MyObjectManager* catalogue = MakeCatalogue();
    ASSERT_EQ(catalogue->objectTypeSoldList.size(), 120u);
    EXPECT_EQ(catalogue->GetNumberOfObjectSold(MyObjectType::FlourBag), 6);
    EXPECT_EQ(catalogue->GetNumberOfObjectSold(MyObjectType::Coupon), 0);
}

TEST_F(GoodsCatalogueTest, TheEasterResetWaitsForAMartToWriteThePlayerFile) {
    // The reset used to set its flag at once while its zeros reached storage only with a later save; a
    // quit in between kept the old counters for good. Without a mart (loading scene) the flag stays unset.
    MyObjectManager* catalogue = MakeCatalogue();
    catalogue->AddSoldObject(MyObjectType::Carrot, 9);
    engine.Step();  // start step: the resets
    EXPECT_EQ(catalogue->GetNumberOfObjectSold(MyObjectType::Carrot), 0);
    EXPECT_TRUE(Prefs::Instance().GetFlag("sugarForHal", false));
    EXPECT_FALSE(Prefs::Instance().GetFlag("HasResetEas23", false));

    // The first mart writes the player file with the zeros; only then is the reset done for good.
    MakeMart();
    GameObject* pmObj = engine.CreateObject("ProgressManager");
    pmObj->AddComponent<ProgressManager>();
    engine.Step();  // the mart's start step tells the catalogue
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasResetEas23", false));
    nlohmann::json stored;
    ASSERT_TRUE(SaveStore::Instance().LoadJson(SaveFiles::kPlayer, "MyObjectManager", stored, SaveLocation::Storage));
    EXPECT_EQ(stored["objectTypeSoldList"][static_cast<int>(MyObjectType::Carrot)], 0);

    // A later start leaves the counters alone.
    catalogue->AddSoldObject(MyObjectType::Carrot, 4);
    catalogue->CheckVal23Event();
    EXPECT_EQ(catalogue->GetNumberOfObjectSold(MyObjectType::Carrot), 4);
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasResetVal23", false));
}

}  // namespace
