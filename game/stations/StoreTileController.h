#pragma once
// A piece of the mart (floor, walls, decorations) that an unlock mat opens: hidden until then; on unlock
// the camera zooms out over it, its models pop in one after another, the navigation obstacles among them
// are refreshed once all have popped in, and the first tile ever unlocked opens the upgrade menu a little
// later.

#include <string>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"

class NavMeshObstacle;

class StoreTileController : public MasterController {
    PLUMBURY_COMPONENT(StoreTileController, MasterController)
public:
    static constexpr float kModelPopInterval = 0.3f;  // seconds between two models popping in
    static constexpr float kUpgradeMenuDelay = 5.0f;
    static constexpr float kZoomSeconds = 1.5f;       // on the highlight transform
    static constexpr float kZoomOnTileSeconds = 2.0f; // on the tile itself, without one
    static constexpr const char* kSeenUpgradeMenuPref = "HasSeenUpgradeMenu";

    // Saved
    bool isUnlocked = false;

    // Editor-set
    Handle<GameObject> zoomOutHighglightTransform;  // what the camera frames; the tile itself when not set
    std::vector<Handle<GameObject>> modelTransformList;
    std::vector<Particletype> particleTypeList;  // pop-in effect of model i; may be shorter
    std::vector<Handle<NavMeshObstacle>> navMeshObstacles;

    // State
    std::string saveKeyName;
    std::string saveFileName;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void DeactivateEverything() override;

    // What the camera frames when the tile unlocks (the unlock mat stands there too).
    Transform& GetZoomOutHighlightTransform();
    void ShowUpgradeMenu();
    // Off and on again, so that agents re-route around what the tile brought.
    void ActivateNavMeshObstacles();

    // The record under the tile's object name in the mart file.
    void SaveData();
    void LoadData();

protected:
    void Awake() override;
    void Start() override;

private:
    struct RecordView;
};
