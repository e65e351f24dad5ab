/*
 * Carries one good from place to place by tweening its transform, and tells the carrier, basket,
 * car, factory or cash pile concerned when it arrives. A pick-up frees the good's place, while a
 * move stores what its ending needs in fields or in the callback itself. Landing callbacks look
 * the good up again through a handle, because it may be destroyed in flight. isObjectVisible
 * decides whether several of the container moves are animated, and pickedUp keeps a note from
 * being taken twice. The fields hold the data of one move at a time, so a reused good has to pass
 * through ResetObjectForPooling first.
 */
#include "game/goods/MyObjectController.h"

#include "game/people/MatCustomer.h"
#include "game/stations/MatCar.h"

#include "platform/storage/Prefs.h"
#include "game/stations/FactoryController.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatController.h"
#include "game/goods/MyObjectManager.h"
#include "game/people/PlayerController.h"
#include "game/stations/SlotController.h"

PLUMBURY_REGISTER_COMPONENT(MyObjectController)

namespace {
// Pick-up moves onto a stack.
constexpr float kFishJumpPower = 5;
constexpr float kFishJumpDuration = 0.4f;
// Ends 0.05 s before the 0.4 s jump, so a fish already lies straight on the stack when it lands.
constexpr float kFishTurnDuration = 0.35f;
constexpr float kSlideDuration = 0.15f;
constexpr float kPlayerJumpDuration = 0.5f;
// Container moves turn over this long when visible.
constexpr float kContainerTurnDuration = 0.5f;
// Cash flights to the player.
constexpr float kCashFlightDuration = 0.2f;
// Delay and shrink add up to the flight: 0.1 + 0.1 = 0.2 s. The note therefore vanishes as it
// arrives; if one of the three changes, the others have to follow.
constexpr float kCashShrinkDelay = 0.1f;
constexpr float kCashShrinkDuration = 0.1f;
}  // namespace

// Covers the editor-set values; the run-time state is left out and starts from its defaults.
void MyObjectController::Fields(FieldVisitor& v) {
    v("myObjectType", myObjectType);
    v("objectHeight", objectHeight);
    v("mesh_renderer", mesh_renderer);
}

// Delayed calls go by name, so these strings must match the ones given to Invoke and CancelInvoke.
// A mismatch would leave an unseen move without its landing callback.
void MyObjectController::RegisterMethods(MethodTable& t) {
    t.Bind("SetPickUpFalse", &MyObjectController::SetPickUpFalse);
    t.Bind("AfterMatCustomerMove", &MyObjectController::AfterMatCustomerMove);
    t.Bind("OnCompleteMoveLocallyForFactory", &MyObjectController::OnCompleteMoveLocallyForFactory);
}

void MyObjectController::Awake() {
    // ResetScale returns to scale one, whatever scale the object was placed with.
    originalScale = vectorOne;
    if (!mesh_renderer) mesh_renderer = Handle<MeshRenderer>(GetComponent<MeshRenderer>());
}

// ---------------------------------------------------------------- Pick-up and reset

void MyObjectController::GetPickedUpByPlayer() {
    if (isDroppedFromThief) {
        // Cleared at once, so a later pick-up of the same note skips the search for the spin.
        isDroppedFromThief = false;
        // The idle spin of a loose coin belongs to the screens' effects; it is found by its name.
        if (Component* spin = gameObject().GetComponentByName("CoinIdleController")) Destroy(spin);
    }
    TakeFromPlace();
}

// The place and the factory are told while their handles are still set. The handles are then
// dropped, so a second pick-up cannot free a place that another good has taken since.
void MyObjectController::TakeFromPlace() {
    pickedUp = true;
    if (SlotController* slot = slotControllerInstance.Get()) slot->SlotReset();
    if (auto* factory = producedFactoryInstance.Get()) factory->GetPickedUp();
    slotControllerInstance.Reset();
    producedFactoryInstance.Reset();
}

void MyObjectController::SetPickUpFalse() { pickedUp = false; }

// CancelInvoke without a name drops every waiting call, SetPickUpFalse included. The scale
// sequence handle goes too, so the next punch builds a new sequence. The scale is restored after
// the tweens are killed, or a running one could overwrite it. isObjectVisible is left alone, since
// it follows the camera callbacks.
void MyObjectController::ResetObjectForPooling() {
    Tween::KillTweensOf(transform());
    CancelInvoke();
    scaleSequence.Reset();
    SetVisible(true);
    pickedUp = false;
    slotControllerInstance.Reset();
    producedFactoryInstance.Reset();
    matInstance.Reset();
    factoryInstance.Reset();
    matCustomerInstance.Reset();
    matCashOutputInstance.Reset();
    playerInstance.Reset();
    ResetScale();
}

// The kind is stored even when the catalogue or the renderer is absent; only the mesh change is
// skipped then.
void MyObjectController::SetType(MyObjectType type) {
    myObjectType = type;
    MyObjectManager* catalogue = MyObjectManager::instance.Get();
    MeshRenderer* renderer = mesh_renderer.Get();
    if (catalogue && renderer) catalogue->SetObjectMesh(type, *renderer);
}

void MyObjectController::ResetScale() { transform().SetLocalScale(originalScale); }

void MyObjectController::ResetSlotInstance() {
    if (SlotController* slot = slotControllerInstance.Get()) slot->SlotReset();
}

// Switches the renderer, not the object, so running moves and delayed calls go on while the good
// is hidden.
void MyObjectController::SetVisible(bool shouldBeVisible) {
    if (MeshRenderer* renderer = mesh_renderer.Get()) renderer->SetEnabled(shouldBeVisible);
}

// ---------------------------------------------------------------- Onto carriers

PlayerController* MyObjectController::GetPlayerInstance() const { return playerInstance.Get(); }

// Takes an id instead of reading playerInstance, which may name a newer carrier by the time a move
// lands. A carrier that no longer exists is skipped.
void MyObjectController::ClearPickUpAnimOf(ObjectId carrier) {
    if (PlayerController* player = Handle<PlayerController>::FromId(carrier).Get()) player->AfterPickUpAnim();
}

void MyObjectController::MoveLocallyForPlayer(Vec3 localPos, PlayerController& inputPlayerInstance) {
    playerInstance = Handle<PlayerController>(&inputPlayerInstance);
    // Fixed at the start of the move. If the good goes from A to B before landing, playerInstance
    // already names B, but this callback still unblocks A.
    const ObjectId carrier = playerInstance.Id();
    Handle<MyObjectController> self(this);
    auto landed = [self, carrier] {
        if (MyObjectController* good = self.Get()) good->ClearPickUpAnimOf(carrier);
    };
    if (myObjectType == MyObjectType::Fish) {
        Tween::LocalJump(transform(), localPos, kFishJumpPower, 1, kFishJumpDuration)->OnComplete(landed);
        Tween::LocalRotate(transform(), Quat::Identity(), kFishTurnDuration);
        // factoryInstance is the factory that last moved the fish to an output place. A fish that
        // no factory has moved jumps without the effect.
        if (auto* pond = factoryInstance.Get()) pond->PlayFishPickUpParticle(transform().Position());
    } else {
        Tween::LocalMove(transform(), localPos, kSlideDuration)->OnComplete(landed);
        Tween::LocalRotate(transform(), Quat::Identity(), kSlideDuration);
    }
    StartScaleSequence();
}

void MyObjectController::MoveLocallyForWorker(Vec3 localPos, PlayerController& inputPlayerInstance, bool isWorkerVisible) {
    playerInstance = Handle<PlayerController>(&inputPlayerInstance);
    const ObjectId carrier = playerInstance.Id();
    // With no tween there is no landing to wait for, so the carrier's pick-up block is cleared
    // within this same call. The scale is set directly, because a worker's pick-up plays no scale
    // punch that would end at one.
    if (!isWorkerVisible) {
        transform().SetLocalPosition(localPos);
        transform().SetLocalRotation(Quat::Identity());
        transform().SetLocalScale(vectorOne);
        inputPlayerInstance.AfterPickUpAnim();
        return;
    }
    Handle<MyObjectController> self(this);
    auto landed = [self, carrier] {
        if (MyObjectController* good = self.Get()) good->ClearPickUpAnimOf(carrier);
    };
    if (myObjectType == MyObjectType::Fish) {
        transform().SetLocalScale(vectorOne);
        Tween::LocalJump(transform(), localPos, kFishJumpPower, 1, kFishJumpDuration)->OnComplete(landed);
        Tween::LocalRotate(transform(), Quat::Identity(), kFishTurnDuration);
        if (auto* pond = factoryInstance.Get()) pond->PlayFishPickUpParticle(transform().Position());
    } else {
        Tween::LocalMove(transform(), localPos, kSlideDuration)->OnComplete(landed);
        Tween::LocalRotate(transform(), Quat::Identity(), kSlideDuration);
    }
}

// No carrier is stored and nobody is told of the landing. The note is shown first because a pile
// may have hidden its mesh. The turn keeps its 0.15 s whatever duration is passed, and the first
// parameter is ignored.
void MyObjectController::MoveLocallyForThief(Vec3 /*origScale*/, Vec3 localPos, float duration) {
    SetVisible(true);
    StartScaleSequence();
    Tween::LocalMove(transform(), localPos, duration);
    Tween::LocalRotate(transform(), Quat::Identity(), kSlideDuration);
}

// Jumps whatever the kind, with the turn lasting as long as the jump, 0.5 s. Landing clears the
// pick-up block as in MoveLocallyForPlayer.
void MyObjectController::JumpLocallyForPlayer(Vec3 localPos, PlayerController& inputPlayerInstance) {
    playerInstance = Handle<PlayerController>(&inputPlayerInstance);
    const ObjectId carrier = playerInstance.Id();
    Handle<MyObjectController> self(this);
    Tween::LocalJump(transform(), localPos, kFishJumpPower, 1, kPlayerJumpDuration)->OnComplete([self, carrier] {
        if (MyObjectController* good = self.Get()) good->ClearPickUpAnimOf(carrier);
    });
    Tween::LocalRotate(transform(), Quat::Identity(), kPlayerJumpDuration);
    StartScaleSequence();
}

void MyObjectController::StartScaleSequence() {
    // Auto-kill is off so that the finished sequence can be restarted on the next pick-up, and it
    // is built paused so that Restart alone sets it going. It runs 0.075 + 0.25 = 0.325 s, longer
    // than a 0.15 s slide but shorter than a fish's 0.4 s jump.
    if (!scaleSequence) {
        scaleSequence = Tween::Sequence()
                            ->Append(Tween::Scale(transform(), 1.5f, 0.075))
                            ->Append(Tween::Scale(transform(), 1.0f, 0.25)->SetEase(Ease::OutQuad))
                            ->SetAutoKill(false)
                            ->Pause();
    }
    scaleSequence.Restart();
}

// ---------------------------------------------------------------- Into containers

void MyObjectController::JumpLocallyToMatCustomer(int objectIndex, Vec3 localPos, float jumpHeight, Quat rotation,
                                                  float duration, MatCustomer& matCustomer) {
    Tween::KillTweensOf(transform());
    // The index and the basket are single fields. A call left over from an earlier unseen jump
    // would report the new index to the new basket too soon, so it is cancelled before they are
    // overwritten.
    CancelInvoke("AfterMatCustomerMove");
    customerObjectIndex = objectIndex;
    matCustomerInstance = Handle<MatCustomer>(&matCustomer);
    // Visibility is read once, at the start. A good that comes into view during the wait already
    // lies in its place, and the basket still hears of it only after the duration.
    if (!isObjectVisible) {
        transform().SetRotation(rotation);
        transform().SetLocalPosition(localPos);
        Invoke("AfterMatCustomerMove", duration);
        return;
    }
    Tween::Rotate(transform(), rotation, kContainerTurnDuration);
    Handle<MyObjectController> self(this);
    Tween::LocalJump(transform(), localPos, jumpHeight, 1, duration)->OnComplete([self] {
        if (MyObjectController* good = self.Get()) good->AfterMatCustomerMove();
    });
}

// The animated and the unseen jump both end here, so the basket sees no difference between them.
void MyObjectController::AfterMatCustomerMove() {
    if (MatCustomer* basket = matCustomerInstance.Get()) basket->AfterAnimToMatCustomerComplete(customerObjectIndex);
}

void MyObjectController::JumpLocallyToMatCar(Vec3 localPos, float jumpHeight, Quat rotation, float duration,
                                             MatCar& matCar) {
    Tween::KillTweensOf(transform());
    Tween::Rotate(transform(), rotation, kContainerTurnDuration);
    Handle<MyObjectController> self(this);
    // The car travels in the callback instead of a field, and the call is made only if good and
    // car both still exist. The kind is read on landing, not at the start.
    Handle<MatCar> trunk(&matCar);
    Tween::LocalJump(transform(), localPos, jumpHeight, 1, duration)->OnComplete([self, trunk] {
        MyObjectController* good = self.Get();
        if (MatCar* car = trunk.Get(); good && car) car->AfterAnimToMatCustomerComplete(good->myObjectType);
    });
}

// No one is told of the landing, so the unseen branch needs no delayed call.
void MyObjectController::JumpLocallyToMatTruckDelivery(Vec3 localPos, float jumpHeight, Quat rotation, float duration) {
    Tween::KillTweensOf(transform());
    if (!isObjectVisible) {
        transform().SetRotation(rotation);
        transform().SetLocalPosition(localPos);
        return;
    }
    Tween::Rotate(transform(), rotation, kContainerTurnDuration);
    Tween::LocalJump(transform(), localPos, jumpHeight, 1, duration);
}

// The turn lasts as long as the jump here, where the other container jumps use a fixed 0.5 s.
void MyObjectController::JumpLocallyToBox(Vec3 localPos, float jumpHeight, Quat rotation, float duration) {
    if (!isObjectVisible) {
        transform().SetRotation(rotation);
        transform().SetLocalPosition(localPos);
        return;
    }
    Tween::Rotate(transform(), rotation, duration);
    Tween::LocalJump(transform(), localPos, jumpHeight, 1, duration);
}

void MyObjectController::MoveLocallyForFactory(Vec3 localPos, float duration, FactoryController& inputFactoryInstance) {
    Tween::KillTweensOf(transform());
    CancelInvoke("OnCompleteMoveLocallyForFactory");
    // Stays set after the move ends, because a later fish pick-up asks this factory for its
    // particle effect. Pooling clears it.
    factoryInstance = Handle<FactoryController>(&inputFactoryInstance);
    if (!isObjectVisible) {
        transform().SetLocalPosition(localPos);
        Invoke("OnCompleteMoveLocallyForFactory", duration);
        return;
    }
    Handle<MyObjectController> self(this);
    Tween::LocalMove(transform(), localPos, duration)->OnComplete([self] {
        if (MyObjectController* good = self.Get()) good->OnCompleteMoveLocallyForFactory();
    });
}

void MyObjectController::OnCompleteMoveLocallyForFactory() {
    if (auto* factory = factoryInstance.Get()) factory->AfterProductionCycleFinishAnim(*this);
}

// OutBack carries the size a little past one before it settles there.
void MyObjectController::ScaleForFactoryFlower(float duration) {
    transform().SetLocalScale(vectorZero);
    Tween::Scale(transform(), vectorOne, duration)->SetEase(Ease::OutBack);
}

void MyObjectController::RotateTo(Quat rotation, float duration) { Tween::Rotate(transform(), rotation, duration); }

// ---------------------------------------------------------------- Cash

void MyObjectController::MoveCashLocallyTo(Vec3 localPos, float duration, MatCashOutputController& matOutputInstance,
                                           bool shouldHideMesh, bool isCashierVisible, bool inputShouldDisableCash) {
    // The options are kept in fields, so the ending needs nothing but a handle to the note. A
    // second call before the first one lands replaces them.
    matCashOutputInstance = Handle<MatCashOutputController>(&matOutputInstance);
    shouldHideCashMesh = shouldHideMesh;
    shouldDisableCash = inputShouldDisableCash;
    Handle<MyObjectController> self(this);
    auto end = [self] {
        MyObjectController* note = self.Get();
        if (!note) return;
        // Checked before the pile is involved: a note that is to be switched off is never given to
        // it.
        if (note->shouldDisableCash) {
            note->gameObject().SetActive(false);
            return;
        }
        if (MatCashOutputController* pile = note->matCashOutputInstance.Get()) pile->GiveObject(note);
        if (note->shouldHideCashMesh) note->SetVisible(false);
    };
    // Unlike the unseen goods above, an unseen note does not wait for the duration. The pile
    // receives it before this method returns, so the caller must be ready for that.
    if (!isCashierVisible) {
        transform().SetLocalPosition(localPos);
        end();
        return;
    }
    Tween::LocalMove(transform(), localPos, duration)->OnComplete(end);
}

void MyObjectController::NewMoveCashTo(Vec3 pos, bool shouldDestroyAfterAnim, MatCashOutputController& matCashInstance,
                                       PlayerController& inputPlayerInstance) {
    // GetPickedUpByPlayer below sets pickedUp, so a second call for the same note stops here,
    // before any pile or player is touched.
    if (pickedUp) return;
    SetVisible(true);
    GetPickedUpByPlayer();
    Tween::KillTweensOf(transform());
    // Detached before the flight, so that a moving parent does not drag the note along.
    transform().SetParent(nullptr, true);
    shouldDestroyCashAfterAnim = shouldDestroyAfterAnim;
    matCashOutputInstance = Handle<MatCashOutputController>(&matCashInstance);
    playerInstance = Handle<PlayerController>(&inputPlayerInstance);
    Handle<MyObjectController> self(this);
    // The pile loses the note and the player gains 1 in the same start callback, which keeps the
    // two in step. Either is skipped if it is gone. The end of the flight only removes the object.
    Tween::Move(transform(), pos, kCashFlightDuration)
        ->SetEase(Ease::OutQuart)
        ->OnStart([self] {
            MyObjectController* note = self.Get();
            if (!note) return;
            if (MatCashOutputController* pile = note->matCashOutputInstance.Get()) pile->RemoveCash(*note);
            if (PlayerController* carrier = note->GetPlayerInstance()) carrier->AddCash(1);
        })
        ->OnComplete([self] {
            if (MyObjectController* note = self.Get()) note->EndOfCashFlight(note->shouldDestroyCashAfterAnim);
        });
}

// A note that is switched off keeps pickedUp set, so the cash moves ignore it until the flag is
// cleared.
void MyObjectController::EndOfCashFlight(bool destroy) {
    if (destroy) Destroy(&gameObject());
    else gameObject().SetActive(false);
}

// Does not test pickedUp itself; the callers must do so first. The note ends at scale zero, so
// reusing it requires a scale reset. The clean-up hangs on the shrink, not on the flight.
void MyObjectController::FlyAndShrink(Vec3 pos, std::function<void()> onGone) {
    SetVisible(true);
    GetPickedUpByPlayer();
    Tween::KillTweensOf(transform());
    transform().SetParent(nullptr, true);
    Tween::Move(transform(), pos, kCashFlightDuration)->SetEase(Ease::OutQuart);
    Tween::Scale(transform(), vectorZero, kCashShrinkDuration)->SetDelay(kCashShrinkDelay)->OnComplete(std::move(onGone));
}

void MyObjectController::MoveCashTo(Vec3 pos, bool shouldDestroyAfterAnim) {
    if (pickedUp) return;
    shouldDestroyCashAfterAnim = shouldDestroyAfterAnim;
    Handle<MyObjectController> self(this);
    FlyAndShrink(pos, [self] {
        if (MyObjectController* note = self.Get()) note->EndOfCashFlight(note->shouldDestroyCashAfterAnim);
    });
}

// The flag is stored under the object's name, so two such notes with the same name would share one
// flag. It is cleared when the shrink ends, 0.2 s after the pick-up, not at the touch.
void MyObjectController::MoveInitialCashTo(Vec3 pos) {
    if (pickedUp) return;
    Handle<MyObjectController> self(this);
    FlyAndShrink(pos, [self] {
        MyObjectController* note = self.Get();
        if (!note) return;
        Prefs::Instance().SetFlag(note->gameObject().Name(), false);
        note->gameObject().SetActive(false);
    });
}
