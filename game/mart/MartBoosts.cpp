/*
 * Looks station ids up as boost receivers at the time of each call; the unlocked and active
 * lookups apply their own test, then leave the rest to Receiver.
 */
#include "game/mart/MartBoosts.h"

MartBoostReceiver* MartBoosts::Receiver(ObjectId id) {
    Object* o = Object::Find(id);
    auto* c = dynamic_cast<Component*>(o);
    // An object already queued for destruction counts as gone.
    if (!c || c->gameObject().IsDestroyQueued()) return nullptr;
    return dynamic_cast<MartBoostReceiver*>(o);
}

MartBoostReceiver* MartBoosts::UnlockedReceiver(ObjectId id) {
    auto* station = dynamic_cast<MasterController*>(Object::Find(id));
    if (!station || !station->masterIsUnlocked) return nullptr;
    return Receiver(id);
}

MartBoostReceiver* MartBoosts::ActiveReceiver(ObjectId id) {
    auto* c = dynamic_cast<Component*>(Object::Find(id));
    if (!c || !c->gameObject().ActiveInHierarchy()) return nullptr;
    return Receiver(id);
}
