/*
 * Presents a task on one shared panel and decides what happens when tasks compete for it. SetTask
 * fills the labels and images and scales the panel up; TaskCompleted scales it down and takes the
 * next queued task. isBannerActive ties the two: while it is true, SetTask changes nothing on the
 * panel. Tasks count their own steps and push the text through UpdateProgress, so the banner keeps
 * no count.
 */
#include "game/hud/TaskBannerController.h"

#include "platform/motion/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(TaskBannerController)

void TaskBannerController::Fields(FieldVisitor& v) {
    v("descriptionTMP", descriptionTMP);
    v("progressTMP", progressTMP);
    v("panelTransform", panelTransform);
    v("defaultButtonImage", defaultButtonImage);
    v("buttonImage", buttonImage);
    v("buttonColorImage", buttonColorImage);
    v("defaultButtonColor", defaultButtonColor);
}

void TaskBannerController::RegisterMethods(MethodTable& t) { t.Bind("OnPressButton", &TaskBannerController::OnPressButton); }

void TaskBannerController::Awake() {
    if (Transform* panel = Panel()) panel->SetLocalScale(Vec3::Zero());
}

Transform* TaskBannerController::Panel() {
    GameObject* panel = panelTransform.Get();
    return panel ? &panel->transform : nullptr;
}

void TaskBannerController::SetTask(TaskController& task, TaskType type) {
    // A queued task needs no second activation: TaskManager::ShowTheNextTask activates it right
    // after this call, shown or not.
    if (isBannerActive) {
        if (type == TaskType::Onboarding) onboardingTaskList.insert(onboardingTaskList.begin(), Handle<TaskController>(&task));
        return;
    }
    taskInstance = Handle<TaskController>(&task);
    if (Label* text = descriptionTMP.Get()) text->SetText(task.taskDescription);
    if (Image* icon = buttonImage.Get()) icon->sprite = task.buttonSprite.address.empty() ? defaultButtonImage : task.buttonSprite;
    if (Image* tint = buttonColorImage.Get()) tint->color = task.buttonColor;
    if (task.triggerAmount > 0) {
        UpdateProgress("0/" + std::to_string(task.triggerAmount));
        EnableProgress();
    } else {
        DisableProgress();
    }
    Transform* panel = Panel();
    if (TaskController::IsWaitingAction(task.taskActionType)) {
        // The scale is set at once, after ending tweens that could still bring the panel up. With
        // isBannerActive false, another task may take the banner while this one waits.
        if (panel) {
            Tween::KillTweensOf(*panel);
            panel->SetLocalScale(Vec3::Zero());
        }
        isBannerActive = false;
        return;
    }
    isBannerActive = true;
    if (panel) {
        Tween::KillTweensOf(*panel);
        Tween::Scale(*panel, Vec3::One(), kShowDuration)->SetDelay(kShowDelay)->SetEase(Ease::OutBack);
    }
}

void TaskBannerController::TaskCompleted(TaskController& task, TaskType) {
    if (task.isBannerRequired) {
        if (Transform* panel = Panel()) {
            Tween::KillTweensOf(*panel);
            Tween::Scale(*panel, Vec3::Zero(), kHideDuration)->SetEase(Ease::InBack);
        }
        isBannerActive = false;
    } else if (isBannerActive) {
        // A task without a banner has finished while another task's panel is up, so that panel and
        // the queue stay as they are.
        return;
    }
    if (onboardingTaskList.empty()) return;
    // isBannerActive is false on both paths to here, so SetTask shows the task and does not queue
    // it again.
    Handle<TaskController> next = onboardingTaskList.front();
    onboardingTaskList.erase(onboardingTaskList.begin());
    if (TaskController* t = next.Get()) SetTask(*t, t->taskType);
}

void TaskBannerController::UpdateProgress(const std::string& text) {
    if (Label* label = progressTMP.Get()) label->SetText(text);
}

void TaskBannerController::EnableProgress() {
    if (Label* label = progressTMP.Get()) label->SetAlpha(1);
}

void TaskBannerController::DisableProgress() {
    if (Label* label = progressTMP.Get()) label->SetAlpha(0);
}

void TaskBannerController::OnPressButton() {
    if (TaskController* task = taskInstance.Get()) task->HighlightFocusTask();
}
