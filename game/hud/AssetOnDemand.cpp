/*
 * Queues callers while a single load runs, then serves them in the order they asked.
 */
#include "game/hud/AssetOnDemand.h"

#include "platform/core/Log.h"

void AssetOnDemand::Request(Use use, const Object* owner) {
    if (address.Empty()) return;
    if (loaded_) {
        if (use) use(address);
        return;
    }
    if (use) waiting_.push_back(std::move(use));
    if (loading_) return;
    loading_ = true;
    Assets::LoadAsync(
        address.address,
        [this](const AssetLoad& load) {
            loading_ = false;
            // Emptied whatever the outcome, so a failed load drops its waiters uncalled and the
            // next Request starts a new load.
            std::vector<Use> served;
            served.swap(waiting_);
            if (!load.Succeeded()) {
                if (!failurePrefix.empty()) Log::Warning(failurePrefix + EnumName(load.status));
                return;
            }
            loaded_ = true;
            for (Use& u : served) u(address);
        },
        owner);
}
