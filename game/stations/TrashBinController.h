#pragma once
// A trash bin: the model behind a trash mat and the place where a stock-filling worker stands to throw
// away what it cannot deliver.

#include "platform/core/Engine.h"

class MatTrashController;

class TrashBinController : public Component {
    PLUMBURY_COMPONENT(TrashBinController, Component)
public:
    Vec3 originalScale{1, 1, 1};  // not used
    Handle<GameObject> workerSlot;  // where a worker stands to drop goods
    // The bin's mat; set by the mat at its start.
    Handle<MatTrashController> matTrash;

    void Fields(FieldVisitor& v) override;

    // A carrier stepped on or off the bin's mat.
    virtual void SteppedOn() {}
    virtual void SteppedAway() {}
};
