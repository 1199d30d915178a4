#pragma once
// What the page's stream pane lists: the calls of the frame's passes that are on, each pass as
// `gaveron-mesh trace SHAPE PASS X Y` prints it (the normal lines while Show Normal is on, then
// the surface while Wire or Fill is on: both send the surface's same calls, listed once), one
// pass after the other, so that the pane's text is those commands' outputs joined in that order.
// Nothing is kept of a stream: where each triangle's rows are, the rows the pane shows and the
// whole text are each made by having the primitive send the passes they are in again, outside
// any frame.
#include <string>
#include <vector>

#include "FrameSettings.h"
#include "OutputBuffer.h"
#include "Shape.h"
#include "TraceWriter.h"

struct PanePass {
    glrecorder::Pass pass;
    const char* word;  // gaveron-mesh trace's PASS for it
    bool (*isOn)(const FrameSettings& settings);
};

// The pane's passes, in the order the frame draws them.
inline constexpr PanePass kPanePasses[] = {
    {glrecorder::Pass::NormalLines, "normals", [](const FrameSettings& settings) { return settings.normals; }},
    {glrecorder::Pass::Surface, "draw",
     [](const FrameSettings& settings) { return settings.wireframe || settings.fill; }},
};

// Where the passes and the surface's triangles are among the pane's rows (numbered from 0).
struct PaneIndex {
    std::vector<const PanePass*> passes;  // the passes on, in order
    std::vector<long> passRows;           // how many rows each has
    // the first and the last row of each triangle of the surface, in the order sent: the
    // normals and vertices sent for it in a GL_TRIANGLES block, from the first call after the
    // triangle before it
    std::vector<long> triangleRows;
};

// The passes on with these settings, indexed; shape sends them at the shared counts.
void indexPane(Shape& shape, const FrameSettings& settings, PaneIndex& index);

// The pass on at that place among those on (from 0), or none.
const PanePass* passOn(const FrameSettings& settings, int place);

// Rows [first, first + count) of one pass (numbered from 0 in it) as the text form writes them,
// one a line; with decimals, each row's numbers in decimal instead (CallDecimals.h), an empty
// line for a row with none. Only that pass is sent.
void passRows(Shape& shape, const PanePass& pass, long first, long count, bool decimals, std::string& text);

// The pane's whole text, each pass on written by the trace writer, as the command writes it;
// false when a write fails.
bool writePane(Shape& shape, const FrameSettings& settings, int segmentsX, int segmentsY, OutputBuffer& out);
