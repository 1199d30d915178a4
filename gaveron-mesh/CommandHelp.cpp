#include "CommandHelp.h"

#include <algorithm>

#include "HelpText.h"

namespace {

constexpr const char* kProgram = "gaveron-mesh";
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kTermColumn = 20;  // where the descriptions of words and options start

// "obj, stl or gltf"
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

std::string optionLabel(const OptionEntry& option) {
    std::string label = option.shortName ? std::string(option.shortName) + ", " + option.name : option.name;
    if (option.values) label += std::string(" ") + option.values;
    return label;
}

std::string wordsSynopsis(const CommandEntry& command) {
    std::string text;
    bool inOptionalRun = false;
    for (const WordEntry* word : command.words) {
        if (word->optional && !inOptionalRun) text += " [";
        if (!word->optional && inOptionalRun) text += "]";
        if (!(word->optional && !inOptionalRun)) text += " ";
        text += word->name;
        inOptionalRun = word->optional;
    }
    if (inOptionalRun) text += "]";
    return text;
}

// Options shown in the usage: every option but --help and --version, each with those that need
// it inside its brackets: "[-o FILE [--force]]".
std::string optionsSynopsis(const std::vector<const OptionEntry*>& options, const OptionEntry* needed) {
    std::string text;
    for (const OptionEntry* option : options) {
        if (isProgramOption(option) || option->needs != needed) continue;
        text += " [" + option->synopsis() + optionsSynopsis(options, option) + "]";
    }
    return text;
}

// The first option with one value that has a one-letter name too (-o FILE): the example the
// note on options gives of both ways of attaching a value.
const OptionEntry* attachedExample(const std::vector<const OptionEntry*>& options) {
    for (const OptionEntry* option : options) {
        if (option->shortName && option->valueCount() == 1) return option;
    }
    return nullptr;
}

// How words and options are given: in any order, and the ways an option takes its value.
std::string orderNote(bool takesWords, const std::vector<const OptionEntry*>& options) {
    std::string note = takesWords ? kOrderNote : "";
    if (const OptionEntry* option = attachedExample(options))
        note += std::string(note.empty() ? "" : " ") + attachedValueNote(*option);
    return note;
}

// How the numbers among the words and the options' values are written ("" when none is a
// number): the one rule, then what each value that may go on past its integer part may add.
std::string numberNote(const std::vector<const WordEntry*>& words, const std::vector<const OptionEntry*>& options) {
    bool numbers = false;
    for (const WordEntry* word : words) numbers = numbers || word->form != ValueForm::Text;
    std::vector<std::string> goingOn;
    for (const OptionEntry* option : options) {
        numbers = numbers || option->form != ValueForm::Text;
        const std::string sentence = goesOnNote(*option);
        if (!sentence.empty() && std::find(goingOn.begin(), goingOn.end(), sentence) == goingOn.end())
            goingOn.push_back(sentence);
    }
    if (!numbers) return "";
    std::string note = kNumberRule;
    for (const std::string& sentence : goingOn) note += " " + sentence;
    return note + " " + kJudgedAsWritten;
}

void appendNotes(std::string& help, const std::vector<const WordEntry*>& words,
                 const std::vector<const OptionEntry*>& options) {
    const std::string order = orderNote(!words.empty(), options);
    const std::string numbers = numberNote(words, options);
    if (order.empty() && numbers.empty()) return;
    help += "\n";
    if (!order.empty()) appendWrapped(help, order, 0, 0);
    if (!numbers.empty()) appendWrapped(help, numbers, 0, 0);
}

// "(obj, stl or ply) " before an entry that only some of the commands that could take it take
// (those with words, for a word; every command, for an option); "" when every one does.
template <class Takes, class Could>
std::string takenBy(const CommandTable& table, Takes takes, Could couldTake) {
    std::vector<std::string> names;
    std::size_t candidates = 0;
    for (const CommandEntry& command : table) {
        if (couldTake(command)) ++candidates;
        if (takes(command)) names.emplace_back(command.name);
    }
    return names.size() == candidates ? std::string() : "(" + joined(names) + ") ";
}

// Each word of the table once, in the order the commands list them.
std::vector<const WordEntry*> tableWords(const CommandTable& table) {
    std::vector<const WordEntry*> words;
    for (const CommandEntry& command : table) {
        for (const WordEntry* word : command.words) {
            if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        }
    }
    return words;
}

// Each option of the table once, likewise, --help and --version last.
std::vector<const OptionEntry*> tableOptions(const CommandTable& table) {
    std::vector<const OptionEntry*> options;
    for (const CommandEntry& command : table) {
        for (const OptionEntry* option : optionsOf(command)) {
            const bool listed = std::find(options.begin(), options.end(), option) != options.end();
            if (!listed && !isProgramOption(option)) options.push_back(option);
        }
    }
    options.push_back(&kHelpOption);
    options.push_back(&kVersionOption);
    return options;
}

// The words and options of the table, each marked with the commands that take it.
void appendTerms(std::string& help, const CommandTable& table, const std::vector<const WordEntry*>& words,
                 const std::vector<const OptionEntry*>& options) {
    for (const WordEntry* word : words) {
        const std::string commands = takenBy(
            table,
            [&](const CommandEntry& command) {
                return std::find(command.words.begin(), command.words.end(), word) != command.words.end();
            },
            [](const CommandEntry& command) { return !command.words.empty(); });
        appendTerm(help, word->name, commands + word->help);
    }
    for (const OptionEntry* option : options) {
        const std::string commands = takenBy(
            table,
            [&](const CommandEntry& command) {
                const std::vector<const OptionEntry*> its = optionsOf(command);
                return std::find(its.begin(), its.end(), option) != its.end();
            },
            [](const CommandEntry&) { return true; });
        appendTerm(help, optionLabel(*option), commands + option->help);
    }
}

}  // namespace

std::string synopsisOf(const CommandEntry& command) {
    return command.name + wordsSynopsis(command) + optionsSynopsis(optionsOf(command), nullptr);
}

std::string usageLine(const CommandTable& table, const CommandEntry* command) {
    if (command) return std::string("usage: ") + kProgram + " " + synopsisOf(*command);
    std::vector<std::string> names;
    for (const CommandEntry& each : table) names.emplace_back(each.name);
    return std::string("usage: ") + kProgram + " " + commandsLine(names);
}

std::string commandHelp(const CommandEntry& command) {
    std::string help = std::string("usage: ") + kProgram + " " + synopsisOf(command) + "\n\n";
    appendWrapped(help, std::string(command.name) + " " + command.summary, 0, 0);
    help += "\n";
    for (const WordEntry* word : command.words) appendTerm(help, word->name, word->help);
    const std::vector<const OptionEntry*> options = optionsOf(command);
    for (const OptionEntry* option : options) appendTerm(help, optionLabel(*option), option->help);
    appendNotes(help, command.words, options);
    return help;
}

std::string fullHelp(const CommandTable& table) {
    std::string help;
    const std::string indent(std::string("usage: ").size(), ' ');
    for (const CommandEntry& command : table) {
        help += (help.empty() ? "usage: " : indent) + kProgram + " " + synopsisOf(command) + "\n";
    }
    help += indent + kProgram + " COMMAND --help\n";
    help += indent + kProgram + " --help\n";
    help += indent + kProgram + " --version\n\n";

    std::size_t nameWidth = 0;
    for (const CommandEntry& command : table) nameWidth = std::max(nameWidth, std::string(command.name).size());
    for (const CommandEntry& command : table) {
        const std::string name = command.name;
        help += name + std::string(nameWidth + 2 - name.size(), ' ');
        appendWrapped(help, command.summary, nameWidth + 2, nameWidth + 2);
    }
    help += "\n";

    const std::vector<const WordEntry*> words = tableWords(table);
    const std::vector<const OptionEntry*> options = tableOptions(table);
    appendTerms(help, table, words, options);
    appendNotes(help, words, options);
    appendWrapped(help, kExitStatusNote, 0, 0);
    return help;
}
