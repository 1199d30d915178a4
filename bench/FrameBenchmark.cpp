// Frame time of the real canvas frame (MyGLCanvas::draw with all three passes, then glFinish)
// in an offscreen Mesa context of the window's canvas size, side by side with
//   - the immediate-mode limit: the same frame with the primitive's passes replayed from a
//     recording of their exact call stream, so only the tessellation arithmetic is missing;
//   - peers: GLU's and freeglut's shapes at the same counts, drawn in the same passes.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "BenchmarkShapes.h"
#include "HeapBehaviour.h"
#include "MyGLCanvas.h"
#include "OffscreenContext.h"
#include "RecordedStream.h"
#include "StandInShapes.h"

namespace {

constexpr int kCanvasWidth = 640;  // the canvas inside the 800 by 600 window
constexpr int kCanvasHeight = 580;
constexpr unsigned char kClearGrey = 26;  // glClearColor 0.1 in 8 bits

struct Recording {
    RecordedStream surface;
    RecordedStream normalLines;
};

struct FrameSetting {
    MyGLCanvas* canvas;
    OffscreenContext* context;
    Shape* shape;
    int segments;
    bool normalLinesOn;
    double vertices;  // per frame, when known
};

void drawFrame(MyGLCanvas& canvas) {
    canvas.draw();
    glFinish();
}

void timeFrames(benchmark::State& state, FrameSetting setting) {
    MyGLCanvas& canvas = *setting.canvas;
    canvas.currentShape = setting.shape;
    canvas.normalsOn = setting.normalLinesOn ? 1 : 0;
    setting.shape->setSegments(setting.segments, setting.segments);
    drawFrame(canvas);  // warm up Mesa's buffers for this stream
    const std::size_t allocationsBefore = heapAllocationCount();
    for (auto _ : state) drawFrame(canvas);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(heapAllocationCount() - allocationsBefore) / iterations;
    const std::size_t drawn = setting.context->pixelsOtherThan(kClearGrey, kClearGrey, kClearGrey);
    state.counters["pixels"] = static_cast<double>(drawn);
    if (setting.vertices > 0.0) state.counters["vertices"] = setting.vertices;
    // the axes alone cover a few hundred pixels; a drawn primitive covers tens of thousands
    if (drawn < 10000) state.SkipWithError("the frame drew next to nothing");
}

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The canvas frame, all passes, timed by the processor time of the whole process (every thread;
// system calls and page faults count too), with the page faults it takes. Processes of two kinds
// run at different moments are compared by it: on a shared machine their wall-clock times move
// by tens of per cent. The faults do not depend on the machine's load at all.
void timeFrameProcessorTime(benchmark::State& state, FrameSetting setting) {
    MyGLCanvas& canvas = *setting.canvas;
    canvas.currentShape = setting.shape;
    canvas.normalsOn = 1;
    setting.shape->setSegments(setting.segments, setting.segments);
    drawFrame(canvas);  // warm up Mesa's buffers for this stream
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        const double start = processorSeconds();
        drawFrame(canvas);
        state.SetIterationTime(processorSeconds() - start);
    }
    state.counters["faults"] = static_cast<double>(minorFaults() - faultsBefore) /
                               static_cast<double>(state.iterations());
    if (setting.context->pixelsOtherThan(kClearGrey, kClearGrey, kClearGrey) < 10000)
        state.SkipWithError("the frame drew next to nothing");
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    return values[middle];
}

struct PairedSetting {
    FrameSetting canvasFrame;
    Shape* replayed;
};

// The canvas frame and its replay limit timed in pairs, alternating which goes first, so that
// both see the same machine load: the ratio is the median of the per-pair ratios.
void timeFramePairs(benchmark::State& state, PairedSetting setting) {
    using Clock = std::chrono::steady_clock;
    MyGLCanvas& canvas = *setting.canvasFrame.canvas;
    OffscreenContext& context = *setting.canvasFrame.context;
    canvas.normalsOn = 1;
    setting.canvasFrame.shape->setSegments(setting.canvasFrame.segments, setting.canvasFrame.segments);
    Shape* const shapes[2] = {setting.canvasFrame.shape, setting.replayed};
    std::size_t drawn[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {  // warm up, and check that both draw the same picture
        canvas.currentShape = shapes[i];
        drawFrame(canvas);
        drawn[i] = context.pixelsOtherThan(kClearGrey, kClearGrey, kClearGrey);
    }
    std::vector<double> seconds[2];
    std::vector<double> ratios;
    constexpr std::size_t kMostPairs = 1 << 16;  // reserved up front: no allocation while timing
    seconds[0].reserve(kMostPairs);
    seconds[1].reserve(kMostPairs);
    ratios.reserve(kMostPairs);
    std::size_t allocations[2] = {0, 0};
    std::size_t pair = 0;
    for (auto _ : state) {
        double taken[2] = {0.0, 0.0};
        for (int k = 0; k < 2; ++k) {
            const int which = (pair % 2 == 0) ? k : 1 - k;
            canvas.currentShape = shapes[which];
            const std::size_t allocationsBefore = heapAllocationCount();
            const Clock::time_point start = Clock::now();
            drawFrame(canvas);
            taken[which] = std::chrono::duration<double>(Clock::now() - start).count();
            allocations[which] += heapAllocationCount() - allocationsBefore;
        }
        state.SetIterationTime(taken[0]);
        if (seconds[0].size() < kMostPairs) {
            seconds[0].push_back(taken[0]);
            seconds[1].push_back(taken[1]);
            ratios.push_back(taken[0] / taken[1]);
        }
        ++pair;
    }
    const double pairs = static_cast<double>(pair);
    state.counters["frame_ms"] = 1e3 * medianOf(seconds[0]);
    state.counters["limit_ms"] = 1e3 * medianOf(seconds[1]);
    state.counters["ratio"] = medianOf(ratios);
    state.counters["allocs"] = static_cast<double>(allocations[0]) / pairs;
    state.counters["allocs_replay"] = static_cast<double>(allocations[1]) / pairs;
    state.counters["pixels"] = static_cast<double>(drawn[0]);
    state.counters["vertices"] = setting.canvasFrame.vertices;
    if (drawn[0] < 10000) state.SkipWithError("the frame drew next to nothing");
    if (drawn[0] != drawn[1]) state.SkipWithError("the replayed frame covers other pixels than the canvas frame");
}

std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    }
    return "unknown";
}

// GLU draws about Z; the quadrics are centred like the primitives.
void drawGluSphere(GLUquadric* quadric, int slices, int stacks) { gluSphere(quadric, 0.5, slices, stacks); }

void drawGluCylinder(GLUquadric* quadric, int slices, int stacks) {
    // a closed cylinder like ours: the tube and a disc at each end
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.5f);
    gluQuadricOrientation(quadric, GLU_INSIDE);
    gluDisk(quadric, 0.0, 0.5, slices, 1);
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    gluCylinder(quadric, 0.5, 0.5, 1.0, slices, stacks);
    glTranslatef(0.0f, 0.0f, 1.0f);
    gluDisk(quadric, 0.0, 0.5, slices, 1);
    glPopMatrix();
}

void drawGlutSphere(GLUquadric*, int slices, int stacks) { glutSolidSphere(0.5, slices, stacks); }

void drawGlutCone(GLUquadric*, int slices, int stacks) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.5f);
    glutSolidCone(0.5, 1.0, slices, stacks);
    glPopMatrix();
}

void drawGlutTorus(GLUquadric*, int sides, int rings) { glutSolidTorus(0.15, 0.35, sides, rings); }

// freeglut's cube has no subdivision: the counts do not reach it.
void drawGlutCube(GLUquadric*, int, int) { glutSolidCube(1.0); }

struct NamedPeer {
    const char* name;
    PeerShape::DrawPeer draw;
    bool needsGlut;
};

constexpr NamedPeer kPeers[] = {
    {"gluSphere", drawGluSphere, false},       {"gluCylinder", drawGluCylinder, false},
    {"glutSolidSphere", drawGlutSphere, true}, {"glutSolidCone", drawGlutCone, true},
    {"glutSolidTorus", drawGlutTorus, true},   {"glutSolidCube", drawGlutCube, true},
};

// Removes the word from the command line; true when it was there.
bool takeFlag(int& argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) != 0) continue;
        for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
        --argc;
        return true;
    }
    return false;
}

std::string meshTool() {
    const char* fromEnvironment = std::getenv("GAVERON_MESH");
    return fromEnvironment ? fromEnvironment : GAVERON_MESH_TOOL;
}

}  // namespace

int main(int argc, char** argv) {
    // --as-users-start-it: the heap as the viewer chooses it at start, before anything allocates
    const bool asUsersStartIt = takeFlag(argc, argv, "--as-users-start-it");
    if (asUsersStartIt) chooseHeapBehaviour();
    OffscreenContext context(kCanvasWidth, kCanvasHeight);
    if (!context.isCurrent()) {
        std::fprintf(stderr, "cannot make an OSMesa context current: %s\n", context.whyNot().c_str());
        return 1;
    }
    // freeglut's shapes refuse to run before glutInit, which opens an X display; without one
    // they are left out. No glut window or context is made: the shapes draw into OSMesa's.
    const bool haveGlut = std::getenv("DISPLAY") != nullptr;
    if (haveGlut) {
        int glutArgc = 1;
        char glutName[] = "gaveron_frame_bench";
        char* glutArgv[] = {glutName, nullptr};
        glutInit(&glutArgc, glutArgv);
    }

    static MyGLCanvas canvas(10, 10, kCanvasWidth, kCanvasHeight, nullptr);
    canvas.wireframeOn = 1;
    canvas.fillOn = 1;
    canvas.normalsOn = 1;
    drawFrame(canvas);  // the first frame sets up viewport, camera, light and material
    canvas.valid(1);

    static PrimitiveSet primitives;
    // recorded once, before anything is timed
    static std::map<std::pair<int, int>, Recording> recordings;
    static std::vector<std::unique_ptr<ReplayedShape>> replayed;
    for (const PrimitiveKind& named : kPrimitiveKinds) {
        for (const int segments : kBenchmarkCounts) {
            Recording& recording = recordings[{named.type, segments}];
            recording.surface = RecordedStream::fromMeshTrace(meshTool(), named.name, "draw", segments, segments);
            recording.normalLines = RecordedStream::fromMeshTrace(meshTool(), named.name, "normals", segments,
                                                                  segments);
            for (const RecordedStream* stream : {&recording.surface, &recording.normalLines}) {
                if (!stream->error().empty()) {
                    std::fprintf(stderr, "%s\n", stream->error().c_str());
                    return 1;
                }
            }
            replayed.push_back(std::make_unique<ReplayedShape>(named.type, recording.surface, recording.normalLines));
        }
    }

    auto add = [](const std::string& name, FrameSetting setting) {
        benchmark::RegisterBenchmark(name.c_str(), timeFrames, setting)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    std::size_t replayIndex = 0;
    for (const PrimitiveKind& named : kPrimitiveKinds) {
        for (const int segments : kBenchmarkCounts) {
            const Recording& recording = recordings[{named.type, segments}];
            const double surfaceVertices = static_cast<double>(recording.surface.vertexCount());
            const double allVertices = 2.0 * surfaceVertices + static_cast<double>(recording.normalLines.vertexCount());
            const std::string suffix = std::string("/") + named.name + "/" + std::to_string(segments);
            Shape* shape = &primitives.of(named.type);
            benchmark::RegisterBenchmark(
                ("frame/paired" + suffix).c_str(), timeFramePairs,
                PairedSetting{{&canvas, &context, shape, segments, true, allVertices}, replayed[replayIndex].get()})
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            add("frame/canvas_no_normals" + suffix, {&canvas, &context, shape, segments, false, 2.0 * surfaceVertices});
            // every pass, by the wall clock: what bench/web_page.py sets the page's frame beside
            add("frame/canvas" + suffix, {&canvas, &context, shape, segments, true, allVertices});
            benchmark::RegisterBenchmark(("frame/processor_time" + suffix).c_str(), timeFrameProcessorTime,
                                         FrameSetting{&canvas, &context, shape, segments, true, allVertices})
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            ++replayIndex;
        }
    }
    static GLUquadric* quadric = gluNewQuadric();
    static std::vector<std::unique_ptr<PeerShape>> peers;
    for (const NamedPeer& peer : kPeers) {
        if (peer.needsGlut && !haveGlut) continue;
        peers.push_back(std::make_unique<PeerShape>(peer.draw, quadric));
        for (const int segments : kBenchmarkCounts) {
            add(std::string("frame/peer/") + peer.name + "/" + std::to_string(segments),
                {&canvas, &context, peers.back().get(), segments, true, 0.0});
        }
    }

    benchmark::AddCustomContext("renderer", context.renderer());
    benchmark::AddCustomContext("cpu_model", cpuModel());
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    benchmark::AddCustomContext("glibc_tunables", tunables ? tunables : "");
    benchmark::AddCustomContext("heap", asUsersStartIt ? "as users start it" : "glibc_tunables");
    benchmark::AddCustomContext("glut_peers", haveGlut ? "yes" : "no (no DISPLAY for glutInit)");
    std::printf("renderer: %s\n", context.renderer().c_str());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
