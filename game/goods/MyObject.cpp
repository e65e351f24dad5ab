/*
 * Serves one kind's price, icon and mesh to whoever shows or sells it. A request for an asset
 * already loaded is answered at once; otherwise it is queued, and the first one with a known
 * address starts the load. The completion callback stores the asset and answers the whole queue.
 * Price is kept in whole hundredths, with the float held in step for the serialized fields.
 */
#include "game/goods/MyObject.h"

#include <cmath>

#include "platform/scenes/Assets.h"
#include "platform/core/Log.h"
#include "game/goods/MyObjectManager.h"

PLUMBURY_REGISTER_COMPONENT(MyObject)

void MyObject::Fields(FieldVisitor& v) {
    v("objectType", objectType);
    // The hundredths are not visited here, so this float is what carries the price; Awake works
    // them out again from it.
    v("rewardPrize", rewardPrize);
    v("demandQuota", demandQuota);
    v("objectMeshAddressable", objectMeshAddressable);
}

void MyObject::Awake() {
    // A price set in a scene or copied by Instantiate arrives as the float; its hundredths are exact for
    // any price the catalogue allows (two decimal places, below a million).
    const double cents = std::round(static_cast<double>(rewardPrize) * 100.0);
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined. 1.5 gives 150, and a negative price gives 0.
    rewardCents_ = cents < 0 ? 0 : cents > 2147483647.0 ? 2147483647 : static_cast<int>(cents);
}

// The hundredths are set first and the float derived from them: 150 gives 1.5, and -5 is stored as
// 0.
void MyObject::SetRewardCents(int cents) {
    rewardCents_ = cents < 0 ? 0 : cents;
    rewardPrize = static_cast<float>(rewardCents_ / 100.0);
}

void MyObject::SetObjectIcon(Image& inputImage) {
    if (!icon.Empty()) {
        inputImage.sprite = icon;
        return;
    }
    // Queued before the address is looked up, so the request is kept even when no load can start
    // yet.
    queingImageList.emplace_back(&inputImage);
    if (addressableSprite.Empty())
        if (MyObjectManager* catalogue = MyObjectManager::instance.Get())
            addressableSprite = catalogue->GetAddressableSprite(objectType);
    // A kind the current mart does not list has no icon yet; the request waits for a mart that lists it.
    if (addressableSprite.Empty() || handleSprite != LoadState::None) return;
    // Set before the call, so a load that completes straight away is not marked as loading again
    // afterwards.
    handleSprite = LoadState::Loading;
    Assets::LoadAsync(
        addressableSprite.address, [this](const AssetLoad& load) { OnIconLoaded(load.Succeeded(), load.address); },
        this);
}

void MyObject::OnIconLoaded(bool succeeded, const std::string& address) {
    if (!succeeded) {
        handleSprite = LoadState::None;
        Log::Warning(std::string("goods catalogue: the icon of ") + EnumName(objectType) + " did not load");
        return;
    }
    handleSprite = LoadState::Done;
    icon.address = address;
    std::vector<Handle<Image>> waiting;
    // Emptying the queue first means a request made while these are served cannot alter the list
    // being walked.
    waiting.swap(queingImageList);
    // An image may have been destroyed while the load ran; its handle then gives null and is
    // skipped.
    for (const Handle<Image>& h : waiting)
        if (Image* image = h.Get()) image->sprite = icon;
}

// Matches by id and removes repeated requests too. The load itself goes on for the others.
void MyObject::ForgetIconRequest(const Image& inputImage) {
    std::erase_if(queingImageList, [&](const Handle<Image>& h) { return h.Id() == inputImage.Id(); });
}

void MyObject::ForgetMeshRequest(const MeshRenderer& meshFilter) {
    std::erase_if(meshFilterList, [&](const Handle<MeshRenderer>& h) { return h.Id() == meshFilter.Id(); });
}

void MyObject::SetObjectMesh(MeshRenderer& meshFilter) {
    if (!objectMesh.Empty()) {
        meshFilter.SetMesh(objectMesh);
        return;
    }
    meshFilterList.emplace_back(&meshFilter);
    // Unlike the icon, the mesh address is a field of this object, so no catalogue lookup is
    // needed.
    if (objectMeshAddressable.Empty() || handle != LoadState::None) return;
    handle = LoadState::Loading;
    Assets::LoadAsync(
        objectMeshAddressable.address, [this](const AssetLoad& load) { OnMeshLoaded(load.Succeeded(), load.address); },
        this);
}

void MyObject::OnMeshLoaded(bool succeeded, const std::string& address) {
    if (!succeeded) {
        handle = LoadState::None;
        Log::Warning(std::string("goods catalogue: the mesh of ") + EnumName(objectType) + " did not load");
        return;
    }
    handle = LoadState::Done;
    objectMesh.address = address;
    std::vector<Handle<MeshRenderer>> waiting;
    waiting.swap(meshFilterList);
    for (const Handle<MeshRenderer>& h : waiting)
        if (MeshRenderer* renderer = h.Get()) renderer->SetMesh(objectMesh);
}
