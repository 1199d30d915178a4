#include "SafeOutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

OutputResult failure(const std::string& path, int error) {
    return {false, "cannot write " + quoted(path) + ": " + std::strerror(error)};
}

OutputResult alreadyExists(const std::string& path) {
    return {false, quoted(path) + " already exists (add --force to replace it)"};
}

// The temporary file lives in the destination's directory, so that the final rename or link
// stays within one file system.
std::string temporaryTemplate(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory + "." + name + ".partial-XXXXXX";
}

bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// Gives the finished temporary file the destination's name. link() refuses an existing name,
// so a file that appears meanwhile is not overwritten either.
int publish(const std::string& temporary, const std::string& path, bool replaceExisting) {
    if (replaceExisting) return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return 0;
    }
    const int linkError = errno;
    if (linkError == EEXIST) return EEXIST;
    // some file systems have no hard links: check, then rename
    if (linkError != EPERM && linkError != ENOTSUP && linkError != ENOSYS) return linkError;
    if (exists(path)) return EEXIST;
    return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

}  // namespace

OutputResult writeFileSafely(const std::string& path, bool replaceExisting,
                             const std::function<bool(std::FILE*)>& write) {
    if (!replaceExisting && exists(path)) return alreadyExists(path);
    std::string temporaryName = temporaryTemplate(path);
    std::vector<char> buffer(temporaryName.begin(), temporaryName.end());
    buffer.push_back('\0');
    const int descriptor = mkstemp(buffer.data());
    if (descriptor < 0) return failure(path, errno);
    temporaryName = buffer.data();
    // mkstemp makes the file private; give it the permissions a new file normally gets
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);

    std::FILE* stream = fdopen(descriptor, "wb");
    if (!stream) {
        const int error = errno;
        close(descriptor);
        unlink(temporaryName.c_str());
        return failure(path, error);
    }
    errno = 0;
    bool written = write(stream);
    int error = errno != 0 ? errno : EIO;
    if (written && std::fflush(stream) != 0) {
        written = false;
        error = errno;
    }
    if (written && fsync(fileno(stream)) != 0 && errno != EINVAL) {
        written = false;
        error = errno;
    }
    if (std::fclose(stream) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporaryName.c_str());
        return failure(path, error);
    }
    const int publishError = publish(temporaryName, path, replaceExisting);
    if (publishError != 0) {
        unlink(temporaryName.c_str());
        return publishError == EEXIST ? alreadyExists(path) : failure(path, publishError);
    }
    return {true, ""};
}
