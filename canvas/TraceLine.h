#pragma once
// The viewer's trace on standard output: one line an event, written as it is handled.
//
// Standard output may be a pipe whose reader has gone (gaveron | head -n 1) or a file that
// cannot grow (a full disk). The first line that cannot be written is reported once on
// standard error and ends the trace; the viewer itself goes on. A broken pipe reaches this as
// a failed write only when the process ignores SIGPIPE, as the viewer does from its start.

// Writes one trace line, formatted as by printf, unless the trace has ended.
void traceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
