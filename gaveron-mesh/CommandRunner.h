#pragma once
// Runs a command line against a command table: the usage errors (status 2), the help and the
// version, and for a command its output opened and checked first, then the command, then the
// output committed (status 1 with a message when any of that fails, running out of memory
// included).
#include <string>
#include <vector>

#include "CommandLine.h"

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The reason given when a command runs out of memory.
extern const char* const kOutOfMemory;

int runCommandLine(const CommandTable& table, const std::vector<std::string>& words, const char* version);
