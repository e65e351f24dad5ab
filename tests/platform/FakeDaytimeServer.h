#pragma once
// Loopback daytime servers for the clock tests: a port nobody listens on, and a one-connection server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace DaytimeTest {
using std::chrono::milliseconds;

// A port on loopback that nothing listens on: bound, then closed again.
inline uint16_t ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A one-connection daytime server on 127.0.0.1: accepts, sends its chunks (or nothing, when silent, until
// the client gives up), then closes. Every wait is bounded so that a broken client cannot hang the test.
class FakeDaytimeServer {
public:
    FakeDaytimeServer(std::vector<std::string> chunks, bool silent) : chunks_(std::move(chunks)), silent_(silent) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listenFd_, 4) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeDaytimeServer() {
        if (thread_.joinable()) thread_.join();
        if (listenFd_ >= 0) ::close(listenFd_);
    }

    uint16_t Port() const { return port_; }
    bool Accepted() {
        std::lock_guard guard(lock_);
        return accepted_;
    }
    // Blocks until a client has connected or `limit` has passed.
    bool WaitAccepted(milliseconds limit) {
        std::unique_lock guard(lock_);
        return acceptedChanged_.wait_for(guard, limit, [this] { return accepted_; });
    }

private:
    static constexpr int kWaitLimitMs = 10000;

    void Serve() {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, kWaitLimitMs) <= 0) return;
        int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0) return;
        {
            std::lock_guard guard(lock_);
            accepted_ = true;
        }
        acceptedChanged_.notify_all();
        for (const std::string& chunk : chunks_) ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (silent_) {
            // Hold the connection open without a word until the client closes it.
            char byte;
            pollfd c{client, POLLIN, 0};
            while (::poll(&c, 1, kWaitLimitMs) > 0 && ::recv(client, &byte, 1, 0) > 0) {
            }
        }
        ::close(client);
    }

    std::vector<std::string> chunks_;
    bool silent_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::mutex lock_;
    std::condition_variable acceptedChanged_;
    bool accepted_ = false;
    std::thread thread_;
};

}  // namespace DaytimeTest
