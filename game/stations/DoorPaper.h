#pragma once
// A sliding door whose leaves move apart along X instead of shrinking.

#include "game/stations/DoorSlidingController.h"

class DoorPaper : public DoorSlidingController {
    PLUMBURY_COMPONENT(DoorPaper, DoorSlidingController)
public:
    static constexpr float kSlideDistance = 9.7f;  // local units each leaf moves aside

    void OpenDoor() override;
    void CloseDoor() override;
};
