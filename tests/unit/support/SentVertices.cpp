/*
 * Reduces recorded calls to two plain views for tests: the vertices of each block, taken from the
 * interpreter's sent values, and the calls that stand around the blocks.
 */
#include "SentVertices.h"

#include "CallText.h"
#include "SentGeometry.h"

namespace testsupport {

std::vector<RawBlock> rawBlocksOf(const std::vector<glrecorder::Call>& calls) {
    std::vector<RawBlock> blocks;
    for (const glrecorder::SentBlock& block : glrecorder::interpretCalls(calls).blocks) {
        // Pushed empty before its vertices are read, so back() is the current block and a block
        // without vertices still appears in the result.
        blocks.push_back({block.mode, {}});
        for (const glrecorder::SentVertex& sent : block.vertices) {
            const glm::dvec4& p = sent.sentPosition;
            const glm::dvec3& n = sent.sentNormal;
            blocks.back().vertices.push_back({sent.call, {p.x, p.y, p.z, p.w}, {n.x, n.y, n.z}, sent.normalSentBefore});
        }
    }
    return blocks;
}

std::vector<std::string> placementCallsOf(const std::vector<glrecorder::Call>& calls) {
    std::vector<std::string> placement;
    bool inBlock = false;
    for (const glrecorder::Call& call : calls) {
        const bool begin = call.function == glrecorder::GlFunction::glBegin;
        const bool end = call.function == glrecorder::GlFunction::glEnd;
        inBlock = inBlock || begin;
        if (!inBlock || begin || end) placement.push_back(glrecorder::formatCall(call));
        // Cleared only after the push, so glEnd itself is kept and the next call counts as
        // outside.
        inBlock = inBlock && !end;
    }
    return placement;
}

}  // namespace testsupport
