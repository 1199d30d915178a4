#pragma once
// Reads a recorded stream back as the values were sent, block by block: each vertex with its
// call, its coordinates and the normal current when it was sent, before any matrix.
#include <string>
#include <vector>

#include "GlCall.h"

namespace testsupport {

struct RawVertex {
    glrecorder::GlFunction call;  // glVertex3f, glVertex3d or glVertex4fv
    double position[4];           // w is 1 unless glVertex4fv gave one
    double normal[3];             // the current normal; (0, 0, 1) before any glNormal3f, as in GL
    bool normalSentBefore;        // a glNormal3f came since the previous vertex
};

struct RawBlock {
    GLenum mode;
    std::vector<RawVertex> vertices;
};

std::vector<RawBlock> rawBlocksOf(const std::vector<glrecorder::Call>& calls);

// The calls outside glBegin/glEnd in the text form, each block shown as "glBegin MODE" and
// "glEnd" with its content left out.
std::vector<std::string> placementCallsOf(const std::vector<glrecorder::Call>& calls);

}  // namespace testsupport
