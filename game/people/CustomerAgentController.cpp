/*
 * Drives a shopper through a chain of states: a demand entry picks a shelf, a met demand picks a
 * cashier desk, and payment ends in a walk to an exit. Update polls the agent's speed and
 * remaining distance, with isWalking separating the walk from the standing work of turning, taking
 * goods and asking for packing. Delayed steps run through Invoke by name or through tween
 * callbacks, so they can arrive after the state has moved on. CompletedLoop switches the object
 * off, and ResetForNewUse must clear the old visit before the next one.
 */
#include "game/people/CustomerAgentController.h"

#include <algorithm>
#include <cmath>

#include "game/hud/HatManager.h"
#include "game/goods/MyObjectController.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/CustomerDemand.h"
#include "game/people/CustomerManager.h"
#include "game/people/MatCustomer.h"
#include "game/stations/BoxController.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/SlotCashierQueueController.h"
#include "game/stations/SlotShelfQueueController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/visuals/MeshRenderer.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(CustomerAgentController)

namespace {
constexpr float kFaceQueueDuration = 1.0f;
constexpr float kFaceDeskDuration = 0.5f;
constexpr float kFaceShelfDuration = 1.0f;
constexpr float kTrolleyShrinkDuration = 0.2f;
// The box waits 0.75 s and then flies for 0.5 s, landing 1.25 s after PickUpBox. The 0.5 s of
// kBodyTurnBackDelay follow, so payment begins about 1.75 s after the call.
constexpr float kBoxPathDelay = 0.75f;
constexpr float kBoxPathDuration = 0.5f;
constexpr float kBoxTurnDuration = 0.5f;
// Measured in the local space of the hands, not from the floor.
constexpr float kBoxPathHeight = 3.0f;
constexpr float kBodyTurnBackDelay = 0.5f;
constexpr float kBodyTurnBackDuration = 0.25f;
}  // namespace

// Lists the editor-set members only. Handles found at creation and the running state are filled by
// Awake, ResetForNewUse and the walk itself.
void CustomerAgentController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("boostedPS", boostedPS);
    v("stickmanParentTransform", stickmanParentTransform);
    v("customerMeshList", customerMeshList);
    v("smokePuffPS", smokePuffPS);
    v("skinnedMeshRenderer", skinnedMeshRenderer);
    v("hatMeshFilter", hatMeshFilter);
    v("cashSlotTransform", cashSlotTransform);
    v("boxTransformSlot", boxTransformSlot);
    v("limitToCarryByHand", limitToCarryByHand);
    v("trolleyObj", trolleyObj);
    v("animator", animator);
    v("pickupRate", pickupRate);
}

// These are the methods that Invoke reaches by name in this class. Each string must match the one
// given to Invoke, so a rename has to change both.
void CustomerAgentController::RegisterMethods(MethodTable& t) {
    t.Bind("GetTheNextObjectTypeAndGo", &CustomerAgentController::GetTheNextObjectTypeAndGo);
    t.Bind("SetJustStartedWalkingToFalse", &CustomerAgentController::SetJustStartedWalkingToFalse);
    t.Bind("FinishDroppingOffCash", &CustomerAgentController::FinishDroppingOffCash);
}

// ---------------------------------------------------------------- Creation

void CustomerAgentController::Awake() {
    if (GameManager* gm = GameManager::instance.Get()) {
        customerManagerInstance = gm->customerManagerInstance;
        shelfManagerInstance = gm->shelfManagerInstance;
    }
    navMeshAgent = Handle<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!navMeshAgent) Log::Error("CustomerAgentController \"" + gameObject().Name() + "\": no NavMeshAgent");
    matCustomer = Handle<MatCustomer>(GetComponentInChildren<MatCustomer>(true));
    if (MatCustomer* basket = matCustomer.Get()) {
        basket->customerAgentInstance = Handle<CustomerAgentController>(this);
        // Copies the handle read from GameManager above, so that read must come first. Without a
        // GameManager the basket gets an empty handle.
        basket->CustomerManagerInstance = customerManagerInstance;
    } else {
        Log::Error("CustomerAgentController \"" + gameObject().Name() + "\": no MatCustomer");
    }
    ChangeSkin();
    ChangeHat();
    masterIsUnlocked = true;
    // Hashed once here; the animation helpers and the box callback then pass the numbers to
    // SetTrigger.
    triggerWalkingCarry = Animator::StringToHash("WalkingCarry");
    triggerWalking = Animator::StringToHash("Walking");
    triggerIdleCarry = Animator::StringToHash("IdleCarry");
    triggerIdle = Animator::StringToHash("Idle");
}

void CustomerAgentController::Start() {
    PlaySmokePuff();
    SynchroniseSpeedAnim();
    MatCustomer* basket = matCustomer.Get();
    // The limit itself still counts as by hand: with limitToCarryByHand at 3, three goods are
    // carried and a fourth brings the trolley.
    if (basket && basket->numberOfObjects > limitToCarryByHand) {
        if (GameObject* trolley = trolleyObj.Get()) trolley->SetActive(true);
        basket->EnableTrolleySlot();
        byHand = false;
    } else if (basket) {
        if (GameObject* trolley = trolleyObj.Get()) trolley->SetActive(false);
        basket->EnableHandSlot();
        byHand = true;
    }
    Invoke("GetTheNextObjectTypeAndGo", kFirstShelfDelay);
}

// Both arguments are ignored, so the unlock counts at once whatever delay is passed.
void CustomerAgentController::ActivateObject(GameObject*, float) {
    if (CustomerManager* director = customerManagerInstance.Get()) director->IncreaseNumberOfCustomer();
    masterIsUnlocked = true;
}

// ---------------------------------------------------------------- Reuse

void CustomerAgentController::ResetForNewUse() {
    customerState = CustomerState::PickingOrder;
    customerType = CustomerType::Normal;
    // PickUpBox and GoHome turn the body back to this rotation after it has faced the desk.
    if (GameObject* body = stickmanParentTransform.Get()) originalStickmanParentRotation = body->transform.LocalEulerAngles();
    if (GameObject* trolley = trolleyObj.Get()) {
        trolley->SetActive(true);
        // PickUpBox shrinks the trolley to zero before hiding it, so a reused customer needs its
        // full size back.
        trolley->transform.SetLocalScale({1, 1, 1});
    }
    ChangeSkin();
    ChangeHat();
    PlaySmokePuff();
    if (ParticleSystem* ps = boostedPS.Get()) ps->Stop();
    demandMet = false;
    isOnInputShelfMat = false;
    queueSlotIndex = 0;
    hasReachedDestination = false;
    isLookingAtShelf = false;
    matShelfInstance.Reset();
    isReadyToPay = false;
    isLookingAtCashier = false;
    slotCashierQueue.Reset();
    cashierInstance.Reset();

    MatCustomer* basket = matCustomer.Get();
    if (!basket) return;
    // PayAndLeave switched the basket object off when the last visit was paid.
    basket->gameObject().SetActive(true);
    basket->ResetForNewUse();
    // Tested after the basket's own reset, so that the choice rests on the new visit's number of
    // goods and not the last one's.
    if (basket->numberOfObjects > limitToCarryByHand) {
        if (GameObject* trolley = trolleyObj.Get()) trolley->SetActive(true);
        basket->EnableTrolleySlot();
        byHand = false;
    } else {
        if (GameObject* trolley = trolleyObj.Get()) trolley->SetActive(false);
        basket->EnableHandSlot();
        byHand = true;
    }
}

// ---------------------------------------------------------------- Shopping

void CustomerAgentController::GetTheNextObjectTypeAndGo() {
    // The delayed ask of a first activation can come after the basket is already full.
    if (demandMet) return;
    if (!matCustomer) matCustomer = Handle<MatCustomer>(GetComponentInChildren<MatCustomer>(true));
    MatCustomer* basket = matCustomer.Get();
    if (!basket || !basket->HasDemand()) return;
    currentlyPickingObjectType = basket->GetNextObjectTypeDemand();
    isOnInputShelfMat = false;
    ShelfManager* shelves = shelfManagerInstance.Get();
    ShelfController* shelf = shelves ? shelves->GetShelfControllerForObjectType(currentlyPickingObjectType) : nullptr;
    // Stored even when null, so that a later RequestShelfSlot cannot send the customer to the
    // shelf of the previous kind.
    currentShelfInstance = Handle<ShelfController>(shelf);
    // A good without a shelf: the customer stays where it stands.
    if (!shelf) return;
    RequestShelfSlot();
}

void CustomerAgentController::ResetCurrentSlot() {
    destinationTransform.Reset();
    // The place is forgotten with its release, so a second call releases nothing.
    if (SlotShelfQueueController* place = tempSlotShelfQueue.Get()) place->ReduceQueueSlot();
    tempSlotShelfQueue.Reset();
}

void CustomerAgentController::RequestShelfSlot() {
    // The old place is given back before a new one is asked for, so a customer holds at most one
    // shelf place, and none if the request fails.
    ResetCurrentSlot();
    ShelfController* shelf = currentShelfInstance.Get();
    SlotShelfQueueController* place = shelf ? shelf->GetSlotTransformCanOverlap() : nullptr;
    if (!place) {
        // Despite its name, this state also marks a customer whose shelf has no free place. Update
        // has no case for it, so no goods are taken until a later request succeeds.
        customerState = CustomerState::WaitingForCashierQueueSlot;
        return;
    }
    tempSlotShelfQueue = Handle<SlotShelfQueueController>(place);
    Transform* lookAt = place->GetLookAtTransform();
    shelfLookAtTransform = Handle<GameObject>(lookAt ? &lookAt->gameObject() : nullptr);
    destinationTransform = Handle<GameObject>(&place->gameObject());
    // The spread is applied to this customer's destination only: the place itself stays where it stands.
    const Vec3 target = place->transform().Position() +
                        Vec3{Random::Range(-kPlaceOffset, kPlaceOffset), 0, Random::Range(-kPlaceOffset, kPlaceOffset)};
    // With kPlaceOffset at 1, a place at x 4 and z 7 gives a target with x from 3 to 5 and z from
    // 6 to 8, at the same height.
    WalkTo(target);
    isOnInputShelfMat = false;
    hasReachedDestination = false;
    customerState = CustomerState::PickingOrder;
    // Update needs this handle both to turn the customer to the shelf and to let it start taking
    // goods.
    matShelfInstance = shelf->matShelfInstance;
    CheckWalkingAnimation();
    isWalking = true;
    JustStartedWalking();
}

void CustomerAgentController::WalkTo(Vec3 position) {
    NavMeshAgent* agent = navMeshAgent.Get();
    if (agent && !agent->SetDestination(position))
        Log::Warning("CustomerAgentController \"" + gameObject().Name() + "\": no way to its destination");
}

// Runs once per visit, as demandMet blocks a second call until ResetForNewUse clears it. The desk
// is chosen before the queue request because that request reads it through Desk(); with no desk,
// the customer is left waiting.
void CustomerAgentController::DemandMet() {
    if (demandMet) return;
    isOnInputShelfMat = false;
    JustStartedWalking();
    ShelfManager* shelves = shelfManagerInstance.Get();
    cashierInstance = Handle<CashierController>(shelves ? shelves->GetCashier(transform().Position()) : nullptr);
    demandMet = true;
    RequestCashierQueueSlot();
}

// ---------------------------------------------------------------- Every frame

void CustomerAgentController::FaceTowards(Transform& target, float duration, bool bodyOnly) {
    // Turns the whole customer, or just the body when bodyOnly is set and a body exists. At the
    // desk the body alone turns, which is why it has to be turned back before leaving.
    Transform* who = &transform();
    if (bodyOnly)
        if (GameObject* body = stickmanParentTransform.Get()) who = &body->transform;
    Vec3 point = target.Position();
    // Levelling the target with the turning object keeps the turn about the upright axis, so the
    // customer does not tilt toward a higher or lower point.
    point.y = who->Position().y;
    // A target on the same spot gives no direction to look in.
    if (Vec3::Distance(point, who->Position()) < 0.0001f) return;
    Tween::LookAt(*who, point, duration);
}

void CustomerAgentController::Update() {
    MatCustomer* basket = matCustomer.Get();
    // Comes before the walk block below, so the basket is updated on every frame, walking or not.
    if (basket) basket->UpdateCWRequirement();
    if (justStartedWalking) return;
    NavMeshAgent* agent = navMeshAgent.Get();
    const Vec3 velocity = agent ? agent->velocity() : Vec3::Zero();
    // Squared speed saves a square root. kStoppedSqrSpeed of 0.05 therefore stands for a speed of
    // about 0.22.
    velocitySqrMag = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
    const float remaining = agent ? agent->remainingDistance() : 0.0f;
    // A path still being planned has not started: the customer has not arrived anywhere yet.
    const bool pending = agent && agent->pathPending();

    if (!isWalking) {
        if (remaining <= kFacingDistance && !pending) {
            // The flag makes each turn start once instead of restarting its tween on every frame.
            if (!isLookingAtCashier) {
                SlotCashierQueueController* place = slotCashierQueue.Get();
                if (customerState == CustomerState::GoingToCashier || customerState == CustomerState::InCashierQueue) {
                    if (Transform* look = place ? place->GetLookAtTransform() : nullptr) FaceTowards(*look, kFaceQueueDuration, false);
                    isLookingAtCashier = true;
                } else if (customerState == CustomerState::InCashierReadyToPay) {
                    if (CashierController* desk = Desk()) FaceTowards(desk->transform(), kFaceDeskDuration, true);
                    isLookingAtCashier = true;
                }
            }
            if (customerState == CustomerState::PickingOrder && matShelfInstance && !isLookingAtShelf) {
                if (GameObject* look = shelfLookAtTransform.Get()) FaceTowards(look->transform, kFaceShelfDuration, false);
                isLookingAtShelf = true;
            }
        }
        // Standing tolerates a small drift here, while the end of a walk, tested further down,
        // asks for a speed of exactly zero.
        if (velocitySqrMag <= kStoppedSqrSpeed && !pending) {
            hasReachedDestination = true;
            switch (customerState) {
                case CustomerState::PickingOrder:
                    if (isOnInputShelfMat) {
                        currentPickUpRateForShelfMat += Time::DeltaTime();
                        // The timer restarts from zero and gives at most one good per frame. With
                        // pickupRate at 0.02 and frames of 0.016 s, the first frame reaches 0.016
                        // and the second 0.032, so one good is taken every second frame.
                        if (currentPickUpRateForShelfMat >= pickupRate) {
                            MatShelfController* mat = matShelfInstance.Get();
                            // Never more than the entry asks: goods still in the air count as taken.
                            if (mat && basket && basket->NeedsMoreOfCurrentEntry())
                                if (MyObjectController* good = mat->ReduceInputObject()) {
                                    // Lets the customer turn to the shelf again after each good,
                                    // on a later frame.
                                    isLookingAtShelf = false;
                                    good->GetPickedUpByPlayer();
                                    basket->ReceiveInput(*good);
                                }
                            // Cleared even when nothing was taken, so an empty shelf is tried
                            // again at the same pace.
                            currentPickUpRateForShelfMat = 0;
                        }
                    }
                    break;
                case CustomerState::GoingToCashier:
                    // The turn toward the queue's look-at point has used up this flag. Clearing it
                    // lets the next state make its own turn, which for the front customer is
                    // toward the desk.
                    isLookingAtCashier = false;
                    // Index 0 is the front of the queue and goes on to payment; an index of 2, for
                    // example, waits in InCashierQueue.
                    customerState = queueSlotIndex == 0 ? CustomerState::InCashierReadyToPay : CustomerState::InCashierQueue;
                    break;
                case CustomerState::InCashierReadyToPay:
                    // Tested again on each standing frame, so a customer at an unstaffed desk
                    // waits here until either flag is set.
                    if (CashierController* desk = Desk(); desk && basket && (desk->isCashierExisted || desk->isCashierWorkerExisted)) {
                        // Set before the call, so that packing is asked for once and a state set
                        // during the call is not overwritten.
                        customerState = CustomerState::StartPackingProcess;
                        desk->StartPackingToPaymentProcess(*basket);
                    }
                    break;
                case CustomerState::ReachedHome:
                    CompletedLoop();
                    return;
                default:
                    break;
            }
        } else if (velocitySqrMag > 0) {
            // The agent has begun to move again without a walk request from this class, so the
            // walking state and animation catch up with it.
            isWalking = true;
            CheckWalkingAnimation();
        }
        if (!isWalking) return;
    }
    // justStartedWalking was false at the top of the frame, so finding it set here means that a
    // walk began during this same frame. Its agent may still read zero speed, which must not pass
    // for an arrival.
    if (justStartedWalking || velocitySqrMag != 0 || pending) return;

    isWalking = false;
    CheckIdleAnimation();
    // A customer with a met demand that is not going home has just reached its queue place; the
    // standing branch deals with it from the next frame.
    if (demandMet) {
        if (IsGoingHome()) {
            customerState = CustomerState::ReachedHome;
            hasReachedDestination = true;
            CompletedLoop();
        }
    } else if (remaining < kTakingDistance && matShelfInstance) {
        // Opens the taking of goods in the standing branch. The distance runs to the spread
        // target, not to the shelf place itself.
        isOnInputShelfMat = true;
    }
}

bool CustomerAgentController::IsGoingHome() const {
    return customerState == CustomerState::NotWantingToPayAndIsGoingHome ||
           customerState == CustomerState::CompletedPaymentAndIsGoingHome;
}

CashierController* CustomerAgentController::Desk() const { return cashierInstance.Get(); }

// ---------------------------------------------------------------- At the desk

void CustomerAgentController::RequestCashierQueueSlot() {
    CashierController* desk = Desk();
    SlotCashierQueueController* place = desk ? desk->GetQueueSlot(*this) : nullptr;
    if (!place) {
        customerState = CustomerState::WaitingForCashierQueueSlot;
        return;
    }
    // The shelf place is released only once a desk place is granted, so a customer that gets none
    // keeps standing on a place it still holds.
    ResetCurrentSlot();
    slotCashierQueue = Handle<SlotCashierQueueController>(place);
    cashierTransform = Handle<GameObject>(&place->gameObject());
    WalkTo(place->transform().Position());
    hasReachedDestination = false;
    isWalking = true;
    CheckWalkingAnimation();
    customerState = CustomerState::GoingToCashier;
}

void CustomerAgentController::PickUpBox(Transform& inputBoxTransform) {
    if (GameObject* trolley = trolleyObj.Get()) {
        // The callback holds a handle and not the pointer, as the trolley may be gone when the
        // shrinking ends.
        Handle<GameObject> trolleyHandle(trolley);
        Tween::Scale(trolley->transform, 0.0f, kTrolleyShrinkDuration)->OnComplete([trolleyHandle] {
            if (GameObject* t = trolleyHandle.Get()) t->SetActive(false);
        });
    }
    boxTransform = Handle<GameObject>(&inputBoxTransform.gameObject());
    Tween::KillTweensOf(inputBoxTransform);
    GameObject* slot = boxTransformSlot.Get();
    Transform& hands = slot ? slot->transform : transform();
    // Reparented with its world position kept, so the box stays where it is and the path can start
    // from its local offset to the hands.
    inputBoxTransform.SetParent(&hands, true);

    const Vec3 local = inputBoxTransform.LocalPosition();
    const float d = std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z);
    // Unit vector from the box to the hands; the test avoids a division by zero when the box is
    // already there.
    const Vec3 direction = d < 0.00001f ? Vec3::Zero() : Vec3{-local.x / d, -local.y / d, -local.z / d};
    // Halfway to the hands on x and z, raised to kBoxPathHeight. A box at local (4, 1, 2) gets the
    // middle point (2, 3, 1), and the path then ends at the local origin.
    const Vec3 firstLocalPath{local.x + 0.5f * d * direction.x, kBoxPathHeight, local.z + 0.5f * d * direction.z};

    Handle<CustomerAgentController> self(this);
    Handle<GameObject> boxHandle(&inputBoxTransform.gameObject());
    Handle<GameObject> handsHandle(&hands.gameObject());
    Tween::LocalPath(inputBoxTransform, {firstLocalPath, Vec3::Zero()}, kBoxPathDuration, PathType::CatmullRom, 10)
        ->SetDelay(kBoxPathDelay)
        ->OnStart([self, boxHandle, handsHandle] {
            CustomerAgentController* customer = self.Get();
            GameObject* boxObj = boxHandle.Get();
            if (!customer || !boxObj) return;
            SoundManager::PlayBoxPickUpSfx(customer->transform().Position());
            if (BoxController* packed = boxObj->GetComponent<BoxController>()) packed->SwapBox();
            if (Animator* a = customer->animator.Get()) a->SetTrigger(customer->triggerIdleCarry);
            if (GameObject* h = handsHandle.Get()) Tween::Rotate(boxObj->transform, h->transform.Rotation(), kBoxTurnDuration);
        })
        ->OnComplete([self] {
            CustomerAgentController* customer = self.Get();
            if (!customer) return;
            GameObject* body = customer->stickmanParentTransform.Get();
            // With no body to turn back, payment follows at once instead of waiting for the turn.
            if (!body) {
                customer->PayAndLeave();
                return;
            }
            // A turn toward the desk that is still running would pull against the turn back.
            Tween::KillTweensOf(body->transform);
            Tween::LocalRotate(body->transform, customer->originalStickmanParentRotation, kBodyTurnBackDuration)
                ->SetDelay(kBodyTurnBackDelay)
                ->OnStart([self] {
                    if (CustomerAgentController* c = self.Get()) c->PayAndLeave();
                });
        });
}

// Pays and leaves without taking a box, and does not wait for the body's turn to finish.
void CustomerAgentController::GoHome() {
    if (GameObject* body = stickmanParentTransform.Get()) {
        Tween::KillTweensOf(body->transform);
        Tween::LocalRotate(body->transform, originalStickmanParentRotation, kBodyTurnBackDuration);
    }
    PayAndLeave();
}

void CustomerAgentController::PayAndLeave() {
    CustomerManager* director = customerManagerInstance.Get();
    MatCustomer* basket = matCustomer.Get();
    // The replacement enters first, so the number of shoppers never drops during a payment.
    if (director) director->SpawnNewCustomer(customerType);
    if (Animator* a = animator.Get()) a->SetTrigger(triggerWalkingCarry);
    isWalking = true;
    if (basket) basket->TurnOnHappyFace();
    // Doubled in 64 bits and then capped to the int range: a reward of 1,500,000,000 doubles to
    // 3,000,000,000 and is paid as 2,147,483,647.
    long long amount = basket ? basket->calculatedRewardAmount : 0;
    if (GameManager::IsCashBoosted()) amount *= 2;
    const int paid = static_cast<int>(std::min<long long>(amount, 2147483647LL));
    ProduceCash(paid);
    if (director) {
        director->CustomerPay(paid);
        director->CustomerBought(basket ? basket->numberOfObjects : 0);
    }
    JustStartedWalking();
    // Hides the basket for the walk out. Its pointer is still used below to hand the demand back
    // to the director.
    if (basket) basket->gameObject().SetActive(false);
    Transform* exit = director ? director->GetExitPoint(transform().Position()) : nullptr;
    if (exit) WalkTo(exit->Position());
    else Log::Error("CustomerAgentController \"" + gameObject().Name() + "\": no exit point; leaves where it stands");
    customerState = CustomerState::CompletedPaymentAndIsGoingHome;
    hasReachedDestination = false;
    if (director && basket)
        if (CustomerDemand* demand = basket->customerDemand.Get()) director->CompletedDemand(*demand);
    // Comes last because it switches this object off; by now the payment and the demand have been
    // settled.
    if (!exit) CompletedLoop();
}

void CustomerAgentController::ProduceCash(int amount) {
    CashierController* desk = Desk();
    if (!desk) return;
    desk->StartPayment();
    // Scheduled before the pile is looked up, so the desk's payment is still brought to its end
    // when there is no cash pile.
    Invoke("FinishDroppingOffCash", kPayDelay);
    desk->IncreaseCashOnDeskBy(amount);
    MatCashOutputController* pile = desk->matCashOutputInstance.Get();
    matCashOutputInstance = Handle<MatCashOutputController>(pile);
    if (!pile) {
        Log::Error("CashierController \"" + desk->gameObject().Name() + "\": no cash pile");
        return;
    }
    GameObject* slot = cashSlotTransform.Get();
    const Vec3 from = slot ? slot->transform.Position() : transform().Position();
    // One call per unit of money: an amount of 12 gives 12 notes, and 0 gives none.
    for (int i = 0; i < amount; ++i) pile->CustomerGiveCash(from, true);
}

void CustomerAgentController::FinishDroppingOffCash() {
    if (CashierController* desk = Desk()) desk->FinishDroppingOffCash();
}

void CustomerAgentController::CompletedLoop() {
    PlaySmokePuff();
    if (MatCustomer* basket = matCustomer.Get()) {
        basket->DeactivateCWRequirement();
        basket->hasUpdatedDemandThroughAwakeMethod = false;
    }
    if (GameObject* boxObj = boxTransform.Get()) {
        // Detached first, so the box does not stay a child of a customer that will be reused.
        boxObj->transform.SetParent(nullptr, true);
        // The sold goods leave with the customer: back to the goods pool rather than kept in the box.
        if (BoxController* packed = boxObj->GetComponent<BoxController>()) {
            for (const Handle<MyObjectController>& h : packed->objectInputList)
                if (MyObjectController* good = h.Get()) {
                    good->transform().SetParent(nullptr, true);
                    good->gameObject().SetActive(false);
                }
            // Emptied so that the box no longer refers to goods that others may take from the
            // pool.
            packed->objectInputList.clear();
        }
        boxObj->SetActive(false);
    }
    boxTransform.Reset();
    customerState = CustomerState::ReachedHome;
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- Looks and small helpers

void CustomerAgentController::BoostedCustomer() {
    // PayAndLeave hands this type to the director for the replacement. ResetForNewUse sets it back
    // to Normal and stops the particles, so a boost must come after the reset.
    customerType = CustomerType::AdBoosted;
    if (ParticleSystem* ps = boostedPS.Get()) ps->Play();
}

void CustomerAgentController::SynchroniseSpeedAnim() {
    NavMeshAgent* agent = navMeshAgent.Get();
    // An agent speed of 23 plays at 1.0 and 11.5 at 0.5. Start makes the call, so a later change
    // of speed needs another one.
    if (Animator* a = animator.Get(); a && agent) a->SetFloat("PlayerSpeedMultiplier", agent->speed / kAnimSpeedDivisor);
}

void CustomerAgentController::CheckWalkingAnimation() {
    Animator* a = animator.Get();
    if (!a) return;
    const MatCustomer* basket = matCustomer.Get();
    const bool empty = !basket || basket->NumberOfObjectItCarries == 0;
    // The plain walk needs free hands: a customer with a trolley uses the carrying pose even while
    // the trolley is empty.
    a->SetTrigger(byHand && empty ? triggerWalking : triggerWalkingCarry);
}

void CustomerAgentController::CheckIdleAnimation() {
    Animator* a = animator.Get();
    if (!a) return;
    const MatCustomer* basket = matCustomer.Get();
    const bool empty = !basket || basket->NumberOfObjectItCarries == 0;
    a->SetTrigger(byHand && empty ? triggerIdle : triggerIdleCarry);
}

void CustomerAgentController::JustStartedWalking() {
    justStartedWalking = true;
    // Without this, the timer of an earlier walk would end the new block too soon. Walks started
    // at 0 s and 0.6 s keep the block until 1.6 s, not 1.0 s.
    CancelInvoke("SetJustStartedWalkingToFalse");
    Invoke("SetJustStartedWalkingToFalse", kWalkBlock);
}

void CustomerAgentController::SetJustStartedWalkingToFalse() { justStartedWalking = false; }

void CustomerAgentController::ChangeSkin() {
    MeshRenderer* body = skinnedMeshRenderer.Get();
    if (!body || customerMeshList.empty()) return;
    // Counts on the integer Range leaving out its upper end: with four meshes the valid indices
    // are 0 to 3.
    body->SetMesh(customerMeshList[static_cast<size_t>(Random::Range(0, static_cast<int>(customerMeshList.size())))]);
}

void CustomerAgentController::ChangeHat() {
    MeshRenderer* hat = hatMeshFilter.Get();
    if (HatManager* hats = HatManager::instance.Get(); hats && hat) hats->AssignRandomCustomerHat(*hat);
}

void CustomerAgentController::PlaySmokePuff() {
    if (ParticleSystem* ps = smokePuffPS.Get()) ps->Play();
}
