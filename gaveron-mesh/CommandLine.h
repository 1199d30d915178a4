#pragma once
// gaveron-mesh's command line as a table: each command names its words, its options, where its
// output goes and the function that runs it. CLI11 reads the command line against the table: the
// command, the options and their values (the next word, "--name=value", "-oFILE"), "--", and
// -h/--help anywhere before "--", which wins over any fault in the line. The usage lines and the
// help are made here from the table, as CLI11's formatter cannot write the usage the man page's
// synopsis holds ("SHAPE [SEGMENTS_X SEGMENTS_Y]", "[-o FILE [--force]]").
//
// A command line is COMMAND, then its words and options in any order. CLI11 places words by
// their position only, so the words are placed here by what they are: a shape's name is SHAPE,
// a pass's name PASS, and a word that starts as a number does the first of the counts still
// unfilled (so "sphere draw 3 4" and "draw 3 4 sphere" mean the same, the counts keeping their
// order). A word of a kind given already is named as given twice, one of a kind only other
// commands take as one this command does not take, and one of no kind by the first of the
// command's words still unfilled ("unknown shape 'teapot'").
#include <cstdio>
#include <string>
#include <vector>

#include "MeshRequest.h"

// Parses one word into the request: "" when it was taken, otherwise the complaint, which then
// names the word ("unknown shape 'teapot' (expected ...)"); it leaves the request alone then.
using WordParser = std::string (*)(const std::string& word, MeshRequest& request);
// Whether a word is of the word's kind, well written or not: a shape's name, a pass's name, a
// number ("3x" is a bad count, not an unknown shape).
using WordKind = bool (*)(const std::string& word);
// Parses the values of one use of an option (none for a flag), likewise.
using OptionParser = std::string (*)(const std::vector<std::string>& values, MeshRequest& request);

struct WordSpec {
    const char* name;  // as the usage shows it: "SHAPE"
    WordParser parse;
    WordKind isKind;
    bool optional;  // the optional words next to each other are given all together or not at all
    std::string help;
};

struct OptionSpec {
    const char* name;       // "--output"
    const char* shortName;  // "-o", or nullptr
    const char* values;     // the value names as the usage shows them, "FILE" or "X Y Z"; nullptr: a flag
    OptionParser parse;
    std::string help;
    const OptionSpec* needs = nullptr;  // meaningless without that one: "--force needs -o FILE"

    std::size_t valueCount() const;
    std::string synopsis() const;   // "-o FILE", "--rotate X Y Z", "--force"
    std::string shownName() const;  // as messages name it: "-o", "--rotate"
};

// Where a command's output goes. A command that writes a file takes -o FILE (or --output=FILE)
// and --force; binary output is refused to a terminal unless -o names where it goes.
enum class CommandOutput { StandardOutput, TextFile, BinaryFile };

// Runs the command into out, which is open and checked already. Returns "" when done, or what
// went wrong other than writing (the stream's own errors are found where it is committed).
using CommandRun = std::string (*)(const MeshRequest& request, std::FILE* out);

// Checks the request as a whole once every word and option is read: "" when it holds together,
// otherwise the usage error ("--color-by order does not go with --smooth").
using RequestCheck = std::string (*)(const MeshRequest& request);

struct CommandSpec {
    const char* name;
    std::string summary;  // one paragraph for --help, from the verb on: "prints the OpenGL calls ..."
    std::vector<const WordSpec*> words;
    std::vector<const OptionSpec*> options;  // its own; -o, --force and --help are added from output
    CommandOutput output;
    CommandRun run;
    RequestCheck check = nullptr;  // none: any combination of its words and options will do

    bool writesFile() const { return output != CommandOutput::StandardOutput; }
    bool isBinary() const { return output == CommandOutput::BinaryFile; }
};

using CommandTable = std::vector<CommandSpec>;

// The options every command that writes a file takes, and the one every command takes.
extern const OptionSpec kOutputOption;
extern const OptionSpec kForceOption;
extern const OptionSpec kHelpOption;

struct ParsedCommandLine {
    enum class Action { Run, CommandHelp, FullHelp, Version };
    Action action = Action::Run;
    const CommandSpec* command = nullptr;  // Run and CommandHelp; also with an error, when known
    MeshRequest request;
    std::string error;  // set when the words do not form a command line
};

ParsedCommandLine parseCommandLine(const CommandTable& table, const std::vector<std::string>& words);

// Every option the command takes, its own first, then -o and --force if it writes a file, then --help.
std::vector<const OptionSpec*> optionsOf(const CommandSpec& command);

// "obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [-o FILE [--force]]"
std::string synopsisOf(const CommandSpec& command);

// The line printed after an error: that command's usage, or the list of commands.
std::string usageLine(const CommandTable& table, const CommandSpec* command);

// COMMAND --help: its usage, its paragraph, its words and options.
std::string commandHelp(const CommandSpec& command);

// --help: the usage of every command, each one's paragraph, the words and options, the statuses.
std::string fullHelp(const CommandTable& table);
