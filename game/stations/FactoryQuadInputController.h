#pragma once
// A machine with four inputs; no sound on input and no production effect.
// Production starts once every input mat has a good waiting.

#include "game/stations/FactoryTripleInputController.h"

class FactoryQuadInputController : public FactoryTripleInputController {
    PLUMBURY_COMPONENT(FactoryQuadInputController, FactoryTripleInputController)
public:
    // Editor-set: the fourth input. Consumed goods all go to factoryInputSlot; the slot and transform
    // of this input are carried for the scenes.
    MyObjectType inputObjectType_4 = MyObjectType::Wheat;
    Handle<GameObject> factoryInputSlot_4;
    Handle<GameObject> inputTransform_4;
    Handle<MatInputController> matInputInstance_4;

    // State
    Handle<MyObjectController> inputObject_4;
    int currentObjectToProcess_4 = 0;

    void Fields(FieldVisitor& v) override;

    int InputCount() const override { return 4; }
    InputLine Input(int i) override;

protected:
    bool PlaysSoundOnInput() const override { return false; }
    bool UsesProductionPS() const override { return false; }
    // Workers are asked for mats 1 to 3 at 2 goods or fewer, mat 4 at 3 or fewer.
    int HelpThreshold(int i) const override;
};
