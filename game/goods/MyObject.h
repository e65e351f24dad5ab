#pragma once
// One entry of the goods catalogue: a kind's sale price and demand quota, and its mesh and icon, each loaded
// on first use by one load that serves every request made meanwhile.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/visuals/MeshRenderer.h"

class MyObject : public Component {
    PLUMBURY_COMPONENT(MyObject, Component)
public:
    // Editor-set
    MyObjectType objectType = MyObjectType::Wheat;
    // Sale price of one good. Read as a decimal with at most two places (1.5); money is worked out from
    // the whole hundredths it stands for (GetRewardCents), never from the float.
    float rewardPrize = 1;
    int demandQuota = 5;  // read once per mart start by the customer director [>= 0]
    AssetAddress objectMeshAddressable;

    // Loaded assets: empty until their first load completes.
    AssetAddress objectMesh;
    AssetAddress icon;
    // Requests waiting for those loads, served in request order.
    std::vector<Handle<Image>> queingImageList;
    std::vector<Handle<MeshRenderer>> meshFilterList;
    // The icon's address, taken from the current mart's goods list on first need and kept from then on.
    AssetAddress addressableSprite;

    void Fields(FieldVisitor& v) override;

    // Price
    float GetRewardAmount() const { return rewardPrize; }
    // The price in hundredths of a cash unit (1.5 is 150).
    int GetRewardCents() const { return rewardCents_; }
    // Sets the price from whole hundredths [>= 0]; rewardPrize follows.
    void SetRewardCents(int cents);

    // Assets on demand. A failed load leaves the waiting requests queued and lets a later request try
    // again (logged), so one bad load does not block the kind for the rest of the run.
    void SetObjectIcon(Image& inputImage);
    void SetObjectMesh(MeshRenderer& meshFilter);
    // Drops a waiting request: its image or renderer now shows another kind, which this load must not
    // overwrite when it completes.
    void ForgetIconRequest(const Image& inputImage);
    void ForgetMeshRequest(const MeshRenderer& meshFilter);

protected:
    void Awake() override;

private:
    enum class LoadState { None, Loading, Done };

    void OnIconLoaded(bool succeeded, const std::string& address);
    void OnMeshLoaded(bool succeeded, const std::string& address);

    int rewardCents_ = 100;
    LoadState handleSprite = LoadState::None;
    LoadState handle = LoadState::None;
};
