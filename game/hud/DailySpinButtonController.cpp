/*
 * Reads the stored spin count and shows the button's dot when it is zero. A count left from
 * another day is first zeroed, in one grouped write with the new day and year, so the dot returns.
 */
#include "game/hud/DailySpinButtonController.h"

#include "game/hud/DailySpinMenuController.h"
#include "platform/storage/Prefs.h"

PLUMBURY_REGISTER_COMPONENT(DailySpinButtonController)

void DailySpinButtonController::UpdateLimitAds() {
    using Menu = DailySpinMenuController;
    Prefs& prefs = Prefs::Instance();
    numberOfSpin = prefs.GetInt(Menu::kSpinsPref, 0);
    if (numberOfSpin == 0) {
        TurnOnNotif();
        return;
    }
    TurnOffNotif();
    const DateTime today = Menu::Today();
    if (!Menu::IsAnotherDay(prefs.GetInt(Menu::kSavedDayPref, 0), prefs.GetInt(Menu::kSavedYearPref, 0), today)) return;
    {
        Prefs::Group together(prefs);
        prefs.SetInt(Menu::kSavedDayPref, today.DayOfYear());
        prefs.SetInt(Menu::kSavedYearPref, today.Year());
        prefs.SetInt(Menu::kSpinsPref, 0);
    }
    numberOfSpin = 0;
    TurnOnNotif();
}
