#pragma once
// The GL call recorder: the project's own stand-in for libGL and libGLU at link time. It defines
// every GL and GLU entry point the viewer calls (GlFunction) and, while a RecordingScope is
// open, hands each call to an observer and keeps or counts it instead of drawing. Outside any
// scope calls are only counted. Tests and gaveron-mesh link it in place of the real libraries.
#include <cstddef>
#include <string>
#include <vector>

#include "GlCall.h"

namespace glrecorder {

// Sees every call as it arrives, in either mode: the recorder's back end. One checks a stream
// too long to keep, turns it into geometry or text as it goes by, or hands it on to a real GL,
// so that code written against GL draws in a program linked with the recorder.
class CallObserver {
public:
    virtual void onCall(const Call& call) = 0;

protected:
    ~CallObserver() = default;
};

enum class Mode {
    Record,   // keep every call for inspection
    Discard,  // count calls only: nothing is stored and nothing is allocated
};

// Switches the recorder on for its lifetime: the mode and observer given, no calls, count 0.
// Its destructor puts back the recorder exactly as it found it (mode, observer, the calls kept
// and the count), however the scope is left, so scopes nest and no test leaks into the next.
// The readers see the recorder as it is now, that is the innermost scope's.
class RecordingScope {
public:
    explicit RecordingScope(Mode mode, CallObserver* observer = nullptr);
    ~RecordingScope();
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

    // Calls seen since the scope opened, recorded or discarded.
    std::size_t callCount() const;

    // The calls kept in Record mode.
    const std::vector<Call>& calls() const;

    // The calls kept, in the text form (CallText.h).
    std::vector<std::string> lines() const;

private:
    Mode previousMode;
    CallObserver* previousObserver;
    std::size_t previousCount;
    std::vector<Call> previousCalls;
};

// Used by the entry points: one call with its arguments, argumentCount of them.
void record(GlFunction function, int argumentCount, const double* arguments);

}  // namespace glrecorder
