/*
 * Runs a spin from button press to paid card. OnPressSpinButton picks the segment, stores the
 * count and the owed segment, then turns the wheel; EndOfTurn opens the card through that
 * segment's Reward, and the reward screen calls back to pay and clear the debt. Count, day, serial
 * and owed segment live in the preferences. numberOfSpins mirrors the stored count, so
 * UpdateLimitAds runs before decisions on it. While spinning_ is set, new spins and button changes
 * are refused.
 */
#include "game/hud/DailySpinMenuController.h"

#include <cmath>

#include "game/hud/DailySpin.h"
#include "game/hud/DailySpinButtonController.h"
#include "game/hud/DailySpinRewardScreen.h"
#include "game/hud/CanvasManager.h"
#include "game/hud/PrizeReceipts.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(DailySpinMenuController)

namespace {
PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
void Show(const Handle<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}
}  // namespace

// The bands give segment 0, 3 and 5 a fifth each, 4 and 2 fifteen percent each, and 1 ten percent.
// A roll of 0.5 fails the first two tests, passes the third and returns 5. The tests must stay in
// falling order, since each relies on the earlier ones having failed.
int DailySpinMenuController::SegmentForRoll(float r) {
    if (r > 0.8f) return 0;
    if (r > 0.6f) return 3;
    if (r > 0.4f) return 5;
    if (r > 0.25f) return 4;
    if (r > 0.1f) return 2;
    return 1;
}

// Tests for difference, not for later, so a clock set back also counts as another day. Saved day
// 40 of 2023 against day 40 of 2024 is true through the year; saved day 40 with year 0 against the
// same day is false.
bool DailySpinMenuController::IsAnotherDay(int savedDayOfYear, int savedYear, const DateTime& today) {
    if (savedDayOfYear != today.DayOfYear()) return true;
    return savedYear != 0 && savedYear != today.Year();
}

void DailySpinMenuController::Fields(FieldVisitor& v) {
    v("timerTMP", timerTMP);
    v("wheelTransform", wheelTransform);
    v("easingType", easingType);
    v("adsButton", adsButton);
    v("adsLimitText", adsLimitText);
    v("closeButtonObj", closeButtonObj);
    v("spinButtonObj", spinButtonObj);
    v("adsButtonObj", adsButtonObj);
    v("adImageObj", adImageObj);
    v("couponImageObj", couponImageObj);
    v("lightImageList", lightImageList);
    v("colorList", colorList);
    v("dailySpinRewardInstance", dailySpinRewardInstance);
    v("confettiPS", confettiPS);
    v("adsLimit", adsLimit);
}

void DailySpinMenuController::RegisterMethods(MethodTable& t) {
    // The bound name leads to the wrapper without an argument, which asks for the tap sound. The
    // paid path calls OnPressSpinButton directly with false.
    t.Bind("OnPressSpinButton", &DailySpinMenuController::OnPressSpinButtonTap);
    t.Bind("OnPressWatchAdsButton", &DailySpinMenuController::OnPressWatchAdsButton);
    t.Bind("OnPressCloseButton", &DailySpinMenuController::OnPressCloseButton);
    // EndOfTurn schedules this method by the same string, so the two must be changed together.
    t.Bind("UpdateButtons", &DailySpinMenuController::UpdateButtons);
}

// ================================================================ Creation and showing

void DailySpinMenuController::Awake() {
    placementID = "DailySpin";
    RefillPool();
    dailySpinList.clear();
    // The position in this list is the number SegmentForRoll returns and the stored owed segment
    // refers to, so reordering the children changes the odds of each prize.
    for (DailySpin* segment : GetComponentsInChildren<DailySpin>(true)) {
        segment->dailySpinInstance = Handle<DailySpinMenuController>(this);
        dailySpinList.emplace_back(segment);
    }
    // A short list is reported but does not stop the menu: a pick beyond it ends the turn at once
    // and ShowOwedReward drops the debt.
    if (dailySpinList.size() < 6)
        Log::Error(Format("DailySpinMenuController \"{0}\": {1} segments; the pick needs 6", Name(), dailySpinList.size()));
    if (DailySpinRewardScreen* screen = dailySpinRewardInstance.Get()) {
        screen->dailySpinInstance = Handle<DailySpinMenuController>(this);
        screen->HideAll();
    }
    GameSingleton::SubmitDesignEvent("ScreenView", "DailySpin");
    StartLamps();
    // The day this menu counts from, unless a day is stored already.
    Prefs& prefs = Prefs::Instance();
    // An existing day is left alone, even an old one, because UpdateLimitAds needs the old date to
    // notice the change and zero the count.
    if (!prefs.HasKey(kSavedDayPref)) {
        const DateTime today = Today();
        Prefs::Group together(prefs);
        prefs.SetInt(kSavedDayPref, today.DayOfYear());
        prefs.SetInt(kSavedYearPref, today.Year());
    }
}

void DailySpinMenuController::OnEnable() {
    Prefs& prefs = Prefs::Instance();
    numberOfSpins = prefs.GetInt(kSpinsPref, 0);
    // The reset comes before UpdateButtons so the buttons already reflect the zeroed count, and
    // the flag is cleared afterwards so it acts once.
    if (prefs.GetFlag(kResetPref, false)) {
        ResetDailySpin();
        prefs.SetFlag(kResetPref, false);
    }
    UpdateButtons();
    // A stored 4 opens segment 3. The spinning_ test keeps a menu enabled again in mid-turn from
    // showing the card before the wheel has stopped.
    if (const int owed = prefs.GetInt(kOwedSegmentPref, 0); owed > 0 && !spinning_) ShowOwedReward(owed - 1);
}

void DailySpinMenuController::ResetDailySpin() {
    numberOfSpins = 0;
    Prefs::Instance().SetInt(kSpinsPref, 0);
    RefillPool();
}

void DailySpinMenuController::RefillPool() {
    matRVTypeList = {MatRVType::CustomerBooster, MatRVType::PlayerBooster, MatRVType::MachineBooster,
                     MatRVType::RevenueBooster, MatRVType::WorkerBooster};
}

void DailySpinMenuController::UpdateLimitAds() {
    Prefs& prefs = Prefs::Instance();
    const DateTime today = Today();
    if (IsAnotherDay(prefs.GetInt(kSavedDayPref, 0), prefs.GetInt(kSavedYearPref, 0), today)) {
        Prefs::Group together(prefs);
        prefs.SetInt(kSavedDayPref, today.DayOfYear());
        prefs.SetInt(kSavedYearPref, today.Year());
        prefs.SetInt(kSpinsPref, 0);
        numberOfSpins = 0;
    }
    // The result includes the free spin: with adsLimit 3, a count of 0 gives 4, a count of 1 gives
    // 3 and a count of 4 gives 0.
    currentAdsLimit = std::max(adsLimit - numberOfSpins + 1, 0);
    if (Label* l = adsLimitText.Get()) l->SetText(Format("{0}", currentAdsLimit));
    if (Button* b = adsButton.Get()) b->interactable = currentAdsLimit > 0;
}

void DailySpinMenuController::UpdateButtons() {
    UpdateLimitAds();
    // The limit text above is still refreshed during a turn, but the buttons hidden by the spin
    // stay hidden.
    if (spinning_) return;
    if (numberOfSpins == 0) {
        Show(spinButtonObj, true);
        Show(adsButtonObj, false);
    } else {
        Show(closeButtonObj, true);
        Show(adsButtonObj, true);
        Show(spinButtonObj, false);
        PlayerHumanController* player = Player();
        const bool coupons = player && player->GetCouponAmount() > 0;
        Show(couponImageObj, coupons);
        Show(adImageObj, !coupons);
    }
}

// ================================================================ Spinning

void DailySpinMenuController::OnPressSpinButton(bool playTap) {
    if (spinning_) return;
    // Refreshing first lets a day change that happened while the menu was open zero the count
    // before the limit is tested. With adsLimit 3, counts 0 to 3 pass and 4 is refused.
    UpdateLimitAds();
    // One free spin and the paid ones of the day, no more.
    if (numberOfSpins > adsLimit) return;
    if (playTap) SoundManager::PlayTapSfx();
    SoundManager::PlaySpinTheWheelSFX();
    rewardFloat = Random::Value();
    rewardIndex = SegmentForRoll(rewardFloat);
    ++numberOfSpins;
    {
        Prefs& prefs = Prefs::Instance();
        Prefs::Group together(prefs);
        prefs.SetInt(kSpinsPref, numberOfSpins);
        // A new serial for each spin gives its reward a receipt of its own; see OwedReceipt.
        prefs.SetInt(kSpinSerialPref, prefs.GetInt(kSpinSerialPref, 0) + 1);
        prefs.SetInt(kOwedSegmentPref, rewardIndex + 1);
    }
    Show(closeButtonObj, false);
    Show(spinButtonObj, false);
    Show(adsButtonObj, false);
    GameObject* wheel = wheelTransform.Get();
    const DailySpin* segment = static_cast<size_t>(rewardIndex) < dailySpinList.size() ? dailySpinList[static_cast<size_t>(rewardIndex)].Get() : nullptr;
    // Without a wheel or segment there is nothing to turn, but the spin is already stored, so
    // EndOfTurn runs directly to settle the debt and bring the buttons back.
    if (!wheel || !segment) {
        EndOfTurn();
        return;
    }
    Tween::KillTweensOf(wheel->transform.gameObject());
    // Inside the segment, clear of its edges, so the pointer rests on what is paid.
    const float span = segment->zRotationMax - segment->zRotationMin;
    // Keeps a tenth of the span free at both ends: a segment from 60 to 120 gives targets from 66
    // to 114.
    const float target = segment->zRotationMin + span * (0.1f + 0.8f * Random::Value());
    float z = std::fmod(wheel->transform.LocalEulerAngles().z, 360.0f);
    if (z < 0) z += 360;
    // The difference may be negative. From 300 to a target of 90 it is -210, so the wheel turns
    // 3390 degrees and ends at 3690, which is ten turns and 90. With z brought into 0..360 and
    // targets in the same range, the turn stays between nine and eleven rounds.
    extraRandomAngle = target - z;
    spinning_ = true;
    SetLampSpeed(5);
    Handle<DailySpinMenuController> self(this);
    turn_ = Tween::LocalRotate(wheel->transform, Vec3{0, 0, extraRandomAngle + kFullTurns}, kTurnSeconds, RotateMode::Beyond360)
                ->SetRelative(true)
                ->SetEase(easingType)
                ->SetTarget(*wheel)
                ->OnComplete([self] {
                    // The callback goes through a handle, so nothing is called if the menu is gone
                    // when the turn completes.
                    if (DailySpinMenuController* m = self.Get()) m->EndOfTurn();
                });
}

void DailySpinMenuController::EndOfTurn() {
    // Cleared before the delayed UpdateButtons, which would otherwise return early and leave the
    // buttons hidden.
    spinning_ = false;
    if (GameObject* wheel = wheelTransform.Get()) {
        zRotation = std::fmod(wheel->transform.LocalEulerAngles().z, 360.0f);
        if (zRotation < 0) zRotation += 360;
    }
    ShowOwedReward(rewardIndex);
    SetLampSpeed(1);
    Invoke("UpdateButtons", 1);
}

void DailySpinMenuController::ShowOwedReward(int index) {
    // The cast makes a negative index huge, so the one comparison rejects both ends of the range.
    DailySpin* segment = static_cast<size_t>(index) < dailySpinList.size() ? dailySpinList[static_cast<size_t>(index)].Get() : nullptr;
    DailySpinRewardScreen* screen = dailySpinRewardInstance.Get();
    if (!segment || !screen) {
        // Dropping a debt that cannot be shown keeps OnEnable from trying it again on each
        // opening.
        ClearOwedReward();
        return;
    }
    // The claim pays the first active card it finds, so a card left over from before must be
    // hidden before Reward shows the new one.
    screen->HideAll();
    segment->dailySpinRewardInstance = Handle<DailySpinRewardScreen>(screen);
    segment->Reward();
}

std::string DailySpinMenuController::OwedReceipt() const {
    // Serial 7 gives "DailySpin_7". The serial changes with the next spin, so a card shown again
    // after a restart carries the same receipt.
    return Format("DailySpin_{0}", Prefs::Instance().GetInt(kSpinSerialPref, 0));
}

void DailySpinMenuController::PayOwedCash(int amount) {
    // The owed segment is not cleared here; the reward screen does that after this call. If the
    // game stops in between, the card returns and asks for payment under the same receipt.
    if (PlayerHumanController* player = Player()) PrizeReceipts::PayCash(*player, amount, 0.5f, OwedReceipt());
}

void DailySpinMenuController::PayOwedCoupons(int amount) {
    PlayerHumanController* player = Player();
    if (!player) return;
    Prefs& prefs = Prefs::Instance();
    Prefs::Group together(prefs);
    PrizeReceipts::PayCoupons(*player, amount, 0, OwedReceipt());
    prefs.SetInt(kOwedSegmentPref, 0);
}

void DailySpinMenuController::ClearOwedReward() { Prefs::Instance().SetInt(kOwedSegmentPref, 0); }

// ================================================================ Paid spins

void DailySpinMenuController::OnPressWatchAdsButton() {
    SoundManager::PlayTapSfx();
    UpdateLimitAds();
    // A count of zero means the free spin is still open, possibly because UpdateLimitAds has just
    // found a new day, so no coupon or video is asked for.
    if (spinning_ || currentAdsLimit <= 0 || numberOfSpins == 0) return;
    RVAdRequest request;
    request.placement = "DailySpin";
    StartRewardedRequest(request, kCouponUsage);
}

void DailySpinMenuController::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    if (!TakeReward(request)) return;
    OnPressSpinButton(false);
    // OnPressSpinButton computed the limit before raising the count. With adsLimit 3 and a count
    // of 1 it was 3; the count is now 2, whose limit is 2, so one is taken off.
    currentAdsLimit = std::max(currentAdsLimit - 1, 0);
}

void DailySpinMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    if (auto* button = hud ? dynamic_cast<DailySpinButtonController*>(hud->dailySpinButton.Get()) : nullptr)
        button->UpdateLimitAds();
    gameObject().SetActive(false);
}

// ================================================================ Boosters and lamps

MatRVType DailySpinMenuController::GetRandomBooster() {
    // WelcomeBack stands for an empty pool. Drawn kinds are erased, so five draws after a refill
    // give five different kinds and the sixth gives WelcomeBack.
    if (matRVTypeList.empty()) return MatRVType::WelcomeBack;
    const int i = Random::Range(0, static_cast<int>(matRVTypeList.size()));
    const MatRVType kind = matRVTypeList[static_cast<size_t>(i)];
    matRVTypeList.erase(matRVTypeList.begin() + i);
    return kind;
}

void DailySpinMenuController::AnimateBooster() {
    for (const Handle<DailySpin>& s : dailySpinList)
        if (DailySpin* segment = s.Get()) segment->AnimateBoosterImage();
}

void DailySpinMenuController::ShowConfettiParticle() {
    SoundManager::PlayDailySpinReward();
    if (ParticleSystem* ps = confettiPS.Get()) ps->Play();
}

void DailySpinMenuController::StartLamps() {
    // The blink needs two colours. Even lamps start on the first and odd lamps on the second, so
    // neighbours are always opposite.
    if (colorList.size() < 2) return;
    for (size_t i = 0; i < lightImageList.size(); ++i) {
        Image* lamp = lightImageList[i].Get();
        if (!lamp) continue;
        const Color from = colorList[i % 2];
        const Color to = colorList[(i + 1) % 2];
        lamp->color = from;
        Handle<Image> h(lamp);
        auto get = [h] { return h ? h->color : Color::White(); };
        auto set = [h](Color c) {
            if (Image* img = h.Get()) img->color = c;
        };
        TweenHandle seq = Tween::Sequence();
        seq->Append(Tween::To(Handle<Object>(lamp), get, set, to, 0.1))
            ->AppendInterval(0.5)
            ->Append(Tween::To(Handle<Object>(lamp), get, set, from, 0.1))
            ->AppendInterval(0.5)
            ->SetLoops(-1)
            ->SetTarget(lamp->gameObject());
        // Kept so SetLampSpeed can reach the endless loops. A cycle of 0.1, 0.5, 0.1 and 0.5 lasts
        // 1.2 seconds, or 0.24 at the spin's time scale of 5.
        lightSequenceList_.push_back(seq);
    }
}

void DailySpinMenuController::SetLampSpeed(double speed) {
    for (TweenHandle& seq : lightSequenceList_)
        if (seq) seq->SetTimeScale(speed);
}

void DailySpinMenuController::Update() {
    // The label counts to the next day change of the clock the spins reset by.
    const DateTime now = Today();
    const int left = 86400 - (now.Hour() * 3600 + now.Minute() * 60 + now.Second());
    // Skips the label until the second changes; values up to 86400 are exact in a float, so the
    // comparison is reliable. At 18:30:15 the rest is 19785, shown as 05h 29m 45s.
    if (static_cast<int>(timeRemaining) == left) return;
    timeRemaining = static_cast<float>(left);
    if (Label* l = timerTMP.Get()) l->SetText(Format("Resets in: {0:00}h {1:00}m {2:00}s", left / 3600, (left / 60) % 60, left % 60));
}
