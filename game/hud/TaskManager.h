#pragma once
// A mart's chain of tutorial tasks: its TaskController children in hierarchy order, shown one after another
// on the HUD's task banner, the next one a second after the last is done. The index of the next task is a
// preference named after this object (qualified by the mart outside the first mart, so two marts never
// share it); it is not advanced past a task that only waited for something, so that task is shown again
// after a restart. The chain runs only for the tutorial groups of the A/B switch (1, 2 and 4).

#include <string>
#include <vector>

#include "platform/core/Engine.h"

class TaskBannerController;
class TaskController;

class TaskManager : public Component {
    PLUMBURY_COMPONENT(TaskManager, Component)
public:
    static constexpr float kNextTaskDelay = 1;
    static constexpr float kHighlightFirstDelay = 3.5f;

    std::vector<Handle<TaskController>> taskList;
    int currentTaskIndex = 0;
    Handle<TaskBannerController> taskBannerInstance;

    static void RegisterMethods(MethodTable& t);

    void ShowTheNextTask();
    void TaskCompleted(int taskIndex);
    // The banner's skip: with no task done yet, the first task's focus is shown 3.5 s later.
    void SkipFirstTask();
    void HighlightFirstTask();
    // The preference that holds the index of the next task.
    std::string ProgressKey() const;
    static bool TutorialGroup();

protected:
    void Awake() override;
    void Start() override;
};
