#include "GlRecorder.h"

#include <cstring>
#include <utility>

#include "CallText.h"

namespace glrecorder {
namespace {

// Plain globals, constant-initialised: the discarding path reads them on every call.
Mode currentMode = Mode::Discard;
CallObserver* currentObserver = nullptr;
std::size_t seenCalls = 0;

std::vector<Call>& storage() {
    static std::vector<Call> recorded;
    return recorded;
}

}  // namespace

RecordingScope::RecordingScope(Mode mode, CallObserver* observer)
    : previousMode(currentMode),
      previousObserver(currentObserver),
      previousCount(seenCalls),
      previousCalls(std::move(storage())) {
    storage().clear();  // a moved-from vector is valid but unspecified
    currentMode = mode;
    currentObserver = observer;
    seenCalls = 0;
}

RecordingScope::~RecordingScope() {
    storage() = std::move(previousCalls);
    currentMode = previousMode;
    currentObserver = previousObserver;
    seenCalls = previousCount;
}

std::size_t RecordingScope::callCount() const { return seenCalls; }

const std::vector<Call>& RecordingScope::calls() const { return storage(); }

std::vector<std::string> RecordingScope::lines() const {
    std::vector<std::string> out;
    out.reserve(storage().size());
    for (const Call& call : storage()) out.push_back(formatCall(call));
    return out;
}

void RecordingScope::writeText(std::FILE* out) const {
    std::string line;
    for (const Call& call : storage()) {
        line = formatCall(call);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
}

void record(GlFunction function, int argumentCount, const double* arguments) {
    ++seenCalls;
    if (currentMode == Mode::Discard && !currentObserver) return;
    Call call;
    call.function = function;
    call.argumentCount = argumentCount;
    // a call without arguments comes with a null array, which memcpy must not be given
    if (argumentCount > 0) std::memcpy(call.arguments, arguments, sizeof(double) * argumentCount);
    if (currentObserver) currentObserver->onCall(call);
    if (currentMode == Mode::Record) storage().push_back(call);
}

}  // namespace glrecorder
