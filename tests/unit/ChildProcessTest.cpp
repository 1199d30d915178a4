// Work run in a child process: its reply, what it printed and how it ended come back; a child that
// waits for good is ended within a bound, one that works longer is not; no child is left behind,
// not even when the parent dies first.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

void writeText(int descriptor, const std::string& text) {
    ASSERT_EQ(write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Whether the process is there and not a zombie (one that init has yet to reap has ended).
bool running(pid_t process) {
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(process) + "/stat").c_str(), "r");
    if (!stat) return false;
    char state = 0;
    const bool read = std::fscanf(stat, "%*d (%*[^)]) %c", &state) == 1;
    std::fclose(stat);
    return read && state != 'Z';
}

ChildOutcome run(const std::function<int(int)>& work) {
    ChildOutcome outcome;
    EXPECT_EQ(runInChildProcess(work, outcome), "");
    // reaped, whatever ended it
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    return outcome;
}

}  // namespace

TEST(ChildProcess, TheReplyWhatItPrintedAndItsStatusComeBack) {
    const ChildOutcome outcome = run([](int reply) {
        writeText(reply, std::string("a\0b", 3));
        std::fputs("to standard output\n", stdout);
        std::fflush(stdout);
        std::fputs("to standard error\n", stderr);
        return 3;
    });
    EXPECT_EQ(outcome.end, ChildOutcome::End::Exited);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.reply, std::string("a\0b", 3));
    EXPECT_EQ(outcome.printed, "to standard output\nto standard error\n");
}

TEST(ChildProcess, WhatItPrintsIsKeptUpToTheBound) {
    const ChildOutcome outcome = run([](int) {
        const std::string line(1000, 'x');
        for (std::size_t written = 0; written < kPrintedKept + line.size(); written += line.size()) {
            writeText(STDERR_FILENO, line);
        }
        return 0;
    });
    EXPECT_EQ(outcome.printed.size(), kPrintedKept);
}

TEST(ChildProcess, HowItEndedIsSaid) {
    struct Case {
        const char* what;
        std::function<int(int)> work;
        ChildOutcome::End end;
        int status;
    };
    const Case cases[] = {
        // note: abort, not a fault: a sanitizer's handler would turn SIGSEGV into an exit
        {"a signal", [](int) -> int { std::abort(); }, ChildOutcome::End::Signalled, SIGABRT},
        // note: the exception must not unwind into the caller's code inside the child
        {"an exception", [](int) -> int { throw std::runtime_error("escaped"); }, ChildOutcome::End::Exited, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildOutcome outcome = run(c.work);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.status, c.status);
    }
}

TEST(ChildProcess, AChildThatWaitsForGoodIsEndedSoonAfterTheBound) {
    const Clock::time_point start = Clock::now();
    const ChildOutcome outcome = run([](int reply) -> int {
        writeText(reply, "before");
        for (;;) pause();  // as llvmpipe's threads wait on one another: no processor time at all
    });
    const auto waited = Clock::now() - start;
    EXPECT_EQ(outcome.end, ChildOutcome::End::Stalled);
    EXPECT_EQ(outcome.reply, "before");
    EXPECT_GE(waited, kStalledAfter);
    EXPECT_LT(waited, kStalledAfter + std::chrono::seconds(2));
}

TEST(ChildProcess, AChildAtWorkLongerThanTheBoundIsNotEnded) {
    const ChildOutcome outcome = run([](int) {
        const Clock::time_point start = Clock::now();
        volatile unsigned long spins = 0;
        while (Clock::now() - start < kStalledAfter + std::chrono::seconds(1)) spins = spins + 1;
        return 0;
    });
    EXPECT_EQ(outcome.end, ChildOutcome::End::Exited);
    EXPECT_EQ(outcome.status, 0);
}

TEST(ChildProcess, AChildStoppedLongerThanTheBoundIsNotEnded) {
    const ChildOutcome outcome = run([](int) {
        // a helper of its own continues it, as whoever stopped it (a debugger, Ctrl-Z) would
        const pid_t self = getpid();
        if (fork() == 0) {
            std::this_thread::sleep_for(kStalledAfter + std::chrono::seconds(1));
            kill(self, SIGCONT);
            _exit(0);
        }
        raise(SIGSTOP);
        return 0;
    });
    EXPECT_EQ(outcome.end, ChildOutcome::End::Exited);
    EXPECT_EQ(outcome.status, 0);
}

TEST(ChildProcess, AChildDiesWithItsParent) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        ChildOutcome outcome;
        runInChildProcess(
            [&](int) -> int {
                const pid_t self = getpid();
                if (write(pipeEnds[1], &self, sizeof self) != sizeof self) return 1;
                for (;;) pause();
            },
            outcome);
        _exit(0);
    }
    close(pipeEnds[1]);
    pid_t child = 0;
    ASSERT_EQ(read(pipeEnds[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    close(pipeEnds[0]);
    kill(parent, SIGKILL);
    ASSERT_EQ(waitpid(parent, nullptr, 0), parent);
    // the child, handed to init and reaped there, is gone well before it would have stalled
    const Clock::time_point start = Clock::now();
    while (running(child) && Clock::now() - start < kStalledAfter / 2) usleep(10000);
    EXPECT_FALSE(running(child)) << "child " << child << " still runs";
}
