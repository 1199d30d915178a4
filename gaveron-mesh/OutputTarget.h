#pragma once
// Where a command's output goes. It is opened and checked before any of the output is made,
// hands out a stream to write it to as it is made, and is then committed (the output takes its
// place) or abandoned (everything stays as it was).
//
// - "" or "-": standard output, written as it is.
// - A name that is not there, or with replacing allowed a regular file (or a symbolic link, which
//   is itself replaced): the output goes to a temporary file in the same directory, which takes
//   the name only once complete. The temporary file is unnamed (O_TMPFILE) where the file system
//   allows, so nothing can be left behind; elsewhere it is named .gaveron-mesh-XXXXXX and removed
//   on failure and on SIGINT, SIGTERM or SIGHUP. A new file gets the permissions any new file
//   gets (0666 less the umask); a replaced file keeps its permission bits.
// - Anything else that exists, directly or as a link's target (a character or block device, a
//   pipe, a socket, a terminal), is opened and written in place, never replaced.
// - A directory is refused, and so is an existing name unless replacing is allowed.
#include <cstdio>
#include <memory>
#include <string>

#include <sys/types.h>

struct OutputRequest {
    std::string path;      // "" or "-": standard output
    bool replace = false;  // --force
    bool binary = false;   // refused to a terminal, unless path is "-"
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
    enum class Kind { StandardOutput, InPlace, UnnamedTemporary, NamedTemporary };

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

    Kind kind() const { return m_kind; }

private:
    OutputTarget(Kind kind, int descriptor, const OutputRequest& request, std::string temporaryPath);
    std::string describe() const;  // "standard output" or the quoted path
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

// At start-up: descriptors 0, 1 and 2 found closed are opened on /dev/null, so that no file
// opened later takes their number (an error message would land in it). Standard output found
// closed is still refused as an output target.
void reserveStandardDescriptors();
