#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "tests/platform/SaveTestDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kFile = "Player.es3";
constexpr size_t kPayloadBytes = 200 * 1024;  // large enough that a kill often lands inside a write
constexpr int kKills = 40;
constexpr int kMaxWritesPerChild = 100000;   // bounds the child should the parent never kill it
constexpr int kMaxKillDelayMicros = 8000;    // about a write's worth without sanitizers

// The payload of version `seq`: a deterministic text that differs in every byte position between versions.
std::string PayloadFor(int64_t seq) {
    std::string payload(kPayloadBytes, ' ');
    uint64_t state = 0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(seq + 1);
    for (char& c : payload) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = "0123456789abcdef"[state & 15];
    }
    return payload;
}

uint64_t Checksum(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// The version on storage, or 0 when there is none yet; -1 when it does not check out.
int64_t StoredVersion(SaveStore& store, std::string& problem) {
    SaveResult cached = store.Cache(kFile);
    if (!cached) {
        problem = cached.message;
        return -1;
    }
    json record;
    if (!store.LoadJson(kFile, "Version", record)) return 0;
    int64_t seq = record.value("seq", int64_t{-1});
    std::string payload = record.value("payload", std::string());
    if (seq < 1 || payload != PayloadFor(seq) || record.value("checksum", uint64_t{0}) != Checksum(payload)) {
        problem = "version " + std::to_string(seq) + " is not whole";
        return -1;
    }
    return seq;
}

// Runs in the forked child: carries on from the stored version and saves new versions until killed. It
// sends one byte when it starts writing and one after every finished save.
[[noreturn]] void WriteVersionsUntilKilled(const fs::path& dataDir, int reportFd) {
    SaveStore store(dataDir);
    std::string problem;
    int64_t seq = StoredVersion(store, problem);
    if (seq < 0) _exit(3);
    const char mark = 'w';
    if (::write(reportFd, &mark, 1) != 1) _exit(4);
    for (int i = 0; i < kMaxWritesPerChild; ++i) {
        ++seq;
        std::string payload = PayloadFor(seq);
        uint64_t sum = Checksum(payload);
        store.SaveJson(kFile, "Version", json{{"seq", seq}, {"payload", std::move(payload)}, {"checksum", sum}});
        if (!store.Store(kFile)) _exit(2);
        if (::write(reportFd, &mark, 1) != 1) _exit(4);
    }
    _exit(0);
}

// A process killed in the middle of saving must leave a file that loads: the old version or the new one,
// whole, never a torn or empty file that would wipe the player's progress.
TEST(SaveCrash, KilledWritesLeaveTheOldOrTheNewVersion) {
    SaveTestDir dir;
    ASSERT_TRUE(dir.Made());
    struct QuietLog {
        QuietLog() { Log::SetQuiet(true); }
        ~QuietLog() { Log::SetQuiet(false); }
    } quiet;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, kMaxKillDelayMicros);

    // Most kills come right away, inside the child's first write; some wait for one or two finished
    // saves first, so that there are versions to lose.
    std::discrete_distribution<int> savesBeforeKill({6, 3, 1});

    int64_t lastSeq = 0;
    int killsDuringWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteVersionsUntilKilled(dir.Data(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Each read returns when the child reports, or at once with 0 if it died.
        const int waitFor = 1 + savesBeforeKill(random);
        int reports = 0;
        char mark = 0;
        while (reports < waitFor && ::read(pipeFds[0], &mark, 1) == 1) ++reports;
        if (reports == waitFor) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") at kill " << kill;
        ASSERT_EQ(reports, waitFor) << "child stopped reporting at kill " << kill;

        const fs::path temp = AtomicFile::TempPathFor(dir.Data() / kFile);
        if (fs::exists(temp)) ++killsDuringWrite;
        SaveStore store(dir.Data());
        EXPECT_FALSE(fs::exists(temp)) << "a killed write's temporary file survived reopening";
        std::string problem;
        int64_t seq = StoredVersion(store, problem);
        ASSERT_GE(seq, 0) << "after kill " << kill << ": " << problem;
        // Every save the child reported finished must still be there.
        EXPECT_GE(seq, lastSeq + (reports - 1)) << "a finished save went missing at kill " << kill;
        lastSeq = seq;
    }
    RecordProperty("versionsWritten", static_cast<int>(lastSeq));
    RecordProperty("killsDuringWrite", killsDuringWrite);
}
}  // namespace
