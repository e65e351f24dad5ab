/*
 * Counts the carriers inside the trigger and works the car's lid from that count. With two
 * carriers the count goes 1, 2, 1, 0: OpenTrunk is called on both entries, CloseTrunk just on the
 * last exit.
 */
#include "game/stations/CarTrunkRadarController.h"

#include "game/stations/CarAgentController.h"
#include "platform/physics/Physics.h"

PLUMBURY_REGISTER_COMPONENT(CarTrunkRadarController)

void CarTrunkRadarController::Fields(FieldVisitor& v) { v("carAgentInstance", carAgentInstance); }

void CarTrunkRadarController::Awake() {
    if (!carAgentInstance) carAgentInstance = Handle<CarAgentController>(GetComponentInParent<CarAgentController>(true));
}

void CarTrunkRadarController::OnTriggerEnter(Collider& other) {
    // Entry and exit must test the same layer, or the count would drift and the lid would stop
    // matching who is inside.
    if (other.gameObject().Layer() != kCarrierLayer) return;
    ++numberOfPlayersOrCustomers;
    if (CarAgentController* car = carAgentInstance.Get(); car && numberOfPlayersOrCustomers > 0) car->OpenTrunk();
}

void CarTrunkRadarController::OnTriggerExit(Collider& other) {
    if (other.gameObject().Layer() != kCarrierLayer) return;
    --numberOfPlayersOrCustomers;
    if (CarAgentController* car = carAgentInstance.Get(); car && numberOfPlayersOrCustomers <= 0) car->CloseTrunk();
}
