// A small HTTP/1.1 server for the web tests: listens on 127.0.0.1 on a free port, answers
// each request from a table of hand-written responses (404 for anything else), and counts
// the requests it got. Each connection serves one request and closes.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wavecart::test {

struct TestResponse {
    TestResponse() = default;
    TestResponse(int status_code, std::string body_text, std::string type = "text/html")
        : status(status_code), body(std::move(body_text)), content_type(std::move(type)) {}

    int status = 200;
    std::string body;
    std::string content_type = "text/html";
    std::vector<std::pair<std::string, std::string>> headers;  // extra header lines (Location ...)
    bool stall = false;        // accept and read the request, then never answer
    long delay_ms = 0;         // wait this long before answering
    bool truncate = false;     // announce the whole length, send half the body, close
};

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Serves `r` for the request target `target` (path and query exactly as sent, e.g.
    // "/qsl/qsl2_2.asp?call=JA1ABC").
    void route(const std::string& target, TestResponse r);
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path = "") const;
    int port() const { return port_; }

    // Requests seen so far for `target`, and all of them in order.
    int hits(const std::string& target) const;
    std::vector<std::string> requests() const;

    // A local port on which nothing listens (a fetch there is refused).
    static int refused_port();

private:
    void serve();
    void answer(int fd);

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, TestResponse> routes_;
    std::vector<std::string> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace wavecart::test
