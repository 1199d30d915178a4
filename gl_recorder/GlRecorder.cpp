#include "GlRecorder.h"

#include <utility>

#include "CallText.h"

namespace glrecorder {
namespace {

// Plain globals, constant-initialised: the discarding path reads them on every call.
Mode currentMode = Mode::Discard;
CallObserver* currentObserver = nullptr;
VertexReader* currentReader = nullptr;  // the observer's, in Discard mode
std::size_t seenCalls = 0;

std::vector<Call>& storage() {
    static std::vector<Call> recorded;
    return recorded;
}

// The arguments one by one, a fixed sequence for each count: a loop or memcpy of a few doubles
// becomes a library call that costs more than the copy (and a call without arguments comes with
// a null array).
void copyArguments(double* to, const double* from, int count) {
    static_assert(kMaxArguments == 10, "one case for each count");
    switch (count) {
        case 10:
            to[9] = from[9];
            [[fallthrough]];
        case 9:
            to[8] = from[8];
            [[fallthrough]];
        case 8:
            to[7] = from[7];
            [[fallthrough]];
        case 7:
            to[6] = from[6];
            [[fallthrough]];
        case 6:
            to[5] = from[5];
            [[fallthrough]];
        case 5:
            to[4] = from[4];
            [[fallthrough]];
        case 4:
            to[3] = from[3];
            [[fallthrough]];
        case 3:
            to[2] = from[2];
            [[fallthrough]];
        case 2:
            to[1] = from[1];
            [[fallthrough]];
        case 1:
            to[0] = from[0];
            [[fallthrough]];
        default:
            break;
    }
}

}  // namespace

RecordingScope::RecordingScope(Mode mode, CallObserver* observer)
    : previousMode(currentMode),
      previousObserver(currentObserver),
      previousReader(currentReader),
      previousCount(seenCalls),
      previousCalls(std::move(storage())) {
    storage().clear();  // a moved-from vector is valid but unspecified
    currentMode = mode;
    currentObserver = observer;
    currentReader = mode == Mode::Discard && observer ? observer->vertexReader() : nullptr;
    seenCalls = 0;
}

RecordingScope::~RecordingScope() {
    storage() = std::move(previousCalls);
    currentMode = previousMode;
    currentObserver = previousObserver;
    currentReader = previousReader;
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

void record(GlFunction function, int argumentCount, const double* arguments) {
    ++seenCalls;
    if (currentMode == Mode::Discard && !currentObserver) return;
    Call call;
    call.function = function;
    call.argumentCount = argumentCount;
    copyArguments(call.arguments, arguments, argumentCount);
    if (currentObserver) currentObserver->onCall(call);
    if (currentMode == Mode::Record) storage().push_back(call);
}

void recordVertex(GlFunction function, double x, double y, double z) {
    if (!currentReader) {
        const double values[3] = {x, y, z};
        return record(function, 3, values);
    }
    ++seenCalls;
    currentReader->onVertex(function, x, y, z);
}

void recordNormal(double x, double y, double z) {
    if (!currentReader) {
        const double values[3] = {x, y, z};
        return record(GlFunction::glNormal3f, 3, values);
    }
    ++seenCalls;
    currentReader->onNormal(x, y, z);
}

}  // namespace glrecorder
