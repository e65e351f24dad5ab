#pragma once
// A machine with three inputs; no sound on input and no production effect.
// Production starts once every input mat has a good waiting.

#include "game/stations/FactoryDualInputController.h"

class FactoryTripleInputController : public FactoryDualInputController {
    PLUMBURY_COMPONENT(FactoryTripleInputController, FactoryDualInputController)
public:
    // Editor-set: the third input. Consumed goods all go to factoryInputSlot; the slot and transform
    // of this input are carried for the scenes.
    MyObjectType inputObjectType_3 = MyObjectType::Wheat;
    Handle<GameObject> factoryInputSlot_3;
    Handle<GameObject> inputTransform_3;
    Handle<MatInputController> matInputInstance_3;

    // State
    Handle<MyObjectController> inputObject_3;
    int currentObjectToProcess_3 = 0;

    void Fields(FieldVisitor& v) override;

    int InputCount() const override { return 3; }
    InputLine Input(int i) override;

protected:
    bool PlaysSoundOnInput() const override { return false; }
    bool UsesProductionPS() const override { return false; }
    // Workers are asked for mats 1 and 2 at 2 goods or fewer, mat 3 at 3 or fewer.
    int HelpThreshold(int i) const override;
};
