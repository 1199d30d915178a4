#pragma once
// The usage lines and the help, made from the table of commands (CommandTable.h) and the help's
// prose (HelpText.h): each command's help from its own words and options alone, so that it names
// nothing another command takes; the usage lines are the man page's synopsis
// ("SHAPE [SEGMENTS_X SEGMENTS_Y]", "[-o FILE [--force]]").
#include <string>

#include "CommandTable.h"

// "obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [-o FILE [--force]]"
std::string synopsisOf(const CommandEntry& command);

// The line printed after an error: that command's usage, or the list of commands.
std::string usageLine(const CommandTable& table, const CommandEntry* command);

// COMMAND --help: its usage, its paragraph, its words and options, the notes that apply to them.
std::string commandHelp(const CommandEntry& command);

// --help: the usage of every command, each one's paragraph, the words and options, the statuses.
std::string fullHelp(const CommandTable& table);
