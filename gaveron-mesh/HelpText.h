#pragma once
// The prose of gaveron-mesh's help that belongs to no entry of the table: how words and options
// are given, how a number is written, the exit statuses and the line that lists the commands;
// each sentence filled in with the names of what it speaks of. CommandHelp.cpp says which apply.
#include <string>
#include <vector>

#include "CommandTable.h"

// "Words and options may come in any order after the command, up to --, ...".
extern const char* const kOrderNote;

// How an option's value is given: the next word, after '=', or in a one-letter option's word, as
// the example (an option with a one-letter name and one value, -o FILE) shows.
std::string attachedValueNote(const OptionEntry& example);

// The one rule for numbers, then what a value that may go on past its integer part may add
// ("--scale's S may go on with a point and digits (0.5)."; "" for one that may not), and that a
// number is judged as written.
extern const char* const kNumberRule;
std::string goesOnNote(const OptionEntry& option);
extern const char* const kJudgedAsWritten;

extern const char* const kExitStatusNote;

// The line printed after an error without a command: "COMMAND ... (COMMAND trace, ...)".
std::string commandsLine(const std::vector<std::string>& names);
