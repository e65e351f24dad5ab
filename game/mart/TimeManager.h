#pragma once
// The game's clock that the player cannot move by changing the device's clock: the time read once from a
// daytime server at app start plus the real time since then. Callers use it while CanTimeBeUsed() and the
// device's local time otherwise (Now() does that choice for them). Main thread only: the fetch itself runs
// on the network clock's thread and is only polled from here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A calendar date and time of day, to the millisecond, on one wall clock. It keeps no zone: the clock's
// values are all in the device's local zone.
struct DateTime {
    // Milliseconds since 1970-01-01 00:00:00 of the same wall clock.
    int64_t millis = 0;

    // Making
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromSeconds(int64_t seconds) { return {seconds * 1000}; }

    // Calendar fields (proleptic Gregorian)
    int Year() const;
    int Month() const;      // 1 to 12
    int Day() const;        // 1 to 31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfYear() const;  // 1 to 366
    // Seconds since the wall clock's 1970-01-01 00:00:00, rounded down.
    int64_t Seconds() const;

    // Arithmetic
    DateTime AddSeconds(double seconds) const;
    // this - earlier, in seconds.
    double SecondsSince(const DateTime& earlier) const { return static_cast<double>(millis - earlier.millis) / 1000.0; }
    auto operator<=>(const DateTime&) const = default;

    // Texts, culture-invariant. Patterns use yyyy, yy, MM, dd, HH, mm, ss; every other character stands as
    // it is ("dd MM yyyy HH:mm:ss", "yyyy/MM/dd").
    std::string ToText(std::string_view pattern) const;
    // Nothing when the text does not match the pattern exactly or names an impossible date or time.
    // yy reads as 2000 + yy. Fields the pattern lacks are 0 (the time) or 1 (month and day).
    static std::optional<DateTime> Parse(std::string_view text, std::string_view pattern);
};

class TimeManager {
public:
    // The network time
    // Starts the one fetch of the run in the background and returns at once. The server is the network
    // clock's setting (NetClock::Configure); without one the clock is unusable.
    static void InitializeTime();
    // The fetch succeeded.
    static bool CanTimeBeUsed();
    // The fetched time in the device's zone plus the real time since the app started (unscaled, unpaused).
    // Before the fetch succeeds it is the device's local time at first use plus that real time.
    static DateTime UtcNow();

    // The device's clock
    static DateTime DeviceNow();
    // UtcNow() when it can be used, otherwise DeviceNow(): what a countdown or a daily reset compares with.
    static DateTime Now();
    // A UTC time (seconds since the Unix epoch) on the device's local wall clock.
    static DateTime ToLocal(int64_t utcSeconds);

    // Daily resets
    // True when `later` falls on another calendar day than `earlier`: the day of the year differs, or the
    // year does (the same day of another year is another day too).
    static bool IsAnotherDay(const DateTime& earlier, const DateTime& later);

    // Testing
    // Replaces the device's UTC clock (milliseconds since the Unix epoch) and the local zone's offset from
    // UTC in seconds at a given UTC second. Empty functions restore the device's own.
    static void SetDeviceClock(std::function<int64_t()> utcMillisNow, std::function<int64_t(int64_t)> zoneOffsetAt);
    // Forgets the fetch's outcome and the start time, and resets the network clock (the settings stay).
    static void Reset();

private:
    // Takes in the fetch's outcome once it has ended.
    static void Poll();
    static void EnsureStartTime();
    // Real seconds since the app started: the running engine's unscaled time.
    static double RealSecondsSinceStart();

    static inline DateTime _utcStartTime;  // device local time at first use, replaced by the fetched time
    static inline bool _hasStartTime = false;
    static inline bool _isLoaded = false;  // the fetch succeeded
    static inline bool _isError = false;   // the fetch failed
};
