#pragma once
// `gaveron-mesh render`'s entry in the table of commands: a primitive, its counts and the
// viewer's panel settings, each checked against the panel's own ranges and read into render's
// own request (RenderRequest.h), so that every picture asked for is one the canvas can show.
#include "CommandTable.h"

CommandEntry renderCommand();
