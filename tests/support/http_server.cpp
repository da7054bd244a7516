/*
 * Runs a loopback HTTP server with one accepting thread and one thread per connection. The
 * constructor listens before it starts the acceptor, so a client may connect as soon as it
 * returns. serve passes each accepted socket to answer, which reads the request head, records the
 * target and sends the response found for it. One mutex guards routes, requests and the worker
 * list, while the atomic stop flag is polled between short waits so that the destructor can end
 * stalled or delayed answers.
 */
#include "tests/support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace wavecart::test {

namespace {

const char* reason_phrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Waits up to `ms` for `fd` to be readable; false on time-out.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// send may take only part of the data, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL turns a client that has gone away into an error return instead of a SIGPIPE that
// would end the test program; the rest is then dropped.
void send_all(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

TestHttpServer::TestHttpServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_fd_ < 0) throw std::runtime_error("test server: no socket");
    int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back once bind has
    // succeeded.
    a.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_fd_, 16) != 0)
        throw std::runtime_error("test server: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer() {
    stop_ = true;
    // The acceptor goes first because it alone adds workers; after that the list can be walked
    // without the lock. Holding the mutex while joining would deadlock with a worker waiting to
    // look up its route.
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    ::close(listen_fd_);
}

void TestHttpServer::route(const std::string& target, TestResponse r) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(r);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::hits(const std::string& target) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : requests_)
        if (r == target) ++n;
    return n;
}

std::vector<std::string> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int TestHttpServer::refused_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);  // bound, never listening, now closed: a connection there is refused
    return ntohs(a.sin_port);
}

void TestHttpServer::serve() {
    while (!stop_) {
        // The time-out bounds how long a stop request goes unnoticed; a plain accept would block
        // until another client came.
        if (!readable(listen_fd_, 20)) continue;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { answer(fd); });
    }
}

void TestHttpServer::answer(int fd) {
    std::string request;
    char buf[4096];
    // The blank line may arrive split over several reads, so the whole text gathered so far is
    // searched. If the client closes early, whatever came is parsed, and a missing target is
    // recorded as an empty string.
    while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
        if (!readable(fd, 20)) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // "GET <target> HTTP/1.1"
    std::string target;
    const size_t sp1 = request.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from position 4 give
    // "/a?b=1".
    if (sp2 != std::string::npos) target = request.substr(sp1 + 1, sp2 - sp1 - 1);

    TestResponse r;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        // Recording comes before any reply, so a client that has its answer is already counted by
        // hits. The response is copied so that the lock is not held during delays and sending.
        requests_.push_back(target);
        if (auto it = routes_.find(target); it != routes_.end()) {
            r = it->second;
            found = true;
        }
    }
    if (!found) {
        r = TestResponse{};
        r.status = 404;
        r.body = "<html><body>Not Found</body></html>";
    }
    const auto wait = [&](long ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < end) readable(fd, 10);
    };
    if (r.stall) {
        while (!stop_) readable(fd, 20);
        ::close(fd);
        return;
    }
    if (r.delay_ms > 0) wait(r.delay_ms);
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason_phrase(r.status) + "\r\n";
    head += "Content-Type: " + r.content_type + "\r\n";
    // The length is that of the whole body even when truncating: a 10-byte body announces 10 and
    // sends 5.
    head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
    head += "\r\n";
    send_all(fd, head);
    send_all(fd, r.truncate ? r.body.substr(0, r.body.size() / 2) : r.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace wavecart::test
