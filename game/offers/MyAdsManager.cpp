/*
 * Carries one rewarded-video request from a requester to the ad SDK and brings the reward back.
 * Begin pauses the game, stores the request and asks for the video; SDK listeners added in Awake
 * then report the reward, the close or a failure. Reward and close may come in either order, so
 * the reward consumes the request while the close just gives back the pause. AdsSdkTicker drives
 * the SDK on unscaled time, without which it would stand still during that pause.
 */
#include "game/offers/MyAdsManager.h"

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/PersistentSingleton.h"
#include "game/offers/MatAdvertisingExtraCash.h"

PLUMBURY_REGISTER_COMPONENT(MyAdsManager)

namespace {

// Drives the SDK once per frame on unscaled time: the video plays and reports while the game is paused.
class AdsSdkTicker final : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::Input); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override {
        if (phase == Phase::Input) AdsSdk::Instance().Tick(unscaledDt);
    }
};

}  // namespace

// The bound name must match the string passed to Invoke in RewardedVideoAdClosedEvent.
void MyAdsManager::RegisterMethods(MethodTable& t) { t.Bind("CheckToShowCoupon", &MyAdsManager::CheckToShowCoupon); }

void MyAdsManager::Awake() {
    // An instance that loses the claim adds no listeners, so a reward is not handled twice and its
    // OnDestroy finds only zero ids.
    if (!PersistentSingleton::Claim(instance, *this)) return;
    Engine::Current().GetSystem<AdsSdkTicker>();
    AdsSdk& sdk = AdsSdk::Instance();
    Handle<MyAdsManager> self(this);
    listeners_[0] = sdk.AddRewardedListener([self](const std::string& placement) {
        if (MyAdsManager* m = self.Get()) m->RewardedVideoAdRewardedEvent(placement);
    });
    listeners_[1] = sdk.AddClosedListener([self] {
        if (MyAdsManager* m = self.Get()) m->RewardedVideoAdClosedEvent();
    });
    listeners_[2] = sdk.AddEndedListener([self] {
        if (MyAdsManager* m = self.Get()) m->RewardedVideoAdEndedEvent();
    });
    listeners_[3] = sdk.AddShowFailedListener([self](const std::string& error) {
        if (MyAdsManager* m = self.Get()) m->RewardedVideoAdShowFailedEvent(error);
    });
}

void MyAdsManager::Start() { AdsSdk::Instance().HideBanner(); }

void MyAdsManager::OnDestroy() {
    for (AdsSdk::ListenerId& id : listeners_)
        if (id != 0) {
            AdsSdk::Instance().RemoveListener(id);
            id = 0;
        }
}

void MyAdsManager::OnApplicationPause(bool paused) { AdsSdk::Instance().SetApplicationPause(paused); }

bool MyAdsManager::IsRewardedVideoAvailable() { return AdsSdk::Instance().IsRewardedVideoAvailable(); }

void MyAdsManager::StartWatchingAds(RVAdDelegate& requester, const RVAdRequest& request) {
    target_ = Handle<RVAdDelegate>(&requester);
    // Exactly one of the two targets is set per request; the reward handler relies on this to
    // choose whom to pay.
    matTarget_.Reset();
    Begin(request);
}

void MyAdsManager::StartWatchingAdsForMatFillUp(MatAdvertisingExtraCash& mat, const RVAdRequest& request) {
    target_.Reset();
    matTarget_ = Handle<MatAdvertisingExtraCash>(&mat);
    Begin(request);
}

void MyAdsManager::Begin(const RVAdRequest& request) {
    // A request made while the pause is still held must not sample the time scale again. It would
    // read this manager's own pause as an earlier one, and ReleasePause would then leave the game
    // paused.
    if (!holdsPause_) {
        pausedBefore_ = Time::TimeScale() == 0;
        holdsPause_ = true;
        if (!pausedBefore_) GameManager::PauseGame();
    }
    // Stored before the SDK is called, so a callback fired from inside ShowRewardedVideo already
    // finds the request.
    pending_ = request;
    pendingActive_ = true;
    AdsSdk::Instance().ShowRewardedVideo(request.placement);
}

void MyAdsManager::RewardedVideoAdRewardedEvent(const std::string& placement) {
    // A placement nobody here asked for belongs to a screen that shows its own videos.
    if (!pendingActive_ || placement != pending_.placement) return;
    // The request is copied and the slot cleared before paying. A repeated event then finds
    // nothing pending, and a requester that starts a new request from its reward method does not
    // have it wiped on return.
    const RVAdRequest request = pending_;
    const Handle<RVAdDelegate> target = target_;
    const Handle<MatAdvertisingExtraCash> mat = matTarget_;
    pendingActive_ = false;
    target_.Reset();
    matTarget_.Reset();
    // If the requester is gone, neither branch runs: the request is used up and no reward is
    // counted.
    if (RVAdDelegate* requester = target.Get()) {
        ++numberOfRewardsGiven;
        requester->RewardPlayerAfterWatchingAds(request);
    } else if (MatAdvertisingExtraCash* m = mat.Get()) {
        ++numberOfRewardsGiven;
        m->RewardPlayerAfterWatchingAds(request);
    }
}

void MyAdsManager::RewardedVideoAdClosedEvent() {
    const int n = numberOfSuccessfulWatchAds++;
    if (n == 0) Invoke("CheckToShowCoupon", kCouponCheckDelay);
    // The request stays pending: the SDK may send the reward after the close.
    ReleasePause();
}

void MyAdsManager::RewardedVideoAdShowFailedEvent(const std::string&) {
    // Unlike a close, a failure drops the request, so a reward arriving later pays nobody.
    pendingActive_ = false;
    target_.Reset();
    matTarget_.Reset();
    ReleasePause();
}

void MyAdsManager::ReleasePause() {
    // Makes a second close or failure harmless, since the pause is given back once.
    if (!holdsPause_) return;
    holdsPause_ = false;
    if (!pausedBefore_) GameManager::ResumeGame();
}

void MyAdsManager::CheckToShowCoupon() {
    GameManager* gm = GameManager::instance.Get();
    if (CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr) hud->CheckShouldGiveCoupon();
}
