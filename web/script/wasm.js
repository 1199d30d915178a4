// The page's calls into the program (the wasm and emscripten's Module), as functions of plain values.
//
// A feature asks the program through these and never through Module itself, so what the page
// needs of the program is listed here, beside web/CMakeLists.txt's list of the functions the
// program exports.

// what the program gives as text, one item a line
function lines(pointer) {
  return UTF8ToString(pointer).split("\n").filter(Boolean);
}

// the canvas the program draws on (page-pre.js sets it before the runtime starts)
export function canvas() {
  return Module.canvas;
}

// Runs start once the runtime is ready, after whatever was to run then before.
export function whenReady(start) {
  var previous = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (previous) previous();
    start();
  };
}

// Puts a value on Module, where page-pre.js (Module.logLine), the program's own JS and the
// page's tests (Module.downloadFile, ...) read it.
export function expose(name, value) {
  Module[name] = value;
}

// ---- the panel ----

// the program's description of its panel (sections of controls: kind, id, label, range, first value)
export function panelDescription() {
  return JSON.parse(UTF8ToString(Module._gaveron_panel_description()));
}

// A control moved to value: the program prints the viewer's trace line and draws the next frame.
export function setControl(id, value) {
  Module._gaveron_control(id, value);
}

// ---- the step-through and the colourings ----

// how many triangles the surface has at the panel's settings
export function surfaceTriangles() {
  return Module._gaveron_surface_triangles();
}

// the surface's first count triangles drawn, or all of it for -1
export function showTriangles(count) {
  Module._gaveron_show_triangles(count);
}

// the colourings' names, "lit" first, in the order colourBy numbers them
export function colourings() {
  return lines(Module._gaveron_colourings());
}

export function colourBy(index) {
  Module._gaveron_colour_by(index);
}

// why the panel's settings leave the colouring out, as render says it, or ""
export function colouringRefusal() {
  return UTF8ToString(Module._gaveron_colouring_refusal());
}

// ---- the canvas ----

// the next animation frame draws, whatever changed
export function drawOnNextFrame() {
  Module._gaveron_draw_on_next_frame();
}

// A key released: its place (KeyboardEvent.code) and the character it types unshifted, or 0.
export function keyReleased(code, character) {
  Module.ccall("gaveron_key_released", null, ["string", "number"], [code, character]);
}

// ---- downloads ----

// the export library's formats as "extension media-type command" lines, in its order
export function downloadFormats() {
  return lines(Module._gaveron_download_formats());
}

// the shown primitive's file name without its extension
export function downloadName() {
  return UTF8ToString(Module._gaveron_download_name());
}

// The shown primitive written in the format at that place: {written, pieces, parts}, the file's
// bytes as pieces, or for a package format its parts, each {name, pieces}, to be zipped. The
// program hands them over through Module.downloadPieces and Module.downloadParts as it writes.
export function download(index) {
  Module.downloadPieces = [];
  Module.downloadParts = [];
  var written = Module._gaveron_download(index);
  var pieces = Module.downloadPieces, parts = Module.downloadParts;
  Module.downloadPieces = [];
  Module.downloadParts = [];
  return { written: written, pieces: pieces, parts: parts };
}
