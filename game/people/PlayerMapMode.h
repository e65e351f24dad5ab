#pragma once
// The player's map mode, a part of the player's object beside PlayerHumanController: on the 3D city map
// the character's body gives way to a van that drives between the marts' markers; touching a marker opens
// its mart card and turns the camera to it. Play mode puts the body back where play left off.

#include "platform/core/Engine.h"
#include "platform/visuals/Particles.h"

class Collider;
class PlayerHumanController;

class PlayerMapMode : public Component {
    PLUMBURY_COMPONENT(PlayerMapMode, Component)
public:
    // Editor-set
    Handle<GameObject> vanCarObj;  // the van shown instead of the body in map mode
    Handle<ParticleSystem> vanSmokePS;

    // State
    Vec3 lastPlayPos;  // local position before map mode

    void Fields(FieldVisitor& v) override;

    // Leaves play for the 3D map, the van standing at `position`; and back.
    void GoIntoMapMode(Vec3 position);
    void GoIntoPlayMode();
    // The van drives to another mart's marker.
    void GoToMart3D(Transform& inputMart);
    // The body is hidden: the van is out.
    bool IsInMapMode() const;
    // The van touches or leaves a mart's marker (the marker layer); nothing outside map mode.
    void MarkerContactBegin(Collider& marker);
    void MarkerContactEnd(Collider& marker);

private:
    PlayerHumanController* Owner() const;
    void ShowBody(bool body);
};
