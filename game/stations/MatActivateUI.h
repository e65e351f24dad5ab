#pragma once
// An unlock mat's world-space price label (pooled by GameManager): one of three variants is shown, the
// standard one for every unlock mat.

#include <string>

#include "game/stations/MatUI.h"

class MatActivateUI : public Component {
    PLUMBURY_COMPONENT(MatActivateUI, Component)
public:
    Handle<Label> cashTMP;  // not used: the variants' texts are
    // Whether the label was shown when the world canvases were hidden for a menu (GameManager keeps it).
    bool previousStateBeforeHiding = false;
    Handle<MatUI> standardMat;
    Handle<MatUI> detailedMat;
    Handle<MatUI> storeTileMat;
    Handle<MatUI> currentMatUI;

    void Fields(FieldVisitor& v) override;
    void UpdateMatType(MatActivateType inputMatType);
    void UpdateRemainingCash(const std::string& cashText);
};
