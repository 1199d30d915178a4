#include "OutputRules.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kStreamBuffer = 1 << 16;
constexpr int kNameAttempts = 100;

// Descriptors 0 to 2 that were closed when the program started (now held on /dev/null).
bool gStandardWasClosed[STDERR_FILENO + 1] = {};

// The message for a write to what (a quoted path, "standard output") that failed with errno error.
std::string cannotWrite(const std::string& what, int error) {
    return "cannot write " + what + ": " + std::strerror(error);
}

std::string alreadyExists(const std::string& path) {
    return shownWord(path) + " already exists (add --force to replace it)";
}

const char* const kBinaryToTerminal =
    "binary output not written to a terminal (use -o FILE, or -o - to write it anyway)";

std::string inSystemDirectory(const std::string& path) {
    return shownWord(path) + " leads into /dev or /proc, where no file is made or replaced";
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file systems that do not know O_TMPFILE answer with one of these.
bool lacksUnnamedTemporaries(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// A name for the moment between linking the finished file and renaming it over the old one.
// linkat never follows or overwrites what is at the new name, so a taken name only costs
// another try; the randomness keeps those rare.
std::string randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return std::to_string(getpid()) + "-" + std::to_string(counter++);
    }
    std::string suffix;
    for (const unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
    return suffix;
}

// Gives the unnamed file open on descriptor the name path; EEXIST if it is taken.
int linkUnnamed(int descriptor, const std::string& path) {
    const std::string proc = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int error = errno;
    if (error != ENOENT || access("/proc/self/fd", F_OK) == 0) return error;
    // without /proc: permitted to the privileged (and, on newer kernels, to the file's opener)
    return linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives the finished named temporary the name path. link() refuses a taken name, so a file that
// appeared meanwhile is not overwritten either; file systems without hard links get a check,
// then a rename.
int linkNamed(const std::string& temporary, const std::string& path) {
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return 0;
    }
    const int error = errno;
    if (error != EPERM && error != ENOTSUP && error != ENOSYS) return error;
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) return EEXIST;
    return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// The stream's write function: all of it, or the first error, kept for the report.
ssize_t writeToSink(void* cookie, const char* data, std::size_t size) {
    auto* sink = static_cast<OutputSink*>(cookie);
    if (sink->discarding) return static_cast<ssize_t>(size);
    std::size_t done = 0;
    while (sink->error == 0 && done < size) {
        const ssize_t written = writeHoldingFileSizeSignal(sink->descriptor, data + done, size - done);
        if (written >= 0) {
            done += static_cast<std::size_t>(written);
        } else if (errno != EINTR) {
            sink->error = errno;
        }
    }
    if (sink->error == 0) return static_cast<ssize_t>(size);
    errno = sink->error;
    return -1;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The standard stream (STDOUT_FILENO or STDERR_FILENO) that the path leads to: the descriptor it
// names, or the file either is open on; -1 for neither.
int standardStreamAt(const PathRoute& route, const struct stat* target) {
    if (route.descriptor == STDOUT_FILENO || route.descriptor == STDERR_FILENO) return route.descriptor;
    if (!target) return -1;
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (!gStandardWasClosed[descriptor] && fstat(descriptor, &open) == 0 && sameFile(open, *target))
            return descriptor;
    }
    return -1;
}

// How an output path is to be written, worked out before anything is made.
struct Plan {
    OutputTarget::Kind kind = OutputTarget::Kind::StandardStream;
    int descriptor = -1;
    std::string temporaryPath;
    std::string error;  // the path cannot be written
};

// Opens a temporary file beside path: unnamed if the file system allows, named otherwise. The
// permission bits are those of a new file, or keptMode when a regular file is replaced.
Plan openTemporary(const std::string& path, bool keepMode, mode_t keptMode) {
    Plan plan;
    const Place place = placeOf(path);
    if (place.name.empty()) {
        plan.error = cannotWrite(shownWord(path), EISDIR);
        return plan;
    }
    const mode_t mode = keepMode ? keptMode : newFileMode();
    int error = EOPNOTSUPP;
    if (!std::getenv(kNamedTemporaryVariable)) {
        plan.descriptor = ::open(place.directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        error = plan.descriptor < 0 ? errno : 0;
        plan.kind = OutputTarget::Kind::UnnamedTemporary;
    }
    if (plan.descriptor < 0 && lacksUnnamedTemporaries(error)) {
        plan.descriptor = createRemovableTemporary(place.directory, plan.temporaryPath);
        error = plan.descriptor < 0 ? errno : 0;
        plan.kind = OutputTarget::Kind::NamedTemporary;
    }
    if (plan.descriptor < 0) {
        plan.error = cannotWrite(shownWord(path), error);
        return plan;
    }
    // O_TMPFILE applied the umask already; mkstemp made the file private
    if ((keepMode || plan.kind == OutputTarget::Kind::NamedTemporary) && fchmod(plan.descriptor, mode) != 0) {
        plan.error = cannotWrite(shownWord(path), errno);
    }
    return plan;
}

// Standard output or standard error, written as it is; what is the stream for messages.
Plan standardStream(int descriptor, const std::string& what) {
    Plan plan;
    plan.descriptor = descriptor;
    if (gStandardWasClosed[descriptor] || fcntl(descriptor, F_GETFD) < 0) plan.error = cannotWrite(what, EBADF);
    return plan;
}

Plan planFor(const OutputRequest& request) {
    const std::string& path = request.path;
    if (path.empty() || path == "-") {
        Plan plan = standardStream(STDOUT_FILENO, "standard output");
        if (plan.error.empty() && request.binary && path.empty() && isatty(STDOUT_FILENO))
            plan.error = kBinaryToTerminal;
        return plan;
    }
    Plan plan;
    const PathRoute route = routeOf(path);
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            plan.error = cannotWrite(shownWord(path), errno);
        } else if (route.throughSystem) {
            plan.error = inSystemDirectory(path);
        } else {
            return openTemporary(path, false, 0);
        }
        return plan;
    }
    // a link is followed to see what it names: a standard stream is written as that stream; a
    // regular file or nothing makes it a name that is taken (with --force the link itself is
    // replaced), unless the way there passes through /dev or /proc; anything else is written
    // through it
    struct stat target = link;
    const bool isLink = S_ISLNK(link.st_mode);
    const bool leadsNowhere = isLink && stat(path.c_str(), &target) != 0;
    const int stream = standardStreamAt(route, leadsNowhere ? nullptr : &target);
    if (stream >= 0) return standardStream(stream, shownWord(path));
    if (!leadsNowhere && S_ISDIR(target.st_mode)) {
        plan.error = cannotWrite(shownWord(path), EISDIR);
        return plan;
    }
    if (leadsNowhere || S_ISREG(target.st_mode)) {
        if (route.throughSystem || !request.replace) {
            plan.error = route.throughSystem ? inSystemDirectory(path) : alreadyExists(path);
            return plan;
        }
        return openTemporary(path, !isLink, link.st_mode & 0777);
    }
    plan.kind = OutputTarget::Kind::InPlace;
    plan.descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (plan.descriptor < 0) {
        plan.error = cannotWrite(shownWord(path), errno);
        return plan;
    }
    struct stat opened {};
    if (fstat(plan.descriptor, &opened) == 0 && (S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode))) {
        // it changed between the look and the open: never write into a regular file in place
        plan.error = S_ISREG(opened.st_mode) ? alreadyExists(path) : cannotWrite(shownWord(path), EISDIR);
    }
    return plan;
}

}  // namespace

std::unique_ptr<OutputTarget> OutputTarget::open(const OutputRequest& request, std::string& error) {
    Plan plan = planFor(request);
    std::unique_ptr<OutputTarget> target(
        new OutputTarget(plan.kind, plan.descriptor, request, std::move(plan.temporaryPath)));
    error = plan.error;
    if (error.empty() && !target->m_stream) error = cannotWrite(target->describe(), errno);
    if (error.empty()) return target;
    target->abandon();
    return nullptr;
}

OutputTarget::OutputTarget(Kind kind, int descriptor, const OutputRequest& request, std::string temporaryPath)
    : m_kind(kind), m_path(request.path), m_temporaryPath(std::move(temporaryPath)), m_replace(request.replace) {
    m_sink.descriptor = descriptor;
    if (descriptor < 0) return;
    cookie_io_functions_t functions{};
    functions.write = writeToSink;
    m_stream = fopencookie(&m_sink, "w", functions);
    if (m_stream) setvbuf(m_stream, nullptr, _IOFBF, kStreamBuffer);
}

OutputTarget::~OutputTarget() { abandon(); }

std::string OutputTarget::describe() const {
    return m_path.empty() || m_path == "-" ? "standard output" : shownWord(m_path);
}

void OutputTarget::closeStream() {
    if (m_stream) std::fclose(m_stream);
    m_stream = nullptr;
}

void OutputTarget::closeDescriptor() {
    if (m_sink.descriptor >= 0 && m_kind != Kind::StandardStream) close(m_sink.descriptor);
    m_sink.descriptor = -1;
}

std::string OutputTarget::commit() {
    if (m_finished) return "";
    int error = 0;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) error = m_sink.error != 0 ? m_sink.error : EIO;
    m_sink.discarding = true;
    closeStream();
    const bool temporary = m_kind == Kind::UnnamedTemporary || m_kind == Kind::NamedTemporary;
    if (error == 0 && temporary && fsync(m_sink.descriptor) != 0 && errno != EINVAL) error = errno;
    if (error == 0) error = publish();
    if (error != 0) {
        abandon();
        return error == EEXIST && temporary ? alreadyExists(m_path) : cannotWrite(describe(), error);
    }
    m_finished = true;
    return "";
}

int OutputTarget::publish() {
    if (m_kind == Kind::StandardStream) return 0;
    if (m_kind == Kind::InPlace) {
        const int descriptor = m_sink.descriptor;
        m_sink.descriptor = -1;
        return close(descriptor) == 0 ? 0 : errno;
    }
    const SignalsHeld held;  // no name may be left half-published
    int error = 0;
    if (m_kind == Kind::NamedTemporary) {
        error = m_replace ? (std::rename(m_temporaryPath.c_str(), m_path.c_str()) == 0 ? 0 : errno)
                          : linkNamed(m_temporaryPath, m_path);
        if (error == 0) forgetRemovableTemporary();
    } else if (!m_replace) {
        error = linkUnnamed(m_sink.descriptor, m_path);
    } else {
        // link under a free temporary name, then rename that over the old file
        const Place place = placeOf(m_path);
        std::string temporary;
        error = EEXIST;
        for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
            temporary = place.directory + "/.gaveron-mesh-" + randomSuffix();
            error = linkUnnamed(m_sink.descriptor, temporary);
        }
        if (error == 0 && std::rename(temporary.c_str(), m_path.c_str()) != 0) {
            error = errno;
            unlink(temporary.c_str());
        }
    }
    closeDescriptor();
    return error;
}

void OutputTarget::abandon() {
    if (m_finished) return;
    m_finished = true;
    m_sink.discarding = true;
    closeStream();
    if (m_kind == Kind::NamedTemporary && !m_temporaryPath.empty()) {
        const SignalsHeld held;
        unlink(m_temporaryPath.c_str());
        forgetRemovableTemporary();
    }
    closeDescriptor();
}

std::string writeToStandardOutput(const std::string& text) {
    std::string error;
    const std::unique_ptr<OutputTarget> out = OutputTarget::open({}, error);
    if (!out) return error;
    std::fputs(text.c_str(), out->stream());
    return out->commit();
}

void reserveStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
        gStandardWasClosed[descriptor] = true;
        // the lowest free number is this one
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) close(opened);
    }
}
