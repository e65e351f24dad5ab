/*
 * Adds a fourth line to the inherited three, so that the base class's cycle, which walks the lines
 * through Input(i), consumes four goods for each output.
 */
#include "game/stations/FactoryQuadInputController.h"

#include "game/stations/MatInputController.h"

PLUMBURY_REGISTER_COMPONENT(FactoryQuadInputController)

void FactoryQuadInputController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    GoodField(v, "inputObjectType_4", inputObjectType_4);
    v("factoryInputSlot_4", factoryInputSlot_4);
    v("inputTransform_4", inputTransform_4);
    v("matInputInstance_4", matInputInstance_4);
}

FactoryQuadInputController::InputLine FactoryQuadInputController::Input(int i) {
    // Other indexes go down the class chain until one class answers.
    if (i == 3) return {&inputObjectType_4, &matInputInstance_4, &currentObjectToProcess_4, &inputObject_4};
    return Super::Input(i);
}

int FactoryQuadInputController::HelpThreshold(int i) const {
    switch (i) {
        case 0: return 2;
        case 1: return 2;
        case 2: return 2;
        case 3: return 3;
        default: return -1;
    }
}
