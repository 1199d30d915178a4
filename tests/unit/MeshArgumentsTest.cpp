// The command line of gaveron-mesh: its table of commands, the words and options they take in
// any order, the ways an option takes its value, the one way a number is written, the errors that
// name the bad word, and the usage and help made from the table.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CommandHelp.h"
#include "CommandLine.h"
#include "MeshCommands.h"
#include "MeshWords.h"
#include "OutputRules.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find(' ', start);
        result.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

ParsedCommandLine parse(const std::string& line) { return parseCommandLine(meshCommands(), words(line)); }

const CommandEntry& command(const std::string& name) {
    for (const CommandEntry& each : meshCommands()) {
        if (name == each.name) return each;
    }
    throw std::invalid_argument(name);
}

struct GoodLine {
    const char* line;
    const char* command;
    const char* shape;
    int segmentsX;
    int segmentsY;
    glrecorder::Pass pass;
    const char* outputPath;
    bool force;
    bool normalLines;
    bool json;
};

constexpr glrecorder::Pass kDraw = glrecorder::Pass::Surface;
constexpr glrecorder::Pass kNormals = glrecorder::Pass::NormalLines;

// The primitive and its counts, of whichever command's request the line gave.
const PrimitiveWords* primitiveOf(const ParsedCommandLine& parsed) {
    if (const auto* trace = parsed.requestOf<TraceRequest>()) return trace;
    if (const auto* exported = parsed.requestOf<ExportRequest>()) return exported;
    return parsed.requestOf<StatsRequest>();
}

}  // namespace

TEST(MeshArguments, WordsAndOptionsComeInAnyOrder) {
    const GoodLine cases[] = {
        {"obj cube", "obj", "cube", 10, 10, kDraw, "", false, false, false},
        {"obj torus 3 7 --normals", "obj", "torus", 3, 7, kDraw, "", false, true, false},
        {"obj sphere -o out.obj 5 6", "obj", "sphere", 5, 6, kDraw, "out.obj", false, false, false},
        {"obj cone --force --normals -o x.obj", "obj", "cone", 10, 10, kDraw, "x.obj", true, true, false},
        // a file name that begins with a dash: attached with '=', or as a path
        {"obj cube --output=-dash.obj", "obj", "cube", 10, 10, kDraw, "-dash.obj", false, false, false},
        {"obj cube -o ./-dash.obj", "obj", "cube", 10, 10, kDraw, "./-dash.obj", false, false, false},
        {"obj cube --output=a=b.obj", "obj", "cube", 10, 10, kDraw, "a=b.obj", false, false, false},
        // "-" alone is standard output, not an option
        {"stl cube -o -", "stl", "cube", 10, 10, kDraw, "-", false, false, false},
        // a count may be negative; a word of a sign and digits is a count, not an option
        {"stl cylinder -3 +4 -o c.stl", "stl", "cylinder", -3, 4, kDraw, "c.stl", false, false, false},
        {"stl torus -o t.stl --force", "stl", "torus", 10, 10, kDraw, "t.stl", true, false, false},
        {"stl 4 5 sphere", "stl", "sphere", 4, 5, kDraw, "", false, false, false},
        {"stats sphere 60 60", "stats", "sphere", 60, 60, kDraw, "", false, false, false},
        {"stats cube --json 0 1000", "stats", "cube", 0, 1000, kDraw, "", false, false, true},
        // trace as it always was, and its words in any other order: the counts keep theirs
        {"trace torus normals 3 4", "trace", "torus", 3, 4, kNormals, "", false, false, false},
        {"trace normals torus 3 4", "trace", "torus", 3, 4, kNormals, "", false, false, false},
        {"trace 3 4 draw cone", "trace", "cone", 3, 4, kDraw, "", false, false, false},
        {"trace cube 7 draw -1", "trace", "cube", 7, -1, kDraw, "", false, false, false},
        {"trace -- cube draw -1000 1000", "trace", "cube", -1000, 1000, kDraw, "", false, false, false},
        // an option's value attached, after '=' or to the one letter, or as the next word
        {"obj cube -oout.obj", "obj", "cube", 10, 10, kDraw, "out.obj", false, false, false},
        {"obj cube -o-dash.obj", "obj", "cube", 10, 10, kDraw, "-dash.obj", false, false, false},
        {"obj cube --output out.obj --force", "obj", "cube", 10, 10, kDraw, "out.obj", true, false, false},
        {"stl cube --output=-", "stl", "cube", 10, 10, kDraw, "-", false, false, false},
        // a negative number is a value, not an option
        {"stl cube -o -5", "stl", "cube", 10, 10, kDraw, "-5", false, false, false},
        // -- in the middle: the words after it are words, the options before it options
        {"obj --normals cube -- 3 4", "obj", "cube", 3, 4, kDraw, "", false, true, false},
        {"trace cube -- normals -0 +0", "trace", "cube", 0, 0, kNormals, "", false, false, false},
        // a command's name among the words is a word, not a second command
        {"stats -- cube", "stats", "cube", 10, 10, kDraw, "", false, false, false},
        // every command writes where -o says, text as binary
        {"trace cube draw -o t.txt", "trace", "cube", 10, 10, kDraw, "t.txt", false, false, false},
        {"stats cube --json --output=s.json --force", "stats", "cube", 10, 10, kDraw, "s.json", true, false, true},
        {"trace -ot.txt normals sphere 3 4", "trace", "sphere", 3, 4, kNormals, "t.txt", false, false, false},
        // a one-letter option's value is the rest of its word, '=' included, as getopt has it
        {"stl cube -o=x.stl", "stl", "cube", 10, 10, kDraw, "=x.stl", false, false, false},
    };
    for (const GoodLine& good : cases) {
        SCOPED_TRACE(good.line);
        const ParsedCommandLine parsed = parse(good.line);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::Run);
        ASSERT_NE(parsed.command, nullptr);
        EXPECT_STREQ(parsed.command->name, good.command);
        const PrimitiveWords* request = primitiveOf(parsed);
        ASSERT_NE(request, nullptr);
        ASSERT_NE(request->shape, nullptr);
        EXPECT_STREQ(request->shape->name, good.shape);
        EXPECT_EQ(request->segmentsX, good.segmentsX);
        EXPECT_EQ(request->segmentsY, good.segmentsY);
        const auto* trace = parsed.requestOf<TraceRequest>();
        const auto* exported = parsed.requestOf<ExportRequest>();
        const auto* stats = parsed.requestOf<StatsRequest>();
        EXPECT_EQ(trace ? trace->pass : kDraw, good.pass);
        EXPECT_EQ(parsed.output.path, good.outputPath);
        EXPECT_EQ(parsed.output.replace, good.force);
        EXPECT_EQ(exported && exported->normalLines, good.normalLines);
        EXPECT_EQ(stats && stats->json, good.json);
    }
}

TEST(MeshArguments, BadLinesNameWhatIsWrongAndTheUsageOfTheirCommand) {
    // what an unknown word's message says of the kinds of word the command takes
    const std::string shapes = "cube, cylinder, cone, sphere or torus";
    const std::string count = "an integer from -1000 to 1000";
    const std::string shapeAndCount = "a shape is " + shapes + "; a count " + count;
    struct BadLine {
        const char* line;
        std::string error;
        const char* command;  // whose usage line follows; nullptr: the list of commands
    };
    const BadLine cases[] = {
        {"", "missing command", nullptr},
        {"mesh cube", "unknown command 'mesh'", nullptr},
        {"--bogus", "unknown option '--bogus'", nullptr},
        {"obj", "missing SHAPE", "obj"},
        {"stl --force -o a.stl", "missing SHAPE", "stl"},
        {"obj teapot", "unknown shape 'teapot' (expected cube, cylinder, cone, sphere or torus)", "obj"},
        {"obj cube 5", "missing SEGMENTS_Y (SEGMENTS_X and SEGMENTS_Y are given both or neither)", "obj"},
        {"obj cube 5 6 7", "unexpected argument '7'", "obj"},
        {"stats cube 5 x", "unknown word 'x' (" + shapeAndCount + ")", "stats"},
        {"stl cube 1001 3", "bad SEGMENTS_X '1001' (expected an integer from -1000 to 1000)", "stl"},
        // the option named as it was typed
        {"obj cube -o", "missing FILE after -o", "obj"},
        {"obj cube --output", "missing FILE after --output", "obj"},
        {"obj cube --output=", "missing FILE after --output=", "obj"},
        {"trace cube draw --output=", "missing FILE after --output=", "trace"},
        // note: the value after '=' is the value, even empty: the next word is not taken for it
        {"obj --output= cube", "missing FILE after --output=", "obj"},
        {"obj cube --output= x", "unknown word 'x' (" + shapeAndCount + ")", "obj"},
        // a word that looks like an option is not taken for a file name: FILE is missing, and
        // an option the command does not take is named
        {"obj cube -o --force", "missing FILE after -o", "obj"},
        {"stl cube -o -x.stl", "unknown option '-x.stl' for stl", "stl"},
        {"obj cube -o a.obj -o b.obj", "option -o given twice", "obj"},
        {"obj cube -o a.obj --output=b.obj", "option -o given twice, the second time as --output", "obj"},
        {"obj cube --output a.obj -ob.obj", "option --output given twice, the second time as -o", "obj"},
        {"obj cube --output=a.obj --output b.obj", "option --output given twice", "obj"},
        {"obj cube -oa.obj -ob.obj", "option -o given twice", "obj"},
        {"obj cube --normals --normals", "option --normals given twice", "obj"},
        {"obj cube --force=yes -o a", "option --force takes no value", "obj"},
        {"obj cube --normals=no", "option --normals takes no value", "obj"},
        {"obj cube --normals=", "option --normals takes no value", "obj"},
        {"obj cube --force", "--force needs -o FILE", "obj"},
        // each option belongs to its commands only
        {"stl cube --normals", "unknown option '--normals' for stl", "stl"},
        {"stats cube --force", "--force needs -o FILE", "stats"},
        {"list --force", "--force needs -o FILE", "list"},
        {"obj cube --json", "unknown option '--json' for obj", "obj"},
        {"obj cube --forc -o a", "unknown option '--forc' for obj", "obj"},
        {"stats cube --output", "missing FILE after --output", "stats"},
        // after -- every word is a word
        {"obj cube -- --normals", "unknown word '--normals' (" + shapeAndCount + ")", "obj"},
        {"-- --help", "unknown command '--help'", nullptr},
        {"trace", "missing SHAPE", "trace"},
        {"trace draw", "missing SHAPE", "trace"},
        {"trace cube", "missing PASS", "trace"},
        {"trace cub draw", "unknown shape 'cub' (did you mean 'cube'?)", "trace"},
        {"trace cube drawn", "unknown pass 'drawn' (did you mean 'draw'?)", "trace"},
        {"trace cube paint", "unknown pass 'paint' (expected draw or normals)", "trace"},
        {"trace cube draw 3", "missing SEGMENTS_Y (SEGMENTS_X and SEGMENTS_Y are given both or neither)", "trace"},
        {"trace cube draw 3 2.5", "bad SEGMENTS_Y '2.5' (expected an integer from -1000 to 1000)", "trace"},
        {"trace cube draw 3 3 3", "unexpected argument '3'", "trace"},
        {"list cube", "unexpected argument 'cube' (list takes no SHAPE)", "list"},
        {"list 3", "unexpected argument '3' (list takes no SEGMENTS_X)", "list"},
        // a word is placed by what it is, and the message names the real fault
        {"trace cube cube draw", "SHAPE given twice: 'cube' and 'cube'", "trace"},
        {"trace cube normals draw 3 3", "PASS given twice: 'normals' and 'draw'", "trace"},
        {"obj sphere torus", "SHAPE given twice: 'sphere' and 'torus'", "obj"},
        {"obj cube draw", "unexpected argument 'draw' (obj takes no PASS)", "obj"},
        {"stl draw", "unexpected argument 'draw' (stl takes no PASS)", "stl"},
        // a word that starts as a number does is a count, wherever it stands
        {"trace 1001 cube draw", "bad SEGMENTS_X '1001' (expected an integer from -1000 to 1000)", "trace"},
        {"trace 3 3x cube draw", "bad SEGMENTS_Y '3x' (expected an integer from -1000 to 1000)", "trace"},
        {"trace 3 cube 4 draw 5", "unexpected argument '5'", "trace"},
        // a word of no kind: a slip of the keyboard names the nearest name the command takes, of
        // whichever kind; else the first name still wanted names it; else it is an unknown word,
        // not a bad count
        {"trace ten cube draw", "unknown shape 'ten' (expected cube, cylinder, cone, sphere or torus)", "trace"},
        {"trace cube draw ten 3",
         "unknown word 'ten' (a shape is " + shapes + "; a pass draw or normals; a count " + count + ")", "trace"},
        {"stats cube foo 3", "unknown word 'foo' (" + shapeAndCount + ")", "stats"},
        {"obj cube 3 3 teapot", "unknown word 'teapot' (" + shapeAndCount + ")", "obj"},
        {"trace cube Draw", "unknown pass 'Draw' (did you mean 'draw'?)", "trace"},
        {"trace Cube draw", "unknown shape 'Cube' (did you mean 'cube'?)", "trace"},
        {"trace drw cube", "unknown pass 'drw' (did you mean 'draw'?)", "trace"},
        {"trace cube nromals", "unknown pass 'nromals' (did you mean 'normals'?)",
         "trace"},  // note: a swap is one edit
        {"stats spehre 3 3", "unknown shape 'spehre' (did you mean 'sphere'?)", "stats"},
        {"stats cyl", "unknown shape 'cyl' (did you mean 'cylinder'?)", "stats"},  // the start of one name
        {"stats cube tours", "unknown shape 'tours' (did you mean 'torus'?)", "stats"},
        // a pass is no name stats takes, so none is offered
        {"stats cube drw", "unknown word 'drw' (" + shapeAndCount + ")", "stats"},
        // "++" ends a command's words: what follows is no command's
        {"trace cube ++ draw", "unexpected argument 'draw'", "trace"},
        // the one way of writing a number: no leading zero
        {"obj cube 010 3",
         "bad SEGMENTS_X '010' (expected an integer from -1000 to 1000, written without leading zeros)", "obj"},
        {"obj cube 3 -07",
         "bad SEGMENTS_Y '-07' (expected an integer from -1000 to 1000, written without leading zeros)", "obj"},
        // a word that would act on a terminal is shown, not sent
        {"obj te\x1b[31mapot", "unknown shape 'te\\x1b[31mapot' (expected cube, cylinder, cone, sphere or torus)",
         "obj"},
    };
    for (const BadLine& bad : cases) {
        SCOPED_TRACE(bad.line);
        const ParsedCommandLine parsed = parse(bad.line);
        EXPECT_EQ(parsed.error, bad.error);
        if (bad.command) {
            ASSERT_NE(parsed.command, nullptr);
            EXPECT_STREQ(parsed.command->name, bad.command);
        } else {
            EXPECT_EQ(parsed.command, nullptr);
        }
    }
    // an empty word, as the shell passes for -o ""
    EXPECT_EQ(parseCommandLine(meshCommands(), {"obj", "cube", "-o", ""}).error, "missing FILE after -o");
    EXPECT_EQ(parseCommandLine(meshCommands(), {"obj", "cube", "--output", ""}).error, "missing FILE after --output");
    EXPECT_EQ(parseCommandLine(meshCommands(), {"stats", "cube", "", "3"}).error,
              "unknown word '' (" + shapeAndCount + ")");
}

// One rule for both: anywhere before "--", after any word or none, whatever else the line holds.
TEST(MeshArguments, HelpAndVersionAreAskedForAnywhereBeforeTheEndOfOptions) {
    struct Case {
        const char* line;
        ParsedCommandLine::Action action;
        const char* command;
    };
    const Case cases[] = {
        {"--help", ParsedCommandLine::Action::FullHelp, nullptr},
        {"-h", ParsedCommandLine::Action::FullHelp, nullptr},
        {"--version", ParsedCommandLine::Action::Version, nullptr},
        {"obj --help", ParsedCommandLine::Action::CommandHelp, "obj"},
        {"stats -h", ParsedCommandLine::Action::CommandHelp, "stats"},
        {"list --help", ParsedCommandLine::Action::CommandHelp, "list"},
        // help wins over the words around it, good or bad
        {"trace teapot --help draw", ParsedCommandLine::Action::CommandHelp, "trace"},
        {"stl cube -o --help", ParsedCommandLine::Action::CommandHelp, "stl"},
        {"render cube --scale 9 -h", ParsedCommandLine::Action::CommandHelp, "render"},
        {"obj cube --bogus --help", ParsedCommandLine::Action::CommandHelp, "obj"},
        // before the command, the help of the command that follows
        {"--help obj", ParsedCommandLine::Action::CommandHelp, "obj"},
        // the version as soon as it is asked for, before a command or after one
        {"--version 2", ParsedCommandLine::Action::Version, nullptr},
        {"cylinder --version", ParsedCommandLine::Action::Version, nullptr},
        {"trace --version", ParsedCommandLine::Action::Version, nullptr},
        {"obj cube --version", ParsedCommandLine::Action::Version, nullptr},
        {"list --version", ParsedCommandLine::Action::Version, nullptr},
        {"stats teapot --bogus --version", ParsedCommandLine::Action::Version, nullptr},
        {"render cube --scale 9 --version -o", ParsedCommandLine::Action::Version, nullptr},
        {"--version obj cube", ParsedCommandLine::Action::Version, nullptr},
        // with a value, as --help=x is the help
        {"obj cube --version=x", ParsedCommandLine::Action::Version, nullptr},
    };
    for (const Case& asked : cases) {
        SCOPED_TRACE(asked.line);
        const ParsedCommandLine parsed = parse(asked.line);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.action, asked.action);
        if (asked.command) {
            ASSERT_NE(parsed.command, nullptr);
            EXPECT_STREQ(parsed.command->name, asked.command);
        }
    }
    for (const char* line : {"trace -- --help cube draw", "trace -- --version cube draw"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(parse(line).action, ParsedCommandLine::Action::Run);
        EXPECT_NE(parse(line).error.find("unknown shape '--"), std::string::npos) << parse(line).error;
    }
}

TEST(MeshArguments, UsageAndHelpAreMadeFromTheTable) {
    struct Synopsis {
        const char* command;
        const char* synopsis;
    };
    const Synopsis cases[] = {
        {"trace", "trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y] [-o FILE [--force]]"},
        {"obj",
         "obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [--indexed] [--weld TOL] [--up y|z] [--unit-mm MM] "
         "[-o FILE [--force]]"},
        {"stl", "stl SHAPE [SEGMENTS_X SEGMENTS_Y] [--weld TOL] [--up y|z] [--unit-mm MM] [-o FILE [--force]]"},
        {"gltf",
         "gltf SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [--indexed] [--weld TOL] [--unit-mm MM] [-o FILE [--force]]"},
        {"ply",
         "ply SHAPE [SEGMENTS_X SEGMENTS_Y] [--indexed] [--weld TOL] [--up y|z] [--unit-mm MM] [-o FILE [--force]]"},
        {"3mf", "3mf SHAPE [SEGMENTS_X SEGMENTS_Y] [--weld TOL] [--up y|z] [--unit-mm MM] [-o FILE [--force]]"},
        {"stats", "stats SHAPE [SEGMENTS_X SEGMENTS_Y] [--json] [--weld TOL] [-o FILE [--force]]"},
        {"render",
         "render SHAPE [SEGMENTS_X SEGMENTS_Y] [--wire] [--smooth] [--no-fill] [--normals] [--rotate X Y Z] "
         "[--scale S] [--size WxH] [--color-by order|facing|error] [-o FILE [--force]]"},
        {"list", "list [-o FILE [--force]]"},
    };
    ASSERT_EQ(meshCommands().size(), std::size(cases));
    const std::string full = fullHelp(meshCommands());
    for (const Synopsis& expected : cases) {
        SCOPED_TRACE(expected.command);
        const CommandEntry& entry = command(expected.command);
        EXPECT_EQ(synopsisOf(entry), expected.synopsis);
        const std::string usage = std::string("usage: gaveron-mesh ") + expected.synopsis;
        EXPECT_EQ(usageLine(meshCommands(), &entry), usage);
        const std::string help = commandHelp(entry);
        EXPECT_EQ(help.rfind(usage + "\n", 0), 0u) << help;
        // every word and option of the command is described in its help, and so is the command
        for (const WordEntry* word : entry.words)
            EXPECT_NE(help.find(std::string("\n  ") + word->name), std::string::npos);
        for (const OptionEntry* option : optionsOf(entry)) {
            EXPECT_NE(help.find(option->name), std::string::npos) << option->name;
        }
        EXPECT_NE(full.find(std::string("gaveron-mesh ") + expected.synopsis + "\n"), std::string::npos);
        EXPECT_NE(full.find(std::string("\n") + expected.command + " "), std::string::npos);
    }
    EXPECT_EQ(usageLine(meshCommands(), nullptr),
              "usage: gaveron-mesh COMMAND ... (COMMAND trace, obj, stl, gltf, ply, 3mf, stats, render or list; --help "
              "describes them)");
    EXPECT_NE(full.find("--version"), std::string::npos);
    // the help fits a terminal of 80 columns, but for the usage lines, one a command
    for (const std::string& text : {full, commandHelp(command("obj")), commandHelp(command("trace"))}) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            const bool usage = line.rfind("usage: ", 0) == 0 || line.rfind("       gaveron-mesh ", 0) == 0;
            if (!usage) {
                EXPECT_LE(line.size(), 79u) << line;
            }
            start = end + 1;
        }
    }
}

namespace {

// The words of text, split where a name could not go on: letters, digits, '_', '-' and the
// apostrophe's "'s" stay in a word ("--weld's" is "--weld").
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> found;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
            word += c;
            continue;
        }
        while (!word.empty() && word.back() == '-') word.pop_back();  // "--" alone, a dash ending a phrase
        if (!word.empty()) found.push_back(word);
        word.clear();
    }
    return found;
}

bool mentions(const std::vector<std::string>& words, const std::string& name, bool anyCase = false) {
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const std::string& word : words) {
        if (word == name || (anyCase && lower(word) == lower(name))) return true;
    }
    return false;
}

std::vector<std::string> valueNamesOf(const OptionEntry& option) {
    return option.values ? tokens(option.values) : std::vector<std::string>{};
}

}  // namespace

// Each command's help is made from that command's own facts: it names no option, no word or
// value and no format that only other commands take, and gives every optional word's default.
TEST(MeshArguments, EachCommandsHelpNamesOnlyWhatItTakes) {
    // the names each command's own format goes by
    const std::pair<const char*, std::vector<std::string>> formats[] = {
        {"obj", {"obj", "wavefront"}}, {"stl", {"stl"}},    {"gltf", {"gltf", "glb"}}, {"ply", {"ply"}},
        {"3mf", {"3mf", "zip"}},       {"render", {"png"}},
    };
    for (const CommandEntry& entry : meshCommands()) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::string> help = tokens(commandHelp(entry));
        std::vector<std::string> own;  // its options' names and values, its words and the names of their kinds
        for (const OptionEntry* option : optionsOf(entry)) {
            own.emplace_back(option->name);
            own.emplace_back(option->name + 2);
            if (option->shortName) own.emplace_back(option->shortName);
            for (const std::string& value : valueNamesOf(*option)) own.push_back(value);
        }
        for (const WordEntry* word : entry.words) {
            own.emplace_back(word->name);
            if (word->names) {
                for (const std::string& name : word->names()) own.push_back(name);
            }
        }
        for (const CommandEntry& other : meshCommands()) {
            std::vector<std::string> theirs;
            for (const OptionEntry* option : optionsOf(other)) {
                theirs.emplace_back(option->name);
                // a value's quantity by its name ("the scale"); a flag's name is often a plain word, and
                // so is a choice's ("--up y|z": "up to --")
                if (option->values && std::string(option->values).find('|') == std::string::npos)
                    theirs.emplace_back(option->name + 2);
                for (const std::string& value : valueNamesOf(*option)) {
                    // "TOL", "WxH", not "X", nor the choices of --color-by
                    if (value.size() > 1 && std::isupper(static_cast<unsigned char>(value[0]))) theirs.push_back(value);
                }
            }
            for (const WordEntry* word : other.words) theirs.emplace_back(word->name);
            for (const std::string& name : theirs) {
                if (!mentions(own, name)) {
                    EXPECT_FALSE(mentions(help, name)) << name << " (" << other.name << "'s)";
                }
            }
        }
        // no internal name: a name with '_' is one of its words
        for (const std::string& word : help) {
            if (word.find('_') != std::string::npos) {
                EXPECT_TRUE(mentions(own, word)) << word;
            }
        }
        for (const auto& [command, names] : formats) {
            if (std::string(command) == entry.name) continue;
            for (const std::string& name : names) EXPECT_FALSE(mentions(help, name, true)) << name;
        }
        for (const WordEntry* word : entry.words) {
            if (word->optional) {
                EXPECT_NE(word->help.find("(default 10)"), std::string::npos) << word->name;
            }
        }
    }
    // the statuses in full: memory and the refusal of a terminal among them
    const std::string full = fullHelp(meshCommands());
    const std::string statuses = full.substr(full.find("Exit status:"));
    for (const char* said : {"memory", "terminal", "render", "2 for bad arguments"}) {
        EXPECT_NE(statuses.find(said), std::string::npos) << said;
    }
}

TEST(MeshArguments, SegmentCountsAreDecimalIntegersInTheirRange) {
    struct Case {
        const char* word;
        std::optional<int> count;
    };
    // note: a leading zero is refused, so that 010 is never taken for ten by one reader and for
    // eight by another
    const Case cases[] = {
        {"0", 0},       {"-0", 0},  {"+0", 0},   {"+7", 7},   {"1000", 1000}, {"-1000", -1000},
        {"001000", {}}, {"07", {}}, {"-07", {}}, {"00", {}},  {"1001", {}},   {"-1001", {}},
        {"", {}},       {"-", {}},  {"+", {}},   {"3x", {}},  {"0x10", {}},   {"1e3", {}},
        {" 3", {}},     {"3 ", {}}, {"2.0", {}}, {"--3", {}}, {"+-3", {}},    {"99999999999999999999", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.word);
        EXPECT_EQ(parseSegmentCount(each.word), each.count);
    }
}

// The weld's tolerance alone takes an exponent, as a distance as small as 1e-5 is written; the
// integer part keeps the one rule (no leading zero), the exponent may have one, as printf writes
// it (1e-05) and stats shows it. Every form of one decimal is the same double.
TEST(MeshArguments, ToleranceIsADecimalWithAnExponentFromZeroToItsBound) {
    struct Case {
        const char* word;
        std::optional<double> tolerance;
    };
    const Case cases[] = {
        {"1e-5", 1e-5},     {"1E-5", 1e-5}, {"1e-05", 1e-5}, {"0.00001", 1e-5}, {"+1e-5", 1e-5}, {"10e-6", 1e-5},
        {"2.5e-3", 2.5e-3}, {"0", 0.0},     {"0e0", 0.0},    {"0.01", 0.01},    {"1e-2", 0.01},  {"1e+0", {}},
        {"0.010001", {}},   {"-1e-5", {}},  {"1e-5x", {}},   {"nan", {}},       {"inf", {}},     {".5e-3", {}},
        {"5.e-3", {}},      {"1e", {}},     {"1e+", {}},     {"e-5", {}},       {"01e-5", {}},   {"0x1p-10", {}},
        {"1e-5 ", {}},      {"", {}},       {"1e3", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.word);
        EXPECT_EQ(parseExponentNumber(each.word, 0.0, 0.01), each.tolerance);
    }
    // -0 is 0, not a negative zero shown as "-0"
    const std::optional<double> zero = parseExponentNumber("-0", 0.0, 0.01);
    ASSERT_TRUE(zero.has_value());
    EXPECT_FALSE(std::signbit(*zero));
    // the scale's numbers and the counts take no exponent still
    EXPECT_EQ(parseDecimalNumber("1e-1", 0.0, 2.0), std::nullopt);
    EXPECT_EQ(parseWholeNumber("1e1", 0, 100), std::nullopt);

    struct Line {
        const char* line;
        bool indexed;
        std::optional<double> tolerance;
    };
    const Line lines[] = {
        {"obj cube", false, {}},
        {"obj cube --indexed", true, {}},
        {"ply --weld 1e-5 cube", false, 1e-5},
        {"gltf cube --weld=0.00001 --indexed", true, 1e-5},
        {"stl sphere 3 3 --weld 2.5E-3", false, 2.5e-3},
        {"stats cube --weld 0", false, 0.0},
    };
    for (const Line& each : lines) {
        SCOPED_TRACE(each.line);
        const ParsedCommandLine parsed = parse(each.line);
        ASSERT_EQ(parsed.error, "");
        const auto* exported = parsed.requestOf<ExportRequest>();
        const auto* stats = parsed.requestOf<StatsRequest>();
        EXPECT_EQ(exported && exported->indexed, each.indexed);
        EXPECT_EQ(exported ? exported->weldTolerance : stats->weldTolerance, each.tolerance);
    }
}

// A number is held against its range as written, digit for digit, and only then rounded: a word
// just outside a bound is refused though it rounds onto the bound, one just inside is taken and
// rounds as it may. A tolerance that is not 0 must reach the smallest normal double as written.
TEST(MeshArguments, NumbersAreJudgedAsWrittenBeforeTheyAreRounded) {
    constexpr double kSmallestNormal = std::numeric_limits<double>::min();
    enum class Form { Fraction, Exponent };
    struct Case {
        Form form;
        const char* word;
        double low;
        double high;
        std::optional<double> value;
    };
    const Case cases[] = {
        // the scale, 0.1 to 2: the bounds as their shortest decimals, not the doubles' exact values
        {Form::Fraction, "0.0999999999999999999999", 0.1, 2.0, {}},  // note: strtod gives 0.1
        {Form::Fraction, "2.00000000000000000001", 0.1, 2.0, {}},    // note: strtod gives 2
        {Form::Fraction, "0.1", 0.1, 2.0, 0.1},
        {Form::Fraction, "2.000000000000000000000", 0.1, 2.0, 2.0},
        {Form::Fraction, "0.10000000000000000001", 0.1, 2.0, 0.1},
        {Form::Fraction, "1.99999999999999999999", 0.1, 2.0, 2.0},
        // below zero the order turns round
        {Form::Fraction, "-1.0000000000000000001", -1.0, 1.0, {}},
        {Form::Fraction, "-0.99999999999999999999", -1.0, 1.0, -1.0},
        {Form::Fraction, "-0.5", -1.0, 1.0, -0.5},
        // the tolerance, 0 to 0.01
        {Form::Exponent, "0.0100000000000000000001", 0.0, 0.01, {}},
        {Form::Exponent, "1.00000000000000000001e-2", 0.0, 0.01, {}},
        {Form::Exponent, "0.00999999999999999999999", 0.0, 0.01, 0.01},
        {Form::Exponent, "1000e-5", 0.0, 0.01, 0.01},
        {Form::Exponent, "0.01000", 0.0, 0.01, 0.01},
        {Form::Exponent, "1e+999999999999999999999", 0.0, 0.01, {}},
        // not 0, yet below the smallest normal double: rounded to 0 or to a subnormal
        {Form::Exponent, "1e-400", 0.0, 0.01, {}},
        {Form::Exponent, "1e-99999", 0.0, 0.01, {}},
        {Form::Exponent, "1e-999999999999999999999999", 0.0, 0.01, {}},  // past any exponent a long holds
        {Form::Exponent, "1e-309", 0.0, 0.01, {}},
        {Form::Exponent, "2.2250738585072013e-308", 0.0, 0.01, {}},  // note: strtod gives the smallest normal
        {Form::Exponent, "2.2250738585072014e-308", 0.0, 0.01, kSmallestNormal},
        // zero however written
        {Form::Exponent, "0e-99999", 0.0, 0.01, 0.0},
        {Form::Exponent, "0.000e400", 0.0, 0.01, 0.0},
        {Form::Exponent, "-0e0", 0.0, 0.01, 0.0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.word);
        const std::optional<double> value = each.form == Form::Fraction
                                                ? parseDecimalNumber(each.word, each.low, each.high)
                                                : parseExponentNumber(each.word, each.low, each.high);
        EXPECT_EQ(value, each.value);
    }

    struct Tiny {
        const char* word;
        bool belowNormal;
    };
    const Tiny tiny[] = {{"1e-400", true},
                         {"1e-309", true},
                         {"+1e-309", true},
                         {"-1e-400", false},
                         {"0", false},
                         {"0e-400", false},
                         {"1e-5", false},
                         {"x", false},
                         {"2.2250738585072014e-308", false},
                         {"2.2250738585072013e-308", true}};
    for (const Tiny& each : tiny) {
        SCOPED_TRACE(each.word);
        EXPECT_EQ(isPositiveBelowNormal(each.word), each.belowNormal);
    }
    EXPECT_EQ(parse("stats cube --weld 1e-400").error,
              "bad TOL '1e-400' (not 0, yet below the smallest normal double, 2.2250738585072014e-308)");
    EXPECT_EQ(parse("stats cube --weld 0.0100000000000000000001").error,
              "bad TOL '0.0100000000000000000001' (expected a distance from 0 to 0.01, such as 1e-5 or 0.00001)");
}

TEST(MeshArguments, EchoedWordsShowControlCharactersAsEscapes) {
    struct Case {
        std::string word;
        const char* shown;
    };
    const Case cases[] = {
        {"teapot", "'teapot'"},
        {"", "''"},
        {"a b", "'a b'"},
        {"\x1b[31mred", "'\\x1b[31mred'"},  // a colour escape
        {"tab\there", "'tab\\x09here'"},
        {"line\nbreak", "'line\\x0abreak'"},
        {std::string("nul\0byte", 8), "'nul\\x00byte'"},
        {"del\x7f", "'del\\x7f'"},
        {"back\\slash", "'back\\\\slash'"},  // so that an escape in the text is told from a shown one
        {"caf\xc3\xa9", "'caf\xc3\xa9'"},    // printable UTF-8 passes
        {"\xe2\x82\xac", "'\xe2\x82\xac'"},
        {"\xf0\x9f\x99\x82", "'\xf0\x9f\x99\x82'"},
        // note: C1 controls are control characters too: U+009B is the one-byte CSI
        {"\xc2\x9b"
         "31m",
         "'\\xc2\\x9b31m'"},
        {"\xff", "'\\xff'"},                    // never valid in UTF-8
        {"\xc0\xaf", "'\\xc0\\xaf'"},           // an overlong '/'
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},  // a surrogate
        {"\xe2\x82", "'\\xe2\\x82'"},           // cut short
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shown);
        EXPECT_EQ(shownWord(each.word), each.shown);
    }
}
