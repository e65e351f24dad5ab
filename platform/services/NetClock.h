#pragma once
// Network time over the daytime protocol (RFC 867, TCP): one fetch on a background thread, read by the
// main thread through polls. Understands the standard line of the public time servers
// ("60676 26-12-30 05:06:03 00 0 0 123.4 UTC(NIST) *") and the free form of common Unix daytime services
// ("30 DEC 2026 05:06:03 UTC"); any other reply, a refusal, a silent server or a time-out is a failure,
// and the game then keeps to the device clock.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct NetClockSettings {
    // Name or numeric address of the daytime server. No default: the app fills it from its settings.
    std::string host;
    uint16_t port = 13;
    // Limit on the whole fetch: resolving the name, connecting and reading the reply.
    std::chrono::milliseconds timeout{3000};
};

struct NetClockResult {
    bool success = false;
    int64_t utcSeconds = 0;  // the server's time, seconds since the Unix epoch in UTC; set on success
    std::string error;       // why it failed, for the log; empty on success
};

class NetClock {
public:
    enum class State { Idle, Fetching, Succeeded, Failed };

    // Replies are refused outside these years: a clock that far off is broken, not the real time.
    static constexpr int kMinYear = 2024;
    static constexpr int kMaxYear = 2199;
    // Longest reply read; daytime lines are a few dozen bytes.
    static constexpr size_t kMaxReplyBytes = 512;

    static NetClock& Instance();

    NetClock() = default;
    // Stops a running fetch; waits at most until the fetch's own time-out.
    ~NetClock();
    NetClock(const NetClock&) = delete;
    NetClock& operator=(const NetClock&) = delete;

    // Settings (take effect at the next Start)
    void Configure(const NetClockSettings& settings) { settings_ = settings; }
    const NetClockSettings& Settings() const { return settings_; }

    // Fetching (main thread)
    // Starts the one fetch and returns at once; false when a fetch was already started. Without a host
    // the fetch fails at once.
    bool Start();
    State GetState() const;
    // The outcome, once the fetch has ended; the same value on every later call.
    std::optional<NetClockResult> TryGetResult() const;
    // Blocks until the fetch has ended or `maxWait` has passed; true when it has ended. For tests and tools:
    // the game polls instead.
    bool WaitForResult(std::chrono::milliseconds maxWait) const;
    // Stops any fetch and forgets its outcome; the settings stay.
    void Reset();

    // Parsing
    // The UTC time of a daytime reply, or nothing when it is not one of the two forms above or a field is
    // out of range. Free-form replies may name their zone ("UTC", "GMT", "UT", "Z", or an offset such as
    // "+0130"); without a zone they are taken as UTC; any other zone name is refused, as it is ambiguous.
    static std::optional<int64_t> ParseDaytimeReply(std::string_view reply);
    // Seconds since the Unix epoch of a UTC date and time; the fields must already be valid.
    static int64_t UtcSecondsOf(int year, int month, int day, int hour, int minute, int second);

private:
    struct Fetch;
    // Marks the fetch failed when its thread has outlived the time-out (a name lookup that hangs).
    void CheckDeadline() const;
    void ReportOnce() const;
    void Stop();

    NetClockSettings settings_;
    std::shared_ptr<Fetch> fetch_;  // shared with the fetch's thread, which may outlive a stop (see Stop)
    std::thread worker_;
    mutable bool reported_ = false;
};
