// Tessellation cost: each primitive's draw() and drawNormal() against the call recorder in its
// discarding mode, so the figure is the primitives' own arithmetic plus one cheap call per GL
// entry point, and no driver.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "AllocationCounter.h"
#include "BenchmarkShapes.h"
#include "GlRecorder.h"

namespace {

enum class Pass { Surface, NormalLines };

void runPass(Shape& shape, Pass pass) {
    if (pass == Pass::Surface) {
        shape.draw();
    } else {
        shape.drawNormal();
    }
}

// Vertices one pass emits, counted once from a recording.
std::size_t vertexCount(Shape& shape, Pass pass) {
    glrecorder::setMode(glrecorder::Mode::Record);
    glrecorder::clear();
    runPass(shape, pass);
    std::size_t vertices = 0;
    for (const glrecorder::Call& call : glrecorder::calls()) {
        if (std::strncmp(call.name, "glVertex", 8) == 0) ++vertices;
    }
    glrecorder::clear();
    return vertices;
}

void tessellate(benchmark::State& state, Shape* shape, Pass pass, int segments) {
    shape->setSegments(segments, segments);
    const std::size_t vertices = vertexCount(*shape, pass);
    glrecorder::setMode(glrecorder::Mode::Discard);
    glrecorder::clear();
    const std::size_t allocationsBefore = heapAllocationCount();
    for (auto _ : state) runPass(*shape, pass);
    const std::size_t allocations = heapAllocationCount() - allocationsBefore;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["calls"] = static_cast<double>(glrecorder::callCount()) / iterations;
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
    state.counters["per_vertex"] = benchmark::Counter(
        static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    static PrimitiveSet primitives;
    for (const PrimitiveKind& named : kPrimitiveKinds) {
        for (const Pass pass : {Pass::Surface, Pass::NormalLines}) {
            for (const int segments : kBenchmarkCounts) {
                const std::string name = std::string("tessellation/") + named.name + "/" +
                                         (pass == Pass::Surface ? "draw" : "drawNormal") + "/" +
                                         std::to_string(segments);
                benchmark::RegisterBenchmark(name.c_str(), tessellate, &primitives.of(named.type), pass, segments)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
