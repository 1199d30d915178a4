// gaveron-mesh: runs one primitive's drawing routine against the GL call recorder and prints
// the exact call stream it emits.
#include <cstdio>
#include <string>
#include <vector>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "GlRecorder.h"
#include "MeshArguments.h"
#include "Sphere.h"
#include "Torus.h"

namespace {

// Marks a command line that could not be parsed, apart from the 1 that trace returns when its
// output fails.
constexpr int kExitUsage = 2;

// One of each primitive, found by the name the command line uses.
struct Primitives {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;

    // The pointer leads into this object and is valid only while it lives. The names must stay in
    // step with kShapeNames in MeshArguments.cpp, or a shape that passes the parser would come
    // back as nullptr.
    Shape* byName(const std::string& name) {
        if (name == "cube") return &cube;
        if (name == "cylinder") return &cylinder;
        if (name == "cone") return &cone;
        if (name == "sphere") return &sphere;
        if (name == "torus") return &torus;
        return nullptr;
    }
};

void printHelp() {
    std::printf("%s\n\n", kUsage);
    std::printf(
        "Prints the OpenGL calls one primitive emits, one call a line: the function name, then\n"
        "each argument (enumerants by name, numbers as printf(\"%%a\") of the value as a double).\n\n"
        "  SHAPE       cube, cylinder, cone, sphere or torus\n"
        "  PASS        draw (the surface triangles) or normals (the normal lines)\n"
        "  SEGMENTS_X  first segment count, an integer from -1000 to 1000 (default 10)\n"
        "  SEGMENTS_Y  second segment count, likewise (default 10)\n");
}

// Expects a request from parseArguments: the shape name has been checked there, and the pointer
// from byName is used without another test.
int trace(const TraceRequest& request) {
    Primitives primitives;
    Shape* shape = primitives.byName(request.shape);
    shape->setSegments(request.segmentsX, request.segmentsY);
    glrecorder::setMode(glrecorder::Mode::Record);
    // Emptied right before the drawing, so the text written below holds the calls of this one
    // pass.
    glrecorder::clear();
    if (request.pass == MeshPass::Draw) {
        shape->draw();
    } else {
        shape->drawNormal();
    }
    glrecorder::writeText(stdout);
    // Output is buffered, so a full disk or closed pipe may show up only at this flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const ParsedArguments parsed = parseArguments(words);
    // Error and help are ruled out first because parseArguments fills in trace on neither path,
    // and the last line dereferences it.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gaveron-mesh: %s\n%s\n", parsed.error.c_str(), kUsage);
        return kExitUsage;
    }
    if (parsed.showHelp) {
        printHelp();
        return 0;
    }
    return trace(*parsed.trace);
}
