// The offer spawner and the 3D offer mats: when offers appear, which kinds, where the mats stand, and that
// spawn points are never lost or shared.

#include <algorithm>

#include <gtest/gtest.h>

#include "game/mart/MyVantor.h"
#include "game/people/CustomerManager.h"
#include "game/offers/MatRVController.h"
#include "game/offers/MatRVMenuController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"
#include "tests/offers/OffersMart.h"

namespace {

class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }
    void Open(bool returningPlayer, bool variant3D = false) {
        if (returningPlayer) Prefs::Instance().SetFlag(MatRVSpawnerController::kFirstTimeKey, true);
        if (variant3D) MyVantor::ABMiscType = ABMisc::RV3D_150Pctg_ExtraCash;
        mart = std::make_unique<OffersMart>(engine);
    }
    bool AnyBoosterOffer() const { return mart->boosters->CheckIfAnyButtonActive(); }
    bool ExtraCashOffer() const { return mart->boosters->extraCashButton->IsShown(); }
    // Game seconds since the mart opened.
    double Now() const { return Time::TimeSinceStart(); }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
};

TEST_F(SpawnerTest, ANewPlayerWaitsThreeMinutesThenOffersComeInTheirRhythm) {
    // Guards against offers before the first-play wait, a wait that never ends, and booster offers that
    // overlap or stop coming.
    Open(false);
    while (Now() < 179.9) {
        engine.Step();
        ASSERT_FALSE(AnyBoosterOffer() || ExtraCashOffer()) << "an offer at " << Now() << " s";
    }
    EXPECT_FALSE(Prefs::Instance().GetFlag(MatRVSpawnerController::kFirstTimeKey, false));
    mart->StepSeconds(0.2);
    EXPECT_TRUE(Prefs::Instance().GetFlag(MatRVSpawnerController::kFirstTimeKey, false));

    std::vector<double> boosterShows, cashShows;
    bool booster = false, cash = false;
    while (Now() < 420) {
        engine.Step();
        if (AnyBoosterOffer() && !booster) boosterShows.push_back(Now());
        if (ExtraCashOffer() && !cash) cashShows.push_back(Now());
        booster = AnyBoosterOffer();
        cash = ExtraCashOffer();
    }
    ASSERT_GE(boosterShows.size(), 8u);
    EXPECT_NEAR(boosterShows[0], 190, 0.1);
    for (size_t i = 1; i < boosterShows.size(); ++i) {
        EXPECT_GE(boosterShows[i] - boosterShows[i - 1], 20 - 0.05) << i;
        EXPECT_LE(boosterShows[i] - boosterShows[i - 1], 30 + 0.05) << i;
    }
    ASSERT_GE(cashShows.size(), 9u);
    EXPECT_NEAR(cashShows[0], 188, 0.1);
    for (size_t i = 1; i < cashShows.size(); ++i) EXPECT_NEAR(cashShows[i] - cashShows[i - 1], 23, 0.1) << i;
}

TEST_F(SpawnerTest, OffersWaitForVideosAndComeInTheFirstFrameTheyAreBack) {
    // Guards against offers shown with no video to pay them, and against clocks that start again from zero
    // when videos come back.
    Open(true);
    AdsSdk::Instance().SetAvailable(false);
    mart->StepSeconds(60);
    EXPECT_FALSE(AnyBoosterOffer() || ExtraCashOffer());
    AdsSdk::Instance().SetAvailable(true);
    engine.Step();
    EXPECT_TRUE(AnyBoosterOffer());
    EXPECT_TRUE(ExtraCashOffer());
}

TEST_F(SpawnerTest, VideosBackWhileABoosterRunsBringTheNextOfferASecondLater) {
    // Guards against the player waiting a full cooldown for the next offer after videos return.
    Open(true);
    mart->boosters->RewardCashBooster(300);
    AdsSdk::Instance().SetAvailable(false);
    mart->StepSeconds(3);
    AdsSdk::Instance().SetAvailable(true);
    EXPECT_FLOAT_EQ(mart->spawner->currentTimer, 9);
    mart->StepSeconds(0.95);
    EXPECT_FALSE(AnyBoosterOffer());
    mart->StepSeconds(0.1);
    EXPECT_TRUE(mart->boosters->playerSpeedBoosterbutton->IsShown()) << "revenue runs, so the player booster";
}

struct EligibleCase {
    const char* name;
    int machines, cashiers, shelvers, customers;
    std::vector<MatRVType> running;
    std::vector<MatRVType> offered;
};

void PrintTo(const EligibleCase& c, std::ostream* os) { *os << c.name; }

class EligibleTest : public SpawnerTest, public ::testing::WithParamInterface<EligibleCase> {};

TEST_P(EligibleTest, OnlyKindsTheMartCanUseAndThatDoNotRunAreOffered) {
    // Guards against offering a worker booster with no workers, a machine booster with no machines, or a
    // booster that already runs.
    const EligibleCase& c = GetParam();
    Open(true);
    mart->pm->currentNumberOfMachines = c.machines;
    mart->pm->currentNumberOfWorkerCashier = c.cashiers;
    mart->pm->currentNumberOfWorkerShelf = c.shelvers;
    mart->gm->customerManagerInstance->currentNumberOfCustomers = c.customers;
    for (MatRVType kind : c.running) {
        if (kind == MatRVType::PlayerBooster) mart->boosters->RewardPlayerBooster(300);
        if (kind == MatRVType::RevenueBooster) mart->boosters->RewardCashBooster(300);
    }
    mart->spawner->UpdateAvailableMatRV();
    EXPECT_EQ(mart->spawner->availableMatRVTypeList, c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Marts, EligibleTest,
    ::testing::Values(
        EligibleCase{"Empty", 0, 0, 0, 3, {}, {MatRVType::PlayerBooster, MatRVType::RevenueBooster}},
        EligibleCase{"AMachine", 1, 0, 0, 0, {}, {MatRVType::PlayerBooster, MatRVType::MachineBooster, MatRVType::RevenueBooster}},
        EligibleCase{"ACashier", 0, 1, 0, 0, {}, {MatRVType::PlayerBooster, MatRVType::WorkerBooster, MatRVType::RevenueBooster}},
        EligibleCase{"AShelver", 0, 0, 1, 0, {}, {MatRVType::PlayerBooster, MatRVType::WorkerBooster, MatRVType::RevenueBooster}},
        EligibleCase{"Everything", 2, 1, 1, 4, {},
                     {MatRVType::PlayerBooster, MatRVType::CustomerBooster, MatRVType::MachineBooster,
                      MatRVType::WorkerBooster, MatRVType::RevenueBooster}},
        EligibleCase{"PlayerRunning", 0, 0, 0, 0, {MatRVType::PlayerBooster}, {MatRVType::RevenueBooster}},
        EligibleCase{"AllRunning", 0, 0, 0, 0, {MatRVType::PlayerBooster, MatRVType::RevenueBooster}, {}}),
    [](const ::testing::TestParamInfo<EligibleCase>& info) { return info.param.name; });

TEST_F(SpawnerTest, TheThirdBoosterOfferOfAVisitBringsTheCouponGift) {
    // Guards against the coupon gift at the first offer, at every offer after the third, or never.
    Open(true);
    for (int i = 1; i <= 4; ++i) {
        mart->spawner->ShowRandomMatAds();
        // The gift's flag is set when it is claimed; that it was asked for shows on the hub.
        EXPECT_EQ(mart->hub->couponGiveaway.loading || mart->hub->couponGiveaway.instance, i >= 3) << i;
        mart->boosters->playerSpeedBoosterbutton->HideButton();
        mart->boosters->cashBoosterButton->HideButton();
    }
    EXPECT_EQ(mart->spawner->numberOfRVButtonShown, 4);
}

// ---------------------------------------------------------------- 3D mats

class MatTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        Open(true, true);
        mart->SetExtraCashBase(1001);
    }
    MatRVExtraCash* Shown3DMat() const {
        for (const auto* h : {&mart->spawner->matRVExtraCashInstance, &mart->spawner->matRVExtraCashSafeInstance})
            if (MatRVExtraCash* m = h->Get(); m && m->IsShown()) return m;
        return nullptr;
    }
};

TEST_F(MatTest, TheFloorTwinAlternatesAndStandsAtTheFreePointNearestThePlayer) {
    // Guards against a mat placed on an extra-cash-only point, far from the player, or every time.
    mart->player->transform().SetPosition({25, 0, 0});  // Point2 and Point3 are as near: the first wins
    mart->spawner->ShowExtraCash();
    MatRVExtraCash* first = mart->spawner->matRVExtraCashInstance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->currentSpawnPoint.Get(), mart->SpawnPoints()[2]);
    EXPECT_TRUE(ExtraCashOffer());

    mart->boosters->TurnOffExtraCashButton();
    mart->spawner->ExtraCashIsOff();
    mart->spawner->ShowExtraCash();  // the fill-up turn: the HUD offer alone
    EXPECT_EQ(mart->spawner->matRVExtraCashSafeInstance.Get(), nullptr);
    EXPECT_TRUE(ExtraCashOffer());

    mart->player->transform().SetPosition({0, 0, 0});
    mart->spawner->ShowExtraCash();
    MatRVExtraCash* second = mart->spawner->matRVExtraCashSafeInstance.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->currentSpawnPoint.Get(), mart->SpawnPoints()[0]) << "not the extra-cash-only point";
    EXPECT_TRUE(first->IsShown());
}

TEST_F(MatTest, TheMenuOffersOneAndAHalfTimesTheExtraCashAndPaysThat) {
    // Guards against the 3D mat paying the HUD button's amount instead of the one its menu showed.
    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);
    MatRVExtraCash* mat = Shown3DMat();
    ASSERT_NE(mat, nullptr);
    MatRVSpawnPoint* point = mat->currentSpawnPoint.Get();
    mat->ShowMenu();
    MatRVMenuController* menu = mat->matRVMenuInstance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->infoTMP->text, "1502");
    EXPECT_EQ(menu->transform().Parent(), &mart->hub->belowCashHUDTransform->transform);
    mart->player->GiveExtraCoupon(1, 0);
    const int cash = mart->player->GetCashAmount();
    menu->OnPressWatchAds();
    EXPECT_EQ(mart->player->GetCashAmount(), cash + 1502);
    EXPECT_FALSE(menu->gameObject().ActiveSelf());
    mart->StepSeconds(0.3);
    EXPECT_FALSE(mat->gameObject().ActiveSelf());
    EXPECT_FALSE(point->IsOccupied);
    EXPECT_EQ(MatRVExtraCash::OfferFor(1000), 1500);
    EXPECT_EQ(MatRVExtraCash::OfferFor(1), 2);
}

TEST_F(MatTest, ADroppedRequestKeepsTheMatAndClosingTheMenuResumesItsCountdown) {
    // Guards against a watch press with nothing to pay removing the offer, and the menu's time counting
    // against the mat.
    AdsSdk::Instance().SetAvailable(false);
    AdsSdk::Instance().SetAvailable(true);
    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);
    MatRVExtraCash* mat = Shown3DMat();
    ASSERT_NE(mat, nullptr);
    mart->StepSeconds(5);
    mat->ShowMenu();
    mart->StepSeconds(30);
    EXPECT_TRUE(mat->IsShown());
    mat->matRVMenuInstance->OnPressCloseButton();
    mart->StepSeconds(14.9);
    EXPECT_TRUE(mat->IsShown());
    mart->StepSeconds(0.2);
    EXPECT_FALSE(mat->IsShown());

    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);  // the mat that stays once shown, at Point0
    MatRVExtraCash* stays = mart->spawner->matRVExtraCashSafeInstance.Get();
    ASSERT_NE(stays, nullptr);
    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);  // the regular one again, at Point1
    ASSERT_TRUE(mat->IsShown());
    EXPECT_EQ(mat->currentSpawnPoint.Get(), mart->SpawnPoints()[1]);
    // Videos run out while its menu is open: the mat goes with its menu and its point.
    mat->ShowMenu();
    AdsSdk::Instance().SetAvailable(false);
    EXPECT_FALSE(mat->IsShown());
    EXPECT_FALSE(mat->matRVMenuInstance->gameObject().ActiveSelf());
    EXPECT_FALSE(mart->SpawnPoints()[1]->IsOccupied);
    // The other one stays without videos; a watch press with no coupon and no video leaves it in place.
    EXPECT_TRUE(stays->IsShown());
    stays->ShowMenu();
    stays->matRVMenuInstance->OnPressWatchAds();
    EXPECT_TRUE(stays->IsShown());
    EXPECT_EQ(stays->currentSpawnPoint.Get(), mart->SpawnPoints()[0]);
    EXPECT_TRUE(mart->SpawnPoints()[0]->IsOccupied);
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
}

TEST_F(MatTest, TheModelBobsFromTheSameRestEveryTimeTheMatShows) {
    // Guards against a mat hidden mid-bob starting its next bob from that height, climbing a little more at
    // every showing.
    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);
    MatRVExtraCash* mat = Shown3DMat();
    ASSERT_NE(mat, nullptr);
    Transform& model = mat->meshTransform->transform;
    const float rest = model.LocalPosition().y;
    mart->StepSeconds(1);
    EXPECT_GT(model.LocalPosition().y, rest + 0.5f);
    mat->HideMatAds();
    mart->StepSeconds(0.3);
    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);
    mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);  // the same mat again
    ASSERT_TRUE(mat->IsShown());
    EXPECT_FLOAT_EQ(model.LocalPosition().y, rest);
    mart->StepSeconds(2);
    EXPECT_NEAR(model.LocalPosition().y, rest + MatRVController::kBobHeight, 0.05f);
}

TEST_F(MatTest, SpawnPointsNeverLeakOrAreSharedOver200Offers) {
    // Guards against points kept by a mat that moved or hid, points freed twice, and two mats on one point.
    int shows = 0;
    while (shows < 200) {
        mart->player->transform().SetPosition({Random::Range(0.0f, 30.0f), 0, 0});
        mart->spawner->ShowMat3DRV(MatRVType::ExtraCash);
        ++shows;
        MatRVExtraCash* mat = mart->spawner->extraCashIndex % 2 == 1 ? mart->spawner->matRVExtraCashInstance.Get()
                                                                      : mart->spawner->matRVExtraCashSafeInstance.Get();
        ASSERT_NE(mat, nullptr);
        switch (Random::Range(0, 6)) {
            case 0: mart->StepSeconds(20.1); break;  // its countdown runs out
            case 1:
                AdsSdk::Instance().SetAvailable(false);
                engine.Step();
                AdsSdk::Instance().SetAvailable(true);
                break;
            case 2:
                mart->player->GiveExtraCoupon(1, 0);
                mat->ShowMenu();
                mat->matRVMenuInstance->OnPressWatchAds();
                break;
            case 3:
                mat->ShowMenu();
                mat->matRVMenuInstance->OnPressCloseButton();
                break;
            case 4:
                mat->HideMatAds();
                mat->HideMatAds();
                break;
            default: break;  // stays, and may be placed again while shown
        }
        mart->StepSeconds(0.2);
        int held = 0;
        std::vector<MatRVSpawnPoint*> heldPoints;
        for (const auto* h : {&mart->spawner->matRVExtraCashInstance, &mart->spawner->matRVExtraCashSafeInstance}) {
            MatRVExtraCash* m = h->Get();
            if (!m) continue;
            MatRVSpawnPoint* p = m->currentSpawnPoint.Get();
            EXPECT_EQ(p != nullptr, m->IsShown()) << "show " << shows;
            if (p) {
                ++held;
                EXPECT_TRUE(p->IsOccupied);
                heldPoints.push_back(p);
            }
        }
        const auto points = mart->SpawnPoints();
        const auto occupied = std::count_if(points.begin(), points.end(), [](MatRVSpawnPoint* p) { return p->IsOccupied; });
        ASSERT_EQ(occupied, held) << "show " << shows;
        if (heldPoints.size() == 2) {
            ASSERT_NE(heldPoints[0], heldPoints[1]);
        }
    }
}

}  // namespace
