/*
 * Draws batches of vertices through WebGL2 with a shader pair that computes the fixed-function
 * lighting. start has to succeed before draw: it links the program, looks up the uniforms and
 * records the vertex layout in a vertex array, and leaves program, vertex array and vertex buffer
 * bound. draw relies on those bindings; it sends the whole ShadingState and the vertices afresh
 * each time, so no shading carries over from the draw before. Viewport, clear colour, depth test
 * and polygon offset are instead kept by the context until they are set again.
 */
#include "WebGl2Drawer.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstddef>
#include <cstdio>

namespace {

// GL 1.x's lighting for one directional or positional light without attenuation or specular
// (the material's specular is GL's default black), the scene's ambient at GL's default 0.2.
constexpr const char* kVertexShader = R"(#version 300 es
in vec4 position;
in vec3 normal;
in vec4 colour;
in float depthOffset;  // in window depth, from 0 to 1; 0 for a draw without offsets
uniform mat4 modelview;
uniform mat4 projection;
uniform mat3 normalMatrix;
uniform bool lighting;
uniform bool light0;
uniform bool colourMaterial;
uniform bool normalizeNormal;
uniform vec4 lightAmbient;
uniform vec4 lightDiffuse;
uniform vec4 lightPosition;
out vec4 smoothColour;
flat out vec4 flatColour;
const vec4 kSceneAmbient = vec4(0.2, 0.2, 0.2, 1.0);
const vec4 kDefaultAmbient = vec4(0.2, 0.2, 0.2, 1.0);
const vec4 kDefaultDiffuse = vec4(0.8, 0.8, 0.8, 1.0);
void main() {
    vec4 eye = modelview * position;
    gl_Position = projection * eye;
    gl_Position.z += 2.0 * depthOffset * gl_Position.w;  // window depth is half the normalised depth, plus 0.5
    vec4 lit = colour;
    if (lighting) {
        vec4 ambient = colourMaterial ? colour : kDefaultAmbient;
        vec4 diffuse = colourMaterial ? colour : kDefaultDiffuse;
        vec3 n = normalMatrix * normal;
        if (normalizeNormal) n = normalize(n);
        vec3 rgb = ambient.rgb * kSceneAmbient.rgb;
        if (light0) {
            vec3 toLight = lightPosition.w == 0.0 ? lightPosition.xyz
                                                  : lightPosition.xyz / lightPosition.w - eye.xyz / eye.w;
            float facing = max(dot(n, normalize(toLight)), 0.0);
            rgb += ambient.rgb * lightAmbient.rgb + facing * diffuse.rgb * lightDiffuse.rgb;
        }
        lit = vec4(clamp(rgb, 0.0, 1.0), diffuse.a);
    }
    smoothColour = lit;
    flatColour = lit;
}
)";

// Both colours arrive and a uniform picks one, so flat and smooth shading share a program. A flat
// input takes the value of the primitive's last vertex in WebGL2, which is the vertex GL 1.x uses
// for separate lines and triangles. The precision line is required: GLSL ES gives fragment shaders
// no default for float.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 smoothColour;
flat in vec4 flatColour;
uniform bool flatShading;
out vec4 fragment;
void main() { fragment = flatShading ? flatColour : smoothColour; }
)";

// The order has to match enum Uniform, since start stores the location of name i in uniforms[i]
// and draw reads it back by enumerator. There are 11 names, and the uniforms array has room for
// 12.
constexpr const char* kUniformNames[] = {"modelview",    "projection",     "normalMatrix",    "lighting",
                                         "light0",       "colourMaterial", "normalizeNormal", "lightAmbient",
                                         "lightDiffuse", "lightPosition",  "flatShading"};
enum Uniform {
    kModelview,
    kProjection,
    kNormalMatrix,
    kLighting,
    kLight0,
    kColourMaterial,
    kNormalize,
    kLightAmbient,
    kLightDiffuse,
    kLightPosition,
    kFlatShading,
};

// Returns 0 on failure, a name GL never gives to a shader, so start can test for it. The log is
// cut to the buffer's size and still ends in a null.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint compiled = 0;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024];
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader does not compile: %s\n", log);
        return 0;
    }
    return shader;
}

GLenum modeOf(DrawnPrimitive primitive) {
    switch (primitive) {
        case DrawnPrimitive::Points:
            return GL_POINTS;
        case DrawnPrimitive::Lines:
            return GL_LINES;
        case DrawnPrimitive::Triangles:
            return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

// GL takes an attribute's offset in the bound buffer in the place of a pointer.
const void* bufferOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr): GL's own form
}

}  // namespace

bool WebGl2Drawer::start() {
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Tested only after both are compiled, so that errors in both shaders are reported in one run.
    if (!vertexShader || !fragmentShader) return false;
    program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertexShader);
    emscripten_glAttachShader(program, fragmentShader);
    // Attribute locations take effect at the next link, so they are bound before it. The numbers 0
    // to 3 are the ones the pointers below use.
    emscripten_glBindAttribLocation(program, 0, "position");
    emscripten_glBindAttribLocation(program, 1, "normal");
    emscripten_glBindAttribLocation(program, 2, "colour");
    emscripten_glBindAttribLocation(program, 3, "depthOffset");
    emscripten_glLinkProgram(program);
    GLint linked = 0;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "shader program does not link\n");
        return false;
    }
    emscripten_glUseProgram(program);
    for (int i = 0; i < static_cast<int>(sizeof kUniformNames / sizeof kUniformNames[0]); ++i) {
        // A uniform that the linker dropped gets location -1, and setting that location does
        // nothing.
        uniforms[i] = emscripten_glGetUniformLocation(program, kUniformNames[i]);
    }

    // The vertex array records each attribute's pointer together with the buffer bound when the
    // pointer is set. It stays bound, so draw need not describe the layout again.
    emscripten_glGenVertexArrays(1, &vertexArray);
    emscripten_glBindVertexArray(vertexArray);
    emscripten_glGenBuffers(1, &buffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The vertices are interleaved: 11 floats make a stride of 44 bytes, with the normal at byte
    // 16 and the colour at byte 28.
    const GLsizei stride = sizeof(ShadedVertex);
    emscripten_glEnableVertexAttribArray(0);
    emscripten_glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(ShadedVertex, position)));
    emscripten_glEnableVertexAttribArray(1);
    emscripten_glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(ShadedVertex, normal)));
    emscripten_glEnableVertexAttribArray(2);
    emscripten_glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(ShadedVertex, colour)));
    emscripten_glGenBuffers(1, &offsetBuffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, offsetBuffer);
    // This pointer refers to offsetBuffer, bound just above; nullptr here means offset 0 in that
    // buffer. The array is left disabled until a draw brings offsets.
    emscripten_glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
    emscripten_glVertexAttrib1f(3, 0.0f);  // while its array is off
    // draw uploads its vertices to whatever is bound here, so the vertex buffer has to be the one
    // left bound.
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    return true;
}

void WebGl2Drawer::viewport(int x, int y, int width, int height) { emscripten_glViewport(x, y, width, height); }

void WebGl2Drawer::clearColour(float r, float g, float b, float a) { emscripten_glClearColor(r, g, b, a); }

void WebGl2Drawer::clear(bool colour, bool depth) {
    // With both flags false the mask is 0 and nothing is cleared.
    emscripten_glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void WebGl2Drawer::depthTest(bool on) {
    if (on) {
        emscripten_glEnable(GL_DEPTH_TEST);
    } else {
        emscripten_glDisable(GL_DEPTH_TEST);
    }
}

void WebGl2Drawer::polygonOffset(bool on, float factor, float units) {
    if (on) {
        emscripten_glEnable(GL_POLYGON_OFFSET_FILL);
    } else {
        emscripten_glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Set even when the offset is off: GL keeps the values and applies them only while the offset
    // is enabled, and then only to triangles.
    emscripten_glPolygonOffset(factor, units);
}

void WebGl2Drawer::finish() {
    unsigned char pixel[4];
    emscripten_glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // returns when the drawing is done
}

void WebGl2Drawer::draw(DrawnPrimitive primitive, const ShadedVertex* vertices, int count, const ShadingState& state,
                        const float* depthOffsets) {
    if (count == 0) return;
    // GL_FALSE means no transposing, as the matrices are already column-major.
    emscripten_glUniformMatrix4fv(uniforms[kModelview], 1, GL_FALSE, state.modelview);
    emscripten_glUniformMatrix4fv(uniforms[kProjection], 1, GL_FALSE, state.projection);
    emscripten_glUniformMatrix3fv(uniforms[kNormalMatrix], 1, GL_FALSE, state.normalMatrix);
    emscripten_glUniform1i(uniforms[kLighting], state.lighting);
    emscripten_glUniform1i(uniforms[kLight0], state.light0);
    emscripten_glUniform1i(uniforms[kColourMaterial], state.colourMaterial);
    emscripten_glUniform1i(uniforms[kNormalize], state.normalize);
    emscripten_glUniform4fv(uniforms[kLightAmbient], 1, state.lightAmbient);
    emscripten_glUniform4fv(uniforms[kLightDiffuse], 1, state.lightDiffuse);
    emscripten_glUniform4fv(uniforms[kLightPosition], 1, state.lightPosition);
    emscripten_glUniform1i(uniforms[kFlatShading], state.flat);
    // New data does not disturb the recorded pointer, which names the buffer and not its storage.
    // The vertex buffer is bound again before the upload below, or the vertices would replace the
    // offsets.
    if (depthOffsets) {
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, offsetBuffer);
        emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(float)), depthOffsets,
                                GL_STREAM_DRAW);
        emscripten_glEnableVertexAttribArray(3);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    } else {
        // With the array off, each vertex reads the constant 0 set in start. Left on, it would
        // apply the offsets of an earlier draw, and might hold fewer than count.
        emscripten_glDisableVertexAttribArray(3);
    }
    // Each upload gives the buffer new storage, so draws already issued keep the vertices they
    // were given.
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ShadedVertex)), vertices,
                            GL_STREAM_DRAW);
    emscripten_glDrawArrays(modeOf(primitive), 0, count);
}
