#pragma once
// The table of gaveron-mesh's commands. A command joins with one entry: its name, its paragraph
// for --help, its words and options, where its output goes, and the function that runs it.
#include "CommandLine.h"

const CommandTable& meshCommands();
