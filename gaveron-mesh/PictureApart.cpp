#include "PictureApart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "ChildProcess.h"
#include "MemoryLimit.h"
#include "OffscreenPicture.h"
#include "OutputRules.h"

namespace {

// The child's reply: one byte saying what it holds, the lengths of its two parts (8 bytes each,
// this machine's order), then the parts: a picture's caption and PNG, a failure's message and
// nothing, nothing and nothing when memory ran out. The lengths tell a whole reply from one cut
// short by the child's end.
enum class Reply : char { Picture = 'P', Failure = 'F', OutOfMemory = 'M' };
using PartLength = std::uint64_t;
constexpr std::size_t kHeader = 1 + 2 * sizeof(PartLength);

// The child's exit status when its reply could not be written whole.
constexpr int kReplyLost = 1;

constexpr const char* kDrawer = "Mesa's offscreen GL, drawing the picture in a process of its own,";

bool writeAll(int descriptor, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = write(descriptor, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool writeReply(int descriptor, Reply kind, const std::string& first, const std::vector<unsigned char>& second) {
    const PartLength lengths[] = {first.size(), second.size()};
    return writeAll(descriptor, &kind, 1) && writeAll(descriptor, lengths, sizeof lengths) &&
           writeAll(descriptor, first.data(), first.size()) && writeAll(descriptor, second.data(), second.size());
}

int drawInChild(const RenderRequest& request, int reply) {
    forgetRemovableTemporary();  // the parent's: a crash here must not touch it
    std::vector<unsigned char> png;
    std::string caption;
    std::string error;
    Reply kind = Reply::OutOfMemory;
    try {
        error = drawOffscreenPicture(request, png, caption);
        kind = error.empty() ? Reply::Picture : Reply::Failure;
    } catch (const std::bad_alloc&) {
        png.clear();
        caption.clear();
    }
    const bool written = writeReply(reply, kind, kind == Reply::Failure ? error : caption, png);
    return written ? 0 : kReplyLost;
}

// The parts of a whole reply; false for a reply cut short or empty.
bool readReply(const std::string& reply, Reply& kind, std::string& first, std::string& second) {
    if (reply.size() < kHeader) return false;
    PartLength lengths[2] = {};
    std::memcpy(lengths, reply.data() + 1, sizeof lengths);
    if (lengths[0] > reply.size() - kHeader || lengths[1] != reply.size() - kHeader - lengths[0]) return false;
    kind = static_cast<Reply>(reply[0]);
    first = reply.substr(kHeader, lengths[0]);
    second = reply.substr(kHeader + lengths[0]);
    return true;
}

// How a child that sent no whole reply ended, for a process that runs with no memory limit.
std::string describeEnd(const ChildOutcome& outcome) {
    const std::string drawer = kDrawer;
    switch (outcome.end) {
        case ChildOutcome::End::Signalled:
            return drawer + " ended by signal " + std::to_string(outcome.status) + " (" + strsignal(outcome.status) +
                   ")";
        case ChildOutcome::End::Stalled:
            return drawer + " used no processor time for " + std::to_string(kStalledAfter.count() / 1000) +
                   " s and was ended";
        case ChildOutcome::End::Exited:
            break;
    }
    return drawer + " ended with status " + std::to_string(outcome.status) + " and no picture";
}

// What the child printed, on this process's standard error.
void passOn(const std::string& printed) { std::fwrite(printed.data(), 1, printed.size(), stderr); }

}  // namespace

std::string drawPictureApart(const RenderRequest& request, std::vector<unsigned char>& png, std::string& caption) {
    ChildOutcome outcome;
    std::string error = runInChildProcess([&](int reply) { return drawInChild(request, reply); }, outcome);
    if (!error.empty()) return error;

    // A whole reply stands however the child ended after it (Mesa's teardown, after a failed
    // allocation, can crash or wait for good too).
    Reply kind = Reply::OutOfMemory;
    std::string first;
    std::string second;
    if (!readReply(outcome.reply, kind, first, second)) {
        // a crash or a stall under a memory limit is how llvmpipe runs out of it; its last words
        // ("LLVM ERROR: out of memory", a heap check's) are not passed on
        if (memoryIsLimited()) throw std::bad_alloc();
        passOn(outcome.printed);
        return describeEnd(outcome);
    }
    switch (kind) {
        case Reply::OutOfMemory:
            throw std::bad_alloc();
        case Reply::Failure:
            passOn(outcome.printed);
            return first;
        case Reply::Picture:
            passOn(outcome.printed);
            caption = first;
            png.assign(second.begin(), second.end());
            return "";
    }
    passOn(outcome.printed);
    return std::string(kDrawer) + " sent a reply of an unknown kind";
}
