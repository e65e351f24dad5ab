#pragma once
// The player's character, one per mart scene (GameManager.playerHumanInstance). On top of the carrier base
// it steers by the joystick turned by the camera's angle, works the mats it stands on every frame (drops
// goods off, takes goods, pays unlock mats in growing amounts, collects desk cash one note per frame), picks
// up loose cash and coupons, becomes a van in map mode, chases thieves with a net, gives the one-time
// trash-bin hint, and has its control taken away while the camera shows something.
//
// It also holds the player's wallet (cash, lifetime cash, coupons), the carry-upgrade prices and rank gate,
// and the record that outlives a mart (progress per mart, the van flags that open the next mart, idle-income
// ceilings, the highest extra cash seen), saved under its plain name in "Player.es3". Money is whole cash:
// a wallet never goes below 0 and saturates at the 32-bit limit. Every other class changes money only
// through the wallet operations below and tests affordability by reading the amounts.

#include <string>
#include <string_view>
#include <vector>

#include "game/people/CharacterLinks.h"
#include "game/people/PlayerController.h"
#include "game/mart/SceneTypes.h"
#include "platform/navigation/Navigation.h"
#include "platform/motion/Tween.h"

class JoystickInput;
class ProgressManager;

class PlayerHumanController : public PlayerController {
    PLUMBURY_COMPONENT(PlayerHumanController, PlayerController)
public:
    static constexpr const char* kPlayerFile = "Player.es3";
    static constexpr const char* kLifetimeCashKey = "<lifeTimeCashAmount>k__BackingField";
    static constexpr const char* kFixedJoystickPref = "FixedJoystick";
    static constexpr const char* kTrashBinPref = "HaveTaughtTrashBin";
    static constexpr const char* kCouponPref = "PCoup";
    static constexpr const char* kCouponTransferPref = "hasTransferredCoup";
    static constexpr float kCountUpDuration = 1.35f;  // seconds a HUD number counts from old to new
    static constexpr float kBurstDelay = 0.825f;      // from a burst to its count-up
    static constexpr float kOutputMatReach = 30;      // output mats farther than this are forgotten
    static constexpr int kPayOneByOne = 10;           // the last this many of a price are paid singly
    static constexpr int kRecordScenes = 19;          // scenes with a completion record
    static constexpr int kRegularMarts = 14;

    // ---------------------------------------------------------------- Editor-set
    Handle<GameObject> stickmanObj;  // the walking body
    Handle<GameObject> vanCarObj;    // the van shown instead in map mode
    Handle<ParticleSystem> vanSmokePS;
    Handle<GameObject> speedBoostLeft;   // trails shown while a speed boost runs
    Handle<GameObject> speedBoostRight;
    Handle<NavMeshAgent> navMeshAgent;   // found on the object when unset
    Handle<Component> thiefRadarInstance;      // RadarLink
    Handle<Component> objectiveRadarInstance;  // RadarLink
    Handle<GameObject> hatMesh;             // the hat's mesh holder
    Handle<GameObject> skinnedMesh;         // the body's mesh
    Handle<GameObject> netTransform;        // scale 0 when put away
    Handle<GameObject> dottedIndicatorObj;  // shown during a chase; carries the net's trigger
    Handle<GameObject> cashSlotTransform;   // where cash and coupons fly to and from
    Handle<Component> joystick;             // JoystickInput; the HUD's, by the preference, when unset
    float rotateControlBy = -38.576f;       // joystick turn, degrees about the vertical
    float increaseDropAmountRate = 0.5f;    // seconds between two growths of the paying amount
    float freezeThiefCaughtDuration = 2;
    float distanceToThief = 5;              // stop this far before a caught thief
    std::vector<AssetAddress> pickingUpSFXList;
    std::vector<AssetAddress> droppingOffSFXList;
    std::vector<AssetAddress> cashDropOffSFX;
    std::vector<AssetAddress> cashPickUpSFX;
    float objectPickUpVolume = 1;
    float objectDropOffVolume = 1;
    float cashDropOffVolume = 1;
    float cashPickUpVolume = 1;
    // Wallet and levels
    std::vector<int> xpLevel;          // XP needed per rank
    int playerXP = 0;                  // nothing in the game raises these three
    int playerLevelXP = 0;
    int currentXPRequirement = 0;
    std::vector<int> stackUpgradePrice;      // price of carry levels 0 to 3
    std::vector<int> martMaxIdleIncomeList;  // idle-income ceiling, index 0 = Store1 .. 13 = Store14
    // Progress steps of each mart (not saved; the current mart's comes from its table at start).
    int mart1TotalMat = 100, mart2TotalMat = 100, mart3TotalMat = 83, mart4TotalMat = 118, mart5TotalMat = 115,
        mart6TotalMat = 101, mart7TotalMat = 99, mart8TotalMat = 93, mart9TotalMat = 110, mart10TotalMat = 109,
        mart11TotalMat = 113, mart12TotalMat = 120, mart13TotalMat = 92, mart14TotalMat = 101;
    int martChristTotalMat = 105, martCNYTotalMat = 85, martValTotalMat = 85, martEasTotalMat = 47,
        martAnnivTotalMat = 78;

    // ---------------------------------------------------------------- Saved record ("Player.es3")
    int numberOfProgressedLevel = 0;
    int mart1Completion = 0, mart2Completion = 0, mart3Completion = 0, mart4Completion = 0, mart5Completion = 0,
        mart6Completion = 0, mart7Completion = 0, mart8Completion = 0, mart9Completion = 0, mart10Completion = 0,
        mart11Completion = 0, mart12Completion = 0, mart13Completion = 0, mart14Completion = 0;
    int martAnnivCompletion = 0, martChristCompletion = 0, martCNYCompletion = 0, martValCompletion = 0,
        martEasCompletion = 0;
    bool firstDropOff = false;
    bool firstPickUp = false;
    int cashAmount = 0;
    int lifeTimeCashAmount = 0;  // cash earned in all
    int gemAmount = 0;           // saved; nothing else uses it
    int couponAmount = 0;        // mirrored in the preference "PCoup", which holds
    int highestExtraCash = 0;
    bool hasUnlockedVan = false;  // the van of mart 1 is bought: mart 2 is open
    bool hasUnlockedVanMart2 = false, hasUnlockedVanMart3 = false, hasUnlockedVanMart4 = false,
         hasUnlockedVanMart5 = false, hasUnlockedVanMart6 = false, hasUnlockedVanMart7 = false,
         hasUnlockedVanMart8 = false, hasUnlockedVanMart9 = false, hasUnlockedVanMart10 = false,
         hasUnlockedVanMart11 = false, hasUnlockedVanMart12 = false, hasUnlockedVanMart13 = false;
    bool hasCoffeeBeenRefunded = false;

    // ---------------------------------------------------------------- State
    int defaultCarryingLimit = 0;  // the editor's limit, kept at creation
    int highestExtraCashCap = 0;
    bool couponAmountZero = true;  // drives "PlayerCoupon"
    bool enableTriggerEvent = false;  // a tutorial task waits for the next carry upgrade
    std::string triggerEventName;
    bool fixedJoystick = false;
    Vec3 lastPlayPos;  // local position before map mode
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
    MySceneType currentSceneType = MySceneType::LoadingScene;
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
    // The saved record's fields, in the order written.
    void RecordFields(FieldVisitor& v);
    static void RegisterMethods(MethodTable& t);

    // ---------------------------------------------------------------- Wallet
    // One desk note (or a desk over its limit): + amount to cash and lifetime cash; no save.
    void AddCash(int amount) override;
    // A loose note: + 1 to both, the note flies to the cash slot.
    void HumanPickUpCash(MyObjectController& itemToPickUpObj, bool shouldDestroyAfterAnim);
    // A thief's dropped note: as a loose note, destroyed after its flight.
    void HumanPickUpCashFromThief(MyObjectController& cash);
    // A reward: + amount to both; burst and count-up; "PlayerCash"; the player file written.
    void GiveExtraCash(int amount, float delay);
    // Idle income and the rank screen: + amount to cash; the player file written.
    void GiveExtraCashImmediateSaveGame(int amount, float delay);
    // A desk's cash restore: + amount to cash, no animation; the player file written.
    void GiveExtraCashNoAnim(int amount);
    // Spends cash and writes the player file at once. Refused (false, nothing changes) for a negative
    // amount or more than the wallet holds.
    bool ReduceCashImmediateSave(int amount);
    void GiveExtraCoupon(int amount, float delay);
    // Spends coupons ("CouponSpend" with `usage`); refused (false) for a negative amount or more than held.
    bool ReduceCouponImmediateSave(int amount, std::string_view usage);
    // Once only.
    void RefundCoffee(int amount);
    int GetCashAmount() const { return cashAmount; }
    int GetCouponAmount() const { return couponAmount; }
    void UpdateCashText();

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
    // The player's carry rule: 33 to 36 for levels 0 to 3, 37 above; -1 for a negative level (unchanged).
    static int PlayerCarryLimitFor(int level);

    // ---------------------------------------------------------------- Record
    int GetMart1Completion() const { return mart1Completion; }
    int GetHighestExtraCash() const { return highestExtraCash; }
    // highestExtraCash only ratchets up.
    void SetHighestExtraCash(int inputExtraCash);
    int GetNumberOfProgressedLevel() const { return numberOfProgressedLevel; }
    void IncreaseNumberOfProgressLevel(int amount);
    // The current mart's steps (total) and steps made (progress), from its progress manager.
    void UpdateCompletionRate(int total, int progress);
    int GetCompletion(MySceneType sceneType) const;
    float GetCompletionRate(MySceneType sceneType) const;
    int GetMaxIdleIncome(MySceneType sceneType) const;
    int GetCurrentSceneMaxIdleIncome() const;
    // Whether a mart is open (the van of the mart before it is bought); the first mart always is. Only the
    // regular marts are opened by vans: any other scene answers false.
    bool HasUnlocked(MySceneType inputSceneType) const;
    // Whether the mart two before it is open, so that this one shows as next: true for the first two marts;
    // false for scenes that are not regular marts.
    bool HasUnlockedPreviousMart(MySceneType inputSceneType) const;
    void UnlockVan();
    void UnlockAllMarts();
    void UpdateHighestExtraCashCap();
    int GetHighestExtraCashWithCap() const;

    // ---------------------------------------------------------------- Saving
    // The record into the cached player file.
    void SaveData() override;
    void LoadData() override;
    // The record into the cache and the player file onto storage now.
    void SavePlayerFileNow();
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
    // Leaves play for the 3D map, the van standing at `position`; and back.
    void GoIntoMapMode(Vec3 position);
    void GoIntoPlayMode();
    // The van drives to another mart's marker.
    void GoToMart3D(Transform& inputMart);
    bool IsInMapMode() const;

    // ---------------------------------------------------------------- Thief chase
    void RunningWithNetToCatchThief();
    void CaughtThief(Transform& thiefTransform);
    void TurnOffChasingThiefMode();

    // ---------------------------------------------------------------- Tutorial and HUD hooks
    void SetTriggerWhenCompleted(std::string_view inputListener);
    void DeactivateTrigger();
    void SetFocusArrow(Transform& focusTransform);
    void DeactivateRadar();
    bool JoystickTutorialIsOn() const { return joystickTutorialOn; }
    void ShowHint();
    void PulsatingCouponWithDelay();

    // ---------------------------------------------------------------- Hats and skins
    // The chosen hat or skin put on the body; the cash text refreshed when asked.
    void UpdateHatPreference(bool shouldUpdateCash);
    void UpdateSkinPreference(bool shouldUpdateCash);

    // ---------------------------------------------------------------- Leaving the mart
    void DisappearForNextMart();
    void PlaySmokePuff();
    void EnableAudioListener();

    // ---------------------------------------------------------------- Speed boosts
    void BoostSpeedBy(float extraSpeed, float duration) override;
    void ResumeSpeed() override;

    // ---------------------------------------------------------------- What analytics and the run report read
    int CashAmount() const { return cashAmount; }
    int LifetimeCashAmount() const { return lifeTimeCashAmount; }
    int CouponAmount() const { return couponAmount; }
    int ProgressedLevelCount() const { return numberOfProgressedLevel; }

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
    CharacterHudLink* Hud() const;
    JoystickInput* Stick() const;
    void TakeJoystick(JoystickInput* input);
    ProgressManager* Progress() const;
    int* CompletionOf(MySceneType scene);
    const int* CompletionOf(MySceneType scene) const;
    int* TotalOf(MySceneType scene);
    const int* TotalOf(MySceneType scene) const;
    // The van flag of regular mart n (1 to 13), or null.
    bool* VanFlag(int martNumber);
    const bool* VanFlag(int martNumber) const;
    int SceneIndex() const;

    // Per-frame mat work
    void WorkInputMat(float dt);
    void PayCashMat(float dt);
    void CollectCashMats();
    void WorkOutputMats(float dt);
    // The cash-asking mat stood on that was entered last, or null.
    MatController* CashMatToPay() const;

    void ShowCash();
    void ShowCoupons();
    void CountUpCash(int from, int to, float delay);
    void StoreCoupons();
    void PlayRandom(const std::vector<AssetAddress>& clips, float volume);
    void SetStackSlotHidden(bool hidden);
    void ShowBody(bool body);

    double controlReturnAt_ = 0;
    bool controlHeldForGood_ = false;
    TweenHandle cashCountUp_;
    TweenHandle couponCountUp_;
};
