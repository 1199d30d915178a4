// The trace on a standard output that cannot be written: one line on standard error, then no
// more trace lines, and the program goes on. Each case runs in a process of its own, since the
// trace once ended stays ended.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "TraceLine.h"

namespace {

// Descriptor 1 becomes a pipe whose reader has gone.
void readerGone() {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
}

// Descriptor 1 becomes /dev/full: every write fails.
void fullDisk() {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) std::abort();
    dup2(full, STDOUT_FILENO);
    close(full);
}

struct Case {
    const char* name;
    void (*breakStandardOutput)();
    const char* reason;
};

const Case kCases[] = {
    {"reader gone", readerGone, "Broken pipe"},
    {"full disk", fullDisk, "No space left on device"},
};

}  // namespace

TEST(TraceLineDeathTest, AFailedWriteSaysSoOnceAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // the whole of standard error: one line, though three trace lines were asked for
        const std::string said = std::string("^gaveron: cannot write the trace to standard output: ") + c.reason +
                                 "; no more trace lines\n$";
        EXPECT_EXIT(
            {
                std::signal(SIGPIPE, SIG_IGN);  // as the viewer does from its start
                c.breakStandardOutput();
                traceLine("value: %d\n", 1);
                traceLine("set shape to: %d\n", 4);
                traceLine("resize called\n");
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), said);
    }
}

TEST(TraceLineTest, AWritableStandardOutputGetsEachLineAsFormatted) {
    testing::internal::CaptureStdout();
    traceLine("value: %f\n", 45.0f);
    traceLine("keyboard event: key pressed: %c\n", 'q');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "value: 45.000000\nkeyboard event: key pressed: q\n");
}
