#include "RecordedStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The text form's arguments after the name: numbers in %a, or a primitive mode by name.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool parseNumber(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

struct OpSignature {
    const char* name;
    GlOp::Kind kind;
    int arguments;
    bool isDouble;
};

constexpr OpSignature kSignatures[] = {
    {"glBegin", GlOp::Begin, 1, false},           {"glEnd", GlOp::End, 0, false},
    {"glVertex3f", GlOp::Vertex3f, 3, false},     {"glVertex3d", GlOp::Vertex3d, 3, true},
    {"glVertex4fv", GlOp::Vertex4fv, 4, false},   {"glNormal3f", GlOp::Normal3f, 3, false},
    {"glPushMatrix", GlOp::PushMatrix, 0, false}, {"glPopMatrix", GlOp::PopMatrix, 0, false},
    {"glTranslatef", GlOp::Translatef, 3, false}, {"glRotatef", GlOp::Rotatef, 4, false},
};

}  // namespace

RecordedStream RecordedStream::fromMeshTrace(const std::string& meshTool, const std::string& shape,
                                             const std::string& pass, int segmentsX, int segmentsY) {
    RecordedStream stream;
    const std::string command = "'" + meshTool + "' trace " + shape + " " + pass + " " + std::to_string(segmentsX) +
                                " " + std::to_string(segmentsY);
    std::FILE* trace = popen(command.c_str(), "r");
    if (!trace) {
        stream.failure = "cannot run " + command;
        return stream;
    }
    std::string line;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, trace)) {
        line += buffer;
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        if (!stream.append(line)) stream.failure = "unexpected call in the trace: " + line;
        line.clear();
        if (!stream.failure.empty()) break;
    }
    const int status = pclose(trace);
    if (stream.failure.empty() && status != 0) stream.failure = command + " failed";
    if (stream.failure.empty() && stream.ops.empty()) stream.failure = command + " printed nothing";
    if (!stream.failure.empty()) stream.ops.clear();
    return stream;
}

bool RecordedStream::append(const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) return false;
    for (const OpSignature& signature : kSignatures) {
        if (words[0] != signature.name) continue;
        if (static_cast<int>(words.size()) != 1 + signature.arguments) return false;
        GlOp op;
        op.kind = signature.kind;
        if (signature.kind == GlOp::Begin) {
            if (words[1] == "GL_TRIANGLES") {
                op.mode = GL_TRIANGLES;
            } else if (words[1] == "GL_LINES") {
                op.mode = GL_LINES;
            } else {
                return false;
            }
        } else {
            for (int i = 0; i < signature.arguments; ++i) {
                double value = 0.0;
                if (!parseNumber(words[1 + i], value)) return false;
                // the float entry points' arguments were floats widened to double: exact both ways
                if (signature.isDouble) {
                    op.d[i] = value;
                } else {
                    op.f[i] = static_cast<GLfloat>(value);
                }
            }
        }
        ops.push_back(op);
        return true;
    }
    return false;
}

std::size_t RecordedStream::vertexCount() const {
    std::size_t vertices = 0;
    for (const GlOp& op : ops) {
        if (op.kind == GlOp::Vertex3f || op.kind == GlOp::Vertex3d || op.kind == GlOp::Vertex4fv) ++vertices;
    }
    return vertices;
}

void RecordedStream::replay() const {
    for (const GlOp& op : ops) {
        switch (op.kind) {
            case GlOp::Begin:
                glBegin(op.mode);
                break;
            case GlOp::End:
                glEnd();
                break;
            case GlOp::Vertex3f:
                glVertex3f(op.f[0], op.f[1], op.f[2]);
                break;
            case GlOp::Vertex3d:
                glVertex3d(op.d[0], op.d[1], op.d[2]);
                break;
            case GlOp::Vertex4fv:
                glVertex4fv(op.f);
                break;
            case GlOp::Normal3f:
                glNormal3f(op.f[0], op.f[1], op.f[2]);
                break;
            case GlOp::PushMatrix:
                glPushMatrix();
                break;
            case GlOp::PopMatrix:
                glPopMatrix();
                break;
            case GlOp::Translatef:
                glTranslatef(op.f[0], op.f[1], op.f[2]);
                break;
            case GlOp::Rotatef:
                glRotatef(op.f[0], op.f[1], op.f[2], op.f[3]);
                break;
        }
    }
}
