#pragma once
// Runs a command line against a command table: the usage errors (status 2), the help and the
// version, and for a command its output opened and checked first, then the command, then the
// output committed (status 1 with a message when any of that fails, running out of memory
// included: "out of memory (fewer segments need less)", with the command's lessMemory).
#include <string>
#include <vector>

#include "CommandTable.h"

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int runCommandLine(const CommandTable& table, const std::vector<std::string>& words, const char* version);
