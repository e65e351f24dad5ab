// The director's booked counters across a restart: they reach the mart's progress file with the autosave
// and come back at the next start; a save from before they moved there is read from the station file.

#include <nlohmann/json.hpp>

#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

struct Booked {
    int demandIndex, customers, sales, items, served;
};

class CustomerRecordTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        cm.reset();
        engine.reset();
        GameManager::instance.Reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    // A fresh process on the same data directory: a new engine and mart.
    CustomerManager& Start() {
        cm.reset();
        engine.reset();
        GameManager::instance.Reset();
        SaveStore::Open(env.Data());
        engine = std::make_unique<Engine>();
        cm = std::make_unique<CustomerMart>(*engine);
        cm->AddScriptedDemand({MyObjectType::Tomato}, {1});
        cm->AddSpawnPoint({0, 0, 20});
        cm->AddExitPoint({0, 0, -20});
        cm->Open();
        return *cm->director;
    }
    static Booked Of(const CustomerManager& d) {
        return {d.currentDemandIndex, d.currentNumberOfCustomers, d.storeSales, d.numberOfItemsSold, d.numberOfCustomerServed};
    }
    static void Book(CustomerManager& d, const Booked& b) {
        d.currentDemandIndex = b.demandIndex;
        d.currentNumberOfCustomers = b.customers;
        d.storeSales = b.sales;
        d.numberOfItemsSold = b.items;
        d.numberOfCustomerServed = b.served;
    }
    static nlohmann::json Record(const Booked& b) {
        return {{"currentDemandIndex", b.demandIndex}, {"currentNumberOfThiefAppeared", 0},
                {"currentNumberOfCustomers", b.customers}, {"currentNumberOfThiefUnlocked", 0},
                {"currentNumberOfCarUnlocked", 0}, {"storeSales", b.sales}, {"numberOfItemsSold", b.items},
                {"hasCopiedAcrossObjectSold", false}, {"numberOfCustomerServed", b.served}};
    }

    AppTestEnv env;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<CustomerMart> cm;
};

TEST_F(CustomerRecordTest, TheBookedCountersComeBackAfterTheAutosave) {
    // Guards against sales, served customers or the demand position being lost at a restart.
    CustomerManager& first = Start();
    const Booked booked{31, 2, 4321, 87, 40};
    Book(first, booked);
    cm->mart.pm->SaveGame();
    const std::string file = first.saveFileName;
    EXPECT_EQ(file, "PM" + GameManager::GetFileSaveName());

    CustomerManager& again = Start();
    const Booked loaded = Of(again);
    EXPECT_EQ(loaded.demandIndex, booked.demandIndex);
    EXPECT_EQ(loaded.customers, booked.customers);
    EXPECT_EQ(loaded.sales, booked.sales);
    EXPECT_EQ(loaded.items, booked.items);
    EXPECT_EQ(loaded.served, booked.served);
    EXPECT_EQ(again.temporaryDemandIndex, booked.demandIndex);  // the cursor starts at the saved position
}

TEST_F(CustomerRecordTest, AnOlderSaveIsReadFromTheStationFileAndTheProgressFileWins) {
    // Guards against an older mart starting from nothing, and the stale station copy overriding the record.
    CustomerManager& first = Start();
    const std::string key = first.saveKeyName;
    const std::string stationFile = GameManager::GetFileSaveName();
    const std::string progressFile = first.saveFileName;
    SaveStore& store = SaveStore::Instance();
    ASSERT_TRUE(store.SaveJson(stationFile, key, Record({12, 0, 500, 20, 9})));
    ASSERT_TRUE(store.Store(stationFile));
    store.DropCache(progressFile);
    ASSERT_TRUE(store.Delete(progressFile));

    const Booked old = Of(Start());
    EXPECT_EQ(old.demandIndex, 12);
    EXPECT_EQ(old.sales, 500);
    EXPECT_EQ(old.served, 9);

    SaveStore& store2 = SaveStore::Instance();
    ASSERT_TRUE(store2.SaveJson(progressFile, key, Record({30, 0, 900, 44, 17})));
    ASSERT_TRUE(store2.Store(progressFile));
    const Booked newer = Of(Start());
    EXPECT_EQ(newer.demandIndex, 30);
    EXPECT_EQ(newer.sales, 900);
    EXPECT_EQ(newer.served, 17);
}

}  // namespace
