#pragma once
// The page's WebGL2 contexts, made alike on each of its canvases: the page's canvas and the
// second view's.
#include <emscripten/html5.h>

#include "PageCanvasSize.h"  // kCanvasSelector

inline constexpr const char* kSecondCanvasSelector = "#second-canvas";

// A WebGL2 context on the canvas the selector names, made current; 0 (with a line on stderr)
// when the browser gives none.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE makePageContext(const char* selector);
