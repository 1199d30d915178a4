#include "SentVertices.h"

#include <cstring>

namespace testsupport {

std::vector<RawBlock> rawBlocksOf(const std::vector<glrecorder::Call>& calls) {
    std::vector<RawBlock> blocks;
    double normal[3] = {0.0, 0.0, 1.0};
    bool inBlock = false;
    bool normalJustSent = false;
    for (const glrecorder::Call& call : calls) {
        const std::string name = call.name;
        if (name == "glBegin") {
            const std::string text = glrecorder::formatCall(call);
            blocks.push_back({text.substr(text.find(' ') + 1), {}});
            inBlock = true;
        } else if (name == "glEnd") {
            inBlock = false;
        } else if (name == "glNormal3f") {
            std::memcpy(normal, call.arguments, sizeof normal);
            normalJustSent = true;
        } else if (inBlock && name.rfind("glVertex", 0) == 0) {
            RawVertex vertex{name, {0.0, 0.0, 0.0, 1.0}, {}, normalJustSent};
            for (int i = 0; i < call.argumentCount; ++i) vertex.position[i] = call.arguments[i];
            std::memcpy(vertex.normal, normal, sizeof normal);
            blocks.back().vertices.push_back(vertex);
            normalJustSent = false;
        }
    }
    return blocks;
}

std::vector<std::string> placementCallsOf(const std::vector<glrecorder::Call>& calls) {
    std::vector<std::string> placement;
    bool inBlock = false;
    for (const glrecorder::Call& call : calls) {
        const std::string name = call.name;
        if (name == "glBegin") inBlock = true;
        if (!inBlock || name == "glBegin" || name == "glEnd") placement.push_back(glrecorder::formatCall(call));
        if (name == "glEnd") inBlock = false;
    }
    return placement;
}

}  // namespace testsupport
