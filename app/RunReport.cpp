#include "app/RunReport.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "game/mart/GameManager.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/storage/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/core/Text.h"

namespace {
nlohmann::ordered_json Build(const Engine& engine, double gameSeconds) {
    const GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    const RunReport::Tally& t = RunReport::Counters();
    nlohmann::ordered_json j;
    j["scene"] = Scenes::ActiveSceneName();
    j["frames"] = engine.FrameCount();
    j["gameSeconds"] = gameSeconds;
    j["cash"] = player ? player->Wallet().cashAmount : 0;
    j["lifetimeCash"] = player ? player->Wallet().lifeTimeCashAmount : 0;
    j["coupons"] = player ? player->Wallet().couponAmount : 0;
    j["matsCompleted"] = t.matsCompleted;
    j["customersServed"] = t.customersServed;
    j["itemsSold"] = t.itemsSold;
    const CustomerManager* director = gm ? gm->customerManagerInstance.Get() : nullptr;
    j["thievesCaught"] = director ? director->numberOfThievesCaught : 0;
    j["carOrders"] = director ? director->numberOfCarOrdersCompleted : 0;
    j["errors"] = Log::ErrorLines();
    return j;
}
}  // namespace

RunReport::Tally& RunReport::Counters() {
    static Tally tally;
    return tally;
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
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text = Build(engine, gameSeconds).dump(2) + "\n";
    AtomicFile::Status result = AtomicFile::Write(path, text);
    if (!result.Ok()) {
        error = result.message;
        return false;
    }
    return true;
}

std::string RunReport::Summary(const Engine& engine, double gameSeconds) {
    auto j = Build(engine, gameSeconds);
    return Format("{0}: {1} frames, {2:0.0} s, cash {3}, lifetime cash {4}, coupons {5}, mats {6}, customers {7}, "
                  "items {8}, errors {9}",
                  j["scene"].get<std::string>(), j["frames"].get<int64_t>(), gameSeconds, j["cash"].get<int>(),
                  j["lifetimeCash"].get<int>(), j["coupons"].get<int>(), j["matsCompleted"].get<int>(),
                  j["customersServed"].get<int>(), j["itemsSold"].get<int>(), static_cast<int>(j["errors"].size()));
}
