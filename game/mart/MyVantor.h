#pragma once
// Wraps the publisher SDK: starts it at app start and, once it reports ready, releases the loading screen
// and reads the nine A/B values (from the SDK's remote configuration, or from preferences in the test mode
// "ABMode"). A persistent singleton of the loading scene.

#include <functional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class LoadingScreenController;

// A/B enumerations; 0 is always the control group.
enum class ABTutorial {
    ControlTutorial, TutorialWithArrow, TutorialWithNoArrow, CheaperMart1, TutorialTBA, None1, None2
};
PLUMBURY_ENUM_NAMES(ABTutorial, "ControlTutorial", "TutorialWithArrow", "TutorialWithNoArrow", "CheaperMart1",
                    "TutorialTBA", "None1", "None2");
enum class ABHigherExtraCashRV {
    ControlHigherExtraCash, ExtraCash100Pctg, ExtraCash80Pctg, ExtraCash120Pctg, None0, None1, None2
};
PLUMBURY_ENUM_NAMES(ABHigherExtraCashRV, "ControlHigherExtraCash", "ExtraCash100Pctg", "ExtraCash80Pctg",
                    "ExtraCash120Pctg", "None0", "None1", "None2");
enum class ABMisc { ControlMisc, ExtraCashCap, RV3D_150Pctg_ExtraCash, NewUpgradeMenu, None1, None2 };
PLUMBURY_ENUM_NAMES(ABMisc, "ControlMisc", "ExtraCashCap", "RV3D_150Pctg_ExtraCash", "NewUpgradeMenu", "None1",
                    "None2");
enum class ABDailySpin { ControlDailySpin, DailySpin, None };
PLUMBURY_ENUM_NAMES(ABDailySpin, "ControlDailySpin", "DailySpin", "None");
enum class ABCheaperMart { ControlCheaperMart, CheaperMart };
PLUMBURY_ENUM_NAMES(ABCheaperMart, "ControlCheaperMart", "CheaperMart");
enum class ABInters_2_Min { ControlInters_2_Min, Inters_2_Min };
PLUMBURY_ENUM_NAMES(ABInters_2_Min, "ControlInters_2_Min", "Inters_2_Min");
enum class AB3DMap { Control3DMap, Map3D, CheaperStoreTile2 };
PLUMBURY_ENUM_NAMES(AB3DMap, "Control3DMap", "Map3D", "CheaperStoreTile2");
enum class AB3DMapNew { Control3DMapNew, Map3DNew, CheaperStoreTile2New };
PLUMBURY_ENUM_NAMES(AB3DMapNew, "Control3DMapNew", "Map3DNew", "CheaperStoreTile2New");
enum class ABNoTouch { ControlNoTouch, UpgradeMenuMoreAds, NoTouchAndroid };
PLUMBURY_ENUM_NAMES(ABNoTouch, "ControlNoTouch", "UpgradeMenuMoreAds", "NoTouchAndroid");

class MyVantor : public Component {
    PLUMBURY_COMPONENT(MyVantor, Component)
public:
    // Editor-set: the loading scene's screen, released when the SDK is ready.
    Handle<LoadingScreenController> loadingInstance;
    bool isVantorReady = false;

    // The nine A/B values: control until the SDK is ready, then read once per run. Every value read is
    // checked against its enumeration; one outside it counts as control (0).
    static inline ABTutorial ABTutorialType{};
    static inline ABHigherExtraCashRV ABHigherExtraCashRVType{};
    static inline ABMisc ABMiscType{};
    static inline ABDailySpin ABDailySpinType{};
    static inline ABCheaperMart ABCheaperMartType{};
    static inline ABInters_2_Min ABInters_2_MinType{};
    static inline AB3DMap AB3DMapType{};
    static inline AB3DMapNew AB3DMapNewType{};
    static inline ABNoTouch ABNoTouchType{};

    void Fields(FieldVisitor& v) override;

    // The instance
    static MyVantor* Instance() { return _instance.Get(); }
    bool IsVantorReady() const { return isVantorReady; }
    // True once the running instance has heard the SDK's ready; false without an instance.
    static bool IsReady();

    // A/B values from the preferences of the same names (default 0): the test mode's source.
    static void UpdateABTutorial();
    static void UpdateABHigherExtraCashRV();
    static void UpdateABMisc();
    static void UpdateABDailySpin();
    static void UpdateABCheaperMart();
    static void UpdateABInters_2_Min();
    static void UpdateAB3DMap();
    static void UpdateAB3DMapNew();
    static void UpdateABNoTouch();

    // The SDK's ready callback.
    void OnLumbercastReadyEvent();

    // A loading screen of a loading scene loaded again takes the place of the destroyed one.
    void AdoptLoadingScreen(LoadingScreenController& screen);

    // Testing: every A/B value back to control.
    static void ResetABValues();

protected:
    void Awake() override;

private:
    using ValueSource = std::function<int(const char* name)>;
    // The value named `name` from `source` when E has it, otherwise E's control value (logged).
    template <class E>
    static void Read(E& value, const char* name, const ValueSource& source, std::string_view origin);
    // All nine, in the order the game has always read them.
    static void ReadAll(const ValueSource& source, std::string_view origin);
    static int FromPrefs(const char* name);

    static inline Handle<MyVantor> _instance;
};
