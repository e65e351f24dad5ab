/*
 * Starts a character's carrying walk on the loading screen and sets the game's target to 60 frames
 * per second.
 */
#include "game/mart/AgentLoadingScreen.h"

PLUMBURY_REGISTER_COMPONENT(AgentLoadingScreen)

void AgentLoadingScreen::Fields(FieldVisitor& v) { v("animator", animator); }

void AgentLoadingScreen::Awake() {
    if (Animator* a = animator.Get()) {
        a->SetTrigger("WalkingCarry");
        a->SetFloat("PlayerSpeedMultiplier", kWalkSpeedMultiplier);
    }
    Time::SetTargetFrameRate(60);
}
