/*
 * Runs the life of one task, from activation to release. ActivateTask registers for the event,
 * then hooks the focus according to taskActionType. Steps arrive in ActionWhenTriggered through
 * the event manager, from a delayed call or directly from ActivateTask and CheckCashAmount. The
 * last step ends the listening, tells the banner, then the manager, and then releases the focus.
 */
#include "game/hud/TaskController.h"

#include "game/hud/TaskBannerController.h"
#include "game/hud/TaskManager.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatActivateController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"
#include "platform/core/Text.h"

PLUMBURY_REGISTER_COMPONENT(TaskController)

namespace {
PlayerHumanController* MartPlayer() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

// A component on the focus object itself wins over one on its children. A lost or unset focus
// gives null, which the callers take as nothing to hook or release.
template <class T>
T* OnFocus(const Handle<GameObject>& focus) {
    GameObject* obj = focus.Get();
    if (!obj) return nullptr;
    if (T* t = obj->GetComponent<T>()) return t;
    return obj->GetComponentInChildren<T>(true);
}
}  // namespace

void TaskController::Fields(FieldVisitor& v) {
    v("buttonSprite", buttonSprite);
    v("buttonColor", buttonColor);
    v("taskDescription", taskDescription);
    v("eventListener", eventListener);
    v("focusTaskTransform", focusTaskTransform);
    v("triggerAmount", triggerAmount);
    v("taskActionType", taskActionType);
}

void TaskController::RegisterMethods(MethodTable& t) {
    t.Bind("HighlightFocusTask", &TaskController::HighlightFocusTask);
    t.Bind("ActionWhenTriggered", &TaskController::ActionWhenTriggered);
}

// TaskBannerController::SetTask and ActivateTask both decide by this list. They have to agree: if
// a task whose panel stayed hidden had isBannerRequired set, its completion would hide another
// task's banner.
bool TaskController::IsWaitingAction(TaskAction action) {
    return action == TaskAction::WaitingForObjectsGivenInMatoutput || action == TaskAction::WaitingForCustomerQueueInCashier ||
           action == TaskAction::WaitingForMatActivateToComplete || action == TaskAction::WaitingForEnoughPlayerCash;
}

void TaskController::OnDestroy() { StopListening(); }

void TaskController::StopListening() {
    // The listeners are registered with this object's pointer, so they must end before it is
    // destroyed. The flags make a second call do nothing, as when a completed task is destroyed
    // later.
    if (listening_) EventManager::StopListening(eventListener, this, &TaskController::ActionWhenTriggered);
    if (listeningCash_) EventManager::StopListeningEventForScore("PlayerCash", this, &TaskController::CheckCashAmount);
    listening_ = listeningCash_ = false;
}

// ---------------------------------------------------------------- Arming

void TaskController::ActivateTask(TaskBannerController& banner) {
    taskBannerInstance = Handle<TaskBannerController>(&banner);
    isCompleted = false;
    // Listening starts before the switch because the UpgradePlayer case may fire the event there
    // and then, and the task has to hear it.
    EventManager::StartListening(eventListener, this, &TaskController::ActionWhenTriggered);
    listening_ = true;
    PlayerHumanController* player = MartPlayer();
    GameObject* focus = focusTaskTransform.Get();
    auto arrow = [&] {
        if (player && focus) player->SetFocusArrow(focus->transform);
    };
    auto radarOff = [&] {
        if (player) player->DeactivateRadar();
    };
    // Set before the switch because a case that completes the task at once leads to the banner's
    // TaskCompleted, which reads it.
    isBannerRequired = !IsWaitingAction(taskActionType);
    switch (taskActionType) {
        case TaskAction::CompletingMatActivate:
            if (MatController* mat = OnFocus<MatController>(focusTaskTransform)) mat->SetTriggerWhenCompleted(eventListener, taskActionType);
            arrow();
            break;
        case TaskAction::PickUpFromMatOutput:
            if (MatOutputController* mat = OnFocus<MatOutputController>(focusTaskTransform)) mat->SetTriggerWhenPickUp(eventListener);
            arrow();
            break;
        case TaskAction::DropOffToMatInput:
        case TaskAction::DropOffToShelf:
            if (MatController* mat = OnFocus<MatController>(focusTaskTransform)) mat->SetTriggerWhenDropOff(eventListener);
            arrow();
            break;
        case TaskAction::ProductionToMatoutputInputManual:
        case TaskAction::UpgradePorter:
            break;
        case TaskAction::WaitingForObjectsGivenInMatoutput:
            if (MatOutputController* mat = OnFocus<MatOutputController>(focusTaskTransform)) mat->SetTriggerForWaiting(eventListener);
            radarOff();
            break;
        case TaskAction::CheckoutCustomer:
            if (CashierController* desk = OnFocus<CashierController>(focusTaskTransform))
                desk->SetTriggerWhenCheckingOutCustomer(eventListener);
            arrow();
            break;
        case TaskAction::WaitingForCustomerQueueInCashier:
            if (CashierController* desk = OnFocus<CashierController>(focusTaskTransform))
                desk->SetTriggerWhenCustomerStartedQueueing(eventListener);
            radarOff();
            break;
        case TaskAction::WaitingForMatActivateToComplete: {
            MatActivateController* unlock = OnFocus<MatActivateController>(focusTaskTransform);
            // An unlock completed before this task was activated is counted here directly, without
            // waiting for its trigger.
            if (unlock && unlock->isCompletedAndShouldBeTurnedOff) ActionWhenTriggered();
            else if (unlock) unlock->SetTriggerForWaitingMatActivateToBeCompleted(eventListener, taskActionType);
            radarOff();
            break;
        }
        case TaskAction::UpgradePlayer:
            if (player && player->currentStackLevel > 0) EventManager::TriggerEvent(eventListener);
            else if (player) player->SetTriggerWhenCompleted(eventListener);
            radarOff();
            break;
        case TaskAction::ProductionToMatoutput:
            if (MatOutputController* mat = OnFocus<MatOutputController>(focusTaskTransform)) mat->SetTriggerForProduction(eventListener);
            arrow();
            break;
        case TaskAction::WaitingForEnoughPlayerCash:
            // With no stack upgrade yet, the task follows the PlayerCash score in place of its
            // named event, so triggerAmount is a sum of cash here and not a number of firings.
            if (!player || player->currentStackLevel <= 0) {
                isBannerRequired = false;
                if (listening_) EventManager::StopListening(eventListener, this, &TaskController::ActionWhenTriggered);
                listening_ = false;
                EventManager::StartListeningEventForScore("PlayerCash", this, &TaskController::CheckCashAmount);
                listeningCash_ = true;
            } else if (triggerAmount < 16) {
                // ActionWhenTriggered adds one before comparing, so 15 becomes 16 and passes every
                // triggerAmount below 16: the task completes in this call.
                currentTriggerAmount = 15;
                ActionWhenTriggered();
            }
            radarOff();
            break;
    }
}

void TaskController::CheckCashAmount(int amount) {
    if (amount < triggerAmount) return;
    // Loading the amount into the counter lets one report finish the task. With triggerAmount 50,
    // a report of 49 returns above, while 50 passes the comparison in ActionWhenTriggered;
    // otherwise it would count as a single step of 50.
    currentTriggerAmount = amount;
    ActionWhenTriggered();
}

// ---------------------------------------------------------------- One step

void TaskController::ActionWhenTriggered() {
    if (isCompleted) return;
    // The step has been made, so a delayed camera highlight still pending is dropped.
    CancelInvoke("HighlightFocusTask");
    ++currentTriggerAmount;
    TaskBannerController* banner = taskBannerInstance.Get();
    if (triggerAmount > 0 && banner) banner->UpdateProgress(Format("{0}/{1}", currentTriggerAmount, triggerAmount));
    // Counting from 0 with triggerAmount 3, the first two calls stop here at 1/3 and 2/3 and the
    // third goes on. With triggerAmount 0 the first call already completes the task.
    if (currentTriggerAmount < triggerAmount) return;
    // Marked complete before anyone is told, so an event fired during the calls below cannot
    // complete the task twice.
    isCompleted = true;
    StopListening();
    if (banner) banner->TaskCompleted(*this, taskType);
    if (TaskManager* manager = GetComponentInParent<TaskManager>(true)) {
        // The manager shows the next task after a delay, so the focus is released below before the
        // next task hooks one, perhaps on the same object.
        manager->TaskCompleted(taskIndex);
        GameSingleton::SubmitGAProgressionCompleted(gameObject().Name(), taskIndex);
    }
    ReleaseFocus();
    if (PlayerHumanController* player = MartPlayer()) player->DeactivateRadar();
}

void TaskController::ReleaseFocus() {
    if (MatController* mat = OnFocus<MatController>(focusTaskTransform)) mat->DeactivateTrigger(taskActionType);
    else if (MatOutputController* out = OnFocus<MatOutputController>(focusTaskTransform)) out->DeactivateTrigger(taskActionType);
    else if (CashierController* desk = OnFocus<CashierController>(focusTaskTransform)) desk->DeactivateTrigger(taskActionType);
    else if (PlayerHumanController* player = OnFocus<PlayerHumanController>(focusTaskTransform)) player->DeactivateTrigger();
}

// ---------------------------------------------------------------- Highlights

void TaskController::HighlightFocusTask() {
    CancelInvoke("HighlightFocusTask");
    GameManager* gm = GameManager::instance.Get();
    CameraController* rig = gm ? gm->cameraInstance.Get() : nullptr;
    if (GameObject* focus = focusTaskTransform.Get(); rig && focus) rig->ImmediateHighlightFor(focus->transform);
}

void TaskController::HighlithFocusTaskWithDelay(float delay) {
    CancelInvoke("HighlightFocusTask");
    Invoke("HighlightFocusTask", delay);
}

void TaskController::TurnOffArrowAfter(float delay) {
    // The delayed call is a full step: it completes a task that needs one more, which also turns
    // the radar off, and otherwise advances the count by one.
    CancelInvoke("ActionWhenTriggered");
    Invoke("ActionWhenTriggered", delay);
}
