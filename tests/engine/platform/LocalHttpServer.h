#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesu::testkit {

// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks), one thread
// per connection, every answer with "Connection: close". Its paths:
//   /hello            200 "hello world"
//   /status/<n>       status n with body "status <n>"
//   /bytes            200 with the 256 byte values 0..255
//   /big/<n>          200 with n bytes of 'x' and a Content-Length
//   /stream/<n>       200 with n bytes of 'x', no Content-Length (ends at close)
//   /slow/<ms>        200 "slow" after ms milliseconds
//   /stall            never answers until the server stops
//   anything else     404
class LocalHttpServer {
public:
    LocalHttpServer();  // starts listening; port() is 0 if that failed
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t port() const { return port_; }
    std::string url(const std::string& path) const;
    int requestCount() const { return requests_; }
    int maxConcurrentRequests() const { return maxConcurrent_; }
    void stop();

    // A port on 127.0.0.1 that nothing listens on (bound, then released).
    static uint16_t closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool waitOrStop(int milliseconds);  // false when stopping

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> concurrent_{0};
    std::atomic<int> maxConcurrent_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace vesu::testkit
