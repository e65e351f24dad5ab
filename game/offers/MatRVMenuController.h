#pragma once
// The offer menu of a 3D offer mat: what it offers, a watch button and a close button. Fades in on
// unscaled time (it opens while the game runs, but its motion should not depend on it).

#include <string>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class CanvasGroup;
class Label;
class MatRVController;

class MatRVMenuController : public Component {
    PLUMBURY_COMPONENT(MatRVMenuController, Component)
public:
    Handle<Label> infoTMP;
    MatRVType matRVType = MatRVType::ExtraCash;  // editor-set
    Handle<MatRVController> matRVExtraCashInstance;  // the mat that opened it
    Handle<CanvasGroup> canvasGroup;
    Handle<GameObject> iconTransform;

    static constexpr float kFadeSeconds = 0.25f;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void OnPressWatchAds();
    void OnPressCloseButton();
    void SetExtraCashText(const std::string& text);

protected:
    void OnEnable() override;
};
