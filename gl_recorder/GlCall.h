#pragma once
// The GL and GLU API the recorder stands in for, written once (GLRECORDER_CALLS), and one call
// as the recorder keeps it: which entry point, and the numbers it was given. Every argument is
// held as a double: floats, ints and enumerants widen to it exactly, so the values are the ones
// sent, bit for bit. The enumeration, the entry points, the text form and the back ends'
// dispatch are all made from the list, so a call added to it reaches every one of them.
#include <GL/gl.h>

#include <tuple>

namespace glrecorder {

// Every entry point the recorder defines: X(name, how many parameters its C prototype has,
// (the kind of each parameter)). The kinds are those of glrecorder::api below. A row's place
// is its GlFunction's number: a new call goes last, so that the ones before keep their numbers.
#define GLRECORDER_CALLS(X)                                                                   \
    X(glBegin, 1, (PrimitiveMode))                                                            \
    X(glEnd, 0, ())                                                                           \
    X(glVertex3f, 3, (Float, Float, Float))                                                   \
    X(glVertex3d, 3, (Double, Double, Double))                                                \
    X(glVertex4fv, 1, (FourFloats))                                                           \
    X(glNormal3f, 3, (Float, Float, Float))                                                   \
    X(glColor3f, 3, (Float, Float, Float))                                                    \
    X(glPushMatrix, 0, ())                                                                    \
    X(glPopMatrix, 0, ())                                                                     \
    X(glLoadIdentity, 0, ())                                                                  \
    X(glMatrixMode, 1, (Enum))                                                                \
    X(glTranslatef, 3, (Float, Float, Float))                                                 \
    X(glRotatef, 4, (Float, Float, Float, Float))                                             \
    X(glScalef, 3, (Float, Float, Float))                                                     \
    X(glViewport, 4, (Int, Int, Int, Int))                                                    \
    X(glClearColor, 4, (Float, Float, Float, Float))                                          \
    X(glClear, 1, (ClearMask))                                                                \
    X(glLightfv, 3, (Enum, Enum, LightValues))                                                \
    X(glColorMaterial, 2, (Enum, Enum))                                                       \
    X(glEnable, 1, (Enum))                                                                    \
    X(glDisable, 1, (Enum))                                                                   \
    X(glPolygonOffset, 2, (Float, Float))                                                     \
    X(glFrontFace, 1, (Enum))                                                                 \
    X(glShadeModel, 1, (Enum))                                                                \
    X(glPolygonMode, 2, (Enum, Enum))                                                         \
    X(glFlush, 0, ())                                                                         \
    X(glFinish, 0, ())                                                                        \
    X(gluPerspective, 4, (Double, Double, Double, Double))                                    \
    X(gluLookAt, 9, (Double, Double, Double, Double, Double, Double, Double, Double, Double)) \
    X(glCullFace, 1, (Enum))

// One enumerator per entry point, named as the entry point.
enum class GlFunction : unsigned char {
#define GLRECORDER_ENUMERATOR(name, arity, kinds) name,
    GLRECORDER_CALLS(GLRECORDER_ENUMERATOR)
#undef GLRECORDER_ENUMERATOR
};

// Every function, in the enumeration's order.
constexpr GlFunction kGlFunctions[] = {
#define GLRECORDER_FUNCTION(name, arity, kinds) GlFunction::name,
    GLRECORDER_CALLS(GLRECORDER_FUNCTION)
#undef GLRECORDER_FUNCTION
};

constexpr int kGlFunctionCount = static_cast<int>(sizeof kGlFunctions / sizeof kGlFunctions[0]);

constexpr int kMaxArguments = 10;  // gluLookAt's nine is the most any call takes

struct Call {
    GlFunction function;
    int argumentCount;
    double arguments[kMaxArguments];  // array arguments as their elements
};

// How many values glLightfv reads for a parameter (GL_POSITION four, GL_SPOT_DIRECTION three, ...).
constexpr int lightValueCount(GLenum parameter) {
    switch (parameter) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_POSITION:
            return 4;
        case GL_SPOT_DIRECTION:
            return 3;
        default:
            return 1;
    }
}

// What the list's kinds mean, and each call's signature made of them (api::glVertex3f, ...).
namespace api {

// How the text form writes a value.
enum class Text : char {
    Number,         // printf("%a") of the value as a double
    Enum,           // GL enumerant name (GL_LIGHT0, GL_MODELVIEW, ...)
    PrimitiveMode,  // glBegin's mode (GL_TRIANGLES, GL_LINES, ...); its values overlap other enums
    ClearMask,      // glClear's bit mask (GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)
};

// A kind is a parameter's C type (Type), how many values the recorder keeps of it (at most
// kMostValues), how the text form writes them (kText), and three steps: widen appends its values
// to values[0, count) for the entry point; countValues adds how many it keeps, for a reader of
// the text; narrow gives the parameter back from the call's values at index, for a back end
// that calls a real GL (an array's elements copied to storage, which has room for kMostValues).

// One value, widened to a double from exactly its type, so narrowing gives back the value sent.
template <typename T, Text text>
struct Scalar {
    using Type = T;
    static constexpr Text kText = text;
    static constexpr int kMostValues = 1;
    static void widen(Type value, double* values, int& count) { values[count++] = static_cast<double>(value); }
    static bool countValues(const Call& /*call*/, int& count) {
        ++count;
        return true;
    }
    static Type narrow(const Call& call, int& index, GLfloat*& /*storage*/) {
        return static_cast<Type>(call.arguments[index++]);
    }
};

struct Float : Scalar<GLfloat, Text::Number> {};  // GLclampf too
struct Double : Scalar<GLdouble, Text::Number> {};
struct Int : Scalar<GLint, Text::Number> {};  // GLsizei too
struct Enum : Scalar<GLenum, Text::Enum> {};
struct PrimitiveMode : Scalar<GLenum, Text::PrimitiveMode> {};
struct ClearMask : Scalar<GLbitfield, Text::ClearMask> {};

// An array of floats, kept as its elements: how many follows from the values before it.
template <typename Counted>
struct FloatArray {
    using Type = const GLfloat*;
    static constexpr Text kText = Text::Number;
    static constexpr int kMostValues = Counted::kMostValues;
    static void widen(Type elements, double* values, int& count) {
        const int elementCount = Counted::count(values, count);
        for (int i = 0; i < elementCount; ++i) values[count++] = static_cast<double>(elements[i]);
    }
    // false when the value the count is read from is missing
    static bool countValues(const Call& call, int& count) {
        if (call.argumentCount < count) return false;
        count += Counted::count(call.arguments, count);
        return true;
    }
    static Type narrow(const Call& call, int& index, GLfloat*& storage) {
        GLfloat* const elements = storage;
        const int left = call.argumentCount - index;
        const int elementCount = left < kMostValues ? left : kMostValues;
        for (int i = 0; i < elementCount; ++i) elements[i] = static_cast<GLfloat>(call.arguments[index + i]);
        index += elementCount;
        storage += kMostValues;
        return elements;
    }
};

// glVertex4fv's vector: four values.
struct FourValues {
    static constexpr int kMostValues = 4;
    static int count(const double* /*before*/, int /*beforeCount*/) { return 4; }
};
struct FourFloats : FloatArray<FourValues> {};

// glLightfv's values: as many as the parameter before them says.
struct LightValueCount {
    static constexpr int kMostValues = 4;
    static int count(const double* before, int beforeCount) {
        return lightValueCount(static_cast<GLenum>(before[beforeCount - 1]));
    }
};
struct LightValues : FloatArray<LightValueCount> {};

template <typename... Kinds>
struct Signature {
    using EntryPoint = void(typename Kinds::Type...);
    using Parameters = std::tuple<typename Kinds::Type...>;
    static constexpr int kArity = sizeof...(Kinds);
    static constexpr int kMostValues = (0 + ... + Kinds::kMostValues);

    // The values the entry point records for these parameters, written at values; their count.
    static int widen([[maybe_unused]] double* values, typename Kinds::Type... parameters) {
        int count = 0;
        (Kinds::widen(parameters, values, count), ...);
        return count;
    }

    // How many values the entry point records for a call with these leading values: the
    // number of a kind that counts is read from them; -1 when one it reads is missing.
    static int valueCount([[maybe_unused]] const Call& call) {
        int count = 0;
        bool known = true;
        ((known = known && Kinds::countValues(call, count)), ...);
        return known ? count : -1;
    }

    // Calls a real GL's entry point with the call's values back in its parameters' types.
    static void forward(EntryPoint* entryPoint, [[maybe_unused]] const Call& call) {
        [[maybe_unused]] GLfloat storage[kMostValues + 1] = {};  // the arrays' elements
        [[maybe_unused]] GLfloat* nextArray = storage;
        [[maybe_unused]] int index = 0;
        // a braced list is evaluated in order, so each kind reads the values after the last one's
        const Parameters parameters{Kinds::narrow(call, index, nextArray)...};
        std::apply(entryPoint, parameters);
    }
};

// Each call's signature, named as its entry point: api::glVertex3f is Signature<Float, Float, Float>.
#define GLRECORDER_UNPARENTHESISED(...) __VA_ARGS__
#define GLRECORDER_SIGNATURE(name, arity, kinds)                                                               \
    using name = Signature<GLRECORDER_UNPARENTHESISED kinds>; /* NOLINT(bugprone-macro-parentheses): a name */ \
    static_assert(name::kArity == (arity), #name "'s parameters are " #kinds);                                 \
    static_assert(name::kMostValues <= kMaxArguments, #name " records more than a call holds");
GLRECORDER_CALLS(GLRECORDER_SIGNATURE)
#undef GLRECORDER_SIGNATURE

}  // namespace api

}  // namespace glrecorder
