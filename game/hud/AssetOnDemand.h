#pragma once
// One asset loaded on first need and kept: everyone who asks while the load runs is served when it
// completes (not only the first), and a failed load is tried again at the next ask.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scenes/Assets.h"

class AssetOnDemand {
public:
    using Use = std::function<void(const AssetAddress&)>;

    AssetAddress address;

    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    // Calls `use` at once when loaded, else when the load succeeds. `owner` ends the wait of the whole
    // queue if it is destroyed first (the catalogue item that holds this).
    void Request(Use use, const Object* owner);
    // What a failed load logs as a warning, followed by the status ("Addressable HatController ").
    std::string failurePrefix;

private:
    bool loaded_ = false;
    bool loading_ = false;
    std::vector<Use> waiting_;
};
