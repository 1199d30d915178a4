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

// The canvas's drawing buffer at this size in device pixels: the program prints the viewer's
// "resize called" when it changes (not for the first size) and draws the next frame at it.
export function resizeCanvas(width, height) {
  Module._gaveron_resize_canvas(width, height);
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

// ---- the stream pane ----

// the commands whose outputs, one after the other, are the pane's text: "gaveron-mesh trace sphere normals 12 8"
export function streamCommands() {
  return lines(Module._gaveron_stream_commands());
}

// Where the pane's rows are: {passRows, triangleRows}, each pass's rows in order, and each
// triangle's first and last row (from 0), two numbers a triangle.
export function streamIndex() {
  var at = Module._gaveron_stream_index() >> 2;
  var passes = HEAP32[at];
  var passRows = Array.from(HEAP32.subarray(at + 1, at + 1 + passes));
  var triangles = HEAP32[at + 1 + passes];
  var start = at + 2 + passes;
  return { passRows: passRows, triangleRows: HEAP32.slice(start, start + 2 * triangles) };
}

// Rows [first, first + count) of the pass on at that place (from 0; numbered from 0 in it), as
// the text form writes them, or their numbers in decimal.
export function streamRows(pass, first, count, decimals) {
  var rows = UTF8ToString(Module._gaveron_stream_rows(pass, first, count, decimals ? 1 : 0)).split("\n");
  rows.pop();  // after the last line break
  return rows;
}

// The pane's whole text, as the trace writer writes it: {written, pieces}, its bytes in pieces.
export function streamText() {
  Module.streamPieces = [];
  var written = Module._gaveron_stream_write();
  var pieces = Module.streamPieces;
  Module.streamPieces = [];
  return { written: written === 1, pieces: pieces };
}

// ---- the triangle inspector ----

// The number (1 for the first sent) of the front-most of the first `shown` triangles at (x, y)
// of the canvas's drawing buffer, in its pixels from the top left; 0 where none is.
export function pickTriangle(x, y, shown) {
  return Module._gaveron_pick_triangle(x, y, shown);
}

// Selects and marks the triangle of that number, or clears the selection for 0; false when the
// surface has no triangle of that number.
export function selectTriangle(number) {
  return Module._gaveron_select_triangle(number) === 1;
}

// The selected triangle's number; 0 for none, also once the shape or its counts changed.
export function selectedTriangle() {
  return Module._gaveron_selected_triangle();
}

// The selected triangle's numbers (PageInspector.cpp), or null for none.
export function triangleNumbers() {
  return JSON.parse(UTF8ToString(Module._gaveron_triangle_numbers()));
}

// ---- the second view and the plot ----

// Shows or hides the second view (its canvas, #second-canvas, in the page); false when the
// browser gives it no WebGL2 context.
export function showSecondView(on) {
  return Module._gaveron_second_view_show(on ? 1 : 0) === 1;
}

// the second view's own counts
export function setSecondViewSegments(x, y) {
  Module._gaveron_second_view_segments(x, y);
}

// the digest of the surface the second view's next frame sends, "CALLHASH CALLS TEXTHASH"
export function secondViewDigest() {
  return UTF8ToString(Module._gaveron_second_view_digest());
}

// {type, x, y}: the primitive the panel shows and its counts
export function shownCounts() {
  var words = UTF8ToString(Module._gaveron_shown_counts()).split(" ").map(Number);
  return { type: words[0], x: words[1], y: words[2] };
}

// {triangles, chordError} of the primitive of that type at x by y, as texts, as gaveron-mesh
// stats prints them; null outside the panel's range
export function countFigures(type, x, y) {
  var words = UTF8ToString(Module._gaveron_count_figures(type, x, y)).split(" ");
  return words.length === 2 ? { triangles: words[0], chordError: words[1] } : null;
}

// ---- the figures and the colourings' legends ----

// The text `gaveron-mesh stats SHAPE X Y` prints for what is shown, welded within tolerance as
// `--weld TOL` welds (the text as typed; "" for stats's own weld); "" when refused, and
// statsRefusal() says why.
export function statsText(tolerance) {
  return Module.ccall("gaveron_stats_text", "string", ["string"], [tolerance]);
}

export function statsRefusal() {
  return UTF8ToString(Module._gaveron_stats_refusal());
}

// what render's caption says of the colours shown, or "" for the lit surface
export function colouringCaption() {
  return UTF8ToString(Module._gaveron_colouring_caption());
}

// the colours shown, each {colour: "#rrggbb", meaning}, in the legend's order; none when lit
export function colouringLegend() {
  return lines(Module._gaveron_colouring_legend()).map(function (line) {
    return { colour: "#" + line.slice(0, 6), meaning: line.slice(7) };
  });
}
