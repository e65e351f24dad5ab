#pragma once
// The idle income of the regular marts: each mart pays its whole income cap once three hours have passed
// since its last collection. The time of that collection is kept per mart in the preference
// "Mart{N}IdleIncomeNew" (N = 1 to 14) as "dd MM yyyy HH:mm:ss", culture-invariant, on the clock of
// TimeManager::Now(); the 3D map's mart card reads the same stamps.
//
// Stamps are mended where they cannot be trusted: an older version's key "Mart{N}IdleIncome" is dropped
// and makes the income collectable at once; a missing or unreadable stamp starts the three hours now; a
// stamp later than now (a clock set back, or a stamp written on the network clock and read on the device
// clock) starts them again now, so a wait is never longer than three hours.

#include <string>
#include <vector>

#include "game/mart/TimeManager.h"

class IdleIncome {
public:
    static constexpr int kRequiredSeconds = 10800;
    static constexpr int kMarts = 14;
    static constexpr const char* kStampPattern = "dd MM yyyy HH:mm:ss";

    // Keys
    static std::string StampKey(int martNumber);     // "Mart{N}IdleIncomeNew"
    static std::string OldStampKey(int martNumber);  // "Mart{N}IdleIncome"

    // Stamps
    // The stamp of the mart after mending it (see above); written to the preferences when mended.
    static DateTime ReadStamp(int martNumber, const DateTime& now);
    static void WriteStamp(int martNumber, const DateTime& now);
    // Seconds until the mart's income can be collected; 0 or less means it can be now.
    static double SecondsRemaining(int martNumber, const DateTime& now);

    // Amounts, whole cash
    // ceil(completion x cap), the completion (0 to 1) read to four decimals.
    static int Cap(float completion, int maxIdleIncome);
    // ceil(1.5 x income), saturated at the 32-bit limit.
    static int OneAndAHalf(int income);
    // floor(completion x 100), the percent shown on a row.
    static int Percent(float completion);

    // The row with the largest collectable amount, the first of equals (0 when all are 0 or none).
    static int BestRow(const std::vector<int>& amounts);
    // Vertical scroll position (1 top, 0 bottom) that brings row `best` (from 0) of `rows` into view:
    // (rows - best - 1) / (rows - 1); the top for a list of one row or none.
    static float ScrollPositionFor(int best, int rows);

    // "{0}d {1}h {2:00}m {3:00}s" from a day, "{0}h {1:00}m {2:00}s" from an hour, else "{0:00}m {1:00}s",
    // each field from the whole seconds.
    static std::string CountdownText(double remainingSeconds);
};
