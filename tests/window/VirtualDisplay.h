#pragma once
// A display for window tests on a machine without one: uses the one in DISPLAY when set, otherwise starts
// a virtual X server (Xvfb) for the test and stops it afterwards. Ready() is false when neither works, and
// the test skips.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The display, font and GL libraries keep allocations until the process ends (some in libraries that are
// unloaded by then, so they cannot be told apart by name): while one is alive, leak checks look away.
class DisplayLibrariesScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    DisplayLibrariesScope() { __lsan_disable(); }
    ~DisplayLibrariesScope() { __lsan_enable(); }
#else
    DisplayLibrariesScope() {}
    ~DisplayLibrariesScope() {}
#endif
    DisplayLibrariesScope(const DisplayLibrariesScope&) = delete;
    DisplayLibrariesScope& operator=(const DisplayLibrariesScope&) = delete;
};

class VirtualDisplay {
public:
    VirtualDisplay() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) {
            ready_ = Opens();
            return;
        }
        for (int n = 90 + static_cast<int>(::getpid() % 50); n < 200 && !ready_; n += 7) Start(n);
    }
    ~VirtualDisplay() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            int status = 0;
            ::waitpid(server_, &status, 0);
            ::unsetenv("DISPLAY");
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ready() const { return ready_; }

private:
    static bool Opens() {
        DisplayLibrariesScope scope;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_Quit();
        return true;
    }

    void Start(int number) {
        const std::string display = ":" + std::to_string(number);
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        struct stat st;
        if (::stat(socket.c_str(), &st) == 0) return;  // taken
        pid_t pid = ::fork();
        if (pid < 0) return;
        if (pid == 0) {
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp", "-noreset",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until the server listens (it makes its socket), or has given up.
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return;
            if (::stat(socket.c_str(), &st) == 0) {
                server_ = pid;
                ::setenv("DISPLAY", display.c_str(), 1);
                ready_ = Opens();
                return;
            }
            ::usleep(20000);
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    pid_t server_ = -1;
    bool ready_ = false;
};
