/*
 * Carries a signal out of its handler through a pipe: note_signal writes the number as one byte,
 * and end_for_signal reads it back and ends the program in ordinary code.
 */
#include "core/frame/end_signals.h"

#include "core/frame/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace wavecart {

namespace {

int g_signal_write_end = -1;

// Only what is safe in a signal handler: one byte into the pipe.
void note_signal(int sig) {
    // The write may change errno, which the interrupted code may be about to test.
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_signal_write_end, &b, 1);
    errno = saved;
}

void remove_at_exit() { remove_open_temporaries(); }

}  // namespace

int install_end_signals() {
    static int read_end = -1;
    if (read_end >= 0) return read_end;
    std::atexit(remove_at_exit);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    read_end = fds[0];
    // Set before the handlers are installed, as note_signal writes to it.
    g_signal_write_end = fds[1];
    struct sigaction sa {};
    sa.sa_handler = note_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    return read_end;
}

void end_for_signal(int fd, Ui& ui) {
    // Kept when the read yields no byte, giving 128 + 15 = 143.
    unsigned char sig = SIGTERM;
    while (::read(fd, &sig, 1) < 0 && errno == EINTR) {
    }
    ui.end_program(128 + sig);
}

}  // namespace wavecart
