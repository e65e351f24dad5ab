#include "game/people/PlayerWorkerFeedController.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/FactoryController.h"
#include "game/stations/FactoryInputProduceController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"

void PlayerWorkerFeedController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("factoryDropOffList", factoryDropOffList);
}

std::vector<MyObjectType> PlayerWorkerFeedController::InputTypesOf(FactoryController& factory) {
    // Read from the input lines, not from the factory's list of inputs with room: at creation the factory
    // has no limit yet, and a full input is still one to keep fed.
    if (auto* fed = dynamic_cast<FactoryInputProduceController*>(&factory)) {
        std::vector<MyObjectType> types;
        for (int i = 0; i < fed->InputCount(); ++i) types.push_back(*fed->Input(i).type);
        return types;
    }
    std::vector<MyObjectType> types = factory.GetAllFactoryInputObjectType();
    std::erase(types, MyObjectType::NumberOfTypes);
    return types;
}

void PlayerWorkerFeedController::CheckOnFactorySourceAndDropOffList() {
    ProgressManager* pm = Progress();
    if (!pm) return;
    if (factoryDropOffList.empty() && !responsibleObjectTypeList.empty())
        pm->AssignFactoryDropOffListFor(factoryDropOffList, responsibleObjectTypeList, FedFactoryType());
    if (!factorySourceList.empty()) return;
    for (const Handle<FactoryController>& h : factoryDropOffList) {
        FactoryController* fed = h.Get();
        if (!fed) continue;
        std::vector<Handle<FactoryController>> sources;
        pm->AssignFactorySourceListFor(sources, InputTypesOf(*fed));
        // Two fed factories with a shared input list its sources once.
        for (const Handle<FactoryController>& s : sources)
            if (std::none_of(factorySourceList.begin(), factorySourceList.end(),
                             [&](const Handle<FactoryController>& k) { return k.Get() == s.Get(); }))
                factorySourceList.push_back(s);
    }
}

void PlayerWorkerFeedController::AssignResponsibilitiesToDropOffPlaces() {
    for (const Handle<FactoryController>& h : factoryDropOffList)
        if (FactoryController* f = h.Get()) f->assignedWorker = Handle<PlayerWorkerAgentController>(this);
}

FactoryController* PlayerWorkerFeedController::FindDropOffFactoryForOutputObject(MyObjectType type) {
    for (const Handle<FactoryController>& h : factoryDropOffList)
        if (FactoryController* f = h.Get(); f && f->IsFactoryUnlocked() && f->GetOutputObjectType() == type) return f;
    return nullptr;
}

FactoryController* PlayerWorkerFeedController::UsableSourceFor(MyObjectType type) {
    FactoryController* source = FindTheProduceFactoryFor(type);
    return source && !source->pickUpWorkerShouldSkip ? source : nullptr;
}

FactoryController* PlayerWorkerFeedController::FactoryForHelpRequest(MyObjectType type) {
    if (!UsableSourceFor(type)) return nullptr;
    for (const Handle<FactoryController>& h : factoryDropOffList) {
        FactoryController* f = h.Get();
        if (!f || !f->IsFactoryUnlocked() || f->dropOffWorkerShouldSkip) continue;
        if (f->AcceptObject(type) && f->GetRemainingInputSpot(type) > 0) return f;
    }
    return nullptr;
}

FactoryController* PlayerWorkerFeedController::PrioritiseBasedOnDropOffFactory() {
    // The oldest request is served first, when a served factory can take it and a source can give it; one
    // that cannot be met now is dropped (the factory asks again when its input runs low again).
    if (!helpObjectTypeList.empty()) {
        const MyObjectType requested = helpObjectTypeList.front();
        helpObjectTypeList.erase(helpObjectTypeList.begin());
        if (FactoryController* f = FactoryForHelpRequest(requested)) {
            dropOffObjectType = requested;
            return f;
        }
    }
    // Otherwise the input filled least of all, each input of each factory on its own, so a factory with
    // several inputs gets every one of them; ties go to the earlier factory and input, and a full input
    // (ratio 1) never counts.
    float bestRatio = 1;
    FactoryController* best = nullptr;
    for (const Handle<FactoryController>& h : factoryDropOffList) {
        FactoryController* f = h.Get();
        if (!f || !f->IsFactoryUnlocked() || f->dropOffWorkerShouldSkip) continue;
        for (MyObjectType type : InputTypesOf(*f)) {
            if (!UsableSourceFor(type)) continue;
            const float ratio = f->GetInputCapacityForObjectType(type);
            if (ratio < bestRatio) {
                bestRatio = ratio;
                best = f;
                dropOffObjectType = type;
            }
        }
    }
    return best;
}

void PlayerWorkerFeedController::NewPickUpLogic() {
    if (isWorkerPaused) {
        GoToRestAndWaitForAJob();
        return;
    }
    factoryToPickUpFrom.Reset();
    FactoryController* fed = PrioritiseBasedOnDropOffFactory();
    factoryToDropOff = Handle<FactoryController>(fed);
    if (!fed || fed->dropOffWorkerShouldSkip) {
        GoToRestAndWaitForAJob();
        return;
    }
    FactoryController* source = UsableSourceFor(dropOffObjectType);
    if (!source) {
        GoToRestAndWaitForAJob();
        return;
    }
    agentToAllowOnObjectType = dropOffObjectType;
    matInputInstance = Handle<MatController>(fed->GetMatInput(dropOffObjectType));
    // An output spot not in the scene: the choice runs again later.
    WalkToSource(*source, SpreadsWalks());
}

bool PlayerWorkerFeedController::DonePickingUp() {
    if (carryingCount >= carryingLimit) return true;
    FactoryController* fed = factoryToDropOff.Get();
    return fed && carryingCount >= fed->GetRemainingInputSpot(dropOffObjectType);
}

bool PlayerWorkerFeedController::ShouldWorkerWait() {
    const FactoryController* fed = factoryToDropOff.Get();
    return fed && fed->isInProduction && !fed->dropOffWorkerShouldSkip;
}

Transform* PlayerWorkerFeedController::GetDropOffPlace() {
    FactoryController* fed = factoryToDropOff.Get();
    MyObjectController* top = carryingObjectList.empty() ? nullptr : carryingObjectList.front().Get();
    myObjectType = top ? top->myObjectType : dropOffObjectType;
    if (!fed) {
        for (const Handle<FactoryController>& h : factoryDropOffList)
            if (FactoryController* f = h.Get(); f && f->AcceptObject(myObjectType)) {
                fed = f;
                break;
            }
        if (!fed)
            for (const Handle<FactoryController>& h : factoryDropOffList)
                if ((fed = h.Get())) break;
        factoryToDropOff = Handle<FactoryController>(fed);
    }
    if (!fed) return nullptr;
    MatController* mat = fed->GetMatInput(myObjectType);
    matInputInstance = Handle<MatController>(mat ? mat : fed->GetMatInput(dropOffObjectType));
    return &fed->GetInputWorkerSlot();
}
