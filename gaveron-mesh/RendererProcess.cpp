/*
 * Runs the renderer as a child process and gathers its output in memory. The input goes into an
 * in-memory file that becomes the child's standard input, and a pipe carries its standard output
 * back. The pipe is read to its end before the child is waited for, then the exit status decides
 * between a picture and an error.
 */
#include "RendererProcess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CommandLine.h"
#include "RenderRequest.h"

namespace {

// A file of our own holding the input, given to the renderer as its standard input: it reads it
// at its own pace and nothing can block on a full pipe.
int inputFile(const std::vector<unsigned char>& input) {
    const int descriptor = memfd_create("gaveron-render-input", MFD_CLOEXEC);
    if (descriptor < 0) return -1;
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t step = write(descriptor, input.data() + written, input.size() - written);
        // A write may be interrupted or take only part of the bytes, so the loop goes on from what
        // was written.
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) {
            close(descriptor);
            return -1;
        }
        written += static_cast<std::size_t>(step);
    }
    // The child shares this file offset; without the rewind it would start at the end and read
    // nothing.
    if (lseek(descriptor, 0, SEEK_SET) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

RendererRun failed(const std::string& message) {
    RendererRun run;
    run.error = message;
    return run;
}

}  // namespace

std::string rendererPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    // readlink() cuts a long path short without saying so, so a full buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self) return "";
    const std::string program(self, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + GAVERON_RENDERER_FROM_BIN;
}

RendererRun runRenderer(const std::vector<std::string>& arguments, const std::vector<unsigned char>& input) {
    const std::string path = rendererPath();
    if (path.empty()) return failed("cannot find the renderer: this program's own path is unknown");
    if (access(path.c_str(), X_OK) != 0)
        return failed("cannot run the renderer '" + path + "': " + std::strerror(errno));

    const int in = inputFile(input);
    if (in < 0) return failed(std::string("cannot hand the renderer its input: ") + std::strerror(errno));
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        // close() may change errno, so it is saved first.
        const int error = errno;
        close(in);
        return failed(std::string("cannot start the renderer: ") + std::strerror(error));
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 stay open in the child, while the close-on-exec originals do not.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in);
    // While this process held the write end, read() below would never report the end.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return failed("cannot run the renderer '" + path + "': " + std::strerror(spawned));
    }

    RendererRun run;
    unsigned char block[65536];
    int readError = 0;
    while (true) {
        const ssize_t got = read(out[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        // Kept for later, so that the child is still waited for and its own failure is reported
        // first.
        if (got < 0) readError = errno;
        if (got <= 0) break;
        run.output.insert(run.output.end(), block, block + got);
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status)) return failed("the renderer ended by signal " + std::to_string(WTERMSIG(status)));
    // Must precede the general test for a nonzero status, which would return an empty message.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kRendererOutOfMemoryStatus) return failed(kOutOfMemory);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return failed("");  // it said why on standard error
    if (readError != 0) return failed(std::string("cannot read the renderer's picture: ") + std::strerror(readError));
    run.ok = true;
    return run;
}
