/*
 * Runs a program through posix_spawn with its standard output and error joined in one pipe. The
 * parent then loops: it waits about 20 ms for output, drains the pipe, asks waitpid whether the
 * child has ended, checks the deadline and gives the caller a turn. Draining during the wait
 * matters, since a child facing a full pipe would block and not end.
 */
#include "core/platform/child_process.h"

#include "core/frame/errors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wavecart {

namespace {

constexpr size_t kKeptOutput = 16384;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&a_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&a_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &a_; }

private:
    posix_spawn_file_actions_t a_;
};

// Reads what is there without blocking; false at the end of the output.
bool drain(int fd, std::string& out) {
    char buf[4096];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            // The buffer may grow to 32,768 bytes before it is cut to its last 16,384, so the
            // erase does not run on each read.
            if (out.size() > 2 * kKeptOutput) out.erase(0, out.size() - kKeptOutput);
            continue;
        }
        if (n == 0) return false;
        // An interrupted read or an empty pipe leaves the output open; another error counts as its
        // end.
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

}  // namespace

ChildResult run_child(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd, std::chrono::milliseconds timeout,
                      const std::function<void()>& idle) {
    ChildResult r;
    int p[2];
    // Close-on-exec keeps these two descriptors out of the program; the copies dup2 makes as 1 and
    // 2 lack the flag and stay open.
    if (::pipe2(p, O_CLOEXEC) != 0) {
        r.start_error = file_failure_reason(errno);
        return r;
    }
    Fd read_end(p[0]), write_end(p[1]);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), 1);
    posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), 2);
    posix_spawn_file_actions_addchdir_np(actions.get(), cwd.c_str());

    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int err = posix_spawn(&pid, path.c_str(), actions.get(), nullptr, argv.data(), environ);
    // The parent's copy must go, or the read end would not report the end of output once the child
    // is done.
    write_end.reset();
    if (err != 0) {
        r.start_error = file_failure_reason(err);
        return r;
    }
    r.started = true;
    ::fcntl(read_end.get(), F_SETFL, ::fcntl(read_end.get(), F_GETFL) | O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool open = true;
    int status = 0;
    while (true) {
        // After the end of output the loop sleeps instead, because poll returns at once on a
        // hung-up pipe and would spin.
        if (open) {
            pollfd pfd{read_end.get(), POLLIN, 0};
            ::poll(&pfd, 1, 20);
            open = drain(read_end.get(), r.output);
        } else {
            ::usleep(20000);
        }
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) {  // reaped elsewhere: nothing more can be learnt
            r.exit_code = -1;
            return r;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // Waiting after the kill reaps the child, so no zombie is left.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            r.timed_out = true;
            if (open) drain(read_end.get(), r.output);
            return r;
        }
        if (idle) idle();
    }
    // The child may have written between the last drain and its end; those bytes are still in the
    // pipe.
    if (open) drain(read_end.get(), r.output);
    if (r.output.size() > kKeptOutput) r.output.erase(0, r.output.size() - kKeptOutput);
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

}  // namespace wavecart
