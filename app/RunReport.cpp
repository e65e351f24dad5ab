/*
 * Gathers the state of the current mart into one JSON object, which is either written to a file or
 * boiled down to a console line. Both outputs call Build, so each reads the game objects as they
 * are at that moment. The cash flow is the exception: it cannot be read back at the end, so
 * WatchFrame has to run after every frame to add it up. Its tally and its last reading are static
 * and last for the whole process.
 */
#include "app/RunReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SceneTypes.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CashierController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/MatActivateController.h"
#include "game/stations/MatNextStore.h"
#include "game/stations/ShelfController.h"
#include "platform/storage/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/core/Text.h"

namespace {
// The last reading WatchFrame compares with: whose wallet it was and what it held. A default id
// stands for no player.
struct Watch {
    ObjectId player;
    int cash = 0;
};
Watch& Watched() {
    static Watch w;
    return w;
}

// Looked up afresh on each call, since the player can change when a mart loads. Null when there is
// no game manager or it has no player.
const PlayerHumanController* CurrentPlayer() {
    const GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

// Each manager may be missing, and its figures are then zero or empty, so a report can be built
// even with no mart running. The ordered JSON type keeps the keys in the order they are assigned
// below.
nlohmann::ordered_json Build(const Engine& engine, double gameSeconds) {
    const GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = CurrentPlayer();
    const ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    const CustomerManager* director = gm ? gm->customerManagerInstance.Get() : nullptr;
    const RunReport::Tally& t = RunReport::Counters();

    int matsCompleted = 0, matsTotal = 0;
    long long paidIntoMats = 0;
    nlohmann::ordered_json stations = nlohmann::ordered_json::array();
    if (pm) {
        for (const auto& h : pm->matActivateList)
            if (const auto* mat = dynamic_cast<const MatActivateController*>(h.Get())) {
                ++matsTotal;
                matsCompleted += mat->IsMatCompleted();
                // A completed mat counts with its full price, an open one with what has been paid
                // so far: a finished mat of 50 and another with 20 paid give 70.
                paidIntoMats += mat->IsMatCompleted() ? mat->GetPrice() : mat->GetCurrentProgress();
            }
        for (const auto& h : pm->factoryList)
            if (const FactoryController* f = h.Get(); f && f->isUnlocked) stations.push_back(f->gameObject().Name());
        for (const auto& h : pm->shelfList)
            if (const ShelfController* s = h.Get(); s && s->isUnlocked) stations.push_back(s->gameObject().Name());
        for (const auto& h : pm->cashierDeskList)
            if (const CashierController* d = h.Get(); d && d->isUnlocked) stations.push_back(d->gameObject().Name());
        for (const MatNextStore* van : pm->GetComponentsInChildren<MatNextStore>(true))
            if (van->isUnlocked) stations.push_back(van->gameObject().Name());
    }
    double completion = 0;
    if (player && gm) {
        const float rate = player->GetCompletionRate(static_cast<MySceneType>(gm->sceneIndex));
        // Rounds to a tenth of a percent: a rate of 0.4567 becomes 456.7, rounds to 457 and is
        // stored as 45.7.
        completion = std::round(static_cast<double>(rate) * 1000.0) / 10.0;
    }

    nlohmann::ordered_json j;
    j["scene"] = Scenes::ActiveSceneName();
    j["frames"] = engine.FrameCount();
    j["gameSeconds"] = gameSeconds;
    j["cash"] = player ? player->Wallet().cashAmount : 0;
    j["lifetimeCash"] = player ? player->Wallet().lifeTimeCashAmount : 0;
    j["coupons"] = player ? player->Wallet().couponAmount : 0;
    j["completion"] = completion;
    j["stations"] = stations;
    j["matsCompleted"] = matsCompleted;
    j["mats"] = matsTotal;
    j["paidIntoMats"] = paidIntoMats;
    j["paidForUpgrades"] = player ? player->Record().cashSpentOnUpgrades : 0;
    j["customersServed"] = director ? director->numberOfCustomerServed : 0;
    j["itemsSold"] = director ? director->numberOfItemsSold : 0;
    // These two come from the frame-by-frame tally and cover this run only, unlike lifetimeCash,
    // which is the wallet's own figure.
    j["cashCollected"] = t.cashCollected;
    j["cashSpent"] = t.cashSpent;
    j["thievesCaught"] = director ? director->numberOfThievesCaught : 0;
    j["carOrders"] = director ? director->numberOfCarOrdersCompleted : 0;
    const MyAdsManager* ads = MyAdsManager::instance.Get();
    j["offersTaken"] = ads ? ads->numberOfRewardsGiven : 0;
    j["errors"] = Log::ErrorLines();
    return j;
}
}  // namespace

RunReport::Tally& RunReport::Counters() {
    static Tally tally;
    return tally;
}

// Only the net change between two calls is seen: earning 20 and paying 50 within one frame counts
// as 30 spent.
void RunReport::WatchFrame() {
    Watch& w = Watched();
    const PlayerHumanController* player = CurrentPlayer();
    if (!player) {
        // Forgetting the id makes the next player count as new, so the gap between two marts adds
        // nothing to the tally.
        w.player = {};
        return;
    }
    const int cash = player->Wallet().cashAmount;
    if (!(player->Id() == w.player)) {
        // A mart's start loads its wallet: nothing was earned or paid by it.
        w.player = player->Id();
        w.cash = cash;
        return;
    }
    // With 100 at the last reading, 130 now adds 30 to the collected cash; 80 now would add 20 to
    // the spent cash. An unchanged wallet takes the else branch and adds zero.
    if (cash > w.cash) Counters().cashCollected += cash - w.cash;
    else Counters().cashSpent += w.cash - cash;
    w.cash = cash;
}

bool RunReport::Write(const std::string& path, const Engine& engine, double gameSeconds, std::string& error) {
    // Only a regular file is replaced: a device, a FIFO or a symlink in its place is refused, not turned into
    // a file (as root, a rename over /dev/full would replace the device node).
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = path + ": not a regular file; refusing to replace it";
            return false;
        }
    } else if (errno != ENOENT) {
        // A path that does not exist yet is fine and goes on to the write. Other lstat failures,
        // such as a directory that may not be searched, end here with the system's message.
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // The full text is built before the file is touched.
    std::string text = Build(engine, gameSeconds).dump(2) + "\n";
    AtomicFile::Status result = AtomicFile::Write(path, text);
    if (!result.Ok()) {
        error = result.message;
        return false;
    }
    return true;
}

std::string RunReport::Summary(const Engine& engine, double gameSeconds) {
    // The keys and number types read below must match those Build assigns: a renamed key would
    // come back as null here and make get throw. Stations and errors are shown as counts, while
    // the JSON file holds their entries.
    auto j = Build(engine, gameSeconds);
    return Format("{0}: {1} frames, {2:0.0} s, cash {3}, lifetime cash {4}, coupons {5}, completion {6:0.0}%, "
                  "stations {7}, mats {8}/{9}, customers {10}, items {11}, cash collected {12}, cash spent {13}, "
                  "errors {14}",
                  j["scene"].get<std::string>(), j["frames"].get<int64_t>(), gameSeconds, j["cash"].get<int>(),
                  j["lifetimeCash"].get<int>(), j["coupons"].get<int>(), j["completion"].get<double>(),
                  static_cast<int>(j["stations"].size()), j["matsCompleted"].get<int>(), j["mats"].get<int>(),
                  j["customersServed"].get<int>(), j["itemsSold"].get<int>(), j["cashCollected"].get<long long>(),
                  j["cashSpent"].get<long long>(), static_cast<int>(j["errors"].size()));
}
