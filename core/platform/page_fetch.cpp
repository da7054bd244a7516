/*
 * Fetches an http or https address with libcurl, into a file or into a string. Both entry points
 * check the address, set up a sink and hand it to one shared transfer, which drives the multi
 * interface in short steps so that the caller's pump runs in between. The body callback records
 * why it stopped a transfer, and the result is worked out from that record before libcurl's own
 * code. A file is committed only after an Ok result.
 */
#include "core/platform/page_fetch.h"

#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <optional>

namespace wavecart {
namespace fs = std::filesystem;

namespace {

void global_init_once() {
    // curl_global_init must run before other libcurl use and is not thread-safe in every build, so
    // call_once makes concurrent first fetches wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool web_address(const std::string& url) {
    auto starts = [&](const char* p) {
        const std::string_view s(p);
        if (url.size() <= s.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// The body's destination: the program's file writer (its temporary file goes unless the
// fetch commits it) or a text in memory.
struct Sink {
    // Filled only by fetch_url; on_body uses it when memory is null, so one of the two must be set
    // before the transfer.
    std::optional<AtomicFile> file;
    std::string* memory = nullptr;
    std::int64_t written = 0;
    std::int64_t max_bytes = 0;
    bool too_large = false;
    std::optional<WriteError> write_error;
};

// Called by libcurl for each piece of the body. Returning a number other than n makes libcurl end
// the transfer with a write error, so the sink's fields keep the real reason.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before the piece is stored, so the limit is not passed even briefly. With a limit of
    // 100 and 90 written, a piece of 10 is taken and one of 11 is refused.
    if (sink->written + static_cast<std::int64_t>(n) > sink->max_bytes) {
        sink->too_large = true;
        return 0;  // stops the transfer
    }
    if (sink->memory) {
        sink->memory->append(data, n);
    } else {
        try {
            sink->file->write(std::string_view(data, n));
        } catch (const WriteError& e) {
            sink->write_error = e;  // nothing is thrown through the library
            return 0;
        }
    }
    sink->written += static_cast<std::int64_t>(n);
    return n;
}

FetchResult fail(FetchStatus status, std::string reason, long code = 0) {
    return FetchResult{status, code, std::move(reason)};
}

// The transfer into the sink; a 2xx answer with its whole body is Ok.
FetchResult transfer(const std::string& url, Sink& sink, const FetchLimits& limits, const std::function<void()>& pump) {
    global_init_once();
    sink.max_bytes = limits.max_bytes;

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!easy || !multi) return fail(FetchStatus::Failed, "通信の準備に失敗しました");
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same restriction, since web_address() sees only the first address.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.max_redirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
    // Keeps libcurl from using signals for its time-outs, which would disturb other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback never goes through a proxy
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    // Refuses a body whose announced size is over the limit; on_body covers a body that grows past
    // it without an announced size.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));

    // Removes the handle from the multi stack before either is cleaned up, also when the
    // pump throws.
    struct Attached {
        CURLM* m;
        CURL* e;
        ~Attached() { curl_multi_remove_handle(m, e); }
    };
    curl_multi_add_handle(multi.get(), e);
    Attached attached{multi.get(), e};

    CURLcode done = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) return fail(FetchStatus::Failed, "通信に失敗しました");
        int queued = 0;
        bool finished = false;
        // The transfer's own result arrives only as a message here; curl_multi_perform reports
        // just the state of the multi handle.
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                done = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) break;
        // Waits at most 20 ms for network activity, so the pump gets its turn even when the server
        // is silent.
        curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
        if (pump) pump();
    }

    long code = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
    if (done != CURLE_OK) {
        // The sink is asked first, because a stop made by on_body reaches this point as a plain
        // write error.
        if (sink.too_large || done == CURLE_FILESIZE_EXCEEDED)
            return fail(FetchStatus::TooLarge, "ファイルが大き過ぎます", code);
        if (sink.write_error) return fail(FetchStatus::WriteFailed, sink.write_error->what(), code);
        switch (done) {
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                // The HTTP code stays 0 in this result.
                return fail(FetchStatus::Refused, std::string("接続できません (") + curl_easy_strerror(done) + ")");
            case CURLE_OPERATION_TIMEDOUT:
                return fail(FetchStatus::TimedOut, "時間切れ", code);
            case CURLE_PARTIAL_FILE:
            case CURLE_RECV_ERROR:
            case CURLE_GOT_NOTHING:
                return fail(FetchStatus::Incomplete, "受信が途中で切れました", code);
            case CURLE_UNSUPPORTED_PROTOCOL:
                return fail(FetchStatus::BadAddress, "アドレスが不正です: " + url, code);
            default:
                return fail(FetchStatus::Failed, std::string("通信に失敗しました (") + curl_easy_strerror(done) + ")",
                            code);
        }
    }
    // The body of an answer such as 404 has gone into the sink by now; the callers drop it because
    // the result is not Ok.
    if (code < 200 || code > 299) return fail(FetchStatus::HttpStatus, "HTTP " + std::to_string(code), code);
    return FetchResult{FetchStatus::Ok, code, "HTTP " + std::to_string(code)};
}

}  // namespace

FetchResult fetch_url(const std::string& url, const fs::path& local, const FetchLimits& limits,
                      const std::function<void()>& pump) {
    if (!web_address(url)) return fail(FetchStatus::BadAddress, "アドレスが不正です: " + url);
    Sink sink;
    try {
        // Opened before the network is touched, so a target that cannot be written fails without a
        // transfer.
        sink.file.emplace(local);
    } catch (const WriteError& e) {
        return fail(FetchStatus::WriteFailed, e.what());
    }
    FetchResult r = transfer(url, sink, limits, pump);
    // Returning without commit() leaves the target as it was.
    if (!r.ok()) return r;
    try {
        sink.file->commit();
    } catch (const WriteError& e) {
        return fail(FetchStatus::WriteFailed, e.what(), r.http_code);
    }
    return r;
}

FetchResult fetch_bytes(const std::string& url, std::string& body, const FetchLimits& limits,
                        const std::function<void()>& pump) {
    // Cleared before the address check, and again after a failed transfer, so a failure result
    // comes with an empty body and not a partial one.
    body.clear();
    if (!web_address(url)) return fail(FetchStatus::BadAddress, "アドレスが不正です: " + url);
    Sink sink;
    sink.memory = &body;
    FetchResult r = transfer(url, sink, limits, pump);
    if (!r.ok()) body.clear();
    return r;
}

}  // namespace wavecart
