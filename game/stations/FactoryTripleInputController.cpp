/*
 * Adds a third line to a station whose cycle is run by the base class, with help thresholds of its
 * own.
 */
#include "game/stations/FactoryTripleInputController.h"

#include "game/stations/MatInputController.h"

PLUMBURY_REGISTER_COMPONENT(FactoryTripleInputController)

void FactoryTripleInputController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    GoodField(v, "inputObjectType_3", inputObjectType_3);
    v("factoryInputSlot_3", factoryInputSlot_3);
    v("inputTransform_3", inputTransform_3);
    v("matInputInstance_3", matInputInstance_3);
}

FactoryTripleInputController::InputLine FactoryTripleInputController::Input(int i) {
    // Lines count from 0, so 2 is the third; other indexes are left to the parent class.
    if (i == 2) return {&inputObjectType_3, &matInputInstance_3, &currentObjectToProcess_3, &inputObject_3};
    return Super::Input(i);
}

int FactoryTripleInputController::HelpThreshold(int i) const {
    switch (i) {
        case 0: return 2;
        case 1: return 2;
        case 2: return 3;
        default: return -1;
    }
}
