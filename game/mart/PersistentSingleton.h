#pragma once
// The rule shared by the app-wide components of the loading scene (GameSingleton, MyVantor, SoundManager,
// MyAdsManager, HatManager, SkinManager): the first one of its class survives every scene load and becomes
// the class's instance; one created later (the loading scene loaded again) removes itself before touching
// any state.

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

class PersistentSingleton {
public:
    // What a duplicate removes: its whole object, or only itself (SoundManager shares its object with
    // components that must stay).
    enum class Duplicate { DestroyObject, DestroyComponent };

    // Call first in the creation step. Returns true when `self` is now the instance (its root object is
    // marked to survive scene loads); false for a duplicate, which is queued for destruction and must
    // return at once.
    template <class T>
    static bool Claim(Handle<T>& instance, T& self, Duplicate duplicate = Duplicate::DestroyObject) {
        T* current = instance.Get();
        if (current && current != &self) {
            if (duplicate == Duplicate::DestroyComponent) Destroy(static_cast<Component*>(&self));
            else Destroy(&self.gameObject());
            return false;
        }
        instance = Handle<T>(&self);
        DontDestroyOnLoad(&self.gameObject());
        return true;
    }
};
