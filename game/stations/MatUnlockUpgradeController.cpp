/*
 * Shows an unlock mat's price on a requirement card and keeps it up to date.
 * InitialiseMatUIForFirstUse obtains the card through InstantiateMatUI, switches it on, creates
 * its requirement and writes the first amount; UpdateMatUI rewrites that amount later. The card is
 * held in cwRequirementInstance until DisablingUI lets it go, and the methods that use it accept
 * that there may be none.
 */
#include "game/stations/MatUnlockUpgradeController.h"

#include <algorithm>
#include <cctype>

#include "game/hud/CWRequirementController.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/services/Localization.h"

PLUMBURY_REGISTER_COMPONENT(MatUnlockUpgradeController)

void MatUnlockUpgradeController::Fields(FieldVisitor& v) {
    MatActivateController::Fields(v);
    v("upgradeImage", upgradeImage);
    v("upgradeType", upgradeType);
    v("nextMartImageVariant", nextMartImageVariant);
    v("isMartVariant", isMartVariant);
}

void MatUnlockUpgradeController::SetUpgradeCard(std::string_view type, const AssetAddress& image) {
    upgradeType = std::string(type);
    upgradeImage = image;
}

// Case does not matter, and the four letters count anywhere in the name: "NextMart" matches, but
// so does "Smart". Keep this in mind when naming mat objects.
bool MatUnlockUpgradeController::IsNextMartVariant() const {
    std::string lower = gameObject().Name();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("mart") != std::string::npos;
}

void MatUnlockUpgradeController::ApplyLoadedRecord() {
    masterIsUnlocked = isUnlocked;
    // A saved 500 of 500 marks the mat as finished. 0 of 0 does not, because of the test above
    // zero, and neither does a mat that is paid but not yet completed.
    if (currentProgress >= objectTypeReq && currentProgress > 0 && !paidButNotCompleted_) isCompletedAndShouldBeTurnedOff = true;
    if (isCompletedAndShouldBeTurnedOff) masterIsCompletedAndShouldBeTurnedOff = true;
    lastProgressNumber = currentProgress;
}

void MatUnlockUpgradeController::OnExtraStart() {
    // The first mart's tutorial groups lead with their own arrows, not the card's.
    const GameManager* gm = GameManager::instance.Get();
    const int tutorial = static_cast<int>(MyVantor::ABTutorialType);
    const bool skipArrow = gm && gm->sceneIndex == 1 && (tutorial == 1 || tutorial == 2 || tutorial == 4);
    const bool arrow = enableArrowSlotWhenActivated;
    // The flag is lowered just for the base class's start and put back afterwards, so the setting
    // itself survives.
    if (skipArrow) enableArrowSlotWhenActivated = false;
    MatActivateController::OnExtraStart();
    enableArrowSlotWhenActivated = arrow;
}

void MatUnlockUpgradeController::InstantiateMatUI() {
    GameManager* gm = GameManager::instance.Get();
    CWRequirementController* card = cwRequirementInstance.Get();
    // A card already held is reset and used again. Otherwise the next mart's card is copied from
    // its template and other mats take one from the pool.
    if (card) {
        card->ResetForNewUse();
    } else if (gm) {
        if (IsNextMartVariant()) {
            isMartVariant = true;
            GameObject* original = gm->NextMartVariantUI.Get();
            Transform* canvas = gm->GetCanvasWorld();
            if (original && canvas) {
                canvas->gameObject().SetActive(true);
                GameObject* copy = Instantiate(*original, canvas);
                card = copy ? copy->GetComponent<CWRequirementController>() : nullptr;
            }
        } else {
            card = gm->GetPooledCommUI(CommUItype::UnlockWorkerUI);
        }
        cwRequirementInstance = card;
    }
    if (!card) {
        Log::Error("MatUnlockUpgradeController: " + gameObject().Name() + " has no card (no billboard template)");
        return;
    }
    if (GameObject* slot = requirementTextSlot.Get()) card->transform().SetPosition(slot->transform.Position());
    labelScale_ = card->transform().LocalScale();
    Tween::KillTweensOf(card->transform());
    // An empty upgradeImage leaves the card's picture and name alone. This holds for the next
    // mart's card too, although its picture, name and colour come from the game manager.
    if (!upgradeImage.Empty())
        if (auto* upgradeCard = dynamic_cast<CWUpgradeRequirementController*>(card)) {
            if (isMartVariant && gm) {
                upgradeCard->UpdateUpgradeImageTo(gm->GetNextMartIcon());
                upgradeCard->UpdateWorkerNameTextTo(gm->GetNextMartName());
                upgradeCard->UpdateTextColorTo(gm->GetNextMartColor());
            } else {
                upgradeCard->UpdateUpgradeImageTo(upgradeImage);
                upgradeCard->UpdateWorkerNameTextTo(Localization::Instance().Translate(upgradeType));
            }
        }
}

void MatUnlockUpgradeController::InitialiseMatUIForFirstUse() {
    InstantiateMatUI();
    if (CWRequirementController* card = cwRequirementInstance.Get()) {
        card->gameObject().SetActive(true);
        card->CreateRequirementFor(objectType);
    }
    UpdateMatUI(false);
}

void MatUnlockUpgradeController::UpdateMatUI(bool shouldAnimate) {
    CWRequirementController* card = cwRequirementInstance.Get();
    if (!card) return;
    // The amount follows the animated progress: a price of 500 with 120 counted so far shows 380.
    // The subtraction is done in long long so that it cannot overflow int.
    card->UpdateCWRequirement(0, std::to_string(static_cast<long long>(objectTypeReq) - CurrentProgressForAnim));
}

// Dropping the handle matters as much as hiding the card: the next InstantiateMatUI then fetches a
// card instead of resetting this one.
void MatUnlockUpgradeController::DisablingUI() {
    if (CWRequirementController* card = cwRequirementInstance.Get()) card->gameObject().SetActive(false);
    cwRequirementInstance.Reset();
}

GameObject* MatUnlockUpgradeController::LabelObject() const {
    CWRequirementController* card = cwRequirementInstance.Get();
    return card ? &card->gameObject() : nullptr;
}
