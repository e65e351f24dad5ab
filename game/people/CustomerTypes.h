#pragma once
// The shopper's kinds and states.

#include "platform/core/Fields.h"

enum class CustomerType { Normal, AdBoosted };
PLUMBURY_ENUM_NAMES(CustomerType, "Normal", "AdBoosted");

// GotStuckAndDivert and WaitingForShelfQueueSlot are never entered; NotWantingToPayAndIsGoingHome is never
// entered but counts as going home.
enum class CustomerState {
    PickingOrder,
    GotStuckAndDivert,
    GoingToCashier,
    InCashierQueue,
    InCashierReadyToPay,
    StartPackingProcess,
    NotWantingToPayAndIsGoingHome,
    CompletedPaymentAndIsGoingHome,
    WaitingForCashierQueueSlot,
    WaitingForShelfQueueSlot,
    ReachedHome,
};
PLUMBURY_ENUM_NAMES(CustomerState, "PickingOrder", "GotStuckAndDivert", "GoingToCashier", "InCashierQueue",
                    "InCashierReadyToPay", "StartPackingProcess", "NotWantingToPayAndIsGoingHome",
                    "CompletedPaymentAndIsGoingHome", "WaitingForCashierQueueSlot", "WaitingForShelfQueueSlot",
                    "ReachedHome");
