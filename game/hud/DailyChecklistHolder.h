#pragma once
// One goal row of the daily checklist and its five kinds. A row draws its target when it is made and shows
// its progress each time it is shown. Nothing counts progress yet, so every bar stays empty.

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class Image;
class Label;

class DailyChecklistHolder : public Component {
    PLUMBURY_COMPONENT(DailyChecklistHolder, Component)
public:
    int minAmount = 1;
    int maxAmount = 5;
    int requiredAmount = 0;  // drawn from minAmount to maxAmount, both included
    Handle<Label> taskDescriptionTMP;
    Handle<Image> progressImage;
    Handle<Label> progressTMP;
    int progressAmount = 0;

    void Fields(FieldVisitor& v) override;

    // Slot 4: the row's goal text for requiredAmount; empty in the base.
    virtual void UpdateTaskDescription() {}
    // "{0}/{1}" and the bar's fill.
    void UpdateProgress();

protected:
    void Awake() override;
    void OnEnable() override { UpdateProgress(); }
    void SetDescription(const std::string& text);
};

class DailyChecklistSelling : public DailyChecklistHolder {
    PLUMBURY_COMPONENT(DailyChecklistSelling, DailyChecklistHolder)
public:
    MyObjectType myObjectType = MyObjectType::Tomato;
    Handle<Image> objectImage;

    void Fields(FieldVisitor& v) override;
    void UpdateTaskDescription() override;
};

class DailyChecklistBooster : public DailyChecklistHolder {
    PLUMBURY_COMPONENT(DailyChecklistBooster, DailyChecklistHolder)
public:
    void UpdateTaskDescription() override;
};

class DailyChecklistCarOrder : public DailyChecklistHolder {
    PLUMBURY_COMPONENT(DailyChecklistCarOrder, DailyChecklistHolder)
public:
    void UpdateTaskDescription() override;
};

class DailyChecklistCatchThief : public DailyChecklistHolder {
    PLUMBURY_COMPONENT(DailyChecklistCatchThief, DailyChecklistHolder)
public:
    void UpdateTaskDescription() override;
};

class DailyChecklistUpgradeWorker : public DailyChecklistHolder {
    PLUMBURY_COMPONENT(DailyChecklistUpgradeWorker, DailyChecklistHolder)
public:
    void UpdateTaskDescription() override;
};
