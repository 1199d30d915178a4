#pragma once
// The output rules of gaveron-mesh: where a command's output may go and how it gets there
// (OutputTarget.cpp), what a path passes through on the way (PathRoute.cpp), the signals that
// end the program: the named temporary file that one removes, and the write that holds the
// file-size limit's (InterruptCleanup.cpp), and how a message shows a word or a path
// (ShownText.cpp).
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

// Where a command's output goes. It is opened and checked before any of the output is made,
// hands out a stream to write it to as it is made, and is then committed (the output takes its
// place) or abandoned (everything stays as it was).
//
// - "" or "-": standard output, written as it is.
// - A path that is the file open as standard output or standard error (the same device and
//   inode once links are followed: /dev/stdout, /dev/fd/2, /proc/self/fd/1, a link to one, the
//   file standard output was redirected to): written as that stream, as "-" is; nothing is made
//   or replaced.
// - A name that is not there, or with replacing allowed a regular file (or a symbolic link that
//   leads to one or to nothing, which is itself replaced): the output goes to a temporary file
//   in the same directory, which takes the name only once complete. The temporary file is
//   unnamed (O_TMPFILE) where the file system allows, so nothing can be left behind; elsewhere
//   it is named .gaveron-mesh-XXXXXX and removed on failure and on every signal that ends the
//   program and can be caught (below). A new file gets the permissions any new file
//   gets (0666 less the umask); a replaced file keeps its permission bits.
// - Nothing in /dev or /proc, or reached through a link that leads there, is made or replaced:
//   a regular file or a free name found that way is refused, with or without replacing.
// - Anything else that exists, directly or as a link's target (a character or block device, a
//   pipe, a terminal), is opened and written in place, never replaced; a socket cannot be
//   opened and is refused.
// - A directory is refused, and so is an existing name unless replacing is allowed.
//
// Binary output is refused to a terminal only when no path was given: a path, "-" included,
// names where the output goes, and it is written there.

struct OutputRequest {
    std::string path;      // "" or "-": standard output
    bool replace = false;  // --force
    bool binary = false;   // refused to a terminal when path is ""
};

// Set in the environment (to anything), the unnamed temporary file is not tried: a testing hook
// for file systems without O_TMPFILE.
constexpr const char* kNamedTemporaryVariable = "GAVERON_MESH_NAMED_TEMPORARY";

// What the stream writes through: the descriptor, and the errno of its first failed write.
struct OutputSink {
    int descriptor = -1;
    int error = 0;
    bool discarding = false;  // abandoned: nothing more reaches the descriptor
};

class OutputTarget {
public:
    // A standard stream (descriptor 1 or 2, never closed here), a file written where it is, or a
    // temporary file that takes the path's name at commit.
    enum class Kind { StandardStream, InPlace, UnnamedTemporary, NamedTemporary };

    // nullptr when the output cannot go there; error then says why, naming the path.
    static std::unique_ptr<OutputTarget> open(const OutputRequest& request, std::string& error);

    ~OutputTarget();  // abandons unless committed
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // Buffered; a write error sticks and is reported by commit().
    std::FILE* stream() const { return m_stream; }

    // Completes the output and puts it in place: "" when done, else what failed and why.
    std::string commit();

    // Drops whatever was written: a file being made never appears, an existing one is untouched.
    void abandon();

    // The output is a file made or replaced under the path's name, not a stream or a device.
    bool makesFile() const { return m_kind == Kind::UnnamedTemporary || m_kind == Kind::NamedTemporary; }

private:
    OutputTarget(Kind kind, int descriptor, const OutputRequest& request, std::string temporaryPath);
    std::string describe() const;  // "standard output" for "" and "-", else the quoted path
    int publish();                 // 0, or errno (EEXIST: the name was taken meanwhile)
    void closeStream();
    void closeDescriptor();

    Kind m_kind;
    std::string m_path;
    std::string m_temporaryPath;  // NamedTemporary
    bool m_replace = false;
    bool m_finished = false;
    OutputSink m_sink;
    std::FILE* m_stream = nullptr;
};

// Writes text to standard output with the checks of any output: "" when done, else why not.
std::string writeToStandardOutput(const std::string& text);

// At start-up: descriptors 0, 1 and 2 found closed are opened on /dev/null, so that no file
// opened later takes their number (an error message would land in it). A standard stream found
// closed is still refused as an output target, by "-" and by a path that names its descriptor.
void reserveStandardDescriptors();

// What an output path passes through on its way to what it names, read link by link before
// anything is opened: whether it is in /dev or /proc, or a link on the way leads there, and
// whether it names one of this process's own descriptors (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N).

// A path as the directory it is in and the name it has there.
struct Place {
    std::string directory;  // "." for a bare name
    std::string name;       // empty when the path ends in '/'
};

Place placeOf(const std::string& path);

struct PathRoute {
    bool throughSystem = false;  // the path, or a link on the way, is in /dev or /proc
    int descriptor = -1;         // the first of this process's descriptors it names, or -1
};

// Follows path's links as far as they lead, at most as many as the kernel would. A directory on
// the way that cannot be resolved ends the route: opening the path then says why.
PathRoute routeOf(const std::string& path);

// A named temporary file that every signal which would end the program, and can be caught,
// removes before it does, for file systems where an unnamed one (O_TMPFILE) cannot be made. One
// at a time: the program writes one output.

// Blocks those signals while it lives, so that a step which must not be cut in two (creating and
// registering a name, publishing it) is not.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

// Creates "DIRECTORY/.gaveron-mesh-XXXXXX" (mkstemp, mode 0600) and registers it for removal;
// returns its descriptor, or -1 with errno set. name receives the path.
int createRemovableTemporary(const std::string& directory, std::string& name);

// The registered temporary has been renamed or removed: a signal no longer touches it.
void forgetRemovableTemporary();

// write(2), with SIGXFSZ held for the call: a write past the file-size limit (ulimit -f) fails
// with EFBIG, which is reported as any failed write is ("File too large"), where the signal would
// end the program without a word. The signal the kernel sends for that write is taken back; one
// another process sent is delivered once the call is done, as it would have been.
ssize_t writeHoldingFileSizeSignal(int descriptor, const void* data, std::size_t size);

// Words and paths echoed back in messages: quoted, with anything a terminal would act on shown
// as an escape instead, so that a name holding ESC [ 31 m cannot colour the terminal.

// 'word', each control character (C0, DEL, C1), each byte that is not part of valid UTF-8 and
// each backslash written as \xHH (the backslash as \\); printable UTF-8 passes unchanged.
std::string shownWord(std::string_view word);
