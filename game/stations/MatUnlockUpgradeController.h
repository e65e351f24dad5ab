#pragma once
// An unlock mat with a requirement card instead of a price label: the picture and name of what it unlocks
// (a hired worker or cashier; the next mart for the van, whose object name holds "mart") and the cash
// still needed.

#include <string>
#include <string_view>

#include "game/stations/MatActivateController.h"

class CWRequirementController;

class MatUnlockUpgradeController : public MatActivateController {
    PLUMBURY_COMPONENT(MatUnlockUpgradeController, MatActivateController)
public:
    Handle<CWRequirementController> cwRequirementInstance;  // the card in use
    AssetAddress upgradeImage;
    std::string upgradeType;  // the localization term of the name shown
    AssetAddress nextMartImageVariant;  // not used
    bool isMartVariant = false;

    void Fields(FieldVisitor& v) override;
    void SetUpgradeCard(std::string_view type, const AssetAddress& image) override;
    void UpdateMatUI(bool shouldAnimate) override;
    void DisablingUI() override;
    void CheckIfNextItemIsUnlockedBeforeTurningOff() override {}
    // The van's card (the mat's object name holds "mart").
    bool IsNextMartVariant() const;

protected:
    void InitialiseMatUIForFirstUse() override;
    void InstantiateMatUI() override;
    void ApplyLoadedRecord() override;
    GameObject* LabelObject() const override;
    void OnExtraStart() override;
};
