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
class VertexReader;

class CallObserver {
public:
    virtual void onCall(const Call& call) = 0;
    // The reader that takes this observer's vertices and normals by their values, or nullptr (all
    // through onCall). Asked once, when a scope opens with the observer.
    virtual VertexReader* vertexReader() { return nullptr; }

protected:
    ~CallObserver() = default;
};

// glVertex3f, glVertex3d and glNormal3f, nearly every call a stream makes, taken by their values
// (each widened to a double, as a Call holds it): while a Discard scope's observer has a reader,
// those calls reach it instead of the observer's onCall, and their entry points make no Call.
// Every other call, and every call of a Record scope, still comes as a Call.
class VertexReader {
public:
    virtual void onVertex(GlFunction function, double x, double y, double z) = 0;  // glVertex3f or glVertex3d
    virtual void onNormal(double x, double y, double z) = 0;

protected:
    ~VertexReader() = default;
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
    VertexReader* previousReader;
    std::size_t previousCount;
    std::vector<Call> previousCalls;
};

// Used by the entry points: one call with its arguments, argumentCount of them.
void record(GlFunction function, int argumentCount, const double* arguments);
// The same for glVertex3f and glVertex3d, and for glNormal3f: to the reader where there is one.
void recordVertex(GlFunction function, double x, double y, double z);
void recordNormal(double x, double y, double z);

}  // namespace glrecorder
