/*
 * Runs a trace command as a child process, parses its output line by line into GL calls, and keeps
 * those a primitive sends as typed records that can be issued again in order. fromMeshTrace()
 * fills the stream through append(), then passes the same calls to an interpreter that checks
 * their order and yields the vertex count. The failure text steers the reading: once set, it ends
 * the loop, skips the later checks and empties the records. replay() works from the records alone,
 * with no parsing or conversion left to do.
 */
#include "RecordedStream.h"

#include <cstdio>
#include <optional>

#include "CallText.h"
#include "SentGeometry.h"

// The stream is returned on failure too, so callers must look at error(): an empty text is the
// only sign of success.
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
    std::vector<glrecorder::Call> calls;  // as read, for the interpreter
    std::string line;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, trace)) {
        line += buffer;
        // fgets returns at most 511 characters, so a long line comes in pieces and is parsed only
        // once its newline is in. A line of 600 characters plus newline arrives as 511, then 90.
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        const std::optional<glrecorder::Call> call = glrecorder::parseCall(line);
        // The order of the test matters: append() may read the call only when parsing gave one.
        if (!call || !stream.append(*call)) stream.failure = "unexpected call in the trace: " + line;
        if (call) calls.push_back(*call);
        line.clear();
        if (!stream.failure.empty()) break;
    }
    // Reached after an early break as well, so the child is always waited for. Its status then
    // counts for nothing, and the first message stays.
    const int status = pclose(trace);
    if (stream.failure.empty() && status != 0) stream.failure = command + " failed";
    if (stream.failure.empty() && stream.ops.empty()) stream.failure = command + " printed nothing";
    if (stream.failure.empty()) {
        // append() judges each call by itself; whether the calls fit together, such as each
        // glBegin having its glEnd, shows only over the whole sequence.
        const glrecorder::SentGeometry geometry = glrecorder::interpretCalls(calls);
        if (!geometry.refusedCalls.empty() || geometry.unclosedBlock || geometry.finalStackDepth != 0)
            stream.failure = command + " sent calls out of place";
        for (const glrecorder::SentBlock& block : geometry.blocks) stream.vertices += block.vertices.size();
    }
    if (!stream.failure.empty()) stream.ops.clear();
    return stream;
}

// Fills just the union member that belongs to the function, so replay() must read that same
// member: mode for glBegin, d for glVertex3d, f for the other calls with arguments.
bool RecordedStream::append(const glrecorder::Call& call) {
    using glrecorder::GlFunction;
    GlOp op;
    op.function = call.function;
    // the float entry points' arguments were floats widened to double: exact both ways
    const auto floats = [&](int count) {
        for (int i = 0; i < count; ++i) op.f[i] = static_cast<GLfloat>(call.arguments[i]);
    };
    switch (call.function) {
        case GlFunction::glBegin:
            op.mode = static_cast<GLenum>(call.arguments[0]);
            break;
        case GlFunction::glEnd:
        case GlFunction::glPushMatrix:
        case GlFunction::glPopMatrix:
            break;
        // Kept as doubles, since narrowing to float could change the coordinates replayed.
        case GlFunction::glVertex3d:
            for (int i = 0; i < 3; ++i) op.d[i] = call.arguments[i];
            break;
        case GlFunction::glVertex3f:
        case GlFunction::glNormal3f:
        case GlFunction::glTranslatef:
            floats(3);
            break;
        case GlFunction::glVertex4fv:
        case GlFunction::glRotatef:
            floats(4);
            break;
        // not in a primitive's stream: the replay is of the primitives' own calls
        case GlFunction::glColor3f:
        case GlFunction::glLoadIdentity:
        case GlFunction::glMatrixMode:
        case GlFunction::glScalef:
        case GlFunction::glViewport:
        case GlFunction::glClearColor:
        case GlFunction::glClear:
        case GlFunction::glLightfv:
        case GlFunction::glColorMaterial:
        case GlFunction::glEnable:
        case GlFunction::glDisable:
        case GlFunction::glPolygonOffset:
        case GlFunction::glFrontFace:
        case GlFunction::glShadeModel:
        case GlFunction::glPolygonMode:
        case GlFunction::glFlush:
        case GlFunction::glFinish:
        case GlFunction::gluPerspective:
        case GlFunction::gluLookAt:
        case GlFunction::glCullFace:
            // Leaves before push_back, so a refused call adds nothing to the stream.
            return false;
    }
    ops.push_back(op);
    return true;
}

// Needs a current GL context. After a failed read there are no records, and it issues nothing.
void RecordedStream::replay() const {
    using glrecorder::GlFunction;
    for (const GlOp& op : ops) {
        switch (op.function) {
            case GlFunction::glBegin:
                glBegin(op.mode);
                break;
            case GlFunction::glEnd:
                glEnd();
                break;
            case GlFunction::glVertex3f:
                glVertex3f(op.f[0], op.f[1], op.f[2]);
                break;
            case GlFunction::glVertex3d:
                glVertex3d(op.d[0], op.d[1], op.d[2]);
                break;
            case GlFunction::glVertex4fv:
                // The record holds the four floats itself, and GL reads them during the call, so
                // no outside array has to stay alive.
                glVertex4fv(op.f);
                break;
            case GlFunction::glNormal3f:
                glNormal3f(op.f[0], op.f[1], op.f[2]);
                break;
            case GlFunction::glPushMatrix:
                glPushMatrix();
                break;
            case GlFunction::glPopMatrix:
                glPopMatrix();
                break;
            case GlFunction::glTranslatef:
                glTranslatef(op.f[0], op.f[1], op.f[2]);
                break;
            case GlFunction::glRotatef:
                glRotatef(op.f[0], op.f[1], op.f[2], op.f[3]);
                break;
            case GlFunction::glColor3f:
            case GlFunction::glLoadIdentity:
            case GlFunction::glMatrixMode:
            case GlFunction::glScalef:
            case GlFunction::glViewport:
            case GlFunction::glClearColor:
            case GlFunction::glClear:
            case GlFunction::glLightfv:
            case GlFunction::glColorMaterial:
            case GlFunction::glEnable:
            case GlFunction::glDisable:
            case GlFunction::glPolygonOffset:
            case GlFunction::glFrontFace:
            case GlFunction::glShadeModel:
            case GlFunction::glPolygonMode:
            case GlFunction::glFlush:
            case GlFunction::glFinish:
            case GlFunction::gluPerspective:
            case GlFunction::gluLookAt:
            case GlFunction::glCullFace:
                break;  // append() keeps none of these
        }
    }
}
