/*
 * Requests a context with fixed attributes and makes it current, so later GL calls draw on that
 * canvas until another context is made current.
 */
#include "PageContext.h"

#include <cstdio>

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE makePageContext(const char* selector) {
    EmscriptenWebGLContextAttributes attributes;
    // Fills in the defaults, so it must precede the assignments below or it would overwrite them.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = true;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;             // the viewer's context has no multisampling
    attributes.preserveDrawingBuffer = true;  // so the picture can be read back between frames
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attributes);
    // A failed creation gives zero or a negative code, and || then skips the second call.
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "this browser gives no WebGL2 context\n");
        return 0;
    }
    return context;
}
