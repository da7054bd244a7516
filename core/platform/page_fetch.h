// The one page fetch of the program: one address into one local file, over HTTP or HTTPS.
// The body goes through the program's one file writer, to a temporary file beside the
// target renamed onto it only when the server answered 2xx and the whole body arrived; on
// every other outcome the target is left exactly as it was and the temporary file is
// removed. The result says why a fetch failed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace wavecart {

struct FetchLimits {
    long connect_timeout_ms = 10'000;        // time to reach the server
    long total_timeout_ms = 60'000;          // time for the whole fetch
    std::int64_t max_bytes = 64LL << 20;     // a longer body is a failure
    long max_redirects = 5;                  // redirects followed (HTTP and HTTPS only)
};

enum class FetchStatus {
    Ok,           // 2xx, body complete, target replaced
    BadAddress,   // not an http:// or https:// address, or an empty one
    Refused,      // no connection (refused, unknown host, unreachable)
    TimedOut,     // connect or total time-out
    HttpStatus,   // the server answered, but not 2xx (http_code holds it)
    TooLarge,     // the body passed max_bytes
    Incomplete,   // the connection ended before the body did
    WriteFailed,  // the local file could not be written or renamed
    Failed,       // any other failure of the transfer
};

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    long http_code = 0;     // the last status line's code, 0 when none came
    std::string reason;     // UTF-8, for the status label or a trace line ("HTTP 404", "time-out" ...)
    bool ok() const { return status == FetchStatus::Ok; }
    // The classic result: 0 exactly on success.
    int code() const { return ok() ? 0 : 1; }
};

// Fetches `url` into `local`. `pump` (may be empty) is called about every 20 ms while the
// transfer runs, so a window can keep answering (the Ui's do_events); when it throws (a Stop
// that ends the program) the transfer is abandoned, the temporary file removed, and the
// exception goes on to the caller.
FetchResult fetch_url(const std::string& url, const std::filesystem::path& local, const FetchLimits& limits = {},
                      const std::function<void()>& pump = {});

// The same fetch into memory, for a body that is checked before it is written anywhere;
// `body` is empty unless the fetch succeeded.
FetchResult fetch_bytes(const std::string& url, std::string& body, const FetchLimits& limits = {},
                        const std::function<void()>& pump = {});

}  // namespace wavecart
