#pragma once
// The table of gaveron-mesh's commands. A command joins with one entry: its name, its paragraph
// for --help, its words and options bound to its own request, what its output is, what needs
// less memory, and the function that runs it (MeshCommands.cpp; render's in RenderArguments.cpp).
#include "CommandTable.h"

const CommandTable& meshCommands();
