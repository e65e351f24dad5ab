#pragma once
// One tutorial task: a text on the task banner, a station or character it points at, and the named event
// that counts one step of it. Armed, it asks its focus to fire the event when the action happens (a pick-up,
// a drop-off, a checkout, an upgrade...), shows the arrow to the focus, counts the firings up to
// `triggerAmount` and then tells its banner and its task manager, releasing the focus.

#include <string>

#include "game/stations/TaskAction.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class TaskBannerController;
class TaskManager;

enum class TaskType { Onboarding, SmartTask };
PLUMBURY_ENUM_NAMES(TaskType, "Onboarding", "SmartTask");

class TaskController : public Component {
    PLUMBURY_COMPONENT(TaskController, Component)
public:
    // Editor-set
    AssetAddress buttonSprite;  // the banner button's icon; the banner's default when empty
    Color buttonColor{0.9607843f, 0.7176471f, 0, 1};
    std::string taskDescription;
    std::string eventListener;  // the event that counts one step
    Handle<GameObject> focusTaskTransform;
    int triggerAmount = 0;  // steps needed; 0 or less means one
    TaskAction taskActionType = TaskAction::CompletingMatActivate;

    // State
    bool isBannerRequired = false;  // completing the task hides the banner
    int taskIndex = 0;
    int currentTriggerAmount = 0;
    Handle<TaskBannerController> taskBannerInstance;
    bool isCompleted = false;
    TaskType taskType = TaskType::Onboarding;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Hooks the focus for this task's action and starts counting.
    void ActivateTask(TaskBannerController& banner);
    // One step.
    void ActionWhenTriggered();
    void CheckCashAmount(int amount);
    void HighlightFocusTask();
    void HighlithFocusTaskWithDelay(float delay);
    void TurnOffArrowAfter(float delay);
    void SetTaskIndex(int index) { taskIndex = index; }
    // The actions whose task waits with the banner hidden.
    static bool IsWaitingAction(TaskAction action);

protected:
    void OnDestroy() override;

private:
    void StopListening();
    void ReleaseFocus();
    bool listening_ = false;
    bool listeningCash_ = false;
};
