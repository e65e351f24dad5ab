#pragma once
// Every good in the world, cash notes (Coin) and coupons (Coupon) included: its kind, the place it occupies,
// the factory that made it and the mat that holds it, and the short moves that carry it onto carriers, into
// baskets, trunks, boxes and output places, and onto or off cash piles.
//
// Moves into containers that no camera sees are not animated: the good is placed at once, and a callback
// the move owes runs after the move's duration as a delayed call by name, so off-screen goods cost no tweens
// and their owners still hear of them at the time they would have landed.

#include "game/mart/MartLinks.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/visuals/MeshRenderer.h"
#include "platform/motion/Tween.h"

class FactoryController;
class MatCar;
class MatCustomer;
class MatCashOutputController;
class MatController;
class PlayerController;
class SlotController;

class MyObjectController : public Component {
    PLUMBURY_COMPONENT(MyObjectController, Component)
public:
    // Editor-set
    MyObjectType myObjectType = MyObjectType::Wheat;
    float objectHeight = 1;  // height of one good in a stack, world units
    Handle<MeshRenderer> mesh_renderer;  // the good's model; its own object's renderer when unset

    // State
    // Taken by a carrier or flying to the player; loose goods with it set are ignored by pick-up contacts.
    bool pickedUp = false;
    Vec3 originalScale{1, 1, 1};  // restored on reset
    // A camera draws the good now (false until first drawn).
    bool isObjectVisible = false;
    Handle<SlotController> slotControllerInstance;  // the place it occupies
    Handle<FactoryController> producedFactoryInstance;  // the factory whose output place holds it
    Handle<MatController> matInstance;              // the receiving mat whose stack holds it
    bool isDroppedFromThief = false;
    static inline const Vec3 vectorZero{0, 0, 0};
    static inline const Vec3 vectorOne{1, 1, 1};

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Pick-up and reset
    // A carrier takes the good: it frees its place and tells the factory that made it.
    virtual void GetPickedUpByPlayer();
    void SetPickUpFalse();
    // Back to a fresh good for the pool: tweens and pending delayed calls cancelled (a reused good must not
    // get the callback of its previous life), mesh shown, not picked up, no place or factory, scale reset.
    void ResetObjectForPooling();
    void SetType(MyObjectType type);
    MyObjectType GetObjectType() const { return myObjectType; }
    void ResetScale();
    // Frees the occupied place; the reference stays.
    void ResetSlotInstance();
    void SetVisible(bool shouldBeVisible);

    // Onto carriers (the local position is the place on the carrier's stack)
    // Fish jump (0.4 s), every other kind slides (0.15 s); the carrier's pick-up block clears on landing.
    void MoveLocallyForPlayer(Vec3 localPos, PlayerController& inputPlayerInstance);
    // A worker no camera sees gets the good at once.
    void MoveLocallyForWorker(Vec3 localPos, PlayerController& inputPlayerInstance, bool isWorkerVisible);
    void MoveLocallyForThief(Vec3 origScale, Vec3 localPos, float duration);
    void JumpLocallyForPlayer(Vec3 localPos, PlayerController& inputPlayerInstance);
    // The pick-up scale punch: 1.5 in 0.075 s, then 1 in 0.25 s; built once and restarted.
    void StartScaleSequence();

    // Into containers (local position of the place, the place's world rotation, jump height in world units,
    // duration in seconds). Each cancels the good's running moves first unless said otherwise.
    void JumpLocallyToMatCustomer(int objectIndex, Vec3 localPos, float jumpHeight, Quat rotation, float duration,
                                  MatCustomer& matCustomer);
    // Always animated.
    void JumpLocallyToMatCar(Vec3 localPos, float jumpHeight, Quat rotation, float duration, MatCar& matCar);
    void JumpLocallyToMatTruckDelivery(Vec3 localPos, float jumpHeight, Quat rotation, float duration);
    // Leaves running moves alone.
    void JumpLocallyToBox(Vec3 localPos, float jumpHeight, Quat rotation, float duration);
    void MoveLocallyForFactory(Vec3 localPos, float duration, FactoryController& inputFactoryInstance);
    void ScaleForFactoryFlower(float duration);
    void RotateTo(Quat rotation, float duration);
    void MoveLocallyForMatActivate() {}

    // Cash (the note's kind is Coin)
    // A paid note onto a desk's pile; it joins the pile at the end of the move, or is switched off when the
    // pile is full.
    void MoveCashLocallyTo(Vec3 localPos, float duration, MatCashOutputController& matOutputInstance,
                           bool shouldHideMesh, bool isCashierVisible, bool inputShouldDisableCash);
    // A note leaves a pile for the player, who is credited as the flight starts. Ignored once picked up, so
    // a note is never credited twice.
    void NewMoveCashTo(Vec3 pos, bool shouldDestroyAfterAnim, MatCashOutputController& matCashInstance,
                       PlayerController& inputPlayerInstance);
    // A loose note taken by the player, who credits it itself. Ignored once picked up.
    void MoveCashTo(Vec3 pos, bool shouldDestroyAfterAnim);
    // A note or coupon placed in the mart from the start: gone for good once taken (its preference flag,
    // named after the object, is cleared). Ignored once picked up.
    void MoveInitialCashTo(Vec3 pos);

    // The carrier of the current move, if it is still there.
    PlayerController* GetPlayerInstance() const;

protected:
    void Awake() override;
    void OnBecameVisible() override { isObjectVisible = true; }
    void OnBecameInvisible() override { isObjectVisible = false; }

    // Delayed-call ends of the unseen moves.
    void AfterMatCustomerMove();
    void OnCompleteMoveLocallyForFactory();

    // Picked up: the place is freed and the factory that made the good is told.
    void TakeFromPlace();
    // Flight and shrink shared by the loose cash moves; `onGone` runs when the shrink ends.
    void FlyAndShrink(Vec3 pos, std::function<void()> onGone);
    void EndOfCashFlight(bool destroy);
    void ClearPickUpAnimOf(ObjectId carrier);

    TweenHandle scaleSequence;
    Handle<MatCashOutputController> matCashOutputInstance;
    bool shouldHideCashMesh = false;
    bool shouldDisableCash = false;
    Handle<FactoryController> factoryInstance;  // the factory that moved it to its output place
    int customerObjectIndex = 0;
    Handle<MatCustomer> matCustomerInstance;  // the basket of a jump into a basket
    Handle<PlayerController> playerInstance;  // the carrier of the current move
    bool shouldDestroyCashAfterAnim = false;
};
