#pragma once
// Work run in a child process of its own, so that what it calls may crash or hang without taking
// this process with it: the child's reply and what it printed come back as bytes, with how it
// ended. A child that uses no processor time at all for a while waits for something that will
// not come (llvmpipe's threads, after an allocation failed, wait for one another for good): it
// is killed and said to have stalled.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// How long a child may go without using any processor time before it counts as stalled: one at
// work uses some every few milliseconds, even on a busy machine; one waiting on a lock uses none.
constexpr std::chrono::milliseconds kStalledAfter{3000};

// What is kept of what a child printed on its standard output and error.
constexpr std::size_t kPrintedKept = 64 * 1024;

struct ChildOutcome {
    enum class End { Exited, Signalled, Stalled };
    End end = End::Exited;
    int status = 0;       // Exited: its exit status; Signalled: the signal that ended it
    std::string reply;    // what it wrote to the descriptor work was given
    std::string printed;  // what it wrote to standard output and error, the first kPrintedKept bytes
};

// Runs work in a child process and waits for the child to end, reaped whatever ends it; the child
// exits with what work returns (work must not return into the caller's code: an exception
// escaping it ends the child with status 127). work gets a descriptor to write its reply to; the
// child's standard output and error are kept apart from this process's. Returns "" when the
// child ran, else why it could not be started; throws std::bad_alloc when memory was lacking for
// it. The child is killed if this process dies first.
std::string runInChildProcess(const std::function<int(int reply)>& work, ChildOutcome& outcome);
