#pragma once
// One flying icon of a money burst: pops in after its delay, scatters near the screen centre, then flies
// into the counter and goes back to its pool (inactive).

#include "platform/ui/UiBehaviour.h"

class CashImageController : public UiBehaviour {
    PLUMBURY_COMPONENT(CashImageController, UiBehaviour)
public:
    static constexpr double kPopSeconds = 0.1;
    static constexpr double kScatterSeconds = 0.05;
    static constexpr double kFlightSeconds = 0.5;
    static constexpr int kScatter = 150;  // scatter offsets are whole numbers in [-150, 150)

    Handle<RectTransform> myRT;  // editor-set; the icon's own rectangle when unset

    void Fields(FieldVisitor& v) override;

    // Scale to 1 after firstDelay; as that starts, scatter; then, under newTransform (world position kept),
    // fly to anchorPos after secondDelay; deactivate on arrival.
    void MoveToWithDelay(Transform* newTransform, Vec2 anchorPos, float firstDelay, float secondDelay);

private:
    RectTransform* Rect();
};
