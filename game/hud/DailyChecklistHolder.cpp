/*
 * Gives a checklist row its random target, goal text and progress display. Awake in the base draws
 * the target and then calls the virtual UpdateTaskDescription, where each kind words its own goal
 * through SetDescription. UpdateProgress is separate and reads the same target, so it can be
 * repeated without changing the goal.
 */
#include "game/hud/DailyChecklistHolder.h"

#include <string>

#include "game/goods/MyObjectManager.h"
#include "platform/core/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(DailyChecklistHolder)
PLUMBURY_REGISTER_COMPONENT(DailyChecklistSelling)
PLUMBURY_REGISTER_COMPONENT(DailyChecklistBooster)
PLUMBURY_REGISTER_COMPONENT(DailyChecklistCarOrder)
PLUMBURY_REGISTER_COMPONENT(DailyChecklistCatchThief)
PLUMBURY_REGISTER_COMPONENT(DailyChecklistUpgradeWorker)

void DailyChecklistHolder::Fields(FieldVisitor& v) {
    v("minAmount", minAmount);
    v("maxAmount", maxAmount);
    v("requiredAmount", requiredAmount);
    v("taskDescriptionTMP", taskDescriptionTMP);
    v("progressImage", progressImage);
    v("progressTMP", progressTMP);
    v("progressAmount", progressAmount);
}

void DailyChecklistHolder::Awake() {
    // The upper end of the range is left out, hence the + 1: limits of 1 and 5 draw from 1 up to
    // but not including 6. The draw replaces a requiredAmount set in the editor and must come
    // before the text that prints it.
    requiredAmount = Random::Range(minAmount, maxAmount + 1);
    UpdateTaskDescription();
}

// Progress 2 of 5 reads "2/5" and fills 0.4 of the bar. Progress beyond the target is not capped
// here.
void DailyChecklistHolder::UpdateProgress() {
    if (Label* l = progressTMP.Get()) l->SetText(Format("{0}/{1}", progressAmount, requiredAmount));
    // A target of 0 (a row set up so in the editor) shows a full bar rather than dividing by zero.
    if (Image* bar = progressImage.Get())
        bar->SetFillAmount(requiredAmount > 0 ? static_cast<float>(progressAmount) / static_cast<float>(requiredAmount) : 1.0f);
}

void DailyChecklistHolder::SetDescription(const std::string& text) {
    if (Label* l = taskDescriptionTMP.Get()) l->SetText(text);
}

void DailyChecklistSelling::Fields(FieldVisitor& v) {
    // The base fields are visited first; without this call the row would lose its limits, labels
    // and bar.
    DailyChecklistHolder::Fields(v);
    v("myObjectType", myObjectType);
    v("objectImage", objectImage);
}

void DailyChecklistSelling::UpdateTaskDescription() {
    SetDescription(Format("Sell {0} {1}", requiredAmount, EnumName(myObjectType)));
    MyObjectManager* goods = MyObjectManager::instance.Get();
    // The icon needs both the image and the goods manager; if either is missing, the text still
    // stands alone.
    if (Image* image = objectImage.Get(); image && goods) goods->SetObjectIcon(myObjectType, *image);
}

void DailyChecklistBooster::UpdateTaskDescription() { SetDescription(Format("Activate {0} boosters", requiredAmount)); }

void DailyChecklistCarOrder::UpdateTaskDescription() { SetDescription(Format("Complete {0} Car Orders", requiredAmount)); }

void DailyChecklistCatchThief::UpdateTaskDescription() {
    // Only a target of exactly 1 takes the singular.
    SetDescription(Format(requiredAmount == 1 ? "Catch thief {0} time" : "Catch thief {0} times", requiredAmount));
}

void DailyChecklistUpgradeWorker::UpdateTaskDescription() { SetDescription(Format("Upgrade {0} workers", requiredAmount)); }
