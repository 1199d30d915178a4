#include "OutputRules.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The signals whose default action ends the program (with or without a core dump) and that a
// handler can catch, the faults included: a crash mid-write must not leave the name either.
// SIGKILL cannot be caught; the real-time signals, which end it too, are added at run time, as
// their numbers are known only then. The others stop the program or are ignored by default.
const int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGSTKFLT, SIGPWR,  SIGSYS,
};
constexpr char kTemporaryPattern[] = "/.gaveron-mesh-XXXXXX";

// Written only while the signals are blocked; the handler reads them.
char gTemporaryPath[PATH_MAX];
volatile sig_atomic_t gTemporaryRegistered = 0;

sigset_t cleanedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
    return set;
}

// Only async-signal-safe calls: unlink the preformatted path, then end the program by the same
// signal. SA_RESETHAND has restored the default action, and the signal stays blocked until the
// handler returns, so it is delivered then.
extern "C" void removeTemporaryThenDie(int signal) {
    if (gTemporaryRegistered) unlink(gTemporaryPath);
    raise(signal);
}

// Only signals left to their default action are taken: one the program was started with ignored
// (nohup, a background job of a shell) stays ignored, and one that something else handles (a
// sanitizer's fault handlers) stays with it.
void installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = removeTemporaryThenDie;
    action.sa_mask = cleanedSignals();
    action.sa_flags = SA_RESETHAND;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (!sigismember(&action.sa_mask, signal)) continue;
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) != 0 ||
            previous.sa_handler != SIG_DFL)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

SignalsHeld::SignalsHeld() {
    const sigset_t set = cleanedSignals();
    sigprocmask(SIG_BLOCK, &set, &m_previous);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }

int createRemovableTemporary(const std::string& directory, std::string& name) {
    if (directory.size() + sizeof kTemporaryPattern > sizeof gTemporaryPath) {
        errno = ENAMETOOLONG;
        return -1;
    }
    installHandlers();
    const SignalsHeld held;
    std::snprintf(gTemporaryPath, sizeof gTemporaryPath, "%s%s", directory.c_str(), kTemporaryPattern);
    const int descriptor = mkostemp(gTemporaryPath, O_CLOEXEC);
    if (descriptor < 0) return -1;
    gTemporaryRegistered = 1;
    name = gTemporaryPath;
    return descriptor;
}

void forgetRemovableTemporary() {
    const SignalsHeld held;
    gTemporaryRegistered = 0;
}

ssize_t writeHoldingFileSizeSignal(int descriptor, const void* data, std::size_t size) {
    sigset_t fileSize;
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &fileSize, &previous);
    const ssize_t written = ::write(descriptor, data, size);
    const int error = errno;
    if (written < 0 && error == EFBIG) {
        // the kernel sends the signal to the writing thread as the write fails: take it back,
        // unless what was pending came from another process (the two do not queue), which is
        // then sent again to end the program as it asked
        siginfo_t info{};
        const timespec now{};
        if (sigtimedwait(&fileSize, &info, &now) == SIGXFSZ && info.si_pid != getpid()) raise(SIGXFSZ);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}
