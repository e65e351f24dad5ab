#pragma once
// The chain builder's note on a station the progression table names: its price, where its unlock mat goes
// and the mat once built. Added at run time to each named station; a scene may also carry one to place
// the mat by a marker.

#include "game/mart/MasterController.h"
#include "platform/core/Engine.h"

class MatActivateController;

class ProgressionDataItem : public Component {
    PLUMBURY_COMPONENT(ProgressionDataItem, Component)
public:
    bool isUnlocked = false;
    // The price in cash; -1 until the table is read (a negative price keeps the mat's own).
    int cost = -1;
    // Optional placement marker, a child of the station; the mat takes its pose and the marker goes.
    Handle<GameObject> matPos;
    // The mat's offset in the station's local space (the marker's world position once one was used).
    Vec3 matOffset{0, 0, 0};
    // The station's unlock mat once built; it stays for the scene's life.
    Handle<MasterController> matActivate;

    void Fields(FieldVisitor& v) override;

    // Switches the mat on as the chain's open step; a mat already paid in full shows its targets again and
    // is switched off.
    void Unlock();

    // The mat seen as an unlock mat; null before it is built.
    MatActivateController* Mat() const;
};
