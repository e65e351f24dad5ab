/*
 * Swaps the character's body for the van, and back, and moves the van from mart to mart on the
 * map. The mode has no flag of its own: the body object being inactive is the mode, and the marker
 * contacts ask for it before they touch the HUD or the camera. Jumps to a new place happen with
 * the nav mesh agent switched off. A trip to another mart runs as two scale tweens, the second
 * started by the end of the first.
 */
#include "game/people/PlayerMapMode.h"

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"

PLUMBURY_REGISTER_COMPONENT(PlayerMapMode)

namespace {
constexpr double kVanShrinkDuration = 0.1;
constexpr double kVanGrowDuration = 0.2;
}  // namespace

void PlayerMapMode::Fields(FieldVisitor& v) {
    v("vanCarObj", vanCarObj);
    v("vanSmokePS", vanSmokePS);
}

PlayerHumanController* PlayerMapMode::Owner() const { return GetComponent<PlayerHumanController>(); }

// Without a player or a body object the answer is false, so such an object counts as being in
// play.
bool PlayerMapMode::IsInMapMode() const {
    const PlayerHumanController* player = Owner();
    const GameObject* body = player ? player->stickmanObj.Get() : nullptr;
    return body && !body->ActiveSelf();
}

void PlayerMapMode::ShowBody(bool body) {
    if (PlayerHumanController* player = Owner())
        if (GameObject* b = player->stickmanObj.Get()) b->SetActive(body);
    if (GameObject* van = vanCarObj.Get()) van->SetActive(!body);
}

void PlayerMapMode::GoIntoMapMode(Vec3 position) {
    PlayerHumanController* player = Owner();
    if (!player) return;
    // Taken before the jump below, and in local space because GoIntoPlayMode writes it back as a
    // local position.
    lastPlayPos = transform().LocalPosition();
    ShowBody(false);
    NavMeshAgent* agent = player->navMeshAgent.Get();
    // The agent is off while the transform jumps and comes back only when the new position stands,
    // so it starts from there.
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(position);
    if (agent) agent->SetEnabled(true);
    player->joystickTutorialOn = true;
    player->SetStackSlotHidden(true);
    player->CheckOnMax();
}

void PlayerMapMode::GoIntoPlayMode() {
    PlayerHumanController* player = Owner();
    if (!player) return;
    NavMeshAgent* agent = player->navMeshAgent.Get();
    if (agent) agent->SetEnabled(false);
    transform().SetLocalPosition(lastPlayPos);
    if (agent) agent->SetEnabled(true);
    // The body returns before the checks below, so IsInMapMode already answers false while they
    // run.
    ShowBody(true);
    player->CheckOnMax();
    player->CheckAnimation(true);
    player->SetStackSlotHidden(false);
}

void PlayerMapMode::GoToMart3D(Transform& inputMart) {
    GameObject* van = vanCarObj.Get();
    // A trip still shrinking or growing the van is dropped first, so two trips do not scale it at
    // once.
    if (van) Tween::KillTweensOf(van->transform);
    if (ParticleSystem* smoke = vanSmokePS.Get()) {
        smoke->Clear();
        smoke->Stop();
    }
    // The callbacks run after this call has returned, when the player or the mart may be gone.
    // They hold handles and look each object up again instead of keeping pointers.
    Handle<PlayerMapMode> self(this);
    Handle<GameObject> martObject(&inputMart.gameObject());
    auto arrive = [self, martObject] {
        PlayerMapMode* m = self.Get();
        GameObject* mart = martObject.Get();
        PlayerHumanController* p = m ? m->Owner() : nullptr;
        if (!p || !mart) return;
        NavMeshAgent* agent = p->navMeshAgent.Get();
        if (agent) agent->SetEnabled(false);
        m->transform().SetPosition(mart->transform.Position());
        GameObject* v = m->vanCarObj.Get();
        // The agent stays off until the van has grown back, so driving and smoke start only at the
        // end of the trip.
        auto drive = [self] {
            PlayerMapMode* q = self.Get();
            PlayerHumanController* owner = q ? q->Owner() : nullptr;
            if (!owner) return;
            if (NavMeshAgent* a = owner->navMeshAgent.Get()) a->SetEnabled(true);
            if (ParticleSystem* smoke = q->vanSmokePS.Get()) smoke->Play();
        };
        if (v) Tween::Scale(v->transform, PlayerController::vectorOne, kVanGrowDuration)->SetEase(Ease::OutBack)->OnComplete(drive);
        else drive();
    };
    // With no van to scale, both steps run at once and the player is still moved.
    if (van) Tween::Scale(van->transform, Vec3::Zero(), kVanShrinkDuration)->OnComplete(arrive);
    else arrive();
}

void PlayerMapMode::MarkerContactBegin(Collider& marker) {
    if (!IsInMapMode()) return;
    if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->ShowMartMenu(marker.gameObject());
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (CameraController* rig = gm->cameraInstance.Get()) rig->FocusOnMart(marker.transform());
    else gm->ReportMissingReference("cameraInstance");
}

void PlayerMapMode::MarkerContactEnd(Collider& marker) {
    if (!IsInMapMode()) return;
    if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->HideMartMenu();
}
