#pragma once
// gaveron-mesh's command line: what a command line can ask for (MeshRequest), the table of commands
// CLI11 reads it against and the help made from that table (CommandLine.cpp), the words and
// options of the commands and the one way every number is written (MeshArguments.cpp), the table
// itself (MeshCommands.cpp), and the run of one command line (CommandRunner.cpp). render's own
// words and options are in RenderArguments.h.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PrimitiveCatalog.h"
#include "RenderRequest.h"

struct MeshFormat;

// Everything a gaveron-mesh command line can ask for, filled in word by word by the parsers of
// the command's words and options (below) and read by the command that runs.

constexpr int kDefaultSegmentCount = 10;

enum class MeshPass { Draw, Normals };

struct MeshRequest {
    const PrimitiveKind* shape = nullptr;   // SHAPE
    MeshPass pass = MeshPass::Draw;         // PASS (trace)
    int segmentsX = kDefaultSegmentCount;   // SEGMENTS_X
    int segmentsY = kDefaultSegmentCount;   // SEGMENTS_Y
    bool normalLines = false;               // --normals (the formats that keep them): the normal lines as well
    bool indexed = false;                   // --indexed (the formats with optional indices): each distinct vertex once
    std::optional<double> weldTolerance;    // --weld TOL (exports, stats): positions within TOL one point
    bool zUp = false;                       // --up z (the formats that may stand either way): +Y turned to +Z
    std::optional<double> unitMillimetres;  // --unit-mm MM (exports): one model unit is MM millimetres
    bool json = false;                      // --json (stats)
    std::string outputPath;                 // -o FILE; empty: standard output, as "-" is
    bool force = false;                     // --force: an existing FILE may be replaced
    bool outputIsFile = false;              // set once the output is open: it is a file made or replaced
    RenderRequest picture;                  // render: the panel's settings, the size and the colouring
};

// gaveron-mesh's command line as a table: each command names its words, its options, what its
// output is and the function that runs it. CLI11 reads the command line against the table: the
// command, the options and their values (the next word, "--name=value", "-oFILE"), "--", and
// -h/--help and --version anywhere before "--", which win over any fault in the line (--version
// over --help). The usage lines and the help are made here from the table, as CLI11's formatter
// cannot write the usage the man page's synopsis holds ("SHAPE [SEGMENTS_X SEGMENTS_Y]",
// "[-o FILE [--force]]").
//
// A command line is COMMAND, then its words and options in any order. CLI11 places words by
// their position only, so the words are placed here by what they are: a shape's name is SHAPE,
// a pass's name PASS, and a word that starts as a number does the first of the counts still
// unfilled (so "sphere draw 3 4" and "draw 3 4 sphere" mean the same, the counts keeping their
// order). A word of a kind given already is named as given twice, and one of a kind only other
// commands take as one this command does not take. A word of no kind is a misspelt name when it
// is near one the command takes ("unknown shape 'cub' (did you mean 'cube'?)"), else one the
// first name still wanted names ("unknown shape 'teapot'"), else an unknown word, said with the
// kinds of word the command takes.

// Parses one word into the request: "" when it was taken, otherwise the complaint, which then
// names the word ("unknown shape 'teapot' (expected ...)"); it leaves the request alone then.
using WordParser = std::string (*)(const std::string& word, MeshRequest& request);
// Whether a word is of the word's kind, well written or not: a shape's name, a pass's name, a
// number ("3x" is a bad count, not an unknown shape).
using WordKind = bool (*)(const std::string& word);
// Parses the values of one use of an option (none for a flag), likewise.
using OptionParser = std::string (*)(const std::vector<std::string>& values, MeshRequest& request);
// The names of a word's kind, when its kind is a name: the shapes, the passes.
using WordNames = std::vector<std::string> (*)();

// How a word or an option's values are written: as names or paths, as whole numbers, or as
// numbers that may go on with a fraction, and then with an exponent (the number parsers below
// read each form; the help's note on numbers says which value takes which).
enum class ValueForm { Text, Whole, Fraction, FractionAndExponent };

struct WordSpec {
    const char* name;  // as the usage shows it: "SHAPE"
    const char* kind;  // as messages call a word of its kind: "shape", "pass", "count"
    WordParser parse;
    WordKind isKind;
    WordNames names;  // nullptr: its kind is a number
    ValueForm form;
    bool optional;         // the optional words next to each other are given all together or not at all
    std::string expected;  // what a word of its kind is: "cube, cylinder, cone, sphere or torus"
    std::string help;
};

struct OptionSpec {
    const char* name;       // "--output"
    const char* shortName;  // "-o", or nullptr
    const char* values;     // the value names as the usage shows them, "FILE" or "X Y Z"; nullptr: a flag
    OptionParser parse;
    std::string help;
    const OptionSpec* needs = nullptr;  // meaningless without that one: "--force needs -o FILE"
    ValueForm form = ValueForm::Text;   // how its values are written

    std::size_t valueCount() const;
    std::string synopsis() const;   // "-o FILE", "--rotate X Y Z", "--force"
    std::string shownName() const;  // as the usage names it: "-o", "--rotate"
};

// What a command writes. Every command takes -o FILE (or --output=FILE) and --force, under the
// same output rules (OutputRules.h); binary output is refused to a terminal unless -o names
// where it goes.
enum class CommandOutput { Text, Binary };

// Runs the command into out, which is open and checked already. Returns "" when done, or what
// went wrong other than writing (the stream's own errors are found where it is committed);
// kOutOfMemory when memory ran out, which the runner says with the command's lessMemory.
using CommandRun = std::function<std::string(const MeshRequest& request, std::FILE* out)>;

// Checks the request as a whole once every word and option is read: "" when it holds together,
// otherwise the usage error ("--color-by order does not go with --smooth").
using RequestCheck = std::string (*)(const MeshRequest& request);

struct CommandSpec {
    const char* name;
    std::string summary;  // one paragraph for --help, from the verb on: "prints the OpenGL calls ..."
    std::vector<const WordSpec*> words;
    std::vector<const OptionSpec*> options;  // its own; -o, --force, --help and --version are added
    CommandOutput output;
    const char* lessMemory;  // what needs less memory when it runs out ("fewer segments"), or nullptr
    CommandRun run;
    RequestCheck check = nullptr;  // none: any combination of its words and options will do

    bool isBinary() const { return output == CommandOutput::Binary; }
};

using CommandTable = std::vector<CommandSpec>;

// The options every command takes: where its output goes, and the help and the version.
extern const OptionSpec kOutputOption;
extern const OptionSpec kForceOption;
extern const OptionSpec kHelpOption;
extern const OptionSpec kVersionOption;

struct ParsedCommandLine {
    enum class Action { Run, CommandHelp, FullHelp, Version };
    Action action = Action::Run;
    const CommandSpec* command = nullptr;  // Run and CommandHelp; also with an error, when known
    MeshRequest request;
    std::string error;  // set when the words do not form a command line
};

ParsedCommandLine parseCommandLine(const CommandTable& table, const std::vector<std::string>& words);

// Every option the command takes, its own first, then -o and --force, then --help and --version.
std::vector<const OptionSpec*> optionsOf(const CommandSpec& command);

// "obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [-o FILE [--force]]"
std::string synopsisOf(const CommandSpec& command);

// The line printed after an error: that command's usage, or the list of commands.
std::string usageLine(const CommandTable& table, const CommandSpec* command);

// COMMAND --help: its usage, its paragraph, its words and options.
std::string commandHelp(const CommandSpec& command);

// --help: the usage of every command, each one's paragraph, the words and options, the statuses.
std::string fullHelp(const CommandTable& table);

// The words and options of gaveron-mesh's commands, each with the parser that reads it into a
// MeshRequest; the commands themselves list them (MeshCommands.cpp).

constexpr int kMinSegmentCount = -1000;
constexpr int kMaxSegmentCount = 1000;

extern const WordSpec kShapeWord;      // SHAPE: a name from the primitive catalog
extern const WordSpec kPassWord;       // PASS: draw or normals
extern const WordSpec kSegmentsXWord;  // SEGMENTS_X and SEGMENTS_Y, optional together
extern const WordSpec kSegmentsYWord;

extern const OptionSpec kJsonOption;       // --json: the figures as one JSON object
extern const OptionSpec kStatsWeldOption;  // --weld TOL for stats: its figures with positions within TOL joined

// The options of a format's export command, made from its row (Formats.h): --normals where it
// keeps the normal lines, --indexed where its indices are optional, --weld TOL, --up y|z where it
// may stand either way, --unit-mm MM, each with what that format writes. Options of two formats
// whose help reads the same are one option.
std::vector<const OptionSpec*> exportOptionsOf(const MeshFormat& format);

// A segment count: a whole number from kMinSegmentCount to kMaxSegmentCount.
std::optional<int> parseSegmentCount(const std::string& word);

// How a number is written on gaveron-mesh's command line, the same for every number it takes (the
// segment counts, render's angles, scale and size, the weld's tolerance): in decimal, an optional
// sign (+ or -), then 0 or digits that do not start with 0; where a fraction is allowed (the
// scale, the tolerance), a point and at least one digit may follow; where an exponent is too
// (the tolerance alone, a distance as small as 1e-5), e or E, an optional sign and digits, which
// may start with 0 as printf writes them (1e-05). So 7, +7, -7 and 0.5 are numbers, and 07, .5,
// 5., 0x10 are not (a leading zero reads as octal to some tools, and this one would not say which
// it took), nor 1e3 but for the tolerance.
//
// A number is judged as written, digit for digit, before it is rounded to a double: against a
// range's bounds (each bound as the shortest decimal that reads back to it, 0.1 for the scale's
// lowest), so that 0.0999999999999999999999 is below 0.1 though it rounds to it; and one that is
// not zero but smaller than the smallest normal double (2.2250738585072014e-308) is refused, as
// the double would not hold it (1e-400 rounds to 0, 1e-309 to a subnormal).

// A whole number from low to high; nullopt for anything else.
std::optional<int> parseWholeNumber(const std::string& word, int low, int high);

// A number with an optional fraction, from low to high as written; nullopt for anything else.
std::optional<double> parseDecimalNumber(const std::string& word, double low, double high);

// A number with an optional fraction and an optional exponent, from low to high as written (-0
// read as 0); nullopt for anything else.
std::optional<double> parseExponentNumber(const std::string& word, double low, double high);

// Whether the word is a number (of any form above) that is above 0 but below the smallest normal
// double as written: what the parsers refuse besides a range, for the message that says why.
bool isPositiveBelowNormal(const std::string& word);

// The shortest decimal that reads back to value ("0.1", "1e-05", "2.2250738585072014e-308"):
// how messages and the help show a bound.
std::string shortestDecimal(double value);

// Whether the word starts as a number does (a sign, then a digit, or a digit): what a word meant
// as a count looks like, even when it is a bad one ("3x", "1001").
bool looksLikeNumber(const std::string& word);

// ", written without leading zeros" for a word with digits that start with 0 and go on (as
// "05x05" has twice), else "": the end of a message that says what was expected.
std::string leadingZeroHint(const std::string& word);

// The table of gaveron-mesh's commands. A command joins with one entry: its name, its paragraph
// for --help, its words and options, what its output is, what needs less memory, and the
// function that runs it.

const CommandTable& meshCommands();

// Runs a command line against a command table: the usage errors (status 2), the help and the
// version, and for a command its output opened and checked first, then the command, then the
// output committed (status 1 with a message when any of that fails, running out of memory
// included).

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The reason given when a command runs out of memory ("out of memory"): the runner says it with
// what needs less, the command's lessMemory ("out of memory (fewer segments need less)").
extern const char* const kOutOfMemory;

int runCommandLine(const CommandTable& table, const std::vector<std::string>& words, const char* version);
