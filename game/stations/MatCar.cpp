/*
 * Fills a car's trunk with the goods of a phone order, pays for it and sends the car off. The
 * order comes from the saved record or is drawn through the customer manager, and is kept in three
 * lists by kind: asked for, given, and landed. ReceiveInput counts a good as given when it sets
 * off, and AfterAnimToMatCustomerComplete counts it as landed; CheckSlot reads the given count,
 * while the bubble and the full flag read the landed one. Once everything has landed,
 * CollectIncome can pay once, empty the record and move the car. ResetForNewUse then clears the
 * trunk and draws the next order.
 */
#include "game/stations/MatCar.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/goods/MyObjectManager.h"
#include "game/mart/CashMath.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyObjectPool.h"
#include "game/mart/ProgressManager.h"
#include "game/people/CustomerDemand.h"
#include "game/people/CustomerManager.h"
#include "game/people/CustomerUI.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CarAgentController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(MatCar)

struct MatCar::RecordView {
    // Hands the store's visitor to RecordFields instead of Fields, so the saved record holds the
    // three order lists and none of the component's handles. Saving and loading use the same view.
    MatCar& owner;
    void Fields(FieldVisitor& v) { owner.RecordFields(v); }
};

void MatCar::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("requirementTextSlot", requirementTextSlot);
    v("carAgentInstance", carAgentInstance);
    v("carUIPrefab", carUIPrefab);
    v("customerDemandPrefab", customerDemandPrefab);
}

// These strings are the keys inside the saved record, so renaming one cuts off the counts already
// stored under it.
void MatCar::RecordFields(FieldVisitor& v) {
    v("_objectReqDict", _objectReqDict);
    v("_objectProgressDict", _objectProgressDict);
    v("_objectProgressAnimDict", _objectProgressAnimDict);
}

// A kind that is not in the list counts as 0, so callers need no separate test for "not ordered"
// or "none yet".
int MatCar::CountOf(const std::vector<CarGoodCount>& list, MyObjectType type) {
    for (const CarGoodCount& e : list)
        if (e.type == type) return e.count;
    return 0;
}

// Adds the kind with count 0 when it is missing. The returned reference points into the vector, so
// use it before another entry is added to the same list.
int& MatCar::Entry(std::vector<CarGoodCount>& list, MyObjectType type) {
    for (CarGoodCount& e : list)
        if (e.type == type) return e.count;
    list.push_back({type, 0});
    return list.back().count;
}

// ---------------------------------------------------------------- Creation

void MatCar::OnExtraAwake() {
    // The file name must be set before LoadData, which gives up on an empty name and would leave a
    // saved order unread.
    saveFileName = GameManager::GetCarFileSaveName();
    if (!carAgentInstance) carAgentInstance = Handle<CarAgentController>(GetComponentInParent<CarAgentController>(true));
    LoadData();

    CustomerDemand* demand = nullptr;
    if (const GameObject* prefab = customerDemandPrefab.Get()) {
        demand = Instantiate(*prefab, &transform())->GetComponent<CustomerDemand>();
        if (!demand) Log::Error("MatCar \"" + gameObject().Name() + "\": customerDemandPrefab has no CustomerDemand");
    }
    // The rest of the set-up writes into a demand component, so a plain one is added when the
    // prefab is missing or lacks it.
    if (!demand) demand = gameObject().AddComponent<CustomerDemand>();
    customerDemand = Handle<CustomerDemand>(demand);

    GameManager* gm = GameManager::instance.Get();
    if (const GameObject* prefab = carUIPrefab.Get()) {
        GameObject* bubble = Instantiate(*prefab, &transform());
        _carUIInstance = Handle<CarUI>(bubble->GetComponent<CarUI>());
        if (!_carUIInstance) Log::Error("MatCar \"" + gameObject().Name() + "\": carUIPrefab has no CarUI");
        if (Transform* canvas = gm ? gm->GetCanvasWorld() : nullptr) {
            canvas->gameObject().SetActive(true);
            _canvasWorldTransform = Handle<GameObject>(&canvas->gameObject());
            bubble->transform.SetParent(canvas, true);
        }
        bubble->transform.SetLocalPosition(Vec3::Zero());
        // Read after the bubble has its final parent, because a local scale depends on the parent.
        // InitialiseMatUIForFirstUse puts this value back for each new order.
        _originalScaleRequirementTMP = bubble->transform.LocalScale();
    }
    if (gm && !CustomerManagerInstance) CustomerManagerInstance = gm->customerManagerInstance;
    originalScale = transform().LocalScale();

    // A loaded order is copied into the demand and no new one is drawn, so the reward is worked
    // out from the same goods as before the restart.
    if (loadedOrder_) {
        DemandFromSavedOrder();
    } else if (CustomerManager* director = CustomerManagerInstance.Get()) {
        director->SetPhoneOrderDemand(*demand);
    }
    CalculateRewardAmount();
    // Lists filled by LoadData are left alone here, since rebuilding them would set the landed
    // counts back to zero.
    if (_objectReqDict.empty()) BuildListsFromDemand();
    // The order is kept from the moment the car exists, and every autosave keeps its progress.
    EventManager::StartListening("StartSaving", this, &MatCar::SaveGame);
}

void MatCar::OnExtraStart() {
    if (SlotControllerList.empty())
        for (SlotController* slot : GetComponentsInChildren<SlotController>(true)) SlotControllerList.emplace_back(slot);
    if (loadedOrder_) RestoreTrunkGoods();
    UpdateCWRequirement();
}

void MatCar::OnDestroy() {
    EventManager::StopListening("StartSaving", this, &MatCar::SaveGame);
    // The bubble may hang under the world canvas instead of the car, in which case it would
    // outlive the car if it were not destroyed here.
    if (CarUI* bubble = _carUIInstance.Get()) Destroy(&bubble->gameObject());
}

// ---------------------------------------------------------------- Saving

void MatCar::LoadData() {
    // Leaves loadedOrder_ true only when a usable order was read. On the other paths OnExtraAwake
    // draws a new order and builds the lists from it.
    loadedOrder_ = false;
    if (saveFileName.empty()) return;
    ProgressManager::CacheSaveFile(saveFileName, "");
    if (!SaveStore::Instance().KeyExists(saveFileName, saveKeyName)) return;
    RecordView view{*this};
    if (!ProgressManager::LoadRecord(saveFileName, saveKeyName, view)) {
        // A failed read may have filled some of the lists, and leftovers in the first would stop
        // OnExtraAwake from building the new order.
        _objectReqDict.clear();
        _objectProgressDict.clear();
        _objectProgressAnimDict.clear();
        return;
    }
    // A record that names no good, an unknown kind or a count out of range is not an order.
    std::vector<CarGoodCount> req;
    for (const CarGoodCount& e : _objectReqDict) {
        const int kind = static_cast<int>(e.type);
        // A kind listed twice keeps its first count: 2 and later 5 gives 2.
        if (kind < 0 || kind >= static_cast<int>(MyObjectType::NumberOfTypes) || e.count <= 0 || CountOf(req, e.type) > 0)
            continue;
        req.push_back(e);
    }
    if (req.empty()) {
        // A record emptied by DeleteSavedOrder also ends here, but its list was empty from the
        // start, so it is not logged as an error.
        if (!_objectReqDict.empty()) Log::Error("Car file \"" + saveFileName + "\": the saved order names no good; a new one is drawn");
        _objectReqDict.clear();
        _objectProgressDict.clear();
        _objectProgressAnimDict.clear();
        return;
    }
    std::vector<CarGoodCount> landed;
    // Limits the landed count to what is asked: 6 landed of 4 becomes 4, and a kind with no landed
    // entry becomes 0. With 5 asked, 4 given and 3 landed, both counts restart at 3 and CheckSlot
    // accepts 2 more.
    for (const CarGoodCount& e : req) landed.push_back({e.type, std::clamp(CountOf(_objectProgressAnimDict, e.type), 0, e.count)});
    _objectReqDict = req;
    // Goods that were still in the air when the game stopped never reached the trunk: they are asked for again.
    _objectProgressAnimDict = landed;
    _objectProgressDict = landed;
    loadedOrder_ = true;
}

void MatCar::SaveGame() {
    if (saveFileName.empty()) return;
    SaveStore& store = SaveStore::Instance();
    RecordView view{*this};
    SaveResult saved = store.Save(saveFileName, saveKeyName, view);
    // Store runs only if Save succeeded, so the message reported below belongs to the step that
    // failed. Every failure is logged, but only an input/output error is shown to the player.
    if (saved) saved = store.Store(saveFileName);
    if (saved) return;
    Log::Error(saved.message);
    if (saved.IsIoError()) ProgressManager::ShowSaveFailed(saved.message);
}

// Keeps the key and saves empty lists under it, which LoadData takes as no order. The live lists
// are emptied too, so from here CheckSlot refuses goods and AllLanded is false.
void MatCar::DeleteSavedOrder() {
    if (saveFileName.empty()) return;
    _objectReqDict.clear();
    _objectProgressDict.clear();
    _objectProgressAnimDict.clear();
    SaveGame();
}

// ---------------------------------------------------------------- The order

void MatCar::DemandFromSavedOrder() {
    CustomerDemand* demand = customerDemand.Get();
    if (!demand) return;
    demand->Reset();
    for (const CarGoodCount& e : _objectReqDict) {
        demand->objectTypeList.push_back(e.type);
        demand->objectTypeReqList.push_back(e.count);
    }
}

void MatCar::BuildListsFromDemand() {
    _objectReqDict.clear();
    _objectProgressDict.clear();
    _objectProgressAnimDict.clear();
    const CustomerDemand* demand = customerDemand.Get();
    if (!demand) return;
    for (int i = 0; i < demand->EntryCount(); ++i) {
        const MyObjectType type = demand->objectTypeList[static_cast<size_t>(i)];
        // Entries of the same kind are added together: 2 and 3 of one kind become a single entry
        // of 5. The two progress lists get a matching entry at 0.
        Entry(_objectReqDict, type) += demand->objectTypeReqList[static_cast<size_t>(i)];
        Entry(_objectProgressDict, type);
        Entry(_objectProgressAnimDict, type);
    }
}

void MatCar::ReturnTrunkGoods() {
    GameManager* gm = GameManager::instance.Get();
    MyObjectPool* pool = gm ? gm->itemPool.Get() : nullptr;
    for (const Handle<MyObjectController>& h : ObjectInputList) {
        MyObjectController* good = h.Get();
        if (!good) continue;
        // A good may still be in mid-jump; its tween is stopped first so that it cannot go on
        // moving the good after it has left the trunk.
        Tween::KillTweensOf(good->transform());
        good->ResetSlotInstance();
        good->gameObject().SetActive(false);
        good->transform().SetParent(pool ? &pool->transform() : nullptr, true);
    }
    ObjectInputList.clear();
    for (const Handle<SlotController>& h : SlotControllerList)
        if (SlotController* slot = h.Get()) slot->isSlotOccupied = false;
}

// The order of steps matters: the demand is drawn first, the reward and the lists are computed
// from it, and the bubble is built from the lists. Clearing incomeCollected lets CheckSlot accept
// goods and CollectIncome pay again.
void MatCar::ResetForNewUse() {
    ReturnTrunkGoods();
    _isInputSlotFull = false;
    IsInputSlotFull = false;
    SlotIndex = 0;
    NumberOfObjectItCarries = 0;
    incomeCollected = false;
    if (CustomerDemand* demand = customerDemand.Get())
        if (CustomerManager* director = CustomerManagerInstance.Get()) director->SetPhoneOrderDemand(*demand);
    CalculateRewardAmount();
    BuildListsFromDemand();
    InitialiseMatUIForFirstUse();
    // The new order must be on storage at once: a restart before the next autosave would bring back the
    // order this one replaced.
    SaveGame();
}

void MatCar::CalculateRewardAmount() {
    numberOfObjects = 0;
    calculatedRewardAmount = 0;
    const CustomerDemand* demand = customerDemand.Get();
    if (!demand) return;
    const MyObjectManager* catalogue = MyObjectManager::instance.Get();
    long long reward = 0;
    for (int i = 0; i < demand->EntryCount(); ++i) {
        const MyObjectType type = demand->objectTypeList[static_cast<size_t>(i)];
        const int count = demand->objectTypeReqList[static_cast<size_t>(i)];
        // Without a catalogue each unit is worth 1, so counts of 2 and 3 give a reward of 5. The
        // sum is kept in a long long and reduced to an int only at the end.
        reward += catalogue ? catalogue->GetPriceForCount(type, count) : std::max(count, 0);
        numberOfObjects += count;
    }
    calculatedRewardAmount = CashMath::Saturate(reward);
}

int MatCar::CarIncome(bool tripled) const {
    // The cast comes before the multiplication, so the product is formed in 64 bits and cannot
    // overflow an int before Saturate sees it.
    const long long income = static_cast<long long>(kIncomeMultiplier) * calculatedRewardAmount;
    return CashMath::Saturate(tripled ? income * kWatchAdsMultiplier : income);
}

// Pays only for a full trunk and only once per order, returning 0 otherwise. The flag is set
// before anything is called, so a repeated call, even from within this one, pays nothing.
int MatCar::CollectIncome(bool tripled) {
    if (!_isInputSlotFull || incomeCollected) return 0;
    incomeCollected = true;
    const int income = CarIncome(tripled);
    CustomerManager* director = CustomerManagerInstance.Get();
    if (director) director->PhoneOrderCollected();
    GameManager* gm = GameManager::instance.Get();
    if (PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr) player->GiveExtraCash(income, 0);
    else if (gm) gm->ReportMissingReference("playerHumanInstance");
    // Empties the record once the cash is given, so a later load does not bring back an order that
    // has been paid.
    DeleteSavedOrder();
    CompleteOrder();
    if (director) {
        director->CompleteCarOrder();
        ++director->numberOfCarOrdersCompleted;
    }
    return income;
}

void MatCar::CompleteOrder() {
    if (CarAgentController* car = carAgentInstance.Get()) car->MoveCar();
}

// ---------------------------------------------------------------- Carriers

bool MatCar::CheckSlot(MyObjectType inputObjectType) {
    if (_objectReqDict.empty() || incomeCollected) return false;
    // Goods in the air count as given. With 3 asked, 1 landed and 2 flying, 3 - 3 leaves no room;
    // comparing with the landed count would let 2 too many in.
    return CountOf(_objectReqDict, inputObjectType) - CountOf(_objectProgressDict, inputObjectType) > 0;
}

void MatCar::ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {
    SlotController* slot = GetNextTransform();
    if (!slot) return;
    slot->isSlotOccupied = true;
    objectInput.transform().SetParent(&slot->transform(), true);
    objectInput.slotControllerInstance = Handle<SlotController>(slot);
    objectInput.matInstance = Handle<MatController>(this);
    objectInput.ResetScale();
    AddObjectInput(objectInput);
    ++NumberOfObjectItCarries;
    objectInput.JumpLocallyToMatCar(Vec3::Zero(), kJumpHeight, slot->transform().Rotation(), kJumpDuration, *this);
    if (shouldPlayHaptic) VibrateLight();
    ++SlotIndex;
    // Only ordered kinds are counted, because Entry would otherwise add a kind to the progress
    // list that the order does not have.
    if (CountOf(_objectReqDict, objectInput.myObjectType) > 0) ++Entry(_objectProgressDict, objectInput.myObjectType);
}

bool MatCar::AllLanded() const {
    // An empty order is not a full one; without this test the loop would find nothing lacking and
    // return true.
    if (_objectReqDict.empty()) return false;
    for (const CarGoodCount& e : _objectReqDict)
        if (CountOf(_objectProgressAnimDict, e.type) < e.count) return false;
    return true;
}

void MatCar::AfterAnimToMatCustomerComplete(MyObjectType type) {
    if (CountOf(_objectReqDict, type) > 0) ++Entry(_objectProgressAnimDict, type);
    // With 2 of one kind and 1 of another asked, landed counts of 2 and 0 are not full, while 2
    // and 1 are. Given goods that have not landed do not make the car ready.
    _isInputSlotFull = AllLanded();
    IsInputSlotFull = _isInputSlotFull;
    if (_isInputSlotFull) {
        if (CarAgentController* car = carAgentInstance.Get()) car->DemandMet();
        TurnOnHappyFace();
    }
    UpdateMatUI(false);
}

// Puts the landed goods of a loaded order straight into slots, without a jump. The progress lists
// stay untouched because LoadData has already set them; going through ReceiveInput would count
// these goods a second time.
void MatCar::RestoreTrunkGoods() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    for (const CarGoodCount& e : _objectProgressAnimDict)
        for (int i = 0; i < e.count; ++i) {
            SlotController* slot = GetNextTransform();
            MyObjectController* good = gm->GetPooledObject(e.type);
            if (!slot || !good) return;
            slot->isSlotOccupied = true;
            good->transform().SetParent(&slot->transform(), false);
            good->transform().SetLocalPosition(Vec3::Zero());
            good->transform().SetRotation(slot->transform().Rotation());
            good->slotControllerInstance = Handle<SlotController>(slot);
            good->matInstance = Handle<MatController>(this);
            good->pickedUp = true;
            AddObjectInput(*good);
            ++NumberOfObjectItCarries;
            ++SlotIndex;
        }
    _isInputSlotFull = AllLanded();
    IsInputSlotFull = _isInputSlotFull;
    if (_isInputSlotFull) TurnOnHappyFace();
    UpdateMatUI(false);
}

// ---------------------------------------------------------------- Bubble

std::string MatCar::ProgressText(size_t entry) const {
    // Shows landed over asked, such as "2/5", so the number changes when a good arrives and not
    // when it is thrown.
    const CarGoodCount& e = _objectReqDict[entry];
    return Format("{0}/{1}", CountOf(_objectProgressAnimDict, e.type), e.count);
}

void MatCar::InitialiseMatUIForFirstUse() {
    CarUI* bubble = _carUIInstance.Get();
    if (!bubble) return;
    bubble->gameObject().SetActive(true);
    bubble->transform().SetLocalPosition(Vec3::Zero());
    bubble->transform().SetLocalScale(_originalScaleRequirementTMP);
    std::vector<MyObjectType> kinds;
    // The kinds go to the bubble in list order, and UpdateMatUI later addresses them by that same
    // index, so the order list must not be rearranged while the bubble shows it.
    for (const CarGoodCount& e : _objectReqDict) kinds.push_back(e.type);
    bubble->CreateDemandFor(kinds);
    UpdateMatUI(false);
}

void MatCar::UpdateMatUI(bool) {
    CarUI* bubble = _carUIInstance.Get();
    if (!bubble) return;
    for (size_t i = 0; i < _objectReqDict.size(); ++i) {
        bubble->UpdateDemand(static_cast<int>(i), ProgressText(i));
        // A finished kind is switched off by its index and stays in the list, so the indexes of
        // the other kinds do not shift.
        if (CountOf(_objectProgressAnimDict, _objectReqDict[i].type) >= _objectReqDict[i].count)
            bubble->TurnOffIndex(static_cast<int>(i));
    }
}

void MatCar::UpdateCWRequirement() {
    const GameObject* anchor = requirementTextSlot.Get();
    GameObject* canvas = _canvasWorldTransform.Get();
    if (!anchor) return;
    // The bubble sits at the canvas's local zero, so moving the canvas to the anchor carries the
    // bubble along. Without a canvas the bubble is moved itself.
    if (canvas) canvas->transform.SetPosition(anchor->transform.Position());
    else if (CarUI* bubble = _carUIInstance.Get()) bubble->transform().SetPosition(anchor->transform.Position());
}

void MatCar::TurnOnHappyFace() {
    if (CarUI* bubble = _carUIInstance.Get()) bubble->TurnOnHappyFace();
}

void MatCar::DeactivateCWRequirement() {
    if (CarUI* bubble = _carUIInstance.Get()) bubble->gameObject().SetActive(false);
}
