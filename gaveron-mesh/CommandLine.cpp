#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <CLI/CLI.hpp>

#include "OutputRules.h"

namespace {

constexpr const char* kProgram = "gaveron-mesh";
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kTermColumn = 20;  // where the descriptions of words and options start

std::vector<std::string> valueNames(const OptionSpec& option) {
    std::vector<std::string> names;
    if (!option.values) return names;
    const std::string values = option.values;
    std::size_t start = 0;
    while (start <= values.size()) {
        const std::size_t end = std::min(values.find(' ', start), values.size());
        names.push_back(values.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// "cube, cylinder, cone, sphere or torus"
std::string joined(const std::vector<std::string>& items, const char* last = " or ") {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? last : ", ";
        text += items[i];
    }
    return text;
}

// Appends text broken into lines at spaces, the first going on from column and the rest
// starting at indent.
void appendWrapped(std::string& out, const std::string& text, std::size_t column, std::size_t indent) {
    std::size_t start = 0;
    bool lineStarted = false;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::size_t length = end - start;
        if (lineStarted && column + 1 + length > kLineWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineStarted = false;
        }
        if (lineStarted) {
            out += ' ';
            ++column;
        }
        out.append(text, start, length);
        column += length;
        lineStarted = true;
        start = end + 1;
    }
    out += '\n';
}

// "  LABEL             description", the description on its own lines when the label is long.
void appendTerm(std::string& out, const std::string& label, const std::string& description) {
    const std::string term = "  " + label;
    out += term;
    if (term.size() + 2 > kTermColumn) {
        out += "\n" + std::string(kTermColumn, ' ');
    } else {
        out += std::string(kTermColumn - term.size(), ' ');
    }
    appendWrapped(out, description, kTermColumn, kTermColumn);
}

std::string optionLabel(const OptionSpec& option) {
    std::string label = option.shortName ? std::string(option.shortName) + ", " + option.name : option.name;
    if (option.values) label += std::string(" ") + option.values;
    return label;
}

std::string wordsSynopsis(const CommandSpec& command) {
    std::string text;
    bool inOptionalRun = false;
    for (const WordSpec* word : command.words) {
        if (word->optional && !inOptionalRun) text += " [";
        if (!word->optional && inOptionalRun) text += "]";
        if (!(word->optional && !inOptionalRun)) text += " ";
        text += word->name;
        inOptionalRun = word->optional;
    }
    if (inOptionalRun) text += "]";
    return text;
}

// The options every command takes that the usage lines leave out, as the last lines show them.
bool isProgramOption(const OptionSpec* option) { return option == &kHelpOption || option == &kVersionOption; }

// Options shown in the usage: every option but --help and --version, each with those that need it inside its
// brackets: "[-o FILE [--force]]".
std::string optionsSynopsis(const std::vector<const OptionSpec*>& options, const OptionSpec* needed) {
    std::string text;
    for (const OptionSpec* option : options) {
        if (isProgramOption(option) || option->needs != needed) continue;
        text += " [" + option->synopsis() + optionsSynopsis(options, option) + "]";
    }
    return text;
}

// The first option with one value that has a one-letter name too (-o FILE): the example the
// note on options gives of both ways of attaching a value.
const OptionSpec* attachedExample(const std::vector<const OptionSpec*>& options) {
    for (const OptionSpec* option : options) {
        if (option->shortName && option->valueCount() == 1) return option;
    }
    return nullptr;
}

// How words and options are given: in any order, and the ways an option takes its value.
std::string orderNote(bool takesWords, const std::vector<const OptionSpec*>& options) {
    std::string note = takesWords ? "Words and options may come in any order after the command, up to --, which ends "
                                    "the options."
                                  : "";
    if (const OptionSpec* option = attachedExample(options)) {
        const std::string value = option->values;
        note += std::string(note.empty() ? "" : " ") + "An option's value is the next word, or follows '=' after a " +
                "long option's name (" + option->name + "=" + value + "), or a one-letter option in the same word (" +
                option->shortName + value + ", so that " + option->shortName + "=" + value + " names '=" + value +
                "').";
    }
    return note;
}

// How the numbers among the words and the options' values are written ("" when none is a
// number): the one rule, then what each value that may go on past its integer part may add.
std::string numberNote(const std::vector<const WordSpec*>& words, const std::vector<const OptionSpec*>& options) {
    bool numbers = false;
    for (const WordSpec* word : words) numbers = numbers || word->form != ValueForm::Text;
    std::vector<std::string> goingOn;
    for (const OptionSpec* option : options) {
        numbers = numbers || option->form != ValueForm::Text;
        std::string added;
        if (option->form == ValueForm::Fraction) added = "a point and digits (0.5).";
        if (option->form == ValueForm::FractionAndExponent) {
            added =
                "a point and digits, then an exponent (1e-5, 2.5E-3, 1e-05); one not 0 but below the smallest "
                "normal double (" +
                shortestDecimal(std::numeric_limits<double>::min()) + ") is refused.";
        }
        if (added.empty()) continue;
        const std::string sentence = std::string(option->name) + "'s " + option->values + " may go on with " + added;
        if (std::find(goingOn.begin(), goingOn.end(), sentence) == goingOn.end()) goingOn.push_back(sentence);
    }
    if (!numbers) return "";
    std::string note =
        "Numbers are written in decimal: an optional sign, then 0 or digits that do not start with 0 (7, +7 and -7, "
        "not 07).";
    for (const std::string& sentence : goingOn) note += " " + sentence;
    return note + " A number is held against its range as written, digit for digit, before it is rounded.";
}

void appendNotes(std::string& help, const std::vector<const WordSpec*>& words,
                 const std::vector<const OptionSpec*>& options) {
    const std::string order = orderNote(!words.empty(), options);
    const std::string numbers = numberNote(words, options);
    if (order.empty() && numbers.empty()) return;
    help += "\n";
    if (!order.empty()) appendWrapped(help, order, 0, 0);
    if (!numbers.empty()) appendWrapped(help, numbers, 0, 0);
}

const char* const kExitStatusNote =
    "Exit status: 0 on success; 1 when the output cannot be written or is refused (binary output to a terminal "
    "with no -o included), when memory runs out, and when render's picture cannot be drawn whole; 2 for bad "
    "arguments.";

}  // namespace

std::size_t OptionSpec::valueCount() const { return valueNames(*this).size(); }

std::string OptionSpec::shownName() const { return shortName ? shortName : name; }

std::string OptionSpec::synopsis() const {
    std::string text = shortName ? shortName : name;
    if (values) text += std::string(" ") + values;
    return text;
}

const OptionSpec kOutputOption = {
    "--output", "-o", "FILE",
    [](const std::vector<std::string>& values, MeshRequest& request) {
        request.outputPath = values[0];
        return std::string();
    },
    "write FILE instead of standard output (- is standard output); an existing FILE is kept unless --force is "
    "given, a device or pipe is written in place, and a failed or interrupted write leaves FILE as it was"};

const OptionSpec kForceOption = {"--force",
                                 nullptr,
                                 nullptr,
                                 [](const std::vector<std::string>&, MeshRequest& request) {
                                     request.force = true;
                                     return std::string();
                                 },
                                 "replace an existing FILE",
                                 &kOutputOption};

// CLI11 reads -h, --help and --version itself: these entries put them in the help.
const OptionSpec kHelpOption = {"--help", "-h", nullptr,
                                [](const std::vector<std::string>&, MeshRequest&) { return std::string(); },
                                "print this help and exit"};

const OptionSpec kVersionOption = {"--version", nullptr, nullptr,
                                   [](const std::vector<std::string>&, MeshRequest&) { return std::string(); },
                                   "print the program's version and exit"};

std::vector<const OptionSpec*> optionsOf(const CommandSpec& command) {
    std::vector<const OptionSpec*> options = command.options;
    options.push_back(&kOutputOption);
    options.push_back(&kForceOption);
    options.push_back(&kHelpOption);
    options.push_back(&kVersionOption);
    return options;
}

namespace {

ParsedCommandLine failure(const CommandSpec* command, std::string message) {
    ParsedCommandLine parsed;
    parsed.command = command;
    parsed.error = std::move(message);
    return parsed;
}

// One option of a command as CLI11 collected it: the values of each use.
struct CollectedOption {
    explicit CollectedOption(const OptionSpec* option) : entry(option) {}
    const OptionSpec* entry;
    CLI::Option* option = nullptr;
    std::vector<std::vector<std::string>> uses;  // options with values; a flag's are its results
};

// One command as CLI11 collected it.
struct CollectedCommand {
    explicit CollectedCommand(const CommandSpec* command) : entry(command) {}
    const CommandSpec* entry;
    CLI::App* app = nullptr;
    std::vector<std::string> words;
    std::vector<CollectedOption> options;
};

// Adds the command and its options to the parser, collecting into collected (which stays put).
void addCommand(CLI::App& parser, CollectedCommand& collected) {
    const CommandSpec& command = *collected.entry;
    CLI::App* app = parser.add_subcommand(command.name, command.summary);
    collected.app = app;
    for (const OptionSpec* option : optionsOf(command)) {
        if (!isProgramOption(option)) collected.options.emplace_back(option);
    }
    // the same rule as --help's: anywhere before "--", whatever else the line holds
    app->set_version_flag(kVersionOption.name, std::string());
    app->add_option("WORDS",
                    [&collected](const CLI::results_t& words) {
                        collected.words = words;
                        return true;
                    })
        ->expected(0, -1)
        ->allow_extra_args()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Never filled: while a positional still wants a value, CLI11 keeps reading the words after
    // "--" for this command instead of handing them back to the program's level.
    app->add_option("AFTER_WORDS", [](const CLI::results_t&) { return true; })->expected(1);
    for (CollectedOption& each : collected.options) {
        const OptionSpec& option = *each.entry;
        const std::string names = option.shortName ? std::string(option.shortName) + "," + option.name : option.name;
        if (!option.values) {
            each.option = app->add_flag(names, option.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            continue;
        }
        // From none to all of its values: a word that looks like an option is not taken as a
        // value ("-o --force" is a FILE left out, not a file named --force), and a use left
        // short is reported here, naming the value missing. Each use is kept apart, so that
        // "--rotate 1 2 --rotate 3" is two uses and not one.
        each.option = app->add_option(
                             names,
                             [&each](const CLI::results_t& values) {
                                 each.uses.push_back(values);
                                 return true;
                             },
                             option.help)
                          ->expected(0, static_cast<int>(option.valueCount()))
                          ->trigger_on_parse()
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
}

const WordSpec* wordOfKindElsewhere(const CommandTable& table, const std::string& word) {
    for (const CommandSpec& command : table) {
        for (const WordSpec* entry : command.words) {
            if (entry->isKind(word)) return entry;
        }
    }
    return nullptr;
}

// The edit distance of two words, a swap of neighbours counting as one edit (optimal string
// alignment), letters compared without their case.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// Whether word is near enough to name to be taken for a slip of the keyboard: two edits at most
// and at most half the name's letters ("cub", "Cube", "spehre", "drawn"), or the first three
// letters or more of it ("cyl", "norm").
bool isNear(const std::string& word, const std::string& name, std::size_t distance) {
    const bool start = word.size() >= 3 && word.size() < name.size() &&
                       editDistance(word, name.substr(0, word.size())) == 0;
    return (distance <= 2 && 2 * distance <= name.size()) || start;
}

struct NearName {
    const WordSpec* word = nullptr;  // whose kind the name is of
    std::string name;
};

// The name among those the command's words take nearest the word, when one is near: the fewest
// edits, the first in the command's words and their names on a tie.
NearName nearestName(const CommandSpec& command, const std::string& word) {
    NearName nearest;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (const WordSpec* slot : command.words) {
        if (!slot->names) continue;
        for (const std::string& name : slot->names()) {
            const std::size_t distance = editDistance(word, name);
            if (isNear(word, name, distance) && distance < best) {
                best = distance;
                nearest = {slot, name};
            }
        }
    }
    return nearest;
}

// "a shape is cube, cylinder, cone, sphere or torus; a count an integer from -1000 to 1000": each
// kind of word the command takes, once, with what a word of it is.
std::string kindsText(const CommandSpec& command) {
    std::string text;
    std::vector<std::string> said;
    for (const WordSpec* slot : command.words) {
        if (std::find(said.begin(), said.end(), slot->kind) != said.end()) continue;
        text += std::string(said.empty() ? "a " : "; a ") + slot->kind + (said.empty() ? " is " : " ") + slot->expected;
        said.emplace_back(slot->kind);
    }
    return text;
}

// Places the words (see CommandLine.h) and reads them into the request: "" or the complaint.
std::string placeWords(const CommandTable& table, const CommandSpec& command, const std::vector<std::string>& words,
                       MeshRequest& request) {
    const std::vector<const WordSpec*>& slots = command.words;
    std::vector<const std::string*> filledBy(slots.size(), nullptr);
    const auto firstUnfilled = [&](auto accepts) {
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            if (!filledBy[slot] && accepts(*slots[slot])) return slot;
        }
        return slots.size();
    };
    for (const std::string& word : words) {
        const auto ofItsKind = [&](const WordSpec& slot) { return slot.isKind(word); };
        std::size_t target = firstUnfilled(ofItsKind);
        if (target == slots.size()) {
            // every word of its kind is given already: the one word of the kind given twice
            // (SHAPE, PASS), or one more than there are (the counts)
            std::vector<std::size_t> sameKind;
            for (std::size_t slot = 0; slot < slots.size(); ++slot) {
                if (slots[slot]->isKind(word)) sameKind.push_back(slot);
            }
            if (sameKind.size() == 1) {
                return std::string(slots[sameKind[0]]->name) + " given twice: " + shownWord(*filledBy[sameKind[0]]) +
                       " and " + shownWord(word);
            }
            if (!sameKind.empty()) return "unexpected argument " + shownWord(word);
            // a word of a kind only other commands take
            if (const WordSpec* other = wordOfKindElsewhere(table, word))
                return "unexpected argument " + shownWord(word) + " (" + command.name + " takes no " + other->name +
                       ")";
            if (slots.empty()) return "unexpected argument " + shownWord(word);
            // of no kind known: a slip of the keyboard, else what the first name still wanted
            // says of it, else an unknown word
            const NearName near = nearestName(command, word);
            if (near.word)
                return std::string("unknown ") + near.word->kind + " " + shownWord(word) + " (did you mean " +
                       shownWord(near.name) + "?)";
            target = firstUnfilled([](const WordSpec&) { return true; });
            if (target == slots.size() || !slots[target]->names)
                return "unknown word " + shownWord(word) + " (" + kindsText(command) + ")";
        }
        MeshRequest trial = request;
        std::string complaint = slots[target]->parse(word, trial);
        if (!complaint.empty()) return complaint;
        request = trial;
        filledBy[target] = &word;
    }

    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (filledBy[slot]) continue;
        if (!slots[slot]->optional) return std::string("missing ") + slots[slot]->name;
        // an optional word left out: so must every word of its run be
        std::size_t begin = slot;
        while (begin > 0 && slots[begin - 1]->optional) --begin;
        std::size_t end = slot;
        while (end + 1 < slots.size() && slots[end + 1]->optional) ++end;
        std::vector<std::string> run;
        bool given = false;
        for (std::size_t other = begin; other <= end; ++other) {
            run.emplace_back(slots[other]->name);
            given = given || filledBy[other];
        }
        if (given)
            return std::string("missing ") + slots[slot]->name + " (" + joined(run, " and ") + " are given " +
                   (run.size() == 2 ? "both or neither" : "all or none") + ")";
    }
    return "";
}

// How each use of the option was typed, in order: "-o", "--output", or "--output=" for a value
// left empty after '='. Messages name an option as typed.
std::vector<std::string> typedNames(const OptionSpec& option, const std::vector<std::string>& words) {
    std::vector<std::string> names;
    const std::string name = option.name;
    for (const std::string& word : words) {
        if (word == "--") break;
        if (word == name || word == name + "=") {
            names.push_back(word);
        } else if (word.rfind(name + "=", 0) == 0) {
            names.push_back(name);
        } else if (option.shortName && word.rfind(option.shortName, 0) == 0) {
            names.emplace_back(option.shortName);
        }
    }
    return names;
}

// Reads the options given into the request: "" or the complaint.
std::string readOptions(std::vector<CollectedOption>& options, const std::vector<std::string>& words,
                        MeshRequest& request) {
    std::vector<const OptionSpec*> given;
    for (CollectedOption& each : options) {
        const OptionSpec& option = *each.entry;
        const std::vector<std::string> typed = typedNames(option, words);
        const auto typedAs = [&](std::size_t use, bool withEquals) {
            std::string name = use < typed.size() ? typed[use] : option.shownName();
            if (!withEquals && !name.empty() && name.back() == '=') name.pop_back();
            return name;
        };
        if (!option.values) {
            for (const std::string& result : each.option->results()) {
                if (result != "true") return "option " + typedAs(each.uses.size(), false) + " takes no value";
                each.uses.emplace_back();
            }
        }
        if (each.uses.empty()) continue;
        if (each.uses.size() > 1) {
            const std::string first = typedAs(0, false);
            const std::string second = typedAs(1, false);
            return "option " + first + " given twice" + (first == second ? "" : ", the second time as " + second);
        }
        const std::vector<std::string>& values = each.uses[0];
        const std::vector<std::string> names = valueNames(option);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i >= values.size() || values[i].empty()) return "missing " + names[i] + " after " + typedAs(0, true);
        }
        std::string complaint = option.parse(values, request);
        if (!complaint.empty()) return complaint;
        given.push_back(&option);
    }
    for (const OptionSpec* option : given) {
        if (option->needs && std::find(given.begin(), given.end(), option->needs) == given.end())
            return std::string(option->name) + " needs " + option->needs->synopsis();
    }
    return "";
}

// "--output" of "--output=x"
std::string spelledOption(const std::string& word) {
    return word.rfind("--", 0) == 0 ? word.substr(0, word.find('=')) : word;
}

// What CLI11 found no place for: an option the command does not take; at the program's level a
// word that names no command, or one after the command's words (CLI11 ends a command at "++").
std::string unplaced(const CollectedCommand* command, const CLI::App& parser) {
    if (command && command->app->remaining_size() > 0)
        return "unknown option " + shownWord(spelledOption(command->app->remaining().front())) + " for " +
               command->entry->name;
    const std::vector<std::string> words = parser.remaining();
    const std::string word = words.empty() ? std::string() : words.front();
    if (command) return "unexpected argument " + shownWord(word);
    if (word.size() > 1 && word[0] == '-') return "unknown option " + shownWord(spelledOption(word));
    return "unknown command " + shownWord(word);
}

}  // namespace

ParsedCommandLine parseCommandLine(const CommandTable& table, const std::vector<std::string>& words) {
    CLI::App parser("", kProgram);
    parser.require_subcommand(0, 1);
    parser.set_version_flag("--version", std::string());  // the runner prints the version
    std::vector<CollectedCommand> commands;
    commands.reserve(table.size());
    for (const CommandSpec& command : table) commands.emplace_back(&command);
    for (CollectedCommand& command : commands) addCommand(parser, command);

    const auto selected = [&]() -> CollectedCommand* {
        for (CollectedCommand& command : commands) {
            if (command.app->parsed()) return &command;
        }
        return nullptr;
    };
    try {
        std::vector<std::string> reversed(words.rbegin(), words.rend());  // as CLI11 reads them
        parser.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        ParsedCommandLine parsed;
        parsed.command = selected() ? selected()->entry : nullptr;
        parsed.action = parsed.command ? ParsedCommandLine::Action::CommandHelp : ParsedCommandLine::Action::FullHelp;
        return parsed;
    } catch (const CLI::CallForVersion&) {
        ParsedCommandLine parsed;
        parsed.action = ParsedCommandLine::Action::Version;
        return parsed;
    } catch (const CLI::ExtrasError&) {
        const CollectedCommand* command = selected();
        return failure(command ? command->entry : nullptr, unplaced(command, parser));
    } catch (const CLI::ParseError& error) {
        // CLI11's own words, which may hold the user's: escaped as every echoed word is
        const std::string shown = shownWord(error.what());
        const CollectedCommand* command = selected();
        return failure(command ? command->entry : nullptr, shown.substr(1, shown.size() - 2));
    }

    CollectedCommand* command = selected();
    if (!command) return failure(nullptr, "missing command");
    ParsedCommandLine parsed;
    parsed.command = command->entry;
    std::string complaint = placeWords(table, *command->entry, command->words, parsed.request);
    if (complaint.empty()) complaint = readOptions(command->options, words, parsed.request);
    if (complaint.empty() && command->entry->check) complaint = command->entry->check(parsed.request);
    if (!complaint.empty()) return failure(command->entry, complaint);
    return parsed;
}

std::string synopsisOf(const CommandSpec& command) {
    return command.name + wordsSynopsis(command) + optionsSynopsis(optionsOf(command), nullptr);
}

std::string usageLine(const CommandTable& table, const CommandSpec* command) {
    if (command) return std::string("usage: ") + kProgram + " " + synopsisOf(*command);
    std::vector<std::string> names;
    for (const CommandSpec& each : table) names.emplace_back(each.name);
    return std::string("usage: ") + kProgram + " COMMAND ... (COMMAND " + joined(names) + "; --help describes them)";
}

std::string commandHelp(const CommandSpec& command) {
    std::string help = std::string("usage: ") + kProgram + " " + synopsisOf(command) + "\n\n";
    appendWrapped(help, std::string(command.name) + " " + command.summary, 0, 0);
    help += "\n";
    for (const WordSpec* word : command.words) appendTerm(help, word->name, word->help);
    const std::vector<const OptionSpec*> options = optionsOf(command);
    for (const OptionSpec* option : options) appendTerm(help, optionLabel(*option), option->help);
    appendNotes(help, command.words, options);
    return help;
}

std::string fullHelp(const CommandTable& table) {
    std::string help;
    const std::string indent(std::string("usage: ").size(), ' ');
    for (const CommandSpec& command : table) {
        help += (help.empty() ? "usage: " : indent) + kProgram + " " + synopsisOf(command) + "\n";
    }
    help += indent + kProgram + " COMMAND --help\n";
    help += indent + kProgram + " --help\n";
    help += indent + kProgram + " --version\n\n";

    std::size_t nameWidth = 0;
    for (const CommandSpec& command : table) nameWidth = std::max(nameWidth, std::string(command.name).size());
    for (const CommandSpec& command : table) {
        const std::string name = command.name;
        help += name + std::string(nameWidth + 2 - name.size(), ' ');
        appendWrapped(help, command.summary, nameWidth + 2, nameWidth + 2);
    }
    help += "\n";

    // each word and option once, marked with the commands that take it when not every command
    // that takes words (or options) does
    const auto takenBy = [&](auto takes, auto takesAny) {
        std::vector<std::string> names;
        std::size_t candidates = 0;
        for (const CommandSpec& command : table) {
            if (takesAny(command)) ++candidates;
            if (takes(command)) names.emplace_back(command.name);
        }
        return names.size() == candidates ? std::string() : "(" + joined(names) + ") ";
    };
    std::vector<const WordSpec*> words;
    std::vector<const OptionSpec*> options;
    for (const CommandSpec& command : table) {
        for (const WordSpec* word : command.words) {
            if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        }
        for (const OptionSpec* option : optionsOf(command)) {
            const bool listed = std::find(options.begin(), options.end(), option) != options.end();
            if (!listed && !isProgramOption(option)) options.push_back(option);
        }
    }
    options.push_back(&kHelpOption);
    options.push_back(&kVersionOption);
    for (const WordSpec* word : words) {
        const std::string commands = takenBy(
            [&](const CommandSpec& command) {
                return std::find(command.words.begin(), command.words.end(), word) != command.words.end();
            },
            [](const CommandSpec& command) { return !command.words.empty(); });
        appendTerm(help, word->name, commands + word->help);
    }
    for (const OptionSpec* option : options) {
        const std::string commands = takenBy(
            [&](const CommandSpec& command) {
                const std::vector<const OptionSpec*> its = optionsOf(command);
                return std::find(its.begin(), its.end(), option) != its.end();
            },
            [](const CommandSpec&) { return true; });
        appendTerm(help, optionLabel(*option), commands + option->help);
    }
    appendNotes(help, words, options);
    appendWrapped(help, kExitStatusNote, 0, 0);
    return help;
}
