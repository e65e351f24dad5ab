/*
 * Adds a second input line to the machine it extends, which reaches each line by index through
 * Input.
 */
#include "game/stations/FactoryDualInputController.h"

#include "game/stations/MatInputController.h"

PLUMBURY_REGISTER_COMPONENT(FactoryDualInputController)

void FactoryDualInputController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    GoodField(v, "inputObjectType_2", inputObjectType_2);
    v("factoryInputSlot_2", factoryInputSlot_2);
    v("inputTransform_2", inputTransform_2);
    v("matInputInstance_2", matInputInstance_2);
}

// The pointers lead to this object's own members, so writes through them change its state; other
// indices go to the base.
FactoryDualInputController::InputLine FactoryDualInputController::Input(int i) {
    if (i == 1) return {&inputObjectType_2, &matInputInstance_2, &currentObjectToProcess_2, &inputObject_2};
    return Super::Input(i);
}

int FactoryDualInputController::HelpThreshold(int i) const {
    switch (i) {
        case 0: return 2;
        case 1: return 2;
        default: return -1;
    }
}
