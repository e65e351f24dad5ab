/*
 * Converts between millisecond counts and calendar dates with integer arithmetic, writes and reads
 * dates by pattern, and keeps a clock built on one fetched time. A date travels as a day number:
 * DaysFromCivil and CivilFromDays undo each other, and FloorDiv keeps both right before 1970. The
 * clock is a stored start time plus the engine's real time; Poll swaps the device's start time for
 * the fetched one when that arrives. This state is static and has no lock, so calls belong on one
 * thread.
 */
#include "game/mart/TimeManager.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/Engine.h"
#include "platform/services/NetClock.h"

namespace {

constexpr int64_t kMillisPerDay = 86400000;

// Rounds towards minus infinity where C++ division rounds towards zero: -1 ms over a day gives -1,
// not 0, and so lands on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

struct Civil {
    int year, month, day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (years counted from March, so the leap day is last).
int64_t DaysFromCivil(int year, int month, int day) {
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    // March counts as month 0. 153 is the length of the run 31, 30, 31, 30, 31 that starts in
    // March and again in August. February 1 gives (153 * 11 + 2) / 5 = 337, so February 29 is day
    // 365, the last.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // 2024-03-01 is day 8766 of era 5: 730485 + 8766 - 719468 = 19783.
    return era * 146097 + dayOfEra - 719468;
}

Civil CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The era's last day gives (146096 - 100 + 4 -
    // 1) / 365 = 399, where a plain division would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February end the March-based year, so they belong to the next calendar year.
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t DeviceUtcMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Seconds east of UTC at that instant, daylight saving included. A failed conversion gives 0,
// which leaves the time in UTC.
int64_t DeviceZoneOffset(int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

// An empty function means the device's own clock; ZoneOffset() works the same way.
std::function<int64_t()>& UtcClock() {
    static std::function<int64_t()> clock;
    return clock;
}

std::function<int64_t(int64_t)>& ZoneOffset() {
    static std::function<int64_t(int64_t)> offset;
    return offset;
}

// Reads exactly `width` digits at `pos`.
bool ReadDigits(std::string_view s, size_t pos, size_t width, int& out) {
    if (pos + width > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

// The sign stands outside the width: -5 at width 4 becomes "-0005". Longer numbers are not cut.
void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

// The pattern tokens, longest first so that "yyyy" is not read as two "yy".
constexpr std::string_view kTokens[] = {"yyyy", "yy", "MM", "dd", "HH", "mm", "ss"};

std::string_view TokenAt(std::string_view pattern, size_t i) {
    for (std::string_view t : kTokens)
        if (pattern.substr(i, t.size()) == t) return t;
    return {};
}

}  // namespace

// ---------------------------------------------------------------- DateTime

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    // Fields are not checked here and carry over: hour 24 is midnight of the next day.
    const int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return {seconds * 1000};
}

int DateTime::Year() const { return CivilFromDays(FloorDiv(millis, kMillisPerDay)).year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(millis, kMillisPerDay)).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(millis, kMillisPerDay)).day; }
// Flooring keeps the remainder within the day: -1 ms leaves 86399999, hour 23.
int DateTime::Hour() const {
    return static_cast<int>((millis - FloorDiv(millis, kMillisPerDay) * kMillisPerDay) / 3600000);
}
int DateTime::Minute() const { return static_cast<int>(FloorDiv(millis, 60000) - FloorDiv(millis, 3600000) * 60); }
int DateTime::Second() const { return static_cast<int>(FloorDiv(millis, 1000) - FloorDiv(millis, 60000) * 60); }
int64_t DateTime::Seconds() const { return FloorDiv(millis, 1000); }

int DateTime::DayOfYear() const {
    const int64_t days = FloorDiv(millis, kMillisPerDay);
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

// Rounds to the nearest millisecond: 1.0006 s adds 1001 ms.
DateTime DateTime::AddSeconds(double seconds) const {
    return {millis + static_cast<int64_t>(std::llround(seconds * 1000.0))};
}

std::string DateTime::ToText(std::string_view pattern) const {
    const Civil c = CivilFromDays(FloorDiv(millis, kMillisPerDay));
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        std::string_view token = TokenAt(pattern, i);
        if (token.empty()) {
            out += pattern[i++];
            continue;
        }
        if (token == "yyyy") AppendPadded(out, c.year, 4);
        else if (token == "yy") AppendPadded(out, ((c.year % 100) + 100) % 100, 2);
        else if (token == "MM") AppendPadded(out, c.month, 2);
        else if (token == "dd") AppendPadded(out, c.day, 2);
        else if (token == "HH") AppendPadded(out, Hour(), 2);
        else if (token == "mm") AppendPadded(out, Minute(), 2);
        else AppendPadded(out, Second(), 2);
        i += token.size();
    }
    return out;
}

// Walks pattern and text side by side, `at` being the place in the text. A token needs its full
// width in digits, so "1/2/2024" fails against "dd/MM/yyyy".
std::optional<DateTime> DateTime::Parse(std::string_view text, std::string_view pattern) {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    size_t at = 0;
    for (size_t i = 0; i < pattern.size();) {
        std::string_view token = TokenAt(pattern, i);
        if (token.empty()) {
            if (at >= text.size() || text[at] != pattern[i]) return std::nullopt;
            ++at;
            ++i;
            continue;
        }
        int value = 0;
        if (!ReadDigits(text, at, token.size(), value)) return std::nullopt;
        at += token.size();
        i += token.size();
        if (token == "yyyy") year = value;
        else if (token == "yy") year = 2000 + value;
        else if (token == "MM") month = value;
        else if (token == "dd") day = value;
        else if (token == "HH") hour = value;
        else if (token == "mm") minute = value;
        else second = value;
    }
    if (at != text.size()) return std::nullopt;
    // The month is checked first because DaysInMonth indexes with it. 29/02/2023 fails here,
    // 29/02/2024 passes.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second);
}

// ---------------------------------------------------------------- TimeManager

void TimeManager::InitializeTime() {
    EnsureStartTime();
    // A second call (the loading scene loaded again) finds the fetch started and leaves it alone.
    NetClock::Instance().Start();
    Poll();
}

bool TimeManager::CanTimeBeUsed() {
    Poll();
    return _isLoaded && !_isError;
}

// Polls first, so a fetched time that is ready becomes the base before a device time would be
// stored.
DateTime TimeManager::UtcNow() {
    Poll();
    EnsureStartTime();
    return _utcStartTime.AddSeconds(RealSecondsSinceStart());
}

DateTime TimeManager::DeviceNow() {
    const int64_t utcMillis = UtcClock() ? UtcClock()() : DeviceUtcMillis();
    // Zone offsets are looked up by whole second, so the milliseconds are split off and added
    // back: 1500 ms at offset 7200 gives 7201000 + 500.
    return {ToLocal(FloorDiv(utcMillis, 1000)).millis + (utcMillis - FloorDiv(utcMillis, 1000) * 1000)};
}

DateTime TimeManager::Now() { return CanTimeBeUsed() ? UtcNow() : DeviceNow(); }

DateTime TimeManager::ToLocal(int64_t utcSeconds) {
    const int64_t offset = ZoneOffset() ? ZoneOffset()(utcSeconds) : DeviceZoneOffset(utcSeconds);
    return DateTime::FromSeconds(utcSeconds + offset);
}

// Compares dates, not elapsed time: 23:59 and 00:01 differ. Swapping the arguments changes
// nothing.
bool TimeManager::IsAnotherDay(const DateTime& earlier, const DateTime& later) {
    return earlier.DayOfYear() != later.DayOfYear() || earlier.Year() != later.Year();
}

// A start time already stored stays as it is until Reset() or a successful fetch.
void TimeManager::SetDeviceClock(std::function<int64_t()> utcMillisNow, std::function<int64_t(int64_t)> zoneOffsetAt) {
    UtcClock() = std::move(utcMillisNow);
    ZoneOffset() = std::move(zoneOffsetAt);
}

void TimeManager::Reset() {
    NetClock::Instance().Reset();
    _utcStartTime = {};
    _hasStartTime = false;
    _isLoaded = false;
    _isError = false;
}

void TimeManager::Poll() {
    // The first outcome is final; until Reset() the network clock is not asked again.
    if (_isLoaded || _isError) return;
    std::optional<NetClockResult> result = NetClock::Instance().TryGetResult();
    if (!result) return;
    if (result->success) {
        _utcStartTime = ToLocal(result->utcSeconds);
        _hasStartTime = true;
        _isLoaded = true;
    } else {
        _isError = true;
    }
}

void TimeManager::EnsureStartTime() {
    if (_hasStartTime) return;
    _utcStartTime = DeviceNow();
    _hasStartTime = true;
}

// Without an engine the elapsed time is 0, so UtcNow() stands still at its base.
double TimeManager::RealSecondsSinceStart() {
    return Engine::HasCurrent() ? Engine::Current().RealtimeSinceStartup() : 0.0;
}
