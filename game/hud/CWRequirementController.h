#pragma once
// World billboards: small world-space canvases over stations and characters, pooled by kind (CommUItype)
// and driven by their owners through fourteen virtual operations that every kind takes (the base does
// nothing, so an owner never needs to know the kind). The needs list of an unlock or upgrade mat, the
// fill, timer and extra cash of a rewarded-video mat, a customer's cashier or happy icon.
//
// Entries (CWHolderController) are made from the entry template on demand and kept: a reset hides them
// all and the next CreateRequirementFor takes a hidden one back before making another, so a pooled
// billboard reused any number of times holds no more entries than its largest list. Every index an owner
// passes is checked; one outside the list changes nothing.

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

class Image;
class Label;

// One entry: the goods icon and the amount still needed.
class CWHolderController : public Component {
    PLUMBURY_COMPONENT(CWHolderController, Component)
public:
    static constexpr double kPulseSeconds = 0.25;
    Handle<Label> requirementTMP;
    Handle<Image> objectIconList;
    bool isPulsatingCash = false;

    void Fields(FieldVisitor& v) override;
    void SetObjectFor(MyObjectType objectType);
    void UpdateRequirement(const std::string& text);
    // The amount blinks white to red until stopped; a second call keeps the one pulse.
    void PulsatingCashText();
    void StopPulsatingCashText();
};

class CWRequirementController : public Component {
    PLUMBURY_COMPONENT(CWRequirementController, Component)
public:
    std::vector<MyObjectType> objectList;                      // the goods shown, in entry order
    std::vector<Handle<CWHolderController>> cWHolderControllerList;  // the shown entries, parallel
    Handle<GameObject> requirementHolderObj;        // the entry template
    Handle<GameObject> requirementHolderTransform;  // where entries are made

    void Fields(FieldVisitor& v) override;

    // Entries
    // Appends an entry for the kind, shown, with its icon.
    void CreateRequirementFor(MyObjectType objectType);
    // The first entry of the kind, or -1.
    int GetIndexFor(MyObjectType objectType) const;
    void UpdateCWRequirement(int inputIndex, const std::string& inputText);
    void TurnOffIndex(int index);
    void TurnOnIndex(int index);
    // The entry at `index`, or null outside the list.
    CWHolderController* EntryAt(int index) const;
    // Every entry object made so far, shown or kept hidden for reuse.
    size_t MadeEntryCount() const { return madeEntries_.size(); }

    // The fourteen operations
    virtual void SetCashAmount(int amount) {}
    virtual void HideCashText() {}
    virtual void UpdateLevelText(const std::string& inputLevel) {}
    virtual void FillingUpProgress(float progress) {}
    virtual void UpdateTimerText(const std::string& inputTimerText) {}
    // Empties the billboard: every entry hidden and out of the list (kept for reuse).
    virtual void ResetForNewUse();
    virtual void HideHolder();
    virtual void ShowHolder();
    virtual void TurnOnCashier() {}
    virtual void TurnOnHappyFace() {}
    virtual void TurnOnThiefFace() {}
    virtual void TurnOnCaughtFace() {}
    virtual void PulsatingCash() {}
    virtual void StopPulsatingCash() {}

    // Local rotation Euler(-camera X, camera Y, own Z) from the camera rig's world rotation, once.
    static void FaceCamera(Transform& billboard);

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<Handle<CWHolderController>> madeEntries_;
    bool reset_ = false;
};

// The card of a worker, cashier or next-mart unlock: a picture and a name above the needs list.
class CWUpgradeRequirementController : public CWRequirementController {
    PLUMBURY_COMPONENT(CWUpgradeRequirementController, CWRequirementController)
public:
    Handle<GameObject> textHolder;
    Handle<Image> upgradeImage;
    Handle<Label> workerText;

    void Fields(FieldVisitor& v) override;
    void UpdateUpgradeImageTo(const AssetAddress& sprite);
    void UpdateWorkerNameTextTo(const std::string& text);
    void UpdateTextColorTo(Color colour);
    void HideHolder() override;
    void ShowHolder() override;
};

// A rewarded-video mat's billboard: the fill, the timer, the extra cash, and a video or coupon icon by the
// player's coupons (a coupon is spent instead of a video while any is held).
class CWAdvertsingController : public CWUpgradeRequirementController {
    PLUMBURY_COMPONENT(CWAdvertsingController, CWUpgradeRequirementController)
public:
    static constexpr double kEmptySeconds = 0.25;
    Handle<Image> fillUp;
    Handle<Label> textForExtraCashTMP;
    Handle<Label> timerText;
    Handle<GameObject> adObj;
    Handle<GameObject> couponObj;

    void Fields(FieldVisitor& v) override;
    void SetCashAmount(int amount) override;
    void HideCashText() override;
    void FillingUpProgress(float progress) override;
    void UpdateTimerText(const std::string& inputTimerText) override;
    void ResetForNewUse() override;
    void OnCouponChanged(int couponAmount);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A customer's billboard: the needs list with a cash entry that can pulse, and the cashier or happy icon.
class CWCustomerUIController : public CWRequirementController {
    PLUMBURY_COMPONENT(CWCustomerUIController, CWRequirementController)
public:
    Handle<GameObject> cashierIconForCustomer;
    Handle<Image> customerCommunicationIcon;
    AssetAddress happyIcon;
    AssetAddress cashierIcon;
    int cashIndex = -1;

    void Fields(FieldVisitor& v) override;
    void ResetForNewUse() override;
    void TurnOnCashier() override;
    void TurnOnHappyFace() override;
    void PulsatingCash() override;
    void StopPulsatingCash() override;
};

class CWFactoryUpgradeController : public CWRequirementController {
    PLUMBURY_COMPONENT(CWFactoryUpgradeController, CWRequirementController)
};

class CWShelfUpgradeController : public CWRequirementController {
    PLUMBURY_COMPONENT(CWShelfUpgradeController, CWRequirementController)
};
