/*
 * Steps through the tutorial tasks below this object. Awake lists them and loads the saved
 * position, Start finds the banner, and then a loop runs: ShowTheNextTask hands over the current
 * task, the finished task calls TaskCompleted, and that moves currentTaskIndex and schedules
 * ShowTheNextTask again. An index past the end of the list ends the chain.
 */
#include "game/hud/TaskManager.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/TaskBannerController.h"
#include "game/hud/TaskController.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "platform/storage/Prefs.h"

PLUMBURY_REGISTER_COMPONENT(TaskManager)

void TaskManager::RegisterMethods(MethodTable& t) {
    t.Bind("ShowTheNextTask", &TaskManager::ShowTheNextTask);
    t.Bind("HighlightFirstTask", &TaskManager::HighlightFirstTask);
}

bool TaskManager::TutorialGroup() {
    const ABTutorial ab = MyVantor::ABTutorialType;
    return ab == ABTutorial::TutorialWithArrow || ab == ABTutorial::TutorialWithNoArrow || ab == ABTutorial::TutorialTBA;
}

std::string TaskManager::ProgressKey() const { return GameManager::GetSaveKeyName(gameObject().Name()); }

void TaskManager::Awake() {
    if (!TutorialGroup()) {
        gameObject().SetActive(false);
        return;
    }
    taskList.clear();
    for (TaskController* task : GetComponentsInChildren<TaskController>(true)) {
        // The position in this list is what the preference stores, so adding, removing or
        // reordering children changes which task a saved index stands for.
        task->SetTaskIndex(static_cast<int>(taskList.size()));
        task->taskType = TaskType::Onboarding;
        taskList.emplace_back(task);
    }
    currentTaskIndex = Prefs::Instance().GetInt(ProgressKey(), 0);
}

void TaskManager::Start() {
    GameManager* gm = GameManager::instance.Get();
    const CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* banner = hud ? hud->taskBannerInstance.Get() : nullptr;
    taskBannerInstance = Handle<TaskBannerController>(banner ? banner->GetComponent<TaskBannerController>() : nullptr);
    if (!taskBannerInstance && gm) gm->ReportMissingReference("canvasManagerInstance.taskBannerInstance");
    Invoke("ShowTheNextTask", kNextTaskDelay);
}

void TaskManager::ShowTheNextTask() {
    // After the last of 5 tasks the index is 5, equal to the size, and nothing is shown.
    if (currentTaskIndex < 0 || currentTaskIndex >= static_cast<int>(taskList.size())) return;
    TaskController* task = taskList[static_cast<size_t>(currentTaskIndex)].Get();
    TaskBannerController* banner = taskBannerInstance.Get();
    if (!task || !banner) return;
    // The banner gets the task first because activation may complete it at once and report that to
    // the banner; the other order could put a finished task on show.
    banner->SetTask(*task, TaskType::Onboarding);
    task->ActivateTask(*banner);
}

void TaskManager::TaskCompleted(int) {
    if (currentTaskIndex < 0 || currentTaskIndex >= static_cast<int>(taskList.size())) return;
    const TaskController* task = taskList[static_cast<size_t>(currentTaskIndex)].Get();
    ++currentTaskIndex;
    // A waiting task moves the index in memory alone. If task 4 waits, the preference stays 4
    // while the index becomes 5; completing an ordinary task 5 then saves 6.
    // WaitingForMatActivateToComplete is not in this list, so its completion is saved.
    const bool waited = task && (task->taskActionType == TaskAction::WaitingForObjectsGivenInMatoutput ||
                                 task->taskActionType == TaskAction::WaitingForCustomerQueueInCashier ||
                                 task->taskActionType == TaskAction::WaitingForEnoughPlayerCash);
    if (!waited) Prefs::Instance().SetInt(ProgressKey(), currentTaskIndex);
    if (currentTaskIndex < static_cast<int>(taskList.size())) Invoke("ShowTheNextTask", kNextTaskDelay);
}

void TaskManager::SkipFirstTask() {
    if (currentTaskIndex == 0) Invoke("HighlightFirstTask", kHighlightFirstDelay);
}

void TaskManager::HighlightFirstTask() {
    if (!taskList.empty())
        if (TaskController* first = taskList.front().Get()) first->HighlightFocusTask();
}
