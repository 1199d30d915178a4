// The GL and GLU entry points the viewer calls, made from the recorder's list of them
// (GLRECORDER_CALLS in GlCall.h), so that a program linked with the recorder records each call
// instead of reaching a driver. Each widens its parameters to the values its signature keeps:
// an array as its elements, glLightfv's as many as its parameter reads. The parameters' types
// are gl.h's own: a C function declared twice with other types does not compile.
#include <GL/gl.h>
#include <GL/glu.h>

#include <tuple>

#include "GlRecorder.h"

namespace {

using glrecorder::GlFunction;

template <GlFunction function, typename Signature, typename... Parameters>
void recordCall(Parameters... parameters) {
    // the calls nearly every stream is made of go by their values, to a reader where there is one
    if constexpr (function == GlFunction::glVertex3f || function == GlFunction::glVertex3d) {
        glrecorder::recordVertex(function, static_cast<double>(parameters)...);
    } else if constexpr (function == GlFunction::glNormal3f) {
        glrecorder::recordNormal(static_cast<double>(parameters)...);
    } else if constexpr (Signature::kArity == 0) {
        glrecorder::record(function, 0, nullptr);
    } else {
        double values[glrecorder::kMaxArguments];
        const int count = Signature::widen(values, parameters...);
        glrecorder::record(function, count, values);
    }
}

}  // namespace

// The parameters p0, p1, ... of the entry point `name` with n of them, in its signature's types,
// and the same names as arguments.
#define GLRECORDER_PARAMETER(name, i) std::tuple_element_t<i, glrecorder::api::name::Parameters> p##i
#define GLRECORDER_PARAMETERS_0(name) void
#define GLRECORDER_PARAMETERS_1(name) GLRECORDER_PARAMETER(name, 0)
#define GLRECORDER_PARAMETERS_2(name) GLRECORDER_PARAMETERS_1(name), GLRECORDER_PARAMETER(name, 1)
#define GLRECORDER_PARAMETERS_3(name) GLRECORDER_PARAMETERS_2(name), GLRECORDER_PARAMETER(name, 2)
#define GLRECORDER_PARAMETERS_4(name) GLRECORDER_PARAMETERS_3(name), GLRECORDER_PARAMETER(name, 3)
#define GLRECORDER_PARAMETERS_5(name) GLRECORDER_PARAMETERS_4(name), GLRECORDER_PARAMETER(name, 4)
#define GLRECORDER_PARAMETERS_6(name) GLRECORDER_PARAMETERS_5(name), GLRECORDER_PARAMETER(name, 5)
#define GLRECORDER_PARAMETERS_7(name) GLRECORDER_PARAMETERS_6(name), GLRECORDER_PARAMETER(name, 6)
#define GLRECORDER_PARAMETERS_8(name) GLRECORDER_PARAMETERS_7(name), GLRECORDER_PARAMETER(name, 7)
#define GLRECORDER_PARAMETERS_9(name) GLRECORDER_PARAMETERS_8(name), GLRECORDER_PARAMETER(name, 8)
#define GLRECORDER_ARGUMENTS_0
#define GLRECORDER_ARGUMENTS_1 p0
#define GLRECORDER_ARGUMENTS_2 GLRECORDER_ARGUMENTS_1, p1
#define GLRECORDER_ARGUMENTS_3 GLRECORDER_ARGUMENTS_2, p2
#define GLRECORDER_ARGUMENTS_4 GLRECORDER_ARGUMENTS_3, p3
#define GLRECORDER_ARGUMENTS_5 GLRECORDER_ARGUMENTS_4, p4
#define GLRECORDER_ARGUMENTS_6 GLRECORDER_ARGUMENTS_5, p5
#define GLRECORDER_ARGUMENTS_7 GLRECORDER_ARGUMENTS_6, p6
#define GLRECORDER_ARGUMENTS_8 GLRECORDER_ARGUMENTS_7, p7
#define GLRECORDER_ARGUMENTS_9 GLRECORDER_ARGUMENTS_8, p8

#define GLRECORDER_ENTRY_POINT(name, arity, kinds)                                                     \
    void name(GLRECORDER_PARAMETERS_##arity(name)) {                                                   \
        recordCall<glrecorder::GlFunction::name, glrecorder::api::name>(GLRECORDER_ARGUMENTS_##arity); \
    }

extern "C" {
GLRECORDER_CALLS(GLRECORDER_ENTRY_POINT)
}  // extern "C"
