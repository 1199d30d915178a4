#include "CommandLine.h"

#include <algorithm>
#include <cctype>

#include "ShownText.h"

namespace {

constexpr const char* kProgram = "gaveron-mesh";
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kTermColumn = 20;  // where the descriptions of words and options start

ParsedCommandLine failure(const CommandSpec* command, std::string message) {
    ParsedCommandLine parsed;
    parsed.command = command;
    parsed.error = std::move(message);
    return parsed;
}

// A word that names an option rather than a value: a count may start with a sign, and "-" alone
// means standard output.
bool looksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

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

const OptionSpec* optionNamed(const CommandSpec& command, const std::string& name) {
    for (const OptionSpec* option : optionsOf(command)) {
        if (name == option->name || (option->shortName && name == option->shortName)) return option;
    }
    return nullptr;
}

const CommandSpec* commandNamed(const CommandTable& table, const std::string& name) {
    for (const CommandSpec& command : table) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

bool asksForHelp(const std::vector<std::string>& words) {
    for (std::size_t i = 1; i < words.size() && words[i] != "--"; ++i) {
        if (words[i] == kHelpOption.name || words[i] == kHelpOption.shortName) return true;
    }
    return false;
}

// "cube, cylinder, cone, sphere or torus"
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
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

// Options shown in the usage: every option but --help, each with those that need it inside its
// brackets: "[-o FILE [--force]]".
std::string optionsSynopsis(const std::vector<const OptionSpec*>& options, const OptionSpec* needed) {
    std::string text;
    for (const OptionSpec* option : options) {
        if (option == &kHelpOption || option->needs != needed) continue;
        text += " [" + option->synopsis() + optionsSynopsis(options, option) + "]";
    }
    return text;
}

const char* const kOrderNote = "Words and options may come in any order after the command; -- ends the options.";

}  // namespace

std::size_t OptionSpec::valueCount() const { return valueNames(*this).size(); }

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

// Never parsed as a value: asksForHelp finds it first.
const OptionSpec kHelpOption = {"--help", "-h", nullptr,
                                [](const std::vector<std::string>&, MeshRequest&) { return std::string(); },
                                "print this help and exit"};

std::vector<const OptionSpec*> optionsOf(const CommandSpec& command) {
    std::vector<const OptionSpec*> options = command.options;
    if (command.writesFile()) {
        options.push_back(&kOutputOption);
        options.push_back(&kForceOption);
    }
    options.push_back(&kHelpOption);
    return options;
}

ParsedCommandLine parseCommandLine(const CommandTable& table, const std::vector<std::string>& words) {
    if (words.empty()) return failure(nullptr, "missing command");
    const std::string& first = words[0];
    if (first == "--help" || first == "-h" || first == "--version") {
        if (words.size() > 1) return failure(nullptr, "unexpected argument " + shownWord(words[1]));
        ParsedCommandLine parsed;
        parsed.action = first == "--version" ? ParsedCommandLine::Action::Version : ParsedCommandLine::Action::FullHelp;
        return parsed;
    }
    const CommandSpec* command = commandNamed(table, first);
    if (!command) return failure(nullptr, "unknown command " + shownWord(first));
    ParsedCommandLine parsed;
    parsed.command = command;
    if (asksForHelp(words)) {
        parsed.action = ParsedCommandLine::Action::CommandHelp;
        return parsed;
    }

    MeshRequest& request = parsed.request;
    std::vector<bool> filled(command->words.size(), false);
    std::vector<const OptionSpec*> given;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !looksLikeOption(word)) {
            std::size_t slot = 0;
            while (slot < filled.size()) {
                MeshRequest trial = request;
                if (!filled[slot] && command->words[slot]->parse(word, trial).empty()) {
                    request = trial;
                    break;
                }
                ++slot;
            }
            if (slot < filled.size()) {
                filled[slot] = true;
                continue;
            }
            const auto unfilled = std::find(filled.begin(), filled.end(), false);
            if (unfilled == filled.end()) return failure(command, "unexpected argument " + shownWord(word));
            MeshRequest untouched = request;
            return failure(command, command->words[unfilled - filled.begin()]->parse(word, untouched));
        }

        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        const std::string spelled = word.substr(0, equals);
        const OptionSpec* option = optionNamed(*command, spelled);
        if (!option) return failure(command, "unknown option " + shownWord(spelled) + " for " + command->name);
        if (std::find(given.begin(), given.end(), option) != given.end())
            return failure(command, "option " + shownWord(spelled) + " given twice");
        given.push_back(option);
        const std::vector<std::string> names = valueNames(*option);
        std::vector<std::string> values;
        if (equals != std::string::npos) {
            if (names.size() != 1) {
                return failure(command, "option " + shownWord(spelled) + " takes " +
                                            (names.empty() ? "no value" : option->values) + ", not '='");
            }
            values.push_back(word.substr(equals + 1));
        } else {
            for (const std::string& name : names) {
                const bool present = i + 1 < words.size() && !words[i + 1].empty();
                if (!present) return failure(command, "missing " + name + " after " + shownWord(spelled));
                if (looksLikeOption(words[i + 1])) {
                    return failure(command, "missing " + name + " after " + shownWord(spelled) + " (" +
                                                shownWord(words[i + 1]) + " is an option)");
                }
                values.push_back(words[++i]);
            }
        }
        if (!values.empty() && values.back().empty())
            return failure(command, "missing " + names.back() + " after " + shownWord(spelled));
        const std::string complaint = option->parse(values, request);
        if (!complaint.empty()) return failure(command, complaint);
    }

    for (std::size_t slot = 0; slot < filled.size(); ++slot) {
        if (filled[slot]) continue;
        if (!command->words[slot]->optional)
            return failure(command, std::string("missing ") + command->words[slot]->name);
        // an optional word left out: so must every word of its run be
        std::size_t begin = slot;
        while (begin > 0 && command->words[begin - 1]->optional) --begin;
        std::size_t end = slot;
        while (end + 1 < filled.size() && command->words[end + 1]->optional) ++end;
        bool anyGiven = false;
        for (std::size_t other = begin; other <= end; ++other) anyGiven = anyGiven || filled[other];
        if (anyGiven) return failure(command, std::string("missing ") + command->words[slot]->name);
    }
    for (const OptionSpec* option : given) {
        if (option->needs && std::find(given.begin(), given.end(), option->needs) == given.end())
            return failure(command, std::string(option->name) + " needs " + option->needs->synopsis());
    }
    if (command->check) {
        const std::string complaint = command->check(request);
        if (!complaint.empty()) return failure(command, complaint);
    }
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
    for (const OptionSpec* option : optionsOf(command)) appendTerm(help, optionLabel(*option), option->help);
    if (!command.words.empty()) {
        help += "\n";
        appendWrapped(help, kOrderNote, 0, 0);
    }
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
            if (!listed && option != &kHelpOption) options.push_back(option);
        }
    }
    options.push_back(&kHelpOption);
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
    appendTerm(help, "--version", "print the program's version and exit");
    help += "\n";
    appendWrapped(help, kOrderNote, 0, 0);
    appendWrapped(help, "Exit status: 0 on success, 1 when the output cannot be written, 2 for bad arguments.", 0, 0);
    return help;
}
