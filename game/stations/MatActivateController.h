#pragma once
// An unlock mat: a square with a price label on which the player stands to pay cash. Paid in full, it shows
// its targets (stations, workers, tiles, other mats, plain objects), fires "MatIsCompleted", advances the
// progress record, saves and hides. A mat whose prerequisites are not all paid waits hidden and tries
// again each time any mat completes. The chain builder (ProgressionData) prices the mats and sets their
// targets; the progress manager numbers them.
//
// Saved record: "currentProgress", "isUnlocked", "isCompletedAndShouldBeTurnedOff" in the mart's mat file.
// The paid amount also goes, at every payment, into the player file beside the wallet that paid it (see
// RecordPayment): the two are written in one file, so no kill between two writes can lose paid cash or
// count it twice, and at load that copy wins over the mat file's.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "game/stations/MatController.h"

class MatActivateUI;

class MatActivateController : public MatController {
    PLUMBURY_COMPONENT(MatActivateController, MatController)
public:
    static constexpr const char* kCompletedEvent = "MatIsCompleted";
    // Seconds a coin takes to sink into the mat; the mat's grow-in and the label's pop.
    static constexpr double kSinkSeconds = 0.35;
    static constexpr double kGrowSeconds = 0.25;
    static constexpr double kLabelPopSeconds = 0.2;
    // The delay of a target re-activated at start when the mat gives none.
    static constexpr float kRestartTargetDelay = 1;
    // The player-file key (per mart, through GameManager::GetSaveKeyName) of the paid amounts.
    static constexpr const char* kPaymentsKey = "UnlockMatPayments";

    // ---------------------------------------------------------------- Editor and chain
    Handle<GameObject> requirementTextSlot;  // where the label stands
    MyObjectType objectType = MyObjectType::Coin;  // the kind an upgrade mat's card shows
    int objectTypeReq = 0;                         // the price in cash
    std::vector<Handle<GameObject>> objectToActivateList;
    std::vector<float> delayForObjectToActivateList;  // seconds, by target position
    Vec3 matActivateUIPos{0, 0, 0};                   // the label's local offset; zero: the mart's default
    Handle<GameObject> objectToHighlight;
    Handle<GameObject> secondObjectToHighlight;
    std::vector<Handle<MatActivateController>> matToBeCheckedList;  // paid before this mat may appear
    Handle<GameObject> arrowSlot;
    Handle<GameObject> arrowTransform;
    bool enableArrowSlotWhenActivated = false;
    bool shouldUnlockEventEarly = false;
    bool enableTriggerEvent = false;
    std::string triggerEventName;
    bool enableWaitingTriggerEvent = false;
    std::string triggerWaitingEventName;

    // ---------------------------------------------------------------- State
    int matActivateIndex = 0;  // the mat's number in the mart (progress manager)
    bool isUnlocked = false;   // shown and taking cash (saved)
    bool isCompletedAndShouldBeTurnedOff = false;  // paid in full (saved)
    Handle<GameObject> _theActivator;
    float AnimDelay = 1;  // seconds before the mat grows in
    int CurrentScoreForAnim = 0;
    ProgressType progressType = ProgressType::NormalMatActivate;
    Handle<MatActivateUI> matActivateUIInstance;
    std::string SaveKeyName;
    std::string saveFileName;
    int lastProgressNumber = 0;  // paid when the mat file was last marked for saving
    Vec3 OriginalScale{1, 1, 1};
    Handle<GameObject> currentSlotTransform;  // where paid cash sinks

    static inline const Vec3 _vectorBelowGround{0, -1, 0};

    void Fields(FieldVisitor& v) override;
    // The saved record's fields, in the order written.
    virtual void RecordFields(FieldVisitor& v);

    // ---------------------------------------------------------------- The chain and the registry
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void SetMatActivateIndex(int index) { matActivateIndex = index; }
    bool IsMatUnlocked() const { return isUnlocked; }
    bool IsMatCompleted() const { return isCompletedAndShouldBeTurnedOff; }
    ProgressType GetProgressType() const { return progressType; }
    int GetPrice() const { return objectTypeReq; }
    void SetPrice(int price) { objectTypeReq = price; }
    int GetCurrentProgress() const { return currentProgress; }
    void SetCurrentProgress(int paid) { currentProgress = paid; }
    void SetMatUnlocked(bool unlocked);
    std::vector<Handle<GameObject>> GetObjectToActivateList() const { return objectToActivateList; }
    void SetObjectToActivateList(std::vector<Handle<GameObject>> objects) { objectToActivateList = std::move(objects); }
    GameObject* GetObjectToHighlight() const { return objectToHighlight.Get(); }
    void SetObjectToHighlight(GameObject* target) { objectToHighlight = target; }
    GameObject* GetSecondObjectToHighlight() const { return secondObjectToHighlight.Get(); }
    void SetSecondObjectToHighlight(GameObject* target) { secondObjectToHighlight = target; }
    // The card of an upgrade mat: the name's localization term and the picture. Plain mats have no card.
    virtual void SetUpgradeCard(std::string_view upgradeType, const AssetAddress& upgradeImage) {}

    // ---------------------------------------------------------------- Paying (the player)
    int RemainingAmountForCash() override;
    void ReceiveCash(MyObjectController& objectInput, int cashAmount, bool shouldPlayHaptic) override;
    // A good counted as one unit (direct calls only: carriers drop no goods here).
    void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) override;
    void AddObjectInput(MyObjectController& objectInput) override {}
    void AfterReceiveInput() override;
    void SteppedAway() override;

    // ---------------------------------------------------------------- Label, arrow and tasks
    virtual void UpdateMatUI(bool shouldAnimate);
    virtual void DisablingUI();
    virtual void CheckIfNextItemIsUnlockedBeforeTurningOff() {}
    void SetTriggerWhenCompleted(const std::string& inputTriggerName, TaskAction taskType) override;
    void SetTriggerForWaitingMatActivateToBeCompleted(const std::string& inputTriggerName, TaskAction taskType);
    void TurnOnArrow();
    void TurnOffArrow();
    void UnlockEventEarly() { shouldUnlockEventEarly = true; }
    // Hides every target and shows them again 0.5 s later (a designer's replay; nothing in the game calls it).
    void ReplayMatActivateAnimations();
    void ActivateObjects();

    // ---------------------------------------------------------------- Saving
    void SaveData() override;
    void LoadData() override;
    // The player-file copy of this mat's paid amount and completion, written into the cached player file
    // with the wallet's record, so both reach storage in the same write.
    void RecordPayment();
    // The paid amount and completion kept in the player file, when it holds this mat.
    bool RecordedPayment(int& paid, bool& completed) const;
    // The test menu's mart reset: this mart's paid amounts leave the player file.
    static void ForgetRecordedPayments();

    static void RegisterMethods(MethodTable& t);

    // A completed mat shows what it unlocked (stations that did not restore themselves, plain objects)
    // and hides; an open one stays; one not unlocked hides.
    void CheckIfUnlocked() override;

protected:
    void Start() override;
    void OnExtraAwake() override;
    void OnExtraStart() override;
    void StartMethod() override;
    void InitialiseMatUIForFirstUse() override;
    void InstantiateMatUI() override;
    // The saved record's key for completion (the special-condition mat spells it its own way).
    virtual const char* CompletedKey() const { return "isCompletedAndShouldBeTurnedOff"; }
    // The label or card in use, or null.
    virtual GameObject* LabelObject() const;
    // After the record is read: the flags it implies.
    virtual void ApplyLoadedRecord();
    // The label (or card) has appeared.
    void OnLabelShown();
    void GrowIn();
    void Complete();
    void SaveGame();
    void RetryActivate();
    bool PrerequisitesCompleted() const;
    void ListenForSaving();
    Vec3 labelScale_{1, 1, 1};
    // The player file says paid in full but not completed (stopped with the last coin in the air).
    bool paidButNotCompleted_ = false;

private:
    void LandCoin(Handle<MyObjectController> coin, int amount, bool haptic);
    bool waitingForPrerequisites_ = false;
    bool listeningForSaving_ = false;
};

// The same mat under its own record type (its completion key is spelled "isCompletedAndShouldBeTurnOff").
class MatSpecialConditionActivateController : public MatActivateController {
    PLUMBURY_COMPONENT(MatSpecialConditionActivateController, MatActivateController)
protected:
    const char* CompletedKey() const override { return "isCompletedAndShouldBeTurnOff"; }
};
