// A named pipe that nobody writes to, as a user may pick one in place of a log. A reader
// that opens it without O_NONBLOCK, or reads it, waits for a writer; so that such a wait
// fails a test instead of hanging it, the pipe is opened and closed for writing again and
// again once `release_after` has passed: a reader stuck on it then meets its end and goes
// on, and the test sees how long it took.
#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavecart::test {

class UnwrittenPipe {
public:
    explicit UnwrittenPipe(std::filesystem::path path,
                           std::chrono::milliseconds release_after = std::chrono::seconds(3))
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::system_error(errno, std::generic_category(), "mkfifo " + path_.string());
        releaser_ = std::thread([this, release_after] {
            std::unique_lock lock(mutex_);
            if (done_changed_.wait_for(lock, release_after, [this] { return done_; })) return;
            while (!done_) {
                // Fails (ENXIO) while no reader has the pipe open.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
                done_changed_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
            }
        });
    }
    ~UnwrittenPipe() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        releaser_.join();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    UnwrittenPipe(const UnwrittenPipe&) = delete;
    UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread releaser_;
};

}  // namespace wavecart::test
