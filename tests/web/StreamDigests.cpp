// Prints the digests of every stream the panel can ask for: each primitive, both passes, every
// pair of segment counts, one line each: NAME PASS X Y CALLHASH CALLS TEXTHASH. The text is
// digested where X equals Y, "-" elsewhere. Built natively and for node from this one source;
// the web tests compare the two outputs line for line.
#include <cinttypes>
#include <cstdio>

#include "PrimitiveCatalog.h"
#include "SettingRanges.h"
#include "StreamDigest.h"

int main() {
    PrimitiveSet shapes;
    const struct {
        glrecorder::Pass pass;
        const char* word;  // as gaveron-mesh trace names the pass
    } passes[] = {{glrecorder::Pass::Surface, "draw"}, {glrecorder::Pass::NormalLines, "normals"}};
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const auto& pass : passes) {
            for (int x = kSegmentsMin; x <= kSegmentsMax; ++x) {
                for (int y = kSegmentsMin; y <= kSegmentsMax; ++y) {
                    const bool withText = x == y;
                    const StreamDigest digest = digestStream(shapes.of(kind.type), pass.pass, x, y, withText);
                    std::printf("%s %s %d %d %016" PRIx64 " %ld ", kind.name, pass.word, x, y, digest.callHash,
                                digest.calls);
                    if (withText) {
                        std::printf("%016" PRIx64 "\n", digest.textHash);
                    } else {
                        std::printf("-\n");
                    }
                }
            }
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
