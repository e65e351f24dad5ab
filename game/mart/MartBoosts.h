#pragma once
// The mart-wide boosts, run over the progress record's station lists (ProgressManager keeps the lists and
// forwards its boost operations here). Lists hold handles of any station class; members that are gone, or
// that do not take boosts, are skipped.

#include "game/mart/MartLinks.h"
#include "game/mart/MasterController.h"

class MartBoosts {
public:
    // Cashier desks: the glow and doubled pay of the cash booster, on every unlocked desk.
    template <class List>
    static void ActivateCashierBoostParticle(const List& cashierDeskList, float duration) {
        for (const auto& h : cashierDeskList)
            if (MartBoostReceiver* r = UnlockedReceiver(h.Id())) r->BoostCashier(duration);
    }
    template <class List>
    static void DeactivateCashierBoostParticle(const List& cashierDeskList) {
        for (const auto& h : cashierDeskList)
            if (MartBoostReceiver* r = UnlockedReceiver(h.Id())) r->ResumeToNormal();
    }

    // Every factory of the unlocked list (the list holds only unlocked ones).
    template <class List>
    static void SpeedUpAllFactoryBy(const List& factoryUnlockedList, float amount, float duration) {
        for (const auto& h : factoryUnlockedList)
            if (MartBoostReceiver* r = Receiver(h.Id())) r->SpeedUpFactoryBy(amount, duration);
    }

    // Active shelf workers, then chefs, then farmers, then hired cashiers (which take only the duration).
    template <class Shelves, class Chefs, class Farmers, class Cashiers>
    static void SpeedUpAllWorkersBy(const Shelves& shelfWorkers, const Chefs& chefs, const Farmers& farmers,
                                    const Cashiers& hiredCashiers, float amount, float duration) {
        for (const auto& h : shelfWorkers)
            if (MartBoostReceiver* r = ActiveReceiver(h.Id())) r->BoostSpeedBy(amount, duration);
        for (const auto& h : chefs)
            if (MartBoostReceiver* r = ActiveReceiver(h.Id())) r->BoostSpeedBy(amount, duration);
        for (const auto& h : farmers)
            if (MartBoostReceiver* r = ActiveReceiver(h.Id())) r->BoostSpeedBy(amount, duration);
        for (const auto& h : hiredCashiers)
            if (MartBoostReceiver* r = ActiveReceiver(h.Id())) r->BoostWorkingSpeed(duration);
    }

private:
    static MartBoostReceiver* Receiver(ObjectId id);
    // Only a station whose unlocked mirror is set.
    static MartBoostReceiver* UnlockedReceiver(ObjectId id);
    // Only a station whose object is active in the hierarchy.
    static MartBoostReceiver* ActiveReceiver(ObjectId id);
};
