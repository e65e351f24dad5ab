/*
 * Writes the texts of an unlock mat's label and chooses which label variant is shown.
 * MatActivateUI holds three variants and keeps the chosen one in currentMatUI; UpdateMatType
 * switches variants and passes the kind on, and later cash texts go to that variant alone. Choose
 * the kind before sending the cash text, because a switch does not carry the text over.
 */
#include "game/stations/MatUI.h"

#include "game/mart/GameManager.h"
#include "game/stations/MatActivateUI.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(MatUI)
PLUMBURY_REGISTER_COMPONENT(MatUINextMart)
PLUMBURY_REGISTER_COMPONENT(MatUIText)
PLUMBURY_REGISTER_COMPONENT(MatActivateUI)

void MatUI::Fields(FieldVisitor& v) { v("cashTMP", cashTMP); }

void MatUI::UpdateRemainingCash(const std::string& cashText) {
    if (Label* label = cashTMP.Get()) label->SetText(cashText);
}

void MatUINextMart::Fields(FieldVisitor& v) {
    MatUI::Fields(v);
    v("nextMartNameTMP", nextMartNameTMP);
}

// The name is written once, at start, and the label keeps its text if there is no game manager by
// then.
void MatUINextMart::Start() {
    Label* label = nextMartNameTMP.Get();
    GameManager* gm = GameManager::instance.Get();
    if (label && gm) label->SetText(gm->GetNextMartName());
}

void MatUIText::Fields(FieldVisitor& v) {
    MatUI::Fields(v);
    v("matTypeTMP", matTypeTMP);
}

const char* MatUIText::WordFor(MatActivateType type) {
    switch (type) {
        case MatActivateType::Plant: return "Plant";
        case MatActivateType::Shelf: return "Shelf";
        case MatActivateType::Machine: return "Machine";
        case MatActivateType::Animal: return "Animal";
        case MatActivateType::Cashier: return "Cashier";
        case MatActivateType::Truck: return "Truck";
        // Standard, StoreTile and NextMart end here, and the empty word makes UpdateMatType keep
        // the label's present text.
        default: return "";
    }
}

void MatUIText::UpdateMatType(MatActivateType inputMatType) {
    const std::string word = WordFor(inputMatType);
    if (Label* label = matTypeTMP.Get(); label && !word.empty()) label->SetText(word);
}

void MatActivateUI::Fields(FieldVisitor& v) {
    v("cashTMP", cashTMP);
    v("standardMat", standardMat);
    v("detailedMat", detailedMat);
    v("storeTileMat", storeTileMat);
}

void MatActivateUI::UpdateMatType(MatActivateType inputMatType) {
    // All variants go off before one comes on, so changing the kind never leaves two labels
    // showing.
    for (MatUI* variant : {standardMat.Get(), detailedMat.Get(), storeTileMat.Get()})
        if (variant) variant->gameObject().SetActive(false);
    // Every kind other than StoreTile and Standard gets the detailed variant, so Plant and
    // NextMart both land there.
    currentMatUI = inputMatType == MatActivateType::StoreTile ? storeTileMat
                   : inputMatType == MatActivateType::Standard ? standardMat
                                                               : detailedMat;
    if (MatUI* variant = currentMatUI.Get()) {
        variant->gameObject().SetActive(true);
        variant->UpdateMatType(inputMatType);
    }
}

void MatActivateUI::UpdateRemainingCash(const std::string& cashText) {
    if (MatUI* variant = currentMatUI.Get()) variant->UpdateRemainingCash(cashText);
}
