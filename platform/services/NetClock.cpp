/*
 * Fetches the UTC time from a daytime server on a worker thread while the main thread polls or
 * waits for the result. Start creates a shared Fetch and the thread; the thread resolves,
 * connects, reads and parses the reply, then stores the outcome through Decide. The main thread
 * reads it under the same lock, and may itself decide on a time-out when the worker is stuck.
 * Whichever side decides first wins. Stop must run before another Start, because a finished fetch
 * is kept until then.
 */
#include "platform/services/NetClock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <vector>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/Log.h"

using SteadyClock = std::chrono::steady_clock;

namespace {
// How often a blocked wait looks at the stop flag, so that a stop never waits on a silent server.
constexpr std::chrono::milliseconds kStopCheckInterval{50};
// The fetch thread reports its own time-out; the main thread steps in only if it is stuck past this margin
// (a name lookup, which cannot be interrupted).
constexpr std::chrono::milliseconds kDeadlineGrace{200};

// Owns one descriptor and closes it at scope end, so each return or continue in Query releases its
// socket. Copying is disabled because two owners would close the same number twice.
class SocketFd {
public:
    explicit SocketFd(int fd) : fd_(fd) {}
    ~SocketFd() { if (fd_ >= 0) ::close(fd_); }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

enum class WaitOutcome { Ready, TimedOut, Stopped, Failed };

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view s, size_t pos, size_t count, int& out) {
    // The length is checked before a character is read, and `out` is written only after all digits
    // pass, so a failed call leaves it unchanged.
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The month is checked before DaysInMonth uses it as an index. Seconds end at 59, so a leap second
// written as 60 is refused. Negative times need no test, as ReadDigits cannot produce them.
bool InRange(const DateTime& t) {
    if (t.year < NetClock::kMinYear || t.year > NetClock::kMaxYear) return false;
    if (t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    return t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

// "HH:MM:SS" with two digits each.
bool ReadClockTime(std::string_view s, DateTime& t) {
    return s.size() == 8 && ReadDigits(s, 0, 2, t.hour) && s[2] == ':' && ReadDigits(s, 3, 2, t.minute) &&
           s[5] == ':' && ReadDigits(s, 6, 2, t.second);
}

// The standard line: "JJJJJ YY-MM-DD HH:MM:SS TT L H msADV UTC(NIST) OTM". Only the day number's shape and
// the date and time are read; the two-digit year is of this century.
std::optional<DateTime> ParseStandardLine(std::string_view line) {
    int dayNumber = 0, yy = 0;
    DateTime t;
    // Five digits, a space, eight characters of date, a space and eight of time make 23, the
    // length needed before the fixed positions below are read.
    if (!ReadDigits(line, 0, 5, dayNumber) || line.size() < 23 || line[5] != ' ') return std::nullopt;
    if (!ReadDigits(line, 6, 2, yy) || line[8] != '-' || !ReadDigits(line, 9, 2, t.month) || line[11] != '-' ||
        !ReadDigits(line, 12, 2, t.day) || line[14] != ' ' || !ReadClockTime(line.substr(15, 8), t)) {
        return std::nullopt;
    }
    // The time must end here or be followed by a space, so "05:06:031" is refused.
    if (line.size() > 23 && line[23] != ' ') return std::nullopt;
    t.year = 2000 + yy;
    return t;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Takes the full name or its first three letters: "Dec" and "december" give 12, "Sept" gives 0.
// The caller relies on InRange to refuse that 0.
int MonthFromName(std::string_view name) {
    static constexpr std::string_view kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
    for (int m = 0; m < 12; ++m) {
        if (EqualsIgnoreCase(name, kNames[m]) || EqualsIgnoreCase(name, kNames[m].substr(0, 3))) return m + 1;
    }
    return 0;
}

// Seconds east of UTC named by a zone token; false for a zone that cannot be told without a zone database.
bool ZoneOffset(std::string_view zone, int& seconds) {
    for (std::string_view utc : {"UTC", "GMT", "UT", "Z"}) {
        if (EqualsIgnoreCase(zone, utc)) {
            seconds = 0;
            return true;
        }
    }
    if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-')) return false;
    int hours = 0, minutes = 0;
    std::string_view rest = zone.substr(1);
    bool ok = (rest.size() == 2 && ReadDigits(rest, 0, 2, hours)) ||
              (rest.size() == 4 && ReadDigits(rest, 0, 2, hours) && ReadDigits(rest, 2, 2, minutes)) ||
              (rest.size() == 5 && ReadDigits(rest, 0, 2, hours) && rest[2] == ':' && ReadDigits(rest, 3, 2, minutes));
    if (!ok || hours > 14 || minutes > 59) return false;
    // "+05:30" gives 19800 and "-0800" gives -28800.
    seconds = (hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
    return true;
}

// The free form of Unix daytime services: "30 DEC 2026 05:06:03 UTC" (day, month name, year, time, zone).
std::optional<int64_t> ParseFreeForm(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    // Four tokens mean that no zone was given; the offset then stays 0 and the time is read as
    // UTC.
    if (tokens.size() != 4 && tokens.size() != 5) return std::nullopt;
    DateTime t;
    const std::string_view day = tokens[0];
    if (!((day.size() == 1 && ReadDigits(day, 0, 1, t.day)) || (day.size() == 2 && ReadDigits(day, 0, 2, t.day)))) {
        return std::nullopt;
    }
    t.month = MonthFromName(tokens[1]);
    if (tokens[2].size() != 4 || !ReadDigits(tokens[2], 0, 4, t.year) || !ReadClockTime(tokens[3], t)) {
        return std::nullopt;
    }
    int offset = 0;
    if (tokens.size() == 5 && !ZoneOffset(tokens[4], offset)) return std::nullopt;
    if (!InRange(t)) return std::nullopt;
    // Zones east of UTC are ahead of it, so the offset is subtracted: 12:00 at +02:00 is 10:00
    // UTC.
    return NetClock::UtcSecondsOf(t.year, t.month, t.day, t.hour, t.minute, t.second) - offset;
}

std::string Describe(int error) { return std::strerror(error); }

std::string UtcText(int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    char buf[40] = "";
    if (gmtime_r(&t, &tm)) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}
}  // namespace

// State shared by the main thread and the fetch thread. Everything but `stop` is guarded by `lock`.
struct NetClock::Fetch {
    std::mutex lock;
    std::condition_variable ended;
    // Separate from `decided`: after a time-out set by the main thread the result is final while
    // the worker may still be running.
    bool threadDone = false;
    bool decided = false;       // `result` is final
    bool replyRejected = false; // the server answered, but not with a time
    NetClockResult result;
    std::atomic<bool> stop{false};
    // This and `server` are set in Start before the thread exists and do not change afterwards.
    SteadyClock::time_point deadline;
    std::string server;         // "host:port", for messages

    // Fixes the outcome unless the main thread already did.
    void Decide(NetClockResult outcome, bool rejected) {
        std::lock_guard guard(lock);
        if (decided) return;
        decided = true;
        replyRejected = rejected;
        result = std::move(outcome);
    }

    void Run(const NetClockSettings& settings) {
        bool rejected = false;
        NetClockResult outcome = Query(settings, rejected);
        Decide(std::move(outcome), rejected);
        {
            // Setting the flag under the lock keeps a waiter from missing the wake-up between its
            // test and its sleep.
            std::lock_guard guard(lock);
            threadDone = true;
        }
        ended.notify_all();
    }

    // Waits in short slices so that the stop flag and the overall deadline are looked at between
    // polls; an interrupted poll simply goes round again.
    WaitOutcome WaitFor(int fd, short events) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return WaitOutcome::Stopped;
            const auto now = SteadyClock::now();
            if (now >= deadline) return WaitOutcome::TimedOut;
            auto slice = std::min<SteadyClock::duration>(deadline - now, kStopCheckInterval);
            // Rounded up, because 0.4 ms cut down to 0 would make poll return at once and spin
            // until the deadline.
            int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
            pollfd p{fd, events, 0};
            int rc = ::poll(&p, 1, ms);
            // Errors and hang-ups count as ready too; the caller learns the cause from SO_ERROR or
            // recv.
            if (rc > 0) return WaitOutcome::Ready;
            if (rc < 0 && errno != EINTR) return WaitOutcome::Failed;
        }
    }

    static NetClockResult Failure(std::string error) { return {false, 0, std::move(error)}; }

    // Tries the resolved addresses in order. A socket or connect error moves on to the next one,
    // but a time-out ends the query, since one deadline covers them all.
    NetClockResult Query(const NetClockSettings& settings, bool& rejected) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(settings.port);
        int rc = ::getaddrinfo(settings.host.c_str(), port.c_str(), &hints, &found);
        if (rc != 0) return Failure(server + ": cannot resolve: " + ::gai_strerror(rc));
        std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
        // The lookup cannot be interrupted, so a stop or an expired deadline is noticed only once
        // it returns.
        if (stop.load()) return Failure("stopped");
        if (SteadyClock::now() >= deadline) return Failure(server + ": timed out resolving");

        std::string lastError = server + ": no address";
        for (addrinfo* a = addresses.get(); a; a = a->ai_next) {
            // Non-blocking, so that connect returns at once and WaitFor can watch the stop flag
            // and the deadline during the attempt.
            SocketFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
            if (fd.Get() < 0) {
                lastError = server + ": " + Describe(errno);
                continue;
            }
            if (::connect(fd.Get(), a->ai_addr, a->ai_addrlen) != 0) {
                if (errno != EINPROGRESS) {
                    lastError = server + ": " + Describe(errno);
                    continue;
                }
                WaitOutcome w = WaitFor(fd.Get(), POLLOUT);
                if (w == WaitOutcome::Stopped) return Failure("stopped");
                if (w == WaitOutcome::TimedOut) return Failure(server + ": timed out connecting");
                // Being writable only says that the attempt has ended; SO_ERROR tells how. A
                // refused connection shows up here and leads to the next address.
                int soError = 0;
                socklen_t len = sizeof soError;
                if (w == WaitOutcome::Failed || ::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0) {
                    soError = errno;
                }
                if (soError != 0) {
                    lastError = server + ": " + Describe(soError);
                    continue;
                }
            }
            // The first address that connects settles the outcome: a bad or missing reply from it
            // does not lead to another try.
            return ReadReply(fd.Get(), rejected);
        }
        return Failure(lastError);
    }

    // Collects bytes until the server closes, the deadline passes or the size limit is exceeded,
    // since a line may arrive in several pieces.
    NetClockResult ReadReply(int fd, bool& rejected) {
        std::string reply;
        char buffer[256];
        for (;;) {
            WaitOutcome w = WaitFor(fd, POLLIN);
            if (w == WaitOutcome::Stopped) return Failure("stopped");
            // A server that sent its line but keeps the connection open still told the time.
            if (w == WaitOutcome::TimedOut) {
                if (reply.empty()) return Failure(server + ": no reply before the time-out");
                break;
            }
            if (w == WaitOutcome::Failed) return Failure(server + ": " + Describe(errno));
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) break;
            if (n < 0) {
                // Readiness can prove false by the time recv runs, so the loop waits again.
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                return Failure(server + ": " + Describe(errno));
            }
            reply.append(buffer, static_cast<size_t>(n));
            if (reply.size() > kMaxReplyBytes) {
                rejected = true;
                return Failure(server + ": reply longer than a daytime line");
            }
        }
        if (reply.empty()) return Failure(server + ": closed without a reply");
        std::optional<int64_t> utc = ParseDaytimeReply(reply);
        if (!utc) {
            rejected = true;
            std::string shown;
            // Shows at most 80 bytes with everything unprintable as '?', which keeps the log
            // message on one line.
            for (char c : reply.substr(0, 80)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
            return Failure(server + ": not a daytime reply: \"" + shown + "\"");
        }
        return {true, *utc, {}};
    }
};

NetClock& NetClock::Instance() {
    static NetClock instance;
    return instance;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined or
// detached first.
NetClock::~NetClock() { Stop(); }

int64_t NetClock::UtcSecondsOf(int year, int month, int day, int hour, int minute, int second) {
    // Days from 1970-01-01 of a proleptic Gregorian date, counting years from March so that the leap day
    // falls at the end.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years: year -1 belongs to era -1,
    // not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // March counts as month 0 and January as 10. For 1 January this is (153 * 10 + 2) / 5 + 1 - 1
    // = 306 days after 1 March.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 the era is 4 and dayOfEra 135080: 584388 + 135080 - 719468 = 0.
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<int64_t> NetClock::ParseDaytimeReply(std::string_view reply) {
    std::string_view line = Trim(reply);
    // One printable line: anything else is not a daytime reply, whatever it happens to contain.
    for (char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return std::nullopt;
        if (static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
    }
    // A line with the standard shape but an impossible date is refused here and not tried as free
    // form.
    if (std::optional<DateTime> t = ParseStandardLine(line)) {
        if (!InRange(*t)) return std::nullopt;
        return UtcSecondsOf(t->year, t->month, t->day, t->hour, t->minute, t->second);
    }
    return ParseFreeForm(line);
}

bool NetClock::Start() {
    if (fetch_) return false;
    fetch_ = std::make_shared<Fetch>();
    fetch_->deadline = SteadyClock::now() + settings_.timeout;
    fetch_->server = settings_.host + ":" + std::to_string(settings_.port);
    reported_ = false;
    // A missing host becomes a failure that is already decided, and Start still returns true: the
    // caller learns of it through the result, like other failures.
    if (settings_.host.empty()) {
        fetch_->Decide({false, 0, "no time server host is set"}, false);
        fetch_->threadDone = true;
        return true;
    }
    try {
        // The thread gets its own settings and a share of the Fetch, so it can outlive this object
        // when Stop detaches it.
        worker_ = std::thread([fetch = fetch_, settings = settings_] { fetch->Run(settings); });
    } catch (const std::system_error& e) {
        fetch_->Decide({false, 0, std::string("cannot start the fetch: ") + e.what()}, false);
        fetch_->threadDone = true;
    }
    return true;
}

// Decides a time-out on the main thread once the grace margin has passed as well: with a 3 s
// limit, from 3.2 s on. A later Decide by the worker is then ignored.
void NetClock::CheckDeadline() const {
    if (!fetch_) return;
    std::lock_guard guard(fetch_->lock);
    if (fetch_->decided || SteadyClock::now() < fetch_->deadline + kDeadlineGrace) return;
    fetch_->decided = true;
    fetch_->result = {false, 0, fetch_->server + ": timed out"};
}

NetClock::State NetClock::GetState() const {
    if (!fetch_) return State::Idle;
    std::optional<NetClockResult> result = TryGetResult();
    if (!result) return State::Fetching;
    return result->success ? State::Succeeded : State::Failed;
}

std::optional<NetClockResult> NetClock::TryGetResult() const {
    if (!fetch_) return std::nullopt;
    CheckDeadline();
    // Copied in an inner scope because ReportOnce takes the same lock, which must be free by then.
    std::optional<NetClockResult> result;
    {
        std::lock_guard guard(fetch_->lock);
        if (fetch_->decided) result = fetch_->result;
    }
    if (result) ReportOnce();
    return result;
}

bool NetClock::WaitForResult(std::chrono::milliseconds maxWait) const {
    if (!fetch_) return false;
    {
        std::unique_lock guard(fetch_->lock);
        const auto until = std::min(SteadyClock::now() + maxWait, fetch_->deadline + kDeadlineGrace);
        fetch_->ended.wait_until(guard, until, [this] { return fetch_->decided; });
    }
    // If the wait lasted until the grace margin ended, this call turns it into a time-out result
    // and the method returns true; true means decided, not successful.
    return TryGetResult().has_value();
}

// Called only after a result is decided. An unreachable server is logged as information, a server
// that answered with something other than a time as a warning.
void NetClock::ReportOnce() const {
    if (reported_) return;
    reported_ = true;
    NetClockResult result;
    bool rejected = false;
    {
        std::lock_guard guard(fetch_->lock);
        result = fetch_->result;
        rejected = fetch_->replyRejected;
    }
    if (result.success) {
        Log::Info("network clock set from " + fetch_->server + ": " + UtcText(result.utcSeconds));
    } else if (rejected) {
        Log::Warning("network clock unusable, keeping the device clock: " + result.error);
    } else {
        Log::Info("network clock unusable, keeping the device clock: " + result.error);
    }
}

void NetClock::Stop() {
    if (!fetch_) return;
    fetch_->stop.store(true);
    // Not joinable when Start had no host or could not create the thread; then there is nothing to
    // wait for.
    if (worker_.joinable()) {
        bool done = false;
        {
            std::unique_lock guard(fetch_->lock);
            // The thread notices the stop within one check interval unless it is inside a name lookup; that
            // is waited for only until the fetch's own deadline, then the thread is left to finish alone.
            const auto until = std::max(fetch_->deadline, SteadyClock::now()) + kDeadlineGrace;
            done = fetch_->ended.wait_until(guard, until, [this] { return fetch_->threadDone; });
        }
        if (done) worker_.join();
        else worker_.detach();
    }
    // Drops the result too: the state is Idle again and Start is allowed.
    fetch_.reset();
    reported_ = false;
}

void NetClock::Reset() { Stop(); }
