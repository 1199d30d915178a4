// The page's stream pane, from the program: the commands its text is the output of, where its
// passes and triangles are, the rows in view, and the whole text for copying and downloading,
// handed to the script in pieces as the trace writer's buffer fills (StreamPane.h). Each is made
// when the script asks, outside any frame.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>  // fopencookie: em++, as g++, defines _GNU_SOURCE for C++
#include <string>

#include "PageCanvas.h"
#include "PrimitiveCatalog.h"
#include "StreamPane.h"

// Appends size bytes at bytes to the text the script is collecting.
EM_JS(void, gaveron_stream_piece, (const char* bytes, int size),
      { Module.streamPieces.push(HEAPU8.slice(bytes, bytes + size)); });

namespace {

ssize_t handOn(void*, const char* bytes, size_t size) {
    gaveron_stream_piece(bytes, static_cast<int>(size));
    return static_cast<ssize_t>(size);
}

Shape& shownShape() {
    PageCanvas& canvas = pageCanvas();
    return primitiveKindOf(canvas.shapeType())->in(canvas.primitives());
}

}  // namespace

extern "C" {

// The commands whose outputs, one after the other, are the pane's text, one a line:
// "gaveron-mesh trace sphere normals 12 8".
EMSCRIPTEN_KEEPALIVE const char* gaveron_stream_commands() {
    static std::string text;
    const PageCanvas& canvas = pageCanvas();
    text.clear();
    for (const PanePass& pass : kPanePasses) {
        if (!pass.isOn(canvas.settings)) continue;
        text += std::string("gaveron-mesh trace ") + primitiveKindOf(canvas.shapeType())->name + " " + pass.word + " " +
                std::to_string(canvas.segmentsX) + " " + std::to_string(canvas.segmentsY) + "\n";
    }
    return text.c_str();
}

// Where the pane's rows are, as 32-bit numbers: how many passes are on, each one's rows, how
// many triangles the surface has, then each triangle's first and last row.
EMSCRIPTEN_KEEPALIVE const std::int32_t* gaveron_stream_index() {
    static PaneIndex index;
    static std::vector<std::int32_t> numbers;
    indexPane(shownShape(), pageCanvas().settings, index);
    numbers.clear();
    numbers.push_back(static_cast<std::int32_t>(index.passes.size()));
    for (long rows : index.passRows) numbers.push_back(static_cast<std::int32_t>(rows));
    numbers.push_back(static_cast<std::int32_t>(index.triangleRows.size() / 2));
    for (long row : index.triangleRows) numbers.push_back(static_cast<std::int32_t>(row));
    return numbers.data();
}

// Rows [first, first + count) of the pass on at that place (from 0), one a line, as the text
// form writes them, or their numbers in decimal; nothing for no such pass.
EMSCRIPTEN_KEEPALIVE const char* gaveron_stream_rows(int place, double first, double count, int decimals) {
    static std::string text;
    text.clear();
    const PanePass* pass = passOn(pageCanvas().settings, place);
    if (pass) passRows(shownShape(), *pass, static_cast<long>(first), static_cast<long>(count), decimals != 0, text);
    return text.c_str();
}

// The pane's whole text into Module.streamPieces: 1 when written.
EMSCRIPTEN_KEEPALIVE int gaveron_stream_write() {
    std::FILE* pieces = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, handOn, nullptr, nullptr});
    if (pieces == nullptr) return 0;
    bool written = false;
    {
        OutputBuffer out(pieces);
        const PageCanvas& canvas = pageCanvas();
        written = writePane(shownShape(), canvas.settings, canvas.segmentsX, canvas.segmentsY, out);
        written = out.flush() && written;
    }
    std::fclose(pieces);
    return written ? 1 : 0;
}

}  // extern "C"
