#pragma once
// The HUD's task banner: the description of the task shown, its progress ("2/3") and a button that points
// the camera at the task's focus. It holds one task at a time; onboarding tasks that arrive while it is busy
// wait (the last arrived first), smart tasks are dropped. Tasks that only wait for something keep it hidden.

#include <vector>

#include "game/hud/TaskController.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class Image;
class Label;

class TaskBannerController : public Component {
    PLUMBURY_COMPONENT(TaskBannerController, Component)
public:
    static constexpr double kShowDelay = 0.25;
    static constexpr double kShowDuration = 0.5;
    static constexpr double kHideDuration = 0.35;

    // Editor-set
    Handle<Label> descriptionTMP;
    Handle<Label> progressTMP;
    Handle<GameObject> panelTransform;  // scale 0 while hidden
    AssetAddress defaultButtonImage;
    Handle<Image> buttonImage;
    Handle<Image> buttonColorImage;
    Color defaultButtonColor = Color::White();

    // State
    Handle<TaskController> taskInstance;
    bool isBannerActive = false;
    std::vector<Handle<TaskController>> onboardingTaskList;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void SetTask(TaskController& task, TaskType type);
    void TaskCompleted(TaskController& task, TaskType type);
    void UpdateProgress(const std::string& text);
    void EnableProgress();
    void DisableProgress();
    void OnPressButton();

protected:
    void Awake() override;

private:
    Transform* Panel();
};
