#pragma once
// The van to the next mart, the last step of every mart's unlock chain. Hidden and without its trigger
// until its unlock mat is paid; then standing on its mat for the fill-up time (or the confirm pop-up's go
// button) makes the player vanish, the van drive off and the next mart load. It leaves once: a second
// completion while it is leaving changes nothing.

#include <string>
#include <vector>

#include "game/stations/MatFillUpController.h"

class Animator;
class BoxCollider;
class MatNextMartMenucontroller;

class MatNextStore : public MatFillUpController {
    PLUMBURY_COMPONENT(MatNextStore, MatFillUpController)
public:
    static constexpr float kModelPopInterval = 0.3f;  // seconds between two models popping in
    static constexpr float kDriveDelay = 1.0f;        // from the player vanishing to the van moving off
    static constexpr float kDriveSeconds = 1.5f;
    static constexpr float kDriveDistance = 50.0f;    // along the van's local x

    // Saved
    bool isUnlocked = false;

    // Editor-set
    bool shouldMoveLeft = false;  // drives to local x -50 instead of +50
    std::vector<Handle<GameObject>> modelTransformList;  // hidden while locked
    std::vector<Particletype> particleTypeList;          // pop-in effect of model i; may be shorter
    Handle<Animator> vanAnimator;
    Handle<BoxCollider> myCollider;  // the mat's trigger, off while locked
    Handle<GameObject> vanTransform;  // what drives away
    Handle<GameObject> matTransform;  // the mat's visible square
    Handle<GameObject> nextMartMenuPrefab;

    // State
    std::string saveKeyName;
    std::string saveFileName;
    Handle<MatNextMartMenucontroller> nextMartMenuInstance;

    void Fields(FieldVisitor& v) override;

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    // The confirm pop-up, made once.
    void ShowMenu() override;

    // The van leaves for the next mart; only the first call after unlocking does anything.
    void FillUpCompleted() override;
    bool IsLeaving() const { return leaving_; }

    // The record under the save key in the mart file.
    void SaveData();
    void LoadData();

protected:
    void Awake() override;
    void Start() override;

private:
    struct RecordView;
    void PrepareUI();
    void Drive();
    // The trip could not go ahead (its save failed): the van is back, the player too, and it can leave again.
    void ComeBack();

    bool leaving_ = false;
    Vec3 driveStart_{};
};
