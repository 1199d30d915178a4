#pragma once
// gaveron-mesh's command line, read against its table of commands (CommandTable.h).
//
// A command line is COMMAND, then its words and options in any order, up to "--", after which
// every word is a word. An option is a word that starts with "--" and a character other than '-'
// ("--output", "--output=FILE": its first value after '=', even an empty one), or with '-' and a
// character that is neither '-' nor a digit ("-o", "-oFILE": the rest of the word its first
// value, '=' included, as getopt has it); "-" alone and a word that starts as a negative number
// does ("-3") are words. An option's other values are the words that follow it, up to one that is
// an option itself, "--" or "++" ("-o --force" is a FILE left out, not a file named --force); a
// "--" right after values taken from the words that follow ends those values, not the options
// ("--scale 2 -- 3 4 -o x").
//
// -h, --help and --version are read first, anywhere before "--", and win over any fault in the
// line (--version over --help); --help asks for the help of the command named, or of them all.
// The command is the first word that names one; a word or option before it is refused, and so is
// whatever follows "++" among the command's words, which ends them.
//
// The faults are said in this order: no command; an option the command does not take; a word
// that is no command's; the words, placed by what they are (WordPlacement.h); then the options,
// read in the order the command lists them, each named as it was typed ("-o", "--output", or
// "--output=" for a value left empty after '='); last the request as a whole. -o FILE and
// --force go to the output asked for, every other word and option into the command's own
// request.
#include <memory>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "OutputRules.h"

struct ParsedCommandLine {
    enum class Action { Run, CommandHelp, FullHelp, Version };
    Action action = Action::Run;
    const CommandEntry* command = nullptr;  // Run and CommandHelp; also with an error, when known
    OutputRequest output;                   // Run: -o FILE and --force, and the command's kind of output
    std::unique_ptr<CommandCall> call;      // Run: the command's request as the words and options gave it
    std::string error;                      // set when the words do not form a command line

    // The command's request, when it is a Request; nullptr otherwise.
    template <class Request>
    const Request* requestOf() const {
        const auto* requested = dynamic_cast<const RequestCall<Request>*>(call.get());
        return requested ? &requested->request() : nullptr;
    }
};

ParsedCommandLine parseCommandLine(const CommandTable& table, const std::vector<std::string>& words);
