// Tessellation cost: each primitive's draw() and drawNormal() against the call recorder in its
// discarding mode, so the figure is the primitives' own arithmetic plus one cheap call per GL
// entry point, and no driver.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "AllocationCounter.h"
#include "BenchmarkShapes.h"
#include "RecordedPass.h"

namespace {

using glrecorder::Pass;

// Counts the vertices a pass sends.
struct VertexCounter final : glrecorder::GeometrySink {
    std::size_t vertices = 0;
    void vertex(const glrecorder::SentVertex& /*vertex*/) override { ++vertices; }
};

// Vertices one pass emits, counted once as the calls go by.
std::size_t vertexCount(Shape& shape, Pass pass, int segments) {
    VertexCounter counter;
    glrecorder::interpretPass(shape, pass, segments, segments, counter);
    return counter.vertices;
}

void tessellate(benchmark::State& state, Shape* shape, Pass pass, int segments) {
    const std::size_t vertices = vertexCount(*shape, pass, segments);
    const glrecorder::RecordingScope recording(glrecorder::Mode::Discard);
    const std::size_t allocationsBefore = heapAllocationCount();
    for (auto _ : state) glrecorder::drawPass(*shape, pass);
    const std::size_t allocations = heapAllocationCount() - allocationsBefore;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["calls"] = static_cast<double>(recording.callCount()) / iterations;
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
