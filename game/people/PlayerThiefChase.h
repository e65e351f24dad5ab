#pragma once
// The player's thief chase, a part of the player's object beside PlayerHumanController: when a thief
// runs ("Thief") the character takes out its net, shows the radar arrow to the thief and the dotted ring
// that carries the net's trigger; a catch freezes the player for a moment and walks it up to the thief;
// the net goes away again after the catch or when the thief escapes ("ThiefEscaped").

#include "platform/core/Engine.h"

class PlayerHumanController;
class ThiefRadarController;

class PlayerThiefChase : public Component {
    PLUMBURY_COMPONENT(PlayerThiefChase, Component)
public:
    static constexpr double kNetDuration = 0.25;        // seconds the net takes to come out or go away
    static constexpr double kCatchMoveDuration = 0.75;  // seconds of the walk up to a caught thief

    // Editor-set
    Handle<ThiefRadarController> thiefRadarInstance;
    Handle<GameObject> netTransform;        // scale 0 when put away
    Handle<GameObject> dottedIndicatorObj;  // shown during a chase; carries the net's trigger
    float freezeThiefCaughtDuration = 2;    // seconds
    float distanceToThief = 5;              // stop this far before a caught thief

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void RunningWithNetToCatchThief();
    void CaughtThief(Transform& thiefTransform);
    void TurnOffChasingThiefMode();

protected:
    void Awake() override;

private:
    PlayerHumanController* Owner() const;
};
