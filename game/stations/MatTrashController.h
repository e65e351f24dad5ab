#pragma once
// The mat in front of a trash bin: takes any good, without limit and without counting, and flies it into
// the bin, which returns it to its pool.

#include "game/stations/MatController.h"
#include "game/stations/TrashBinController.h"

class MatTrashController : public MatController {
    PLUMBURY_COMPONENT(MatTrashController, MatController)
public:
    // Editor-set
    Handle<TrashBinController> trashBinInstance;

    void Fields(FieldVisitor& v) override;

    // MatController
    bool CheckSlot(MyObjectType inputObjectType) override { return true; }
    // The good flies to the mat's place (always the first: the slot index never moves) and is switched
    // off when it gets there. Its own running moves are stopped first, so a good still flying from a
    // carrier's stack cannot finish that move on top of this one.
    void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) override;
    void InitialiseMatUIForFirstUse() override {}
    void SteppedOn() override;
    void SteppedAway() override;
    // The mat's own start: the bin learns of it, then the places are found.
    void StartMethod() override;

protected:
    void OnExtraStart() override;
};
