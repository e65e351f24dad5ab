#pragma once
// An automatic door: its trigger counts the bodies in it (carriers, customers, thieves) and opens while
// any is there. The leaves shrink along X to open and grow back after a pause to close; a body that
// arrives while it closes opens it again at once.

#include "platform/core/Engine.h"

class DoorSlidingController : public Component {
    PLUMBURY_COMPONENT(DoorSlidingController, Component)
public:
    static constexpr int kCarrierLayer = 8;
    static constexpr int kCustomerLayer = 12;
    static constexpr int kThiefLayer = 15;

    // Editor-set
    Handle<GameObject> leftDoor;
    Handle<GameObject> rightDoor;

    int numberOfPlayersOrCustomers = 0;
    float originalLeftDoorXpos = 0;   // local X of the leaves at creation
    float originalRightDoorXpos = 0;
    bool isDoorFullyOpen = false;     // set on opening, not read

    void Fields(FieldVisitor& v) override;

    // Opening kills the leaves' running moves; closing does not, so a close waiting out its pause is
    // cancelled by the next opening.
    virtual void OpenDoor();
    virtual void CloseDoor();

    // Layers whose bodies open doors.
    static bool CountsForDoors(int layer);

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
