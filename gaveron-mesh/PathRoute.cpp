#include "OutputRules.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinksFollowed = 40;

// The directories whose entries are the system's (devices, the standard streams' links) or the
// kernel's: a file made or renamed there would stand in for one of them.
bool isSystemDirectory(const std::string& resolved) {
    for (const std::string top : {"/dev", "/proc"}) {
        if (resolved.compare(0, top.size(), top) == 0 && (resolved.size() == top.size() || resolved[top.size()] == '/'))
            return true;
    }
    return false;
}

// The descriptor that name in the resolved directory stands for, when the directory is this
// process's own /proc/PID/fd (which /proc/self/fd, /proc/thread-self/fd and /dev/fd lead to);
// -1 otherwise.
int descriptorNamed(const std::string& resolved, const std::string& name) {
    const std::string self = "/proc/" + std::to_string(getpid());
    if (resolved != self + "/fd" && resolved != self + "/task/" + std::to_string(getpid()) + "/fd") return -1;
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(name);
}

}  // namespace

Place placeOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

PathRoute routeOf(const std::string& path) {
    PathRoute route;
    std::string step = path;
    for (int link = 0; link <= kMostLinksFollowed; ++link) {
        const Place place = placeOf(step);
        char resolved[PATH_MAX];
        if (!realpath(place.directory.c_str(), resolved)) break;
        const std::string directory = resolved;
        route.throughSystem = route.throughSystem || isSystemDirectory(directory);
        if (route.descriptor < 0) route.descriptor = descriptorNamed(directory, place.name);
        struct stat status {};
        if (lstat(step.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        char text[PATH_MAX];
        const ssize_t length = readlink(step.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) break;
        // a descriptor's link reads "pipe:[...]" and the like for what has no path: it ends here
        const std::string target(text, static_cast<std::size_t>(length));
        step = target[0] == '/' ? std::string() : directory + '/';  // relative to the link's place
        step += target;
    }
    return route;
}
