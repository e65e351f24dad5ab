/*
 * Keeps a shopper's basket: the demand, the goods put in and the bubble that shows the progress.
 * Awake makes the parts, Start fills the progress lists and the bubble, and ResetForNewUse
 * prepares the next round. ReceiveInput counts a good at once in currentObjectProgressList;
 * AfterAnimToMatCustomerComplete counts it on landing in currentObjectProgressForAnimationList,
 * which drives the text, the step to the next entry and completion. Entries are served in order,
 * with _demandIndex as the current one. GetObject and ReduceInput take goods out from the end.
 */
#include "game/people/MatCustomer.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/goods/MyObjectManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/SceneTypes.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/CustomerDemand.h"
#include "game/people/CustomerManager.h"
#include "game/people/CustomerUI.h"
#include "game/stations/BoxController.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

PLUMBURY_REGISTER_COMPONENT(MatCustomer)

void MatCustomer::Fields(FieldVisitor& v) {
    v("requirementTextSlot", requirementTextSlot);
    v("slotCustomerHandList", slotCustomerHandList);
    v("slotTrolleyList", slotTrolleyList);
    v("customerUIPrefab", customerUIPrefab);
    v("customerDemandPrefab", customerDemandPrefab);
    v("boxPrefab", boxPrefab);
    v("boxValPrefab", boxValPrefab);
}

namespace {
// Null until both the game manager and its customer manager exist, so callers test the result.
CustomerManager* Director() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->customerManagerInstance.Get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- Creation

void MatCustomer::Awake() {
    const std::string& name = gameObject().Name();
    customerAgentInstance = Handle<CustomerAgentController>(GetComponentInParent<CustomerAgentController>(true));

    CustomerDemand* demand = nullptr;
    if (const GameObject* prefab = customerDemandPrefab.Get()) {
        demand = Instantiate(*prefab, &transform())->GetComponent<CustomerDemand>();
        if (!demand) Log::Error("MatCustomer \"" + name + "\": customerDemandPrefab has no CustomerDemand");
    }
    // Without a usable prefab the demand sits on the basket's own object. OnDestroy tells the two
    // cases apart by comparing the objects.
    if (!demand) demand = gameObject().AddComponent<CustomerDemand>();
    customerDemand = Handle<CustomerDemand>(demand);

    if (const GameObject* prefab = customerUIPrefab.Get()) {
        GameObject* bubble = Instantiate(*prefab, &transform());
        _customerUIInstance = Handle<CustomerUI>(bubble->GetComponent<CustomerUI>());
        if (!_customerUIInstance) Log::Error("MatCustomer \"" + name + "\": customerUIPrefab has no CustomerUI");
    } else {
        Log::Error("MatCustomer \"" + name + "\": no customerUIPrefab");
    }

    GameManager* gm = GameManager::instance.Get();
    const bool valentine = gm && gm->sceneIndex == static_cast<int>(MySceneType::ValScene);
    // boxValPrefab is taken only in ValScene and only when it is set; otherwise boxPrefab is used.
    const GameObject* boxTemplate = valentine && boxValPrefab.Get() ? boxValPrefab.Get() : boxPrefab.Get();
    if (boxTemplate) {
        GameObject* made = Instantiate(*boxTemplate, &transform());
        box = Handle<BoxController>(made->GetComponent<BoxController>());
        made->SetActive(false);
        if (!box) Log::Error("MatCustomer \"" + name + "\": the box template has no BoxController");
    } else {
        Log::Error("MatCustomer \"" + name + "\": no boxPrefab");
    }

    if (CustomerUI* bubble = _customerUIInstance.Get()) {
        Transform* canvas = gm ? gm->GetCanvasWorld() : nullptr;
        if (canvas) {
            // Taken for good: the next basket asks for another canvas.
            canvas->gameObject().SetActive(true);
            _canvasWorldTransform = Handle<GameObject>(&canvas->gameObject());
            bubble->transform().SetParent(canvas, true);
        }
        // With a canvas this is the canvas origin, so that UpdateCWRequirement can move the bubble
        // by moving the canvas. Without one it is the basket's origin.
        bubble->transform().SetLocalPosition(Vec3::Zero());
    }

    // Both checks only log: GetNextTransform copes with short and empty lists.
    if (slotCustomerHandList.empty()) Log::Error("MatCustomer \"" + name + "\": no hand place");
    if (slotTrolleyList.size() < static_cast<size_t>(kTrolleyPlacesPerLayer))
        Log::Error("MatCustomer \"" + name + "\": fewer than 4 trolley places");

    originalScale = transform().LocalScale();
    // The order counts: UpdateCustomerDemand needs the stored director, and the reward is worked
    // out from the demand it fills in.
    CustomerManagerInstance = Handle<CustomerManager>(Director());
    UpdateCustomerDemand();
    CalculateRewardAmount();
    // Tells the first ResetForNewUse to keep this demand instead of asking for another.
    hasUpdatedDemandThroughAwakeMethod = true;
}

// The lists come first: the bubble gets one text per list entry, and ShowSingleRequirement hides
// cells by the same count.
void MatCustomer::Start() {
    InitiateCurrentObjectProgressList();
    InitialiseMatUIForFirstUse();
    ShowSingleRequirement();
}

void MatCustomer::OnDestroy() {
    // A demand on the basket's own object must not be destroyed this way, as that would name the
    // basket itself.
    if (CustomerDemand* demand = customerDemand.Get(); demand && &demand->gameObject() != &gameObject())
        Destroy(&demand->gameObject());
    // Awake may have moved the bubble under a world canvas, where it would outlive the basket.
    if (CustomerUI* bubble = _customerUIInstance.Get()) Destroy(&bubble->gameObject());
    if (BoxController* b = box.Get()) Destroy(&b->gameObject());
}

// ---------------------------------------------------------------- Demand

void MatCustomer::UpdateCustomerDemand() {
    CustomerManager* director = CustomerManagerInstance.Get();
    CustomerDemand* demand = customerDemand.Get();
    // With no director the demand keeps the entries it already has.
    if (director && demand) director->SetNextCustomerDemand(*demand);
}

bool MatCustomer::HasDemand() const {
    const CustomerDemand* demand = customerDemand.Get();
    return demand && demand->EntryCount() > 0;
}

// An entry outside the demand needs 0, so the comparisons with progress treat it as met.
int MatCustomer::Required(int entry) const {
    const CustomerDemand* demand = customerDemand.Get();
    if (!demand || entry < 0 || entry >= demand->EntryCount()) return 0;
    return demand->objectTypeReqList[static_cast<size_t>(entry)];
}

// Totals the whole demand. Without a catalogue, entries of 3 and 2 goods give a reward of 5 and a
// numberOfObjects of 5.
void MatCustomer::CalculateRewardAmount() {
    numberOfObjects = 0;
    calculatedRewardAmount = 0;
    const CustomerDemand* demand = customerDemand.Get();
    if (!demand) return;
    const MyObjectManager* catalogue = MyObjectManager::instance.Get();
    long long reward = 0;
    for (int i = 0; i < demand->EntryCount(); ++i) {
        const MyObjectType type = demand->objectTypeList[static_cast<size_t>(i)];
        const int count = demand->objectTypeReqList[static_cast<size_t>(i)];
        // Rounded up per entry, in exact arithmetic; without a catalogue every good sells at its default 1.
        reward += catalogue ? catalogue->GetPriceForCount(type, count) : std::max(count, 0);
        numberOfObjects += count;
    }
    // The sum is kept in 64 bits and capped at the largest 32-bit int, so a huge order cannot wrap
    // to a negative reward.
    calculatedRewardAmount = static_cast<int>(std::min<long long>(reward, 2147483647LL));
}

// Both lists get one zero per demand entry, and their size is the bound that the loops and index
// checks use. With no demand both are empty.
void MatCustomer::InitiateCurrentObjectProgressList() {
    const CustomerDemand* demand = customerDemand.Get();
    const size_t n = demand ? static_cast<size_t>(demand->EntryCount()) : 0;
    currentObjectProgressList.assign(n, 0);
    currentObjectProgressForAnimationList.assign(n, 0);
}

void MatCustomer::InitialiseMatUIForFirstUse() {
    CustomerUI* bubble = _customerUIInstance.Get();
    const CustomerDemand* demand = customerDemand.Get();
    if (!bubble || !demand) return;
    // DeactivateCWRequirement may have hidden the bubble in the round before.
    bubble->gameObject().SetActive(true);
    bubble->transform().SetLocalPosition(Vec3::Zero());
    _originalScaleRequirementTMP = bubble->transform().LocalScale();
    // Types past EntryCount are left out, so the bubble has as many cells in use as the progress
    // lists have entries.
    bubble->CreateDemandFor(std::vector<MyObjectType>(demand->objectTypeList.begin(),
                                                      demand->objectTypeList.begin() + demand->EntryCount()));
    UpdateMatUI(false);
}

// Starts at 1 so that entry 0, the first to be served, stays visible.
// AfterAnimToMatCustomerComplete turns on the later cells one by one.
void MatCustomer::ShowSingleRequirement() {
    CustomerUI* bubble = _customerUIInstance.Get();
    if (!bubble) return;
    for (int i = 1; i < static_cast<int>(currentObjectProgressList.size()); ++i) bubble->TurnOffIndex(i);
}

// Uses the landed count, so the text changes when a good arrives and not when it sets off: 2
// landed of 3 reads 2/3. The entry must be a valid index, as it is not checked here.
std::string MatCustomer::ProgressText(int entry) const {
    return Format("{0}/{1}", currentObjectProgressForAnimationList[static_cast<size_t>(entry)], Required(entry));
}

void MatCustomer::UpdateMatUI(bool) {
    CustomerUI* bubble = _customerUIInstance.Get();
    if (!bubble) return;
    for (int i = 0; i < static_cast<int>(currentObjectProgressForAnimationList.size()); ++i) {
        bubble->UpdateDemand(i, ProgressText(i));
        // A met entry hides its cell: 3 needed and 3 landed leave 0. An entry that needs nothing
        // is hidden at the first update.
        if (Required(i) - currentObjectProgressForAnimationList[static_cast<size_t>(i)] < 1) bubble->TurnOffIndex(i);
    }
}

void MatCustomer::ResetForNewUse() {
    if (BoxController* b = box.Get()) {
        b->ResetForNewUse();
        b->gameObject().SetActive(false);
    }
    _isInputSlotFull = false;
    // Back to the trolley layout, so EnableHandSlot has to be called after this method to have an
    // effect.
    _usingHand = false;
    slotIndex = 0;
    _demandIndex = 0;
    NumberOfObjectItCarries = 0;
    _slotPerHeight = kTrolleyPlacesPerLayer;
    for (const Handle<MyObjectController>& h : objectInputList) {
        MyObjectController* good = h.Get();
        if (!good) continue;
        // Leftover goods are detached before the list is cleared, so they no longer move with this
        // basket. They are hidden, not destroyed.
        good->transform().SetParent(nullptr, true);
        good->gameObject().SetActive(false);
    }
    objectInputList.clear();
    CustomerManagerInstance = Handle<CustomerManager>(Director());
    // The first reset after Awake keeps the demand Awake asked for; clearing the flag afterwards
    // lets the next reset ask for a new one.
    if (!hasUpdatedDemandThroughAwakeMethod) UpdateCustomerDemand();
    hasUpdatedDemandThroughAwakeMethod = false;
    // These steps build on each other: the reward and the lists read the demand, the bubble reads
    // the lists, and the extra cells are hidden last because CreateDemandFor turns on one for each
    // entry.
    CalculateRewardAmount();
    InitiateCurrentObjectProgressList();
    InitialiseMatUIForFirstUse();
    ShowSingleRequirement();
}

// Wheat is also the answer when there is no demand or the index is past its end, so the result
// alone does not prove that wheat is wanted.
MyObjectType MatCustomer::GetNextObjectTypeDemand() const {
    const CustomerDemand* demand = customerDemand.Get();
    if (!demand || _demandIndex < 0 || _demandIndex >= demand->EntryCount()) return MyObjectType::Wheat;
    return demand->objectTypeList[static_cast<size_t>(_demandIndex)];
}

// Counts goods still in the air, so a caller that asks before each pick takes none too many. With
// 3 required, 1 landed and 2 on their way, this is false although the bubble still reads 1/3.
bool MatCustomer::NeedsMoreOfCurrentEntry() const {
    if (_demandIndex < 0 || _demandIndex >= static_cast<int>(currentObjectProgressList.size())) return false;
    return currentObjectProgressList[static_cast<size_t>(_demandIndex)] < Required(_demandIndex);
}

// The first match wins when a type is listed twice; -1 means the type is not in the demand.
int MatCustomer::GetIndexFor(MyObjectType type) const {
    const CustomerDemand* demand = customerDemand.Get();
    if (!demand) return -1;
    for (int i = 0; i < demand->EntryCount(); ++i)
        if (demand->objectTypeList[static_cast<size_t>(i)] == type) return i;
    return -1;
}

// Looks at the type's own entry, whether or not it is the current one, and counts goods still in
// the air.
bool MatCustomer::AnyAvailableSlot(MyObjectType type) const {
    const int i = GetIndexFor(type);
    return i >= 0 && i < static_cast<int>(currentObjectProgressList.size()) &&
           currentObjectProgressList[static_cast<size_t>(i)] < Required(i);
}

// ---------------------------------------------------------------- Goods in

SlotController* MatCustomer::GetNextTransform() {
    // Goods fill one layer after another. With 4 places per layer, slotIndex 5 gives layer 1 and
    // place 1; with 1 per layer in the hand, it gives layer 5 and place 0. The lower bound of 1
    // keeps the division valid.
    const int perLayer = std::max(_slotPerHeight, 1);
    _slotHeight = slotIndex / perLayer;
    const size_t index = static_cast<size_t>(slotIndex % perLayer);
    if (_usingHand) {
        if (slotCustomerHandList.empty()) return nullptr;
        // A list shorter than a layer reuses its last place instead of running past the end; the
        // trolley list below does the same.
        return slotCustomerHandList[std::min(index, slotCustomerHandList.size() - 1)].Get();
    }
    if (slotTrolleyList.empty()) return nullptr;
    return slotTrolleyList[std::min(index, slotTrolleyList.size() - 1)].Get();
}

// Books the good under the current entry without looking at its type, so the caller must bring
// what GetNextObjectTypeDemand names.
void MatCustomer::ReceiveInput(MyObjectController& objectInput) {
    SlotController* place = GetNextTransform();
    currentSlot = Handle<SlotController>(place);
    if (place) place->isSlotOccupied = true;
    // With no place to take it, the good hangs on the basket itself and still counts.
    Transform& parent = place ? place->transform() : transform();
    objectInput.transform().SetParent(&parent, true);
    objectInput.slotControllerInstance = Handle<SlotController>(place);
    objectInput.ResetScale();
    objectInputList.emplace_back(&objectInput);

    // Read before the increment, while the animation check runs after it, so the check happens on
    // the step from 0 to 1 and sees the new count.
    const bool wasEmpty = NumberOfObjectItCarries == 0;
    ++NumberOfObjectItCarries;
    if (wasEmpty)
        if (CustomerAgentController* customer = customerAgentInstance.Get()) customer->CheckIdleAnimation();

    // _slotHeight was set by GetNextTransform above for this good, so slotIndex may move on only
    // afterwards. A good in layer 2 lands 2 * kLayerHeight above its place.
    objectInput.JumpLocallyToMatCustomer(_demandIndex, {0, static_cast<float>(_slotHeight) * kLayerHeight, 0},
                                         kJumpHeight, parent.Rotation(), kJumpDuration, *this);
    ++slotIndex;
    if (_demandIndex >= 0 && _demandIndex < static_cast<int>(currentObjectProgressList.size()))
        ++currentObjectProgressList[static_cast<size_t>(_demandIndex)];
}

// More than a test: a true result also sets _isInputSlotFull, which ReduceInput clears. With no
// entries nothing is missing and the result is true.
bool MatCustomer::CheckIfRequirementCompleted() {
    for (int i = 0; i < static_cast<int>(currentObjectProgressForAnimationList.size()); ++i)
        if (currentObjectProgressForAnimationList[static_cast<size_t>(i)] < Required(i)) return false;
    _isInputSlotFull = true;
    return true;
}

void MatCustomer::AfterAnimToMatCustomerComplete(int objectIndex) {
    if (objectIndex < 0 || objectIndex >= static_cast<int>(currentObjectProgressForAnimationList.size())) return;
    ++currentObjectProgressForAnimationList[static_cast<size_t>(objectIndex)];
    CustomerAgentController* customer = customerAgentInstance.Get();
    // Completion is tested first, so filling the last entry sends the shopper on without stepping
    // _demandIndex past the end. For a demand of 2 and 1, the second landing moves to entry 1 and
    // the third meets the demand.
    if (CheckIfRequirementCompleted()) {
        if (customer) customer->DemandMet();
        if (CustomerUI* bubble = _customerUIInstance.Get()) bubble->TurnOnCashier();
    } else if (_demandIndex < static_cast<int>(currentObjectProgressForAnimationList.size()) &&
               currentObjectProgressForAnimationList[static_cast<size_t>(_demandIndex)] == Required(_demandIndex)) {
        ++_demandIndex;
        if (CustomerUI* bubble = _customerUIInstance.Get()) bubble->TurnOnIndex(_demandIndex);
        if (customer) customer->GetTheNextObjectTypeAndGo();
    }
    // Comes last so that it works on the new counts: the finished entry's cell goes off in the
    // same call that turned on the next one.
    UpdateMatUI(false);
}

// ---------------------------------------------------------------- Goods out

void MatCustomer::ReduceInput(MyObjectType) {
    // The counters stop at 0. The progress lists are left as they are, so taking goods out does
    // not reopen an entry.
    if (NumberOfObjectItCarries > 0) --NumberOfObjectItCarries;
    if (NumberOfObjectItCarries == 0)
        if (CustomerAgentController* customer = customerAgentInstance.Get()) customer->CheckIdleAnimation();
    if (!objectInputList.empty()) objectInputList.pop_back();
    _isInputSlotFull = false;
    if (slotIndex > 0) --slotIndex;
}

// Lowers the carried count alone: the list, slotIndex and the full flag stay, and no animation
// check follows.
void MatCustomer::ReduceCarryingObjectForMatCustomerAgent() {
    if (NumberOfObjectItCarries > 0) --NumberOfObjectItCarries;
}

// Gives the last good without removing it; ReduceInput does that. Handles of goods that no longer
// exist are dropped on the way, so null means the list is empty.
MyObjectController* MatCustomer::GetObject() {
    while (!objectInputList.empty()) {
        if (MyObjectController* good = objectInputList.back().Get()) return good;
        objectInputList.pop_back();
    }
    return nullptr;
}

// ---------------------------------------------------------------- Bubble and places

void MatCustomer::UpdateCWRequirement() {
    GameObject* anchor = requirementTextSlot.Get();
    if (!anchor) return;
    // The bubble is a child of the canvas and moves with it; without a canvas the bubble is moved
    // itself.
    if (GameObject* canvas = _canvasWorldTransform.Get()) canvas->transform.SetPosition(anchor->transform.Position());
    else if (CustomerUI* bubble = _customerUIInstance.Get()) bubble->transform().SetPosition(anchor->transform.Position());
}

// Meant for an empty basket: GetNextTransform divides slotIndex by the new layer size, so after 4
// trolley goods the next would go to layer 4 of the hand.
void MatCustomer::EnableHandSlot() {
    _usingHand = true;
    _slotPerHeight = 1;
}

void MatCustomer::EnableTrolleySlot() {
    _usingHand = false;
    _slotPerHeight = kTrolleyPlacesPerLayer;
}

void MatCustomer::TurnOnHappyFace() {
    if (CustomerUI* bubble = _customerUIInstance.Get()) bubble->TurnOnHappyFace();
}

// The bubble stays hidden until InitialiseMatUIForFirstUse shows it again; the world canvas is
// kept.
void MatCustomer::DeactivateCWRequirement() {
    if (CustomerUI* bubble = _customerUIInstance.Get()) bubble->gameObject().SetActive(false);
}
