#pragma once
// The cash pile of a cashier desk: notes paid by customers are laid in a grid of 10 places by 8 layers and
// handed to the player one per frame. At most 80 notes are drawn (the 81st onward join hidden) and at most
// 240 kept (the 241st onward are switched off instead of joining; the desk's own count keeps them).

#include "platform/visuals/MeshRenderer.h"
#include "game/stations/MatOutputController.h"

class CashierController;

class MatCashOutputController : public MatOutputController {
    PLUMBURY_COMPONENT(MatCashOutputController, MatOutputController)
public:
    static constexpr float kLayerHeight = 1.2f;  // world units between two layers
    static constexpr int kShownNotes = 80;

    // Editor-set
    Handle<CashierController> cashierInstance;  // the desk whose cash this is
    int maxHeight = 8;                  // layers [>= 1]
    int slotPerHeight = 10;             // notes per layer [>= 1]
    // The desk's model: paid notes are animated only while a camera sees it.
    Handle<MeshRenderer> cashierMesh;
    int _cashLimitOnDesk = 240;

    // State
    int slotHeight = 0;  // layer of the note being placed
    Handle<SlotController> outputSlot;
    Handle<MyObjectController> tempCash;
    // Notes placed since the scene started, lowered as notes leave and never above 240 after a removal.
    int cashIndex = 0;
    int indexToReturn = 0;  // place index of the note being placed

    void Fields(FieldVisitor& v) override;

    // One note paid onto the pile, from `spawnPosition` (world). Without animation (restacking at start) it
    // lands at once and stays drawn. Gives the note, or null when the mart has no goods pool.
    MyObjectController* CustomerGiveCash(Vec3 spawnPosition, bool withAnim);
    // A note left the pile (collected by the player). A note that is not on the pile changes nothing, so
    // it cannot drain the desk.
    void RemoveCash(MyObjectController& note);

    // MatOutputController
    // Grid placement by cashIndex: place cashIndex mod 10, layer (cashIndex div 10) mod 8; an index past
    // the places takes the last place. Null for a pile without places.
    SlotController* GetNextOutputSlotController() override;
    void GetCash(Vec3 pos, PlayerController& playerInstance) override;
    // A thief takes the top note: as a collection.
    void RemoveLastObject() override;

protected:
    void Start() override;
};
