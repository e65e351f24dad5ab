#pragma once
// The player's character, one per mart scene (GameManager.playerHumanInstance). On top of the carrier base
// it steers by the joystick turned by the camera's angle, works the mats it stands on every frame (drops
// goods off, takes goods, pays unlock mats in growing amounts, collects desk cash one note per frame), picks
// up loose cash and coupons, gives the one-time trash-bin hint, and has its control taken away while the
// camera shows something. It also keeps the carry-upgrade prices and rank gate.
//
// The player's object holds its other parts, each a component of its own: the wallet (PlayerWallet), the
// record that outlives a mart and is saved in "Player.es3" (PlayerRecord), map mode (PlayerMapMode) and the
// thief chase (PlayerThiefChase). A part missing from the object is added with its defaults when first
// reached. The operations other classes call on the player stay callable here and go to their part.

#include <string>
#include <string_view>
#include <vector>

#include "game/hud/Effects.h"
#include "game/people/PlayerController.h"
#include "game/people/PlayerMapMode.h"
#include "game/people/PlayerRecord.h"
#include "game/people/PlayerThiefChase.h"
#include "game/people/PlayerWallet.h"
#include "game/mart/SceneTypes.h"
#include "platform/navigation/Navigation.h"

class CanvasManager;
class JoystickInput;
class ProgressManager;

class PlayerHumanController : public PlayerController {
    PLUMBURY_COMPONENT(PlayerHumanController, PlayerController)
public:
    static constexpr const char* kFixedJoystickPref = "FixedJoystick";
    static constexpr const char* kTrashBinPref = "HaveTaughtTrashBin";
    static constexpr float kOutputMatReach = 30;      // output mats farther than this are forgotten
    static constexpr int kPayOneByOne = 10;           // the last this many of a price are paid singly

    // ---------------------------------------------------------------- Editor-set
    Handle<GameObject> stickmanObj;  // the walking body; hidden in map mode
    Handle<GameObject> speedBoostLeft;   // trails shown while a speed boost runs
    Handle<GameObject> speedBoostRight;
    Handle<NavMeshAgent> navMeshAgent;   // found on the object when unset
    Handle<ObjectiveRadarController> objectiveRadarInstance;  // the tutorial's arrow to the task's focus
    Handle<GameObject> hatMesh;             // the hat's mesh holder
    Handle<GameObject> skinnedMesh;         // the body's mesh
    Handle<GameObject> cashSlotTransform;   // where cash and coupons fly to and from
    Handle<Component> joystick;             // JoystickInput; the HUD's, by the preference, when unset
    float rotateControlBy = -38.576f;       // joystick turn, degrees about the vertical
    float increaseDropAmountRate = 0.5f;    // seconds between two growths of the paying amount
    std::vector<AssetAddress> pickingUpSFXList;
    std::vector<AssetAddress> droppingOffSFXList;
    std::vector<AssetAddress> cashDropOffSFX;
    std::vector<AssetAddress> cashPickUpSFX;
    float objectPickUpVolume = 1;
    float objectDropOffVolume = 1;
    float cashDropOffVolume = 1;
    float cashPickUpVolume = 1;
    // Levels
    std::vector<int> xpLevel;          // XP needed per rank
    int playerXP = 0;                  // nothing in the game raises these three
    int playerLevelXP = 0;
    int currentXPRequirement = 0;
    std::vector<int> stackUpgradePrice;      // price of carry levels 0 to 3

    // ---------------------------------------------------------------- State
    int defaultCarryingLimit = 0;  // the editor's limit, kept at creation
    bool enableTriggerEvent = false;  // a tutorial task waits for the next carry upgrade
    std::string triggerEventName;
    bool fixedJoystick = false;
    bool joystickTutorialOn = false;
    float howLongPlayerHasWorkFor = 0;
    int currentDropCashAmount = 1;  // cash per paying tick
    int theDropIncreaseAmount = 1;  // its growth per 0.5 s
    float currentIncreaseDropAmountRate = 0;
    bool shouldStopIncreaseDropAmount = false;
    bool isControlTakenAway = false;  // joystick ignored and mat work paused
    Vec3 originalLocalPosForCarryingSlot;
    int cashAmountWhenSteppedInMatCashOutput = 0;
    bool navMeshEnabled = false;
    bool isOnMatRV = false;  // on a rewarded-video mat entered with the finger down
    Handle<Collider> matRVCollider;
    bool haveTaughtTrashBin = true;
    int mapCashAmount = 0;
    Handle<MyObjectController> tempCashObject;   // coin of the last paying tick
    int matRemainingAmountToPay = 0;
    Handle<MyObjectController> objectPickUpTemp;  // item of the last output-mat pick-up
    bool isPickingUpCash = false;

    static inline const Vec3 vectorForward{0, 0, 1};
    static inline const Vec3 vectorRight{1, 0, 0};

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // ---------------------------------------------------------------- Parts
    PlayerWallet& Wallet() const { return Part(wallet_); }
    PlayerRecord& Record() const { return Part(record_); }
    PlayerMapMode& MapMode() const { return Part(mapMode_); }
    PlayerThiefChase& Chase() const { return Part(chase_); }
    // The HUD hub of the running mart, or null.
    static CanvasManager* MartHud();
    // The mart's progress manager; a missing one is reported once, naming the field.
    ProgressManager* Progress() const;

    // ---------------------------------------------------------------- Wallet
    // One desk note (or a desk over its limit): + amount to cash and lifetime cash; no save.
    void AddCash(int amount) override;
    // A loose note: + 1 to both, the note flies to the cash slot.
    void HumanPickUpCash(MyObjectController& itemToPickUpObj, bool shouldDestroyAfterAnim);
    // A thief's dropped note: as a loose note, destroyed after its flight.
    void HumanPickUpCashFromThief(MyObjectController& cash);
    void GiveExtraCash(int amount, float delay) { Wallet().GiveExtraCash(amount, delay); }
    void GiveExtraCashImmediateSaveGame(int amount, float delay) { Wallet().GiveExtraCashImmediateSaveGame(amount, delay); }
    void GiveExtraCashNoAnim(int amount) { Wallet().GiveExtraCashNoAnim(amount); }
    bool ReduceCashImmediateSave(int amount) { return Wallet().ReduceCashImmediateSave(amount); }
    bool PayForUpgrade(int amount) { return Wallet().PayForUpgrade(amount); }
    void GiveExtraCoupon(int amount, float delay) { Wallet().GiveExtraCoupon(amount, delay); }
    bool ReduceCouponImmediateSave(int amount, std::string_view usage) {
        return Wallet().ReduceCouponImmediateSave(amount, usage);
    }
    void RefundCoffee(int amount) { Wallet().RefundCoffee(amount); }
    int GetCashAmount() const { return Wallet().cashAmount; }
    int GetCouponAmount() const { return Wallet().couponAmount; }
    void UpdateCashText() { Wallet().ShowCash(); }

    // ---------------------------------------------------------------- Levels
    int CalculateStackUpgradePrice() override;
    bool AbleToUpgradeBasedOnRank(UpgradeType upgradeType) override;
    int GetWorkerRankRequirement(UpgradeType upgradeType) override;
    void CheckPlayerUpgrade() override;
    void UpgradeCarryingLimit() override;
    void IncreaseCompletionMart() override {}
    bool IsUnlocked() override { return true; }
    int GetCurrentLevel() override { return currentStackLevel; }
    int GetPlayerLevelXP() const { return playerLevelXP; }
    // Moves the HUD's XP bar to the current points, ranking up once when they reach the requirement. No
    // source of points calls it yet; ranks past the end of xpLevel keep its last requirement.
    void UpdateXP();
    // The player's carry rule: 33 to 36 for levels 0 to 3, 37 above; -1 for a negative level (unchanged).
    static int PlayerCarryLimitFor(int level);

    // ---------------------------------------------------------------- Record
    int GetMart1Completion() const { return Record().GetMart1Completion(); }
    int GetHighestExtraCash() const { return Record().GetHighestExtraCash(); }
    void SetHighestExtraCash(int inputExtraCash) { Record().SetHighestExtraCash(inputExtraCash); }
    int GetNumberOfProgressedLevel() const { return Record().GetNumberOfProgressedLevel(); }
    void IncreaseNumberOfProgressLevel(int amount) { Record().IncreaseNumberOfProgressLevel(amount); }
    void UpdateCompletionRate(int total, int progress) { Record().UpdateCompletionRate(total, progress); }
    int GetCompletion(MySceneType sceneType) const { return Record().GetCompletion(sceneType); }
    float GetCompletionRate(MySceneType sceneType) const { return Record().GetCompletionRate(sceneType); }
    int GetMaxIdleIncome(MySceneType sceneType) const { return Record().GetMaxIdleIncome(sceneType); }
    int GetCurrentSceneMaxIdleIncome() const { return Record().GetCurrentSceneMaxIdleIncome(); }
    bool HasUnlocked(MySceneType inputSceneType) const { return Record().HasUnlocked(inputSceneType); }
    bool HasUnlockedPreviousMart(MySceneType inputSceneType) const { return Record().HasUnlockedPreviousMart(inputSceneType); }
    void UnlockVan() { Record().UnlockVan(); }
    void UnlockAllMarts() { Record().UnlockAllMarts(); }
    void UpdateHighestExtraCashCap() { Record().UpdateHighestExtraCashCap(); }
    int GetHighestExtraCashWithCap() const { return Record().GetHighestExtraCashWithCap(); }

    // ---------------------------------------------------------------- Saving
    // The record into the cached player file.
    void SaveData() override { Record().SaveData(); }
    void LoadData() override { Record().LoadData(); }
    // The record into the cache and the player file onto storage now.
    void SavePlayerFileNow() { Record().SavePlayerFileNow(); }
    void SaveGameForInitialCash();

    // ---------------------------------------------------------------- Control
    // Joystick ignored and mat work paused for `seconds`. Overlapping freezes last until the later end;
    // a freeze without end (leaving for the next mart) is never lifted.
    void TakeAwayControlFor(float seconds);
    void TurnOnControl();
    void FreezePlayer();
    void ResetControlForAds();
    void ResetControlForMenu();
    // Scaled time at which the running freeze ends; infinity for one without end, 0 when control is free.
    double ControlReturnTime() const { return controlReturnAt_; }
    float GetDirectionMagnitude() const;

    // ---------------------------------------------------------------- Joystick
    void UpdateJoystickPreference();
    bool IsFixedJoystickOn() const { return fixedJoystick; }

    // ---------------------------------------------------------------- Map mode
    void GoIntoMapMode(Vec3 position) { MapMode().GoIntoMapMode(position); }
    void GoIntoPlayMode() { MapMode().GoIntoPlayMode(); }
    void GoToMart3D(Transform& inputMart) { MapMode().GoToMart3D(inputMart); }
    bool IsInMapMode() const { return MapMode().IsInMapMode(); }

    // ---------------------------------------------------------------- Thief chase
    void RunningWithNetToCatchThief() { Chase().RunningWithNetToCatchThief(); }
    void CaughtThief(Transform& thiefTransform) { Chase().CaughtThief(thiefTransform); }
    void TurnOffChasingThiefMode() { Chase().TurnOffChasingThiefMode(); }

    // ---------------------------------------------------------------- Tutorial and HUD hooks
    void SetTriggerWhenCompleted(std::string_view inputListener);
    void DeactivateTrigger();
    void SetFocusArrow(Transform& focusTransform);
    void DeactivateRadar();
    bool JoystickTutorialIsOn() const { return joystickTutorialOn; }
    void ShowHint();

    // ---------------------------------------------------------------- Hats and skins
    // The chosen hat or skin put on the body; the cash text refreshed when asked.
    void UpdateHatPreference(bool shouldUpdateCash);
    void UpdateSkinPreference(bool shouldUpdateCash);

    // ---------------------------------------------------------------- Leaving the mart
    void DisappearForNextMart();
    // A trip that could not go ahead (its save failed): the character grows back and takes control again.
    void ReappearAfterCancelledTrip();
    void PlaySmokePuff();
    void EnableAudioListener();

    // ---------------------------------------------------------------- Speed boosts
    void BoostSpeedBy(float extraSpeed, float duration) override;
    void ResumeSpeed() override;

    // ---------------------------------------------------------------- The carried stack, for the parts
    // The stack slot sinks out of sight (map mode, a chase) or comes back.
    void SetStackSlotHidden(bool hidden);

    // ---------------------------------------------------------------- Carrier steps
    void OnExtraAwake() override;
    void OnExtraStart() override;
    void CheckForHumanPickUp() override;
    void CheckForFirstDropOff() override;
    void SteppedOnMatFillUp(MasterController& matFillUp) override;
    void SteppedOutFromMatFillUp(MasterController& matFillUp) override;
    void UpdateMaxTransform() override;
    void OnOutputMatCash() override;
    void VanPickUpCoupon(MyObjectController& couponObj) override;
    void HumanPickUpInitialCash(MyObjectController& cashObj) override;
    void UpdateHumanInitialMatCashAmount() override;
    void SteppedOnMatRV(Collider& other) override;
    void SteppedOutMatRV(Collider& other) override;
    void ContactBegin(Collider& other) override;
    void ContactEnd(Collider& other) override;
    void StepOutOfMatCash() override;
    void StepOutOfMatCashOutput(bool shouldTriggerCheckMatActivate) override;
    void CheckOnMax() override;
    void HumanDroppingCash() override;
    void PlayDropOffSFX() override;
    void PlayPickUpSFX() override;

protected:
    void Awake() override;
    void Update() override;

private:
    // The part of kind T on this object, added with its defaults when missing; kept for the next call.
    template <class T>
    T& Part(Handle<T>& kept) const {
        if (T* part = kept.Get()) return *part;
        T* part = GetComponent<T>();
        if (!part) part = gameObject().AddComponent<T>();
        kept = Handle<T>(part);
        return *part;
    }
    JoystickInput* Stick() const;
    void TakeJoystick(JoystickInput* input);

    // Per-frame mat work
    void WorkInputMat(float dt);
    void PayCashMat(float dt);
    void CollectCashMats();
    void WorkOutputMats(float dt);
    // The cash-asking mat stood on that was entered last, or null.
    MatController* CashMatToPay() const;

    void PlayRandom(const std::vector<AssetAddress>& clips, float volume);

    double controlReturnAt_ = 0;
    bool controlHeldForGood_ = false;
    mutable Handle<PlayerWallet> wallet_;
    mutable Handle<PlayerRecord> record_;
    mutable Handle<PlayerMapMode> mapMode_;
    mutable Handle<PlayerThiefChase> chase_;
};
