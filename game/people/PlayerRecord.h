#pragma once
// The player's record that outlives a mart, a part of the player's object beside PlayerHumanController:
// progress per mart, the van flags that open the next mart, the idle-income ceilings and the highest extra
// cash seen. It owns the player's entry in "Player.es3", saved under the object's plain name, which also
// holds the wallet's amounts (PlayerWallet) and the player's carry and speed levels, in the order below.

#include <vector>

#include "game/mart/SaveFiles.h"
#include "game/mart/SceneTypes.h"
#include "platform/core/Engine.h"

class PlayerHumanController;

class PlayerRecord : public Component {
    PLUMBURY_COMPONENT(PlayerRecord, Component)
public:
    static constexpr const char* kPlayerFile = SaveFiles::kPlayer;
    static constexpr const char* kLifetimeCashKey = "<lifeTimeCashAmount>k__BackingField";

    // ---------------------------------------------------------------- Editor-set
    std::vector<int> martMaxIdleIncomeList;  // idle-income ceiling, index 0 = Store1 .. 13 = Store14

    // ---------------------------------------------------------------- Saved record ("Player.es3")
    // Which completion field a scene has is its row of the mart table.
    int numberOfProgressedLevel = 0;
    int mart1Completion = 0, mart2Completion = 0, mart3Completion = 0, mart4Completion = 0, mart5Completion = 0,
        mart6Completion = 0, mart7Completion = 0, mart8Completion = 0, mart9Completion = 0, mart10Completion = 0,
        mart11Completion = 0, mart12Completion = 0, mart13Completion = 0, mart14Completion = 0;
    int martAnnivCompletion = 0, martChristCompletion = 0, martCNYCompletion = 0, martValCompletion = 0,
        martEasCompletion = 0;
    bool firstDropOff = false;
    bool firstPickUp = false;
    int highestExtraCash = 0;
    bool hasUnlockedVan = false;  // the van of mart 1 is bought: mart 2 is open
    bool hasUnlockedVanMart2 = false, hasUnlockedVanMart3 = false, hasUnlockedVanMart4 = false,
         hasUnlockedVanMart5 = false, hasUnlockedVanMart6 = false, hasUnlockedVanMart7 = false,
         hasUnlockedVanMart8 = false, hasUnlockedVanMart9 = false, hasUnlockedVanMart10 = false,
         hasUnlockedVanMart11 = false, hasUnlockedVanMart12 = false, hasUnlockedVanMart13 = false;
    bool hasCoffeeBeenRefunded = false;
    // Cash paid for upgrade levels in every mart; written with the wallet, so that a spend and its count
    // always reach storage together.
    int cashSpentOnUpgrades = 0;

    // ---------------------------------------------------------------- State
    int highestExtraCashCap = 0;
    MySceneType currentSceneType = MySceneType::LoadingScene;

    void Fields(FieldVisitor& v) override;
    // The record's fields, in the order written: the wallet's and the player's levels in their places.
    void RecordFields(FieldVisitor& v);

    // ---------------------------------------------------------------- Saving
    // In the player's creation step: the save key, the autosave's broadcast, the record from the file.
    void LoadData();
    // The record into the cached player file.
    void SaveData();
    // The record into the cache and the player file onto storage now.
    void SavePlayerFileNow();

    // ---------------------------------------------------------------- Progress
    int GetMart1Completion() const { return mart1Completion; }
    int GetNumberOfProgressedLevel() const { return numberOfProgressedLevel; }
    void IncreaseNumberOfProgressLevel(int amount);
    // The current mart's steps (total) and steps made (progress), from its progress manager.
    void UpdateCompletionRate(int total, int progress);
    int GetCompletion(MySceneType sceneType) const;
    float GetCompletionRate(MySceneType sceneType) const;

    // ---------------------------------------------------------------- Marts opened and idle income
    // Whether a mart is open (the van of the mart before it is bought); the first mart always is. A scene
    // that is not a regular mart answers by the thirteenth mart's van.
    bool HasUnlocked(MySceneType inputSceneType) const;
    // Whether the mart two before it is open, so that this one shows as next: true for the first two marts;
    // a scene that is not a regular mart answers by the twelfth mart's van.
    bool HasUnlockedPreviousMart(MySceneType inputSceneType) const;
    void UnlockVan();
    void UnlockAllMarts();
    int GetMaxIdleIncome(MySceneType sceneType) const;
    int GetCurrentSceneMaxIdleIncome() const;

    // ---------------------------------------------------------------- Extra cash
    int GetHighestExtraCash() const { return highestExtraCash; }
    // highestExtraCash only ratchets up.
    void SetHighestExtraCash(int inputExtraCash);
    void UpdateHighestExtraCashCap();
    int GetHighestExtraCashWithCap() const;

    // ---------------------------------------------------------------- Mart start
    // The current scene becomes the record's; Store13 opens its own van flag; reminders are armed once
    // the first van is bought.
    void OnMartStart();
    // The running scene's build index.
    int SceneIndex() const;

private:
    PlayerHumanController* Owner() const;
    // The scene's completion field in the record, or null when it keeps none.
    int* CompletionOf(MySceneType scene);
    const int* CompletionOf(MySceneType scene) const;
    // The scene's progress steps: this mart's from its table once told, else the mart table's default.
    int TotalOf(MySceneType scene) const;
    // The van flag of regular mart n (1 to 13), or null.
    bool* VanFlag(int martNumber);
    const bool* VanFlag(int martNumber) const;

    int currentSceneTotal_ = -1;  // steps of this scene's mart from its own table; -1 until told
};
