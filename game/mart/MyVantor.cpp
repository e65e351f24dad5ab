/*
 * Starts the publisher SDK from the one surviving instance and turns its ready event into A/B
 * values the rest of the game reads as statics. Awake claims the singleton, gets the per-frame
 * ticker and hands the SDK a callback. That callback reads the values through a source function,
 * remote configuration first and preferences over it in test mode, and releases the loading screen
 * last.
 */
#include "game/mart/MyVantor.h"

#include "game/mart/LoadingScreenController.h"
#include "game/mart/PersistentSingleton.h"
#include "platform/services/Analytics.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/services/PublisherSdk.h"
#include "platform/core/Text.h"

PLUMBURY_REGISTER_COMPONENT(MyVantor)

namespace {

// Drives the SDK once per frame on unscaled time, so that its callbacks keep coming while the game is
// paused (time scale 0). Stepped first in the frame: a ready heard here releases the loading screen in
// the same frame's routines.
class PublisherSdkTicker final : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::Input); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override {
        if (phase == Phase::Input) PublisherSdk::Instance().Tick(unscaledDt);
    }
};

constexpr const char* kPrefsOrigin = "preferences";

}  // namespace

void MyVantor::Fields(FieldVisitor& v) {
    v("loadingInstance", loadingInstance);
    v("isVantorReady", isVantorReady);
}

bool MyVantor::IsReady() {
    const MyVantor* vantor = Instance();
    return vantor && vantor->isVantorReady;
}

// The enumeration's name list sets the accepted range, so names and values must match in number
// and run from 0 without gaps. ABDailySpin has three names: 0 to 2 are taken, while 3 or -1 is
// logged and becomes control.
template <class E>
void MyVantor::Read(E& value, const char* name, const ValueSource& source, std::string_view origin) {
    const int raw = source(name);
    if (raw >= 0 && static_cast<size_t>(raw) < EnumNames<E>::names.size()) {
        value = static_cast<E>(raw);
        return;
    }
    Log::Warning(Format("A/B value {0} = {1} from the {2} is not one of its {3} variants; using the control group",
                        name, raw, origin, EnumNames<E>::names.size()));
    value = E{};
}

void MyVantor::ReadAll(const ValueSource& source, std::string_view origin) {
    Read(ABHigherExtraCashRVType, "ABHigherExtraCashRV", source, origin);
    Read(ABTutorialType, "ABTutorial", source, origin);
    Read(ABMiscType, "ABMisc", source, origin);
    Read(ABDailySpinType, "ABDailySpin", source, origin);
    Read(ABCheaperMartType, "ABCheaperMart", source, origin);
    Read(ABInters_2_MinType, "ABInters_2_Min", source, origin);
    Read(AB3DMapType, "AB3DMap", source, origin);
    Read(AB3DMapNewType, "AB3DMapNew", source, origin);
    Read(ABNoTouchType, "ABNoTouch", source, origin);
}

// A preference that was never set gives 0, the control group, without a warning.
int MyVantor::FromPrefs(const char* name) { return Prefs::Instance().GetInt(name, 0); }

void MyVantor::UpdateABTutorial() { Read(ABTutorialType, "ABTutorial", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateABHigherExtraCashRV() {
    Read(ABHigherExtraCashRVType, "ABHigherExtraCashRV", FromPrefs, kPrefsOrigin);
}
void MyVantor::UpdateABMisc() { Read(ABMiscType, "ABMisc", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateABDailySpin() { Read(ABDailySpinType, "ABDailySpin", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateABCheaperMart() { Read(ABCheaperMartType, "ABCheaperMart", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateABInters_2_Min() { Read(ABInters_2_MinType, "ABInters_2_Min", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateAB3DMap() { Read(AB3DMapType, "AB3DMap", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateAB3DMapNew() { Read(AB3DMapNewType, "AB3DMapNew", FromPrefs, kPrefsOrigin); }
void MyVantor::UpdateABNoTouch() { Read(ABNoTouchType, "ABNoTouch", FromPrefs, kPrefsOrigin); }

void MyVantor::ResetABValues() {
    ABTutorialType = {};
    ABHigherExtraCashRVType = {};
    ABMiscType = {};
    ABDailySpinType = {};
    ABCheaperMartType = {};
    ABInters_2_MinType = {};
    AB3DMapType = {};
    AB3DMapNewType = {};
    ABNoTouchType = {};
}

void MyVantor::Awake() {
    // A second instance stops here, so it neither initialises the SDK again nor replaces the
    // callback.
    if (!PersistentSingleton::Claim(_instance, *this)) return;
    Engine::Current().GetSystem<PublisherSdkTicker>();
    // The callback may come after this component is destroyed; the handle then gives null and the
    // event is dropped.
    Handle<MyVantor> self(this);
    PublisherSdk::Instance().Initialize([self] {
        if (MyVantor* vantor = self.Get()) vantor->OnLumbercastReadyEvent();
    });
}

void MyVantor::OnLumbercastReadyEvent() {
    isVantorReady = true;
    PublisherSdk& sdk = PublisherSdk::Instance();
    sdk.GameStartedTimeBased({});

    ReadAll([&sdk](const char* name) { return sdk.GetRemoteConfigInt(name, 0); }, "remote configuration");

    // Sent before test mode can replace the values, so dimension 1 names the variant from remote
    // configuration.
    Analytics::Instance().SetCustomDimension(1, EnumName(ABNoTouchType));

    if (Prefs::Instance().GetFlag("ABMode", false)) {
        // Overwrites all nine values; a preference left unset puts its value back to control,
        // whatever the remote one was.
        ReadAll(FromPrefs, kPrefsOrigin);
        Analytics::Instance().SetCustomDimension(3, "ABMode");
    }

    // Comes after the reads, so whatever waits for vantorReady finds the final A/B values in
    // place.
    if (LoadingScreenController* screen = loadingInstance.Get()) screen->vantorReady = true;
}

// Only swaps the handle; vantorReady is set in the ready event, not here.
void MyVantor::AdoptLoadingScreen(LoadingScreenController& screen) {
    loadingInstance = Handle<LoadingScreenController>(&screen);
}
