#pragma once
// The kinds of tutorial task. Mats receive one when a task asks them to fire an event, and again when the
// task is done, so the store layer holds the enumeration that the tasks (screens) use.

#include "platform/core/Fields.h"

enum class TaskAction {
    CompletingMatActivate,
    PickUpFromMatOutput,
    DropOffToMatInput,
    ProductionToMatoutputInputManual,
    DropOffToShelf,
    WaitingForObjectsGivenInMatoutput,
    CheckoutCustomer,
    WaitingForCustomerQueueInCashier,
    WaitingForMatActivateToComplete,
    UpgradePlayer,
    ProductionToMatoutput,
    UpgradePorter,
    WaitingForEnoughPlayerCash,
};
PLUMBURY_ENUM_NAMES(TaskAction, "CompletingMatActivate", "PickUpFromMatOutput", "DropOffToMatInput",
                    "ProductionToMatoutputInputManual", "DropOffToShelf", "WaitingForObjectsGivenInMatoutput",
                    "CheckoutCustomer", "WaitingForCustomerQueueInCashier", "WaitingForMatActivateToComplete",
                    "UpgradePlayer", "ProductionToMatoutput", "UpgradePorter", "WaitingForEnoughPlayerCash");
