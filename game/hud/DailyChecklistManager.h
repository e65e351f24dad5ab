#pragma once
// The daily checklist screen: four goal rows drawn from the easy templates, all different, made once when
// the screen is made and kept until the scene ends (the HUD hub keeps the screen).

#include <vector>

#include "platform/core/Engine.h"

class DailyChecklistHolder;
class Image;
class Label;

class DailyChecklistManager : public Component {
    PLUMBURY_COMPONENT(DailyChecklistManager, Component)
public:
    static constexpr int kRows = 4;

    Handle<Label> timerTMP;
    Handle<GameObject> contentTransform;  // the rows' parent
    Handle<Image> progressImage;          // the overall bar
    std::vector<Handle<DailyChecklistHolder>> easyList;  // row templates; the only list drawn from
    std::vector<Handle<DailyChecklistHolder>> mediumList;
    std::vector<Handle<DailyChecklistHolder>> hardList;
    std::vector<int> indexList;
    int randomIndex = 0;
    float rowSpacing = 140;  // the rows stack down from the top of contentTransform (editor data)

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // The rows made, in drawing order.
    const std::vector<Handle<DailyChecklistHolder>>& Rows() const { return rows_; }
    void OnPressCloseButton();

protected:
    void Awake() override;

private:
    std::vector<Handle<DailyChecklistHolder>> rows_;
};
