#include "ChildProcess.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>

namespace {

// How often the parent looks at the child's processor time while it waits.
constexpr std::chrono::milliseconds kWatchSlice{250};
constexpr int kSlicesToStall = static_cast<int>(kStalledAfter / kWatchSlice);
// The child's exit status when work let an exception out, and when its parent was gone already.
constexpr int kWorkThrew = 127;
constexpr int kOrphaned = 126;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : value(descriptor) {}
    ~Descriptor() {
        if (value >= 0) close(value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value; }

private:
    int value;
};

// A file in memory for the child to write into; the parent reads it once the child has ended, so
// that neither ever waits for the other.
int memoryFile(const char* name) {
    const int descriptor = memfd_create(name, MFD_CLOEXEC);
    if (descriptor < 0 && errno == ENOMEM) throw std::bad_alloc();
    return descriptor;
}

// The first `most` bytes of a file the child wrote.
std::string readBack(int descriptor, std::size_t most) {
    std::string bytes;
    struct stat file {};
    if (fstat(descriptor, &file) == 0) bytes.reserve(std::min(static_cast<std::size_t>(file.st_size), most));
    char chunk[1 << 16];
    while (bytes.size() < most) {
        const ssize_t got = pread(descriptor, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(chunk, std::min(static_cast<std::size_t>(got), most - bytes.size()));
    }
    return bytes;
}

// The child's side: it dies with its parent, prints into its own file, and never returns.
[[noreturn]] void runChild(const std::function<int(int)>& work, pid_t parent, int reply, int printed) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kOrphaned);  // the parent died before the line above
    dup2(printed, STDOUT_FILENO);
    dup2(printed, STDERR_FILENO);
    int status = kWorkThrew;
    try {
        status = work(reply);
    } catch (...) {}
    _exit(status);  // nothing of the parent's runs here: no handlers, no buffers flushed
}

// A descriptor that becomes readable when the process ends. Through syscall: glibc 2.36's
// <sys/pidfd.h> declares pidfd_open without C linkage for C++.
int openProcess(pid_t process) { return static_cast<int>(syscall(SYS_pidfd_open, process, 0)); }

// The child's processor time so far, every thread's; -1 once it cannot be read (it has ended).
long long processorNanoseconds(clockid_t clock) {
    timespec used{};
    if (clock_gettime(clock, &used) != 0) return -1;
    return static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec;
}

// Whether the process is stopped (SIGSTOP, a debugger at a breakpoint): waiting for whoever
// stopped it, not stalled.
bool stopped(pid_t process) {
    const std::string path = "/proc/" + std::to_string(process) + "/stat";
    std::FILE* stat = std::fopen(path.c_str(), "r");
    if (!stat) return false;
    char state = 0;
    // the name in parentheses may hold spaces and parentheses: the state follows the last ')'
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* nameEnd = read ? std::strrchr(line, ')') : nullptr;
    if (nameEnd && nameEnd[1] == ' ') state = nameEnd[2];
    return state == 'T' || state == 't';
}

// Waits for the child to end, watching its processor time; kills it once it has stalled.
// Returns whether it stalled.
bool watch(pid_t child, int ended) {
    clockid_t clock{};
    const bool clocked = clock_getcpuclockid(child, &clock) == 0;
    long long lastUsed = clocked ? processorNanoseconds(clock) : -1;
    int idleSlices = 0;
    for (;;) {
        pollfd end{ended, POLLIN, 0};
        const int ready = poll(&end, 1, static_cast<int>(kWatchSlice.count()));
        if (ready > 0) return false;
        if (ready < 0 && errno == EINTR) continue;
        // counted in slices, not by the clock: a slice spent stopped (Ctrl-Z stops both) is one
        const long long used = clocked ? processorNanoseconds(clock) : -1;
        idleSlices = used >= 0 && used == lastUsed && !stopped(child) ? idleSlices + 1 : 0;
        lastUsed = used;
        if (idleSlices >= kSlicesToStall) {
            kill(child, SIGKILL);
            return true;
        }
    }
}

}  // namespace

std::string runInChildProcess(const std::function<int(int reply)>& work, ChildOutcome& outcome) {
    const Descriptor reply(memoryFile("gaveron-mesh reply"));
    const Descriptor printed(memoryFile("gaveron-mesh printed"));
    if (reply.get() < 0 || printed.get() < 0)
        return std::string("cannot make a file in memory: ") + std::strerror(errno);

    std::fflush(nullptr);  // so that the child holds no copy of what this process has yet to write
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        if (errno == ENOMEM) throw std::bad_alloc();
        return std::string("cannot start a process: ") + std::strerror(errno);
    }
    if (child == 0) runChild(work, parent, reply.get(), printed.get());

    const Descriptor ended(openProcess(child));
    const int unwatchable = ended.get() < 0 ? errno : 0;
    bool stalled = false;
    if (unwatchable == 0) {
        stalled = watch(child, ended.get());
    } else {
        kill(child, SIGKILL);  // it cannot be watched: it is not left running either
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (unwatchable != 0) return std::string("cannot watch a process: ") + std::strerror(unwatchable);

    outcome = ChildOutcome{};
    if (stalled) {
        outcome.end = ChildOutcome::End::Stalled;
    } else if (WIFSIGNALED(status)) {
        outcome.end = ChildOutcome::End::Signalled;
        outcome.status = WTERMSIG(status);
    } else {
        outcome.status = WEXITSTATUS(status);
    }
    outcome.reply = readBack(reply.get(), std::numeric_limits<std::size_t>::max());
    outcome.printed = readBack(printed.get(), kPrintedKept);
    return "";
}
