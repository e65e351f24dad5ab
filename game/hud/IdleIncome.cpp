/*
 * Works out when a mart's idle income is due from its stored stamp, and does the rounding and
 * formatting that its display needs. ReadStamp is the gate for the timing: it may rewrite the
 * stored stamp, so SecondsRemaining can write preferences too. The other calculations depend on
 * their arguments alone.
 */
#include "game/hud/IdleIncome.h"

#include <algorithm>
#include <cmath>

#include "game/mart/CashMath.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/Prefs.h"

std::string IdleIncome::StampKey(int martNumber) { return Format("Mart{0}IdleIncomeNew", martNumber); }

std::string IdleIncome::OldStampKey(int martNumber) { return Format("Mart{0}IdleIncome", martNumber); }

void IdleIncome::WriteStamp(int martNumber, const DateTime& now) {
    Prefs::Instance().SetString(StampKey(martNumber), now.ToText(kStampPattern));
}

DateTime IdleIncome::ReadStamp(int martNumber, const DateTime& now) {
    Prefs& prefs = Prefs::Instance();
    const std::string oldKey = OldStampKey(martNumber);
    // Looked at before the new key, and deleted at once so that it makes the income due a single
    // time.
    if (prefs.HasKey(oldKey)) {
        prefs.DeleteKey(oldKey);
        // Exactly 10800 seconds back, so SecondsRemaining comes to 0 for the same now.
        const DateTime due = now.AddSeconds(-kRequiredSeconds);
        WriteStamp(martNumber, due);
        return due;
    }
    const std::string key = StampKey(martNumber);
    if (!prefs.HasKey(key)) {
        WriteStamp(martNumber, now);
        return now;
    }
    const std::optional<DateTime> stamp = DateTime::Parse(prefs.GetString(key), kStampPattern);
    if (!stamp) {
        Log::Warning("IdleIncome: unreadable stamp " + key + ", counting again from now");
        WriteStamp(martNumber, now);
        return now;
    }
    if (*stamp > now) {
        WriteStamp(martNumber, now);
        return now;
    }
    return *stamp;
}

double IdleIncome::SecondsRemaining(int martNumber, const DateTime& now) {
    // A stamp one hour old leaves 10800 - 3600 = 7200 seconds.
    return kRequiredSeconds - now.SecondsSince(ReadStamp(martNumber, now));
}

int IdleIncome::Cap(float completion, int maxIdleIncome) {
    // Written as a negated comparison so that a NaN completion also gives 0.
    if (!(completion > 0) || maxIdleIncome <= 0) return 0;
    return CashMath::CeilTimesRatio(std::min(completion, 1.0f), maxIdleIncome);
}

int IdleIncome::OneAndAHalf(int income) {
    if (income <= 0) return 0;
    // Widened before multiplying so the product cannot overflow an int; 7 gives 105 / 10, rounded
    // up to 11.
    return CashMath::Saturate(CashMath::CeilDivide(static_cast<long long>(income) * 15, 10));
}

int IdleIncome::Percent(float completion) {
    if (!(completion > 0)) return 0;
    // Rounding to ten-thousandths first absorbs float error: 0.29f is slightly below 0.29 and
    // would floor to 28, but becomes 2900 and gives 29.
    const long long tenThousandths = std::llround(static_cast<double>(std::min(completion, 1.0f)) * 10000.0);
    return static_cast<int>(tenThousandths / 100);
}

int IdleIncome::BestRow(const std::vector<int>& amounts) {
    int best = 0;
    for (size_t i = 1; i < amounts.size(); ++i)
        if (amounts[i] > amounts[static_cast<size_t>(best)]) best = static_cast<int>(i);
    return best;
}

float IdleIncome::ScrollPositionFor(int best, int rows) {
    if (rows <= 1) return 1;
    best = std::clamp(best, 0, rows - 1);
    // Row 1 of 5 gives (5 - 1 - 1) / 4 = 0.75. One row would divide by zero, hence the return
    // above.
    return static_cast<float>(rows - best - 1) / static_cast<float>(rows - 1);
}

std::string IdleIncome::CountdownText(double remainingSeconds) {
    // Fractions are dropped and negatives become 0, so 3725.9 seconds reads "1h 02m 05s".
    const long long t = remainingSeconds > 0 ? static_cast<long long>(remainingSeconds) : 0;
    if (remainingSeconds >= 86400)
        return Format("{0}d {1}h {2:00}m {3:00}s", t / 86400, (t % 86400) / 3600, (t % 3600) / 60, t % 60);
    if (remainingSeconds >= 3600) return Format("{0}h {1:00}m {2:00}s", t / 3600, (t % 3600) / 60, t % 60);
    return Format("{0:00}m {1:00}s", t / 60, t % 60);
}
