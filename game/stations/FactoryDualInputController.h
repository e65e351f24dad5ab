#pragma once
// A machine with two inputs: one good from each mat per cycle; no sound on input.
// Production starts once every input mat has a good waiting.

#include "game/stations/FactoryInputProduceController.h"

class FactoryDualInputController : public FactoryInputProduceController {
    PLUMBURY_COMPONENT(FactoryDualInputController, FactoryInputProduceController)
public:
    // Editor-set: the second input. Consumed goods all go to factoryInputSlot; the slot and transform
    // of this input are carried for the scenes.
    MyObjectType inputObjectType_2 = MyObjectType::Wheat;
    Handle<GameObject> factoryInputSlot_2;
    Handle<GameObject> inputTransform_2;
    Handle<MatInputController> matInputInstance_2;

    // State
    Handle<MyObjectController> inputObject_2;
    int currentObjectToProcess_2 = 0;

    void Fields(FieldVisitor& v) override;

    int InputCount() const override { return 2; }
    InputLine Input(int i) override;

protected:
    bool PlaysSoundOnInput() const override { return false; }
    // Workers are asked for mat 1 or 2 at 2 goods or fewer.
    int HelpThreshold(int i) const override;
};
