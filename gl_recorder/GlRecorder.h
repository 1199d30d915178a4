#pragma once
// The GL call recorder: the project's own stand-in for libGL and libGLU at link time. It defines
// every GL and GLU entry point the viewer calls and records each call (name and arguments, in
// order) instead of drawing. Tests and gaveron-mesh link it in place of the real libraries.
//
// Text form, one call a line, tokens separated by one space: the function name, then each
// argument; enumerants by their GL names, every number as printf("%a") of the argument
// converted to double, array arguments written as their elements.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace glrecorder {

// How an argument is written in the text form.
enum class ArgKind : char {
    Number,         // printf("%a") of the value as a double
    Enum,           // GL enumerant name (GL_LIGHT0, GL_MODELVIEW, ...)
    PrimitiveMode,  // glBegin's mode (GL_TRIANGLES, GL_LINES, ...); its values overlap other enums
    ClearMask,      // glClear's bit mask (GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)
};

constexpr int kMaxArguments = 10;  // gluLookAt's nine is the most any call takes

struct Call {
    const char* name;
    int argumentCount;
    ArgKind kinds[kMaxArguments];
    double arguments[kMaxArguments];
};

enum class Mode {
    Record,   // keep every call for inspection
    Discard,  // count calls only: nothing is stored and nothing is allocated
};

void setMode(Mode mode);
Mode mode();

// Called with every call as it arrives, in either mode, so a stream too long to keep can be
// checked as it goes by. nullptr removes it. clear() leaves it in place.
using Observer = void (*)(const Call& call, void* context);
void setObserver(Observer observer, void* context);

// Forgets every recorded call and resets the count.
void clear();

// Calls seen since the last clear(), recorded or discarded.
std::size_t callCount();

const std::vector<Call>& calls();

// One call in the text form, without a line break.
std::string formatCall(const Call& call);

// Every recorded call in the text form.
std::vector<std::string> lines();

// Writes every recorded call in the text form, one per line.
void writeText(std::FILE* out);

// Used by the entry points: records one call with the given argument kinds and values.
void record(const char* name, int argumentCount, const ArgKind* kinds, const double* arguments);

}  // namespace glrecorder
