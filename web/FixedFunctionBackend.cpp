/*
 * Turns the recorded GL calls into draws. State calls change the fields here, the matrix stacks or
 * the drawer, while vertices gather in pending, each with the normal and colour current when it
 * was sent. glEnd or a full buffer has flushBlock draw them under the state as it stands then, and
 * triangles are first sorted by facing into fills, outlines and marks. Lines that drawnLines
 * already knows are dropped on the way, so the record must be forgotten whenever the depths or the
 * viewport they were drawn under go.
 */
#include "FixedFunctionBackend.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "CallText.h"

namespace {

using glrecorder::Call;
using glrecorder::GlFunction;

// The least difference in window depth a 24-bit depth buffer tells apart: what one unit of
// polygon offset moves a polygon by.
constexpr float kDepthResolution = 1.0f / 16777216.0f;

// Arguments arrive as doubles, which hold any 32-bit value exactly, so enumerants and bit masks
// survive the trip and can be compared with the GL constants.
unsigned enumerant(double value) { return static_cast<unsigned>(value); }
float single(double value) { return static_cast<float>(value); }

// v with the normal and colour of the primitive's last vertex, which a flat-shaded outline or
// mark takes as the whole polygon does.
ShadedVertex shadedAs(const ShadedVertex& v, const ShadedVertex& last) {
    // Everything is taken from the last vertex first and only the position put back, so a field
    // added to ShadedVertex would follow the last vertex too.
    ShadedVertex out = last;
    std::memcpy(out.position, v.position, sizeof out.position);
    return out;
}

}  // namespace

void FixedFunctionBackend::onCall(const Call& call) {
    const double* a = call.arguments;
    switch (call.function) {
        case GlFunction::glBegin:
            begin(enumerant(a[0]));
            return;
        case GlFunction::glEnd:
            // The flush has to come before inBlock is cleared: flushBlock returns at once outside
            // a block, and the vertices gathered since the last full buffer would be lost.
            flushBlock();
            inBlock = false;
            return;
        case GlFunction::glVertex3f:
        case GlFunction::glVertex3d:
            vertex(single(a[0]), single(a[1]), single(a[2]), 1.0f);
            return;
        case GlFunction::glVertex4fv:
            vertex(single(a[0]), single(a[1]), single(a[2]), single(a[3]));
            return;
        case GlFunction::glNormal3f:
            for (int i = 0; i < 3; ++i) normal[i] = single(a[i]);
            return;
        case GlFunction::glColor3f:
            for (int i = 0; i < 3; ++i) colour[i] = single(a[i]);
            // glColor3f carries no alpha, and GL takes it as 1.
            colour[3] = 1.0f;
            return;
        case GlFunction::glPushMatrix:
        case GlFunction::glPopMatrix:
        case GlFunction::glLoadIdentity:
        case GlFunction::glMatrixMode:
        case GlFunction::glTranslatef:
        case GlFunction::glRotatef:
        case GlFunction::glScalef:
        case GlFunction::gluPerspective:
        case GlFunction::gluLookAt:
            // Refused means a push on a full stack, a pop of the last entry, or a matrix mode
            // other than modelview and projection. The stacks are then as they were before the
            // call.
            if (applyMatrixCall(matrices, call) == MatrixCall::Refused) unsupported(call);
            return;
        case GlFunction::glViewport:
            drawer.viewport(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
            // The viewport is no part of the transform number a line is noted under, so the same
            // ends under the same matrices would be taken for a repeat although they now land on
            // other pixels.
            drawnLines.forget();
            viewportWidth = single(a[2]);
            viewportHeight = single(a[3]);
            return;
        case GlFunction::glClearColor:
            drawer.clearColour(single(a[0]), single(a[1]), single(a[2]), single(a[3]));
            return;
        case GlFunction::glClear:
            drawer.clear(enumerant(a[0]) & GL_COLOR_BUFFER_BIT, enumerant(a[0]) & GL_DEPTH_BUFFER_BIT);
            // A clear of colour alone leaves the depths standing, so a repeated line would still
            // fail the test and the record stays right.
            if (enumerant(a[0]) & GL_DEPTH_BUFFER_BIT) drawnLines.forget();
            return;
        case GlFunction::glLightfv:
            light(call);
            return;
        case GlFunction::glColorMaterial:
            // Nothing is stored, since this one pairing is the only one accepted: whether colour
            // material is on is all the state there is.
            if (enumerant(a[0]) != GL_FRONT_AND_BACK || enumerant(a[1]) != GL_AMBIENT_AND_DIFFUSE) unsupported(call);
            return;
        case GlFunction::glEnable:
        case GlFunction::glDisable:
            enableCap(enumerant(a[0]), call.function == GlFunction::glEnable);
            // enableCap has to run first, as it sets the depthTest passed on here. The drawer is
            // told at once, whereas lighting, culling and the offsets are read when a block is
            // drawn.
            if (enumerant(a[0]) == GL_DEPTH_TEST) drawer.depthTest(depthTest);
            return;
        case GlFunction::glPolygonOffset:
            offsetFactor = single(a[0]);
            offsetUnits = single(a[1]);
            return;
        case GlFunction::glFrontFace:
            counterClockwise = enumerant(a[0]) != GL_CW;
            return;
        case GlFunction::glCullFace:
            cullFace(enumerant(a[0]));
            return;
        case GlFunction::glShadeModel:
            smooth = enumerant(a[0]) != GL_FLAT;
            return;
        case GlFunction::glPolygonMode:
            polygonMode(enumerant(a[0]), enumerant(a[1]));
            return;
        case GlFunction::glFlush:
            return;  // the browser shows the frame when the page's frame callback returns
        case GlFunction::glFinish:
            drawer.finish();
            return;
    }
}

void FixedFunctionBackend::begin(unsigned mode) {
    if (mode != GL_POINTS && mode != GL_LINES && mode != GL_TRIANGLES) {
        // The call is built again from the mode so that unsupported can print it. The block opens
        // all the same: its vertices are gathered and then dropped by the default case of
        // flushBlock.
        Call call{GlFunction::glBegin, 1, {double(mode)}};
        unsupported(call);
    }
    blockMode = mode;
    inBlock = true;
    pendingCount = 0;
}

void FixedFunctionBackend::vertex(float x, float y, float z, float w) {
    if (!inBlock) return;  // GL ignores a vertex outside glBegin/glEnd
    // There is room for one more: the buffer is flushed the moment it fills, so pendingCount is
    // below kBlockVertices here.
    ShadedVertex& v = pending[pendingCount++];
    v = ShadedVertex{{x, y, z, w}, {normal[0], normal[1], normal[2]}, {colour[0], colour[1], colour[2], colour[3]}};
    // 12288 vertices make 4096 whole triangles or 6144 whole lines, so a part never ends inside a
    // primitive. inBlock stays true, and the block goes on from an empty buffer.
    if (pendingCount == kBlockVertices) flushBlock();
}

void FixedFunctionBackend::flushBlock() {
    if (!inBlock) return;
    const ShadingState state = shadingState();
    switch (blockMode) {
        case GL_POINTS:
            drawer.polygonOffset(false, offsetFactor, offsetUnits);
            drawer.draw(DrawnPrimitive::Points, pending, pendingCount, state);
            break;
        case GL_LINES: {
            const int transform = lineTransform();
            int kept = 0;
            // An odd vertex at the end makes no line and is left out, as in GL. The lines kept are
            // moved to the front in place, which is sound because kept never passes i. With three
            // lines of which the second is a repeat, kept goes 2, 2, 4, and vertices 4 and 5 move
            // to places 2 and 3.
            for (int i = 0; i + 1 < pendingCount; i += 2) {
                if (drawnLines.drawnBefore(transform, pending[i], pending[i + 1], lighting)) continue;
                pending[kept++] = pending[i];
                pending[kept++] = pending[i + 1];
            }
            // Polygon offset is for polygons only, so it is switched off here whatever glEnable
            // has set; the points above do the same.
            drawer.polygonOffset(false, offsetFactor, offsetUnits);
            drawer.draw(DrawnPrimitive::Lines, pending, kept, state);
            break;
        }
        case GL_TRIANGLES:
            drawTriangles();
            break;
        default:
            break;  // reported at glBegin
    }
    pendingCount = 0;
}

// Puts each triangle that is not culled into one of three arrays by its face's mode, then draws
// the arrays one after the other: fills, outlines, marks. A triangle gives three vertices to a
// fill or to marks but six to an outline, two for each edge, which is why outlines has twice the
// room.
void FixedFunctionBackend::drawTriangles() {
    const glm::mat4 toClip = matrices.projection() * matrices.modelview();
    // an outline's edges carry its polygon's own offset, which tells them from any other line
    const int transform = offsetLine ? DrawnLines::kNoTransform : lineTransform();
    const bool outlining = frontMode == FaceMode::Line || backMode == FaceMode::Line;
    // One lookup for the whole block can spare a lookup for each edge below. Only the outlines are
    // skipped on a match; faces that are filled or marked go on as usual.
    const bool outlinedAlready = outlining && drawnLines.outlinedBefore(transform, pending, pendingCount);
    int filledCount = 0;
    int outlineCount = 0;
    int markCount = 0;
    // One or two vertices left over at the end make no triangle and are dropped, as GL does.
    for (int i = 0; i + 2 < pendingCount; i += 3) {
        const ShadedVertex* t = pending + i;
        const float winding = windingOnScreen(toClip, glm::make_vec4(t[0].position), glm::make_vec4(t[1].position),
                                              glm::make_vec4(t[2].position));
        const bool front = facesFront(winding, counterClockwise);
        // The last comparison covers both single faces. With GL_FRONT it is true for a front face;
        // with GL_BACK the left side is false, so it is true for a back face.
        if (cullFaces && (culledFaces == GL_FRONT_AND_BACK || (culledFaces == GL_FRONT) == front)) continue;
        switch (front ? frontMode : backMode) {
            case FaceMode::Fill:
                for (int k = 0; k < 3; ++k) filled[filledCount++] = t[k];
                break;
            case FaceMode::Line: {
                if (outlinedAlready) break;
                const float offset = offsetLine ? lineOffset(toClip, t) : 0.0f;
                for (int k = 0; k < 3; ++k) {
                    const ShadedVertex& from = t[k];
                    const ShadedVertex& to = t[(k + 1) % 3];
                    // Under flat shading GL gives the whole triangle the colour of its third
                    // vertex. Without the copy, a line would go by its own ends: the edge from 0
                    // to 1 would not show the colour of vertex 2.
                    const ShadedVertex start = smooth ? from : shadedAs(from, t[2]);
                    const ShadedVertex end = smooth ? to : shadedAs(to, t[2]);
                    if (drawnLines.drawnBefore(transform, start, end, lighting)) continue;
                    // outlineOffsets runs in step with outlines, one entry a vertex. Both ends
                    // take the same offset, so the edge is shifted in depth without being tilted.
                    outlineOffsets[outlineCount] = offset;
                    outlines[outlineCount++] = start;
                    outlineOffsets[outlineCount] = offset;
                    outlines[outlineCount++] = end;
                }
                break;
            }
            case FaceMode::Point:
                for (int k = 0; k < 3; ++k) marks[markCount++] = smooth ? t[k] : shadedAs(t[k], t[2]);
                break;
        }
    }
    // The record claims every edge of the block, so it is made only if both faces are outlined and
    // nothing is culled. A triangle that was filled or left out would otherwise count as outlined,
    // and its edges would be missing later. Edges skipped as repeats are no obstacle, since they
    // have been drawn before.
    if (frontMode == FaceMode::Line && backMode == FaceMode::Line && !cullFaces && !outlinedAlready) {
        drawnLines.noteOutlined(transform, pending, pendingCount);
    }
    const ShadingState state = shadingState();
    drawer.polygonOffset(offsetFill, offsetFactor, offsetUnits);
    drawer.draw(DrawnPrimitive::Triangles, filled, filledCount, state);
    drawer.polygonOffset(false, offsetFactor, offsetUnits);  // the outlines carry their own offset
    // With the line offset off, every entry would be 0, so no array is passed.
    drawer.draw(DrawnPrimitive::Lines, outlines, outlineCount, state, offsetLine ? outlineOffsets : nullptr);
    drawer.draw(DrawnPrimitive::Points, marks, markCount, state);
}

// What polygon offset adds to the window depth of a polygon's edges, as GL works it out for the
// polygon: factor times its greatest depth slope in window coordinates, plus units times the
// depth buffer's resolution. A polygon seen edge-on has no slope to measure and takes the units
// alone.
float FixedFunctionBackend::lineOffset(const glm::mat4& toClip, const ShadedVertex* triangle) const {
    glm::vec3 window[3];
    for (int k = 0; k < 3; ++k) {
        const glm::vec4 clip = toClip * glm::make_vec4(triangle[k].position);
        // Only differences between corners are used below, so the viewport's origin and the half
        // added to depth are left out. The factor 0.5 is there because normalised coordinates run
        // from -1 to 1, a span of 2, over the viewport and the depth range.
        window[k] = glm::vec3(clip.x / clip.w * 0.5f * viewportWidth, clip.y / clip.w * 0.5f * viewportHeight,
                              clip.z / clip.w * 0.5f);
    }
    const glm::vec3 e1 = window[1] - window[0];
    const glm::vec3 e2 = window[2] - window[0];
    const float area = e1.x * e2.y - e2.x * e1.y;
    float slope = 0.0f;
    if (area != 0.0f) {
        // Solves the triangle's plane for the change of depth per pixel in x and in y. For e1 =
        // (10, 0, 0.1) and e2 = (0, 10, 0.2), area is 100, dzdx 0.01 and dzdy 0.02, so slope is
        // 0.02.
        const float dzdx = (e1.z * e2.y - e2.z * e1.y) / area;
        const float dzdy = (e2.z * e1.x - e1.z * e2.x) / area;
        slope = std::fmax(std::fabs(dzdx), std::fabs(dzdy));
    }
    return offsetFactor * slope + offsetUnits * kDepthResolution;
}

// The transform the lines drawn now are told apart by, when the depth test will hide their
// repeats; none while it is off, as a line drawn then leaves no depth.
int FixedFunctionBackend::lineTransform() {
    return depthTest ? drawnLines.transformOf(matrices.modelview(), matrices.projection()) : DrawnLines::kNoTransform;
}

ShadingState FixedFunctionBackend::shadingState() const {
    ShadingState state{};
    std::memcpy(state.modelview, glm::value_ptr(matrices.modelview()), sizeof state.modelview);
    std::memcpy(state.projection, glm::value_ptr(matrices.projection()), sizeof state.projection);
    // The inverse transpose keeps normals at right angles to their surface under an uneven scale:
    // scaling x by 2 scales the normal's x by 0.5.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrices.modelview())));
    std::memcpy(state.normalMatrix, glm::value_ptr(normalMatrix), sizeof state.normalMatrix);
    state.lighting = lighting;
    state.light0 = light0;
    state.colourMaterial = colourMaterial;
    state.normalize = normalize;
    state.flat = !smooth;
    std::memcpy(state.lightAmbient, lightAmbient, sizeof lightAmbient);
    std::memcpy(state.lightDiffuse, lightDiffuse, sizeof lightDiffuse);
    std::memcpy(state.lightPosition, lightPosition, sizeof lightPosition);
    return state;
}

void FixedFunctionBackend::enableCap(unsigned cap, bool on) {
    switch (cap) {
        case GL_LIGHTING:
            lighting = on;
            return;
        case GL_LIGHT0:
            light0 = on;
            return;
        case GL_COLOR_MATERIAL:
            colourMaterial = on;
            return;
        case GL_NORMALIZE:
            normalize = on;
            return;
        case GL_DEPTH_TEST:
            depthTest = on;
            return;
        case GL_POLYGON_OFFSET_FILL:
            offsetFill = on;
            return;
        case GL_POLYGON_OFFSET_LINE:
            // Kept apart from the fill's flag because the two take different ways: the fill's
            // offset is left to the drawer, the outline's is worked out for each triangle in
            // lineOffset.
            offsetLine = on;
            return;
        case GL_CULL_FACE:
            cullFaces = on;
            return;
        default: {
            Call call{on ? GlFunction::glEnable : GlFunction::glDisable, 1, {double(cap)}};
            unsupported(call);
            return;
        }
    }
}

void FixedFunctionBackend::light(const Call& call) {
    const double* a = call.arguments;
    // Stays null for another light or a parameter not listed, and that is what sends the call to
    // unsupported below.
    float* target = nullptr;
    if (enumerant(a[0]) == GL_LIGHT0) {
        switch (enumerant(a[1])) {
            case GL_AMBIENT:
                target = lightAmbient;
                break;
            case GL_DIFFUSE:
                target = lightDiffuse;
                break;
            case GL_POSITION:
                target = lightPosition;
                break;
            case GL_SPECULAR:
                return;  // the material's specular is black: light 0's has no effect
            default:
                break;
        }
    }
    if (!target) {
        unsupported(call);
        return;
    }
    // The first two arguments are the light and the parameter, so the four values start at index
    // 2.
    for (int i = 0; i < 4; ++i) target[i] = single(a[2 + i]);
    if (target == lightPosition) {
        // GL keeps the position in eye coordinates, through the modelview current now
        const glm::vec4 eye = matrices.modelview() * glm::make_vec4(lightPosition);
        // The position is replaced by its eye coordinates, so later matrix calls do not move the
        // light. A position with w = 0 is a direction and takes no translation: (0, 0, 1, 0) under
        // a shift of -5 in z stays as it is.
        std::memcpy(lightPosition, glm::value_ptr(eye), sizeof lightPosition);
    }
}

void FixedFunctionBackend::polygonMode(unsigned face, unsigned mode) {
    FaceMode faceMode = FaceMode::Fill;
    if (mode == GL_POINT) {
        faceMode = FaceMode::Point;
    } else if (mode == GL_LINE) {
        faceMode = FaceMode::Line;
    } else if (mode != GL_FILL) {
        Call call{GlFunction::glPolygonMode, 2, {double(face), double(mode)}};
        unsupported(call);
        return;
    }
    // GL_FRONT_AND_BACK passes both tests and sets both faces. An unknown mode has returned by
    // now, leaving both as they were.
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) frontMode = faceMode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) backMode = faceMode;
}

void FixedFunctionBackend::cullFace(unsigned face) {
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        Call call{GlFunction::glCullFace, 1, {double(face)}};
        unsupported(call);  // GL refuses it and keeps the faces it culled
        return;
    }
    culledFaces = face;
}

void FixedFunctionBackend::unsupported(const Call& call) {
    // One flag for each GL function, not for each value: after one unknown capability given to
    // glEnable, a different one is ignored without a message, while glDisable still has a message
    // of its own.
    bool& once = reported[static_cast<int>(call.function)];
    if (once) return;
    once = true;
    // The extra character is for the terminator, written where appendCallText says the text ends.
    char text[glrecorder::kCallTextMax + 1];
    *glrecorder::appendCallText(text, call) = '\0';
    std::fprintf(stderr, "not drawn as GL would: %s\n", text);
}
