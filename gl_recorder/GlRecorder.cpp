#include "GlRecorder.h"

#include <GL/gl.h>

#include <cstring>

namespace glrecorder {
namespace {

Mode currentMode = Mode::Record;
std::size_t seenCalls = 0;
Observer currentObserver = nullptr;
void* observerContext = nullptr;

std::vector<Call>& storage() {
    static std::vector<Call> recorded;
    return recorded;
}

struct NamedValue {
    unsigned value;
    const char* name;
};

// The primitive modes have their own table: their small values coincide with other enumerants.
constexpr NamedValue kPrimitiveModes[] = {
    {GL_POINTS, "GL_POINTS"},
    {GL_LINES, "GL_LINES"},
    {GL_LINE_LOOP, "GL_LINE_LOOP"},
    {GL_LINE_STRIP, "GL_LINE_STRIP"},
    {GL_TRIANGLES, "GL_TRIANGLES"},
    {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"},
    {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN"},
    {GL_QUADS, "GL_QUADS"},
    {GL_QUAD_STRIP, "GL_QUAD_STRIP"},
    {GL_POLYGON, "GL_POLYGON"},
};

constexpr NamedValue kEnums[] = {
    {GL_LIGHT0, "GL_LIGHT0"},
    {GL_LIGHT1, "GL_LIGHT1"},
    {GL_AMBIENT, "GL_AMBIENT"},
    {GL_DIFFUSE, "GL_DIFFUSE"},
    {GL_SPECULAR, "GL_SPECULAR"},
    {GL_POSITION, "GL_POSITION"},
    {GL_EMISSION, "GL_EMISSION"},
    {GL_SHININESS, "GL_SHININESS"},
    {GL_AMBIENT_AND_DIFFUSE, "GL_AMBIENT_AND_DIFFUSE"},
    {GL_FRONT, "GL_FRONT"},
    {GL_BACK, "GL_BACK"},
    {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
    {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"},
    {GL_LIGHTING, "GL_LIGHTING"},
    {GL_NORMALIZE, "GL_NORMALIZE"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_CULL_FACE, "GL_CULL_FACE"},
    {GL_BLEND, "GL_BLEND"},
    {GL_POLYGON_OFFSET_FILL, "GL_POLYGON_OFFSET_FILL"},
    {GL_POLYGON_OFFSET_LINE, "GL_POLYGON_OFFSET_LINE"},
    {GL_CCW, "GL_CCW"},
    {GL_CW, "GL_CW"},
    {GL_SMOOTH, "GL_SMOOTH"},
    {GL_FLAT, "GL_FLAT"},
    {GL_MODELVIEW, "GL_MODELVIEW"},
    {GL_PROJECTION, "GL_PROJECTION"},
    {GL_POINT, "GL_POINT"},
    {GL_LINE, "GL_LINE"},
    {GL_FILL, "GL_FILL"},
};

constexpr NamedValue kClearBits[] = {
    {GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
    {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
    {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
    {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"},
};

template <std::size_t N>
const char* nameOf(const NamedValue (&table)[N], unsigned value) {
    for (const NamedValue& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return nullptr;
}

void appendHex(std::string& out, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    out += buffer;
}

void appendName(std::string& out, const char* name, unsigned value) {
    if (name) {
        out += name;
    } else {
        appendHex(out, value);  // an enumerant the recorder has no name for
    }
}

void appendClearMask(std::string& out, unsigned mask) {
    bool first = true;
    for (const NamedValue& bit : kClearBits) {
        if (mask & bit.value) {
            if (!first) out += '|';
            out += bit.name;
            mask &= ~bit.value;
            first = false;
        }
    }
    if (mask != 0 || first) {
        if (!first) out += '|';
        appendHex(out, mask);
    }
}

void appendArgument(std::string& out, ArgKind kind, double value) {
    // only enumerants and masks are converted: a negative number has no unsigned value
    const auto asEnum = [value] { return static_cast<unsigned>(value); };
    switch (kind) {
        case ArgKind::Number: {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%a", value);
            out += buffer;
            break;
        }
        case ArgKind::Enum:
            appendName(out, nameOf(kEnums, asEnum()), asEnum());
            break;
        case ArgKind::PrimitiveMode:
            appendName(out, nameOf(kPrimitiveModes, asEnum()), asEnum());
            break;
        case ArgKind::ClearMask:
            appendClearMask(out, asEnum());
            break;
    }
}

}  // namespace

void setMode(Mode mode) { currentMode = mode; }

Mode mode() { return currentMode; }

void setObserver(Observer observer, void* context) {
    currentObserver = observer;
    observerContext = context;
}

void clear() {
    storage().clear();
    seenCalls = 0;
}

std::size_t callCount() { return seenCalls; }

const std::vector<Call>& calls() { return storage(); }

void record(const char* name, int argumentCount, const ArgKind* kinds, const double* arguments) {
    ++seenCalls;
    if (currentMode == Mode::Discard && !currentObserver) return;
    Call call;
    call.name = name;
    call.argumentCount = argumentCount;
    // a call without arguments comes with null arrays, which memcpy must not be given
    if (argumentCount > 0) {
        std::memcpy(call.kinds, kinds, sizeof(ArgKind) * argumentCount);
        std::memcpy(call.arguments, arguments, sizeof(double) * argumentCount);
    }
    if (currentObserver) currentObserver(call, observerContext);
    if (currentMode == Mode::Record) storage().push_back(call);
}

std::string formatCall(const Call& call) {
    std::string out = call.name;
    for (int i = 0; i < call.argumentCount; ++i) {
        out += ' ';
        appendArgument(out, call.kinds[i], call.arguments[i]);
    }
    return out;
}

std::vector<std::string> lines() {
    std::vector<std::string> out;
    out.reserve(storage().size());
    for (const Call& call : storage()) out.push_back(formatCall(call));
    return out;
}

void writeText(std::FILE* out) {
    std::string line;
    for (const Call& call : storage()) {
        line = formatCall(call);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
}

}  // namespace glrecorder
