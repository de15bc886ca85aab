/*
 * Serves canned HTTP replies to tests over real sockets on the loopback address. The constructor
 * opens the listening socket and a wake-up pipe, then starts a thread that accepts connections and
 * gives each its own serving thread. A serving thread reads one request, picks the reply from the
 * path, sends it and closes. Stopping sets one atomic flag that the threads check, then wakes
 * those that sleep: the condition variable for delayed replies, the pipe for the acceptor. The
 * threads are joined before the descriptors they share are closed.
 */
#include "tests/engine/platform/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace vesu::testkit {

namespace {

// Port 0 in the zeroed address lets the system choose, and getsockname reads the choice back. The
// socket already listens on return, so a client can connect before the accept thread first runs.
// Returns -1 on failure, with port untouched.
int listenOnLoopback(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return; otherwise SIGPIPE could end the whole test process.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// True only if something follows the prefix: "/big/" alone is refused and ends as a 404, while
// "/big/12" gives 12. Text without leading digits gives 0.
bool numberAfter(const std::string& path, const char* prefix, long& value) {
    size_t length = std::strlen(prefix);
    if (path.compare(0, length, prefix) != 0 || path.size() == length) return false;
    value = std::strtol(path.c_str() + length, nullptr, 10);
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = listenOnLoopback(port_);
    if (listenFd_ < 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        port_ = 0;
        return;
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

uint16_t LocalHttpServer::closedPort() {
    uint16_t port = 0;
    int fd = listenOnLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LocalHttpServer::stop() {
    // The first call does the work, so the destructor does nothing after an explicit stop().
    if (stopping_.exchange(true)) return;
    {
        // The flag is set before the lock is taken. A waiter has therefore either not yet tested
        // it, and will see it, or already sleeps and gets the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_.notify_all();
    }
    if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], "x", 1);
    // The acceptor must end first: it appends to connections_, which is walked without a lock from
    // here on.
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& connection : connections_) connection.join();
    connections_.clear();
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        // Without a timeout, only a connection or the byte stop() writes to the pipe ends this
        // wait.
        if (::poll(fds, 2, -1) < 0 || stopping_) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

bool LocalHttpServer::waitOrStop(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto until = [this] { return stopping_.load(); };
    if (milliseconds < 0) {
        stopped_.wait(lock, until);
        return false;
    }
    // wait_for returns the flag's state, so the result is true only when the full time passed
    // without a stop.
    return !stopped_.wait_for(lock, std::chrono::milliseconds(milliseconds), until);
}

void LocalHttpServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd pfd{fd, POLLIN, 0};
        // The 100 ms limit lets the thread notice a stop even when its client connects and sends
        // nothing.
        if (::poll(&pfd, 1, 100) == 0) {
            if (stopping_) break;
            continue;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    ++requests_;
    int now = ++concurrent_;
    // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
    // this thread has stored its count or another has stored one at least as high.
    for (int seen = maxConcurrent_; now > seen && !maxConcurrent_.compare_exchange_weak(seen, now);) {
    }
    size_t space = request.find(' ');
    // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so 6 characters from position 4 are
    // taken: "/hello".
    std::string path = space == std::string::npos ? "" : request.substr(space + 1, request.find(' ', space + 1) - space - 1);

    int status = 200;
    std::string body;
    bool withLength = true;
    long number = 0;
    if (path == "/hello") {
        body = "hello world";
    } else if (numberAfter(path, "/status/", number)) {
        status = static_cast<int>(number);
        body = "status " + std::to_string(number);
    } else if (path == "/bytes") {
        for (int b = 0; b < 256; ++b) body += static_cast<char>(b);
    } else if (numberAfter(path, "/big/", number)) {
        body.assign(static_cast<size_t>(number), 'x');
    } else if (numberAfter(path, "/stream/", number)) {
        body.assign(static_cast<size_t>(number), 'x');
        withLength = false;
    } else if (numberAfter(path, "/slow/", number)) {
        waitOrStop(static_cast<int>(number));
        body = "slow";
    } else if (path == "/stall") {
        waitOrStop(-1);
    } else {
        status = 404;
        body = "no such path";
    }
    // Counted out before the reply goes: the client can only start its next transfer once it has
    // the reply, so a late count here would show transfers overlapping that never did.
    --concurrent_;
    // A stop that cut a wait short sends no reply at all; the client just sees the connection
    // close.
    if (!stopping_) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
                           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (sendAll(fd, head + "\r\n")) sendAll(fd, body);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace vesu::testkit
