#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "WordPlacement.h"

namespace {

constexpr const char* kEndOfOptions = "--";
constexpr const char* kEndOfCommand = "++";

// A word read as an option, before "--": its name and the value it holds itself, if any.
struct OptionWord {
    bool isOption = false;
    bool isLong = false;
    std::string name;                     // "--output" of "--output=x", "-o" of "-ox"
    std::optional<std::string> attached;  // after '=' (even empty), or the rest of a one-letter option's word
};

OptionWord optionWord(const std::string& word) {
    OptionWord option;
    if (word.size() > 2 && word.compare(0, 2, "--") == 0 && word[2] != '-') {
        const std::size_t equals = word.find('=');
        option.isOption = true;
        option.isLong = true;
        option.name = word.substr(0, equals);
        if (equals != std::string::npos) option.attached = word.substr(equals + 1);
    } else if (word.size() > 1 && word[0] == '-' && word[1] != '-' &&
               !std::isdigit(static_cast<unsigned char>(word[1]))) {
        option.isOption = true;
        option.name = word.substr(0, 2);
        if (word.size() > 2) option.attached = word.substr(2);
    }
    return option;
}

// An option as messages name it: a long one without its value, a one-letter one as its word.
std::string spelled(const std::string& word) {
    const OptionWord option = optionWord(word);
    return option.isLong ? option.name : word;
}

bool names(const OptionEntry& entry, const OptionWord& option) {
    return option.isLong ? option.name == entry.name : entry.shortName && option.name == entry.shortName;
}

// One use of an option of the command, as it was typed.
struct OptionUse {
    const OptionEntry* option;
    std::string typed;  // "-o", "--output", or "--output=" for a value left empty after '='
    bool attached;      // a value was in the option's own word
    std::vector<std::string> values;
};

// A word that belongs to no command: one before the command, or after "++".
struct OutsideWord {
    std::string word;
    bool isOption;
};

// The command line taken apart: what it asks for, the command and its words and options.
struct LineParts {
    bool help = false;
    bool version = false;
    const CommandEntry* command = nullptr;
    std::vector<std::string> words;
    std::vector<OptionUse> uses;
    std::optional<std::string> unknownOption;  // the first the command does not take, as spelled
    std::optional<OutsideWord> outside;        // the first word that is no command's
};

class LineReader {
public:
    LineReader(const CommandTable& table, const std::vector<std::string>& words) : m_table(table), m_words(words) {}

    LineParts read() {
        for (m_at = 0; m_at < m_words.size(); ++m_at) {
            const std::string& word = m_words[m_at];
            if (!m_optionsEnded && word == kEndOfOptions) {
                m_optionsEnded = true;
                continue;
            }
            const OptionWord option = m_optionsEnded ? OptionWord{} : optionWord(word);
            if (option.isOption) {
                readOption(option);
            } else {
                readWord(word);
            }
        }
        return std::move(m_parts);
    }

private:
    bool inCommand() const { return m_parts.command && !m_commandEnded; }

    void setOutside(const std::string& word, bool isOption) {
        if (!m_parts.outside) m_parts.outside = OutsideWord{word, isOption};
    }

    void readWord(const std::string& word) {
        if (inCommand()) {
            if (!m_optionsEnded && word == kEndOfCommand) {
                m_commandEnded = true;
            } else {
                m_parts.words.push_back(word);
            }
            return;
        }
        if (!m_parts.command) {
            const auto named = std::find_if(m_table.begin(), m_table.end(),
                                            [&](const CommandEntry& command) { return word == command.name; });
            if (named != m_table.end()) {
                m_parts.command = &*named;
                return;
            }
        }
        setOutside(word, false);
    }

    void readOption(const OptionWord& option) {
        if (names(kVersionOption, option)) {
            m_parts.version = true;
            return;
        }
        if (names(kHelpOption, option)) {
            m_parts.help = true;
            return;
        }
        if (!inCommand()) {
            setOutside(m_words[m_at], true);
            return;
        }
        const std::vector<const OptionEntry*> options = optionsOf(*m_parts.command);
        const auto entry = std::find_if(options.begin(), options.end(),
                                        [&](const OptionEntry* each) { return names(*each, option); });
        if (entry == options.end()) {
            if (!m_parts.unknownOption) m_parts.unknownOption = spelled(m_words[m_at]);
            return;
        }
        m_parts.uses.push_back(useOf(**entry, option));
    }

    // The use's values: the one in the option's word, then the words that follow, as many as the
    // option takes, up to a word that is not a value.
    OptionUse useOf(const OptionEntry& entry, const OptionWord& option) {
        OptionUse use{&entry, option.name, option.attached.has_value(), {}};
        if (option.attached) {
            use.values.push_back(*option.attached);
            if (option.isLong && option.attached->empty()) use.typed += "=";
        }
        const std::size_t count = entry.valueCount();
        const bool followingValues = use.values.size() < count;
        while (use.values.size() < count && m_at + 1 < m_words.size() && isValue(m_words[m_at + 1])) {
            use.values.push_back(m_words[++m_at]);
        }
        // "--" right after values taken from the words that follow ends those values, not the
        // options: "--scale 2 -- 3 4 -o x" is the counts 3 and 4, and -o x
        if (followingValues && m_at + 1 < m_words.size() && m_words[m_at + 1] == kEndOfOptions) ++m_at;
        return use;
    }

    bool isValue(const std::string& word) const {
        return word != kEndOfOptions && word != kEndOfCommand && !optionWord(word).isOption;
    }

    const CommandTable& m_table;
    const std::vector<std::string>& m_words;
    std::size_t m_at = 0;
    bool m_optionsEnded = false;
    bool m_commandEnded = false;
    LineParts m_parts;
};

ParsedCommandLine failure(const CommandEntry* command, std::string message) {
    ParsedCommandLine parsed;
    parsed.command = command;
    parsed.error = std::move(message);
    return parsed;
}

ParsedCommandLine asked(ParsedCommandLine::Action action, const CommandEntry* command) {
    ParsedCommandLine parsed;
    parsed.action = action;
    parsed.command = command;
    return parsed;
}

// Without a command: the first word that names none, or none at all.
std::string noCommand(const LineParts& line) {
    if (!line.outside) return "missing command";
    if (line.outside->isOption) return "unknown option " + shownWord(spelled(line.outside->word));
    return "unknown command " + shownWord(line.outside->word);
}

// An option as typed, without the '=' of a value left empty: "--output" of "--output=".
std::string plainName(std::string typed) {
    if (!typed.empty() && typed.back() == '=') typed.pop_back();
    return typed;
}

// What is wrong with an option's uses as given, before its values are read: a flag given a
// value, an option given twice, a value left out.
std::string usesProblem(const OptionEntry& option, const std::vector<const OptionUse*>& uses) {
    const auto withValue = std::find_if(uses.begin(), uses.end(), [](const OptionUse* use) { return use->attached; });
    if (!option.values && withValue != uses.end())
        return "option " + plainName((*withValue)->typed) + " takes no value";
    if (uses.size() > 1) {
        const std::string first = plainName(uses[0]->typed);
        const std::string second = plainName(uses[1]->typed);
        return "option " + first + " given twice" + (first == second ? "" : ", the second time as " + second);
    }
    const std::vector<std::string> names = option.valueNames();
    const std::vector<std::string>& values = uses[0]->values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i >= values.size() || values[i].empty()) return "missing " + names[i] + " after " + uses[0]->typed;
    }
    return "";
}

std::vector<const OptionUse*> usesOf(const OptionEntry* option, const std::vector<OptionUse>& uses) {
    std::vector<const OptionUse*> its;
    for (const OptionUse& use : uses) {
        if (use.option == option) its.push_back(&use);
    }
    return its;
}

// The first option given that is meaningless without one left out: "--force needs -o FILE".
std::string neededLeftOut(const std::vector<const OptionEntry*>& given) {
    for (const OptionEntry* option : given) {
        if (option->needs && std::find(given.begin(), given.end(), option->needs) == given.end())
            return std::string(option->name) + " needs " + option->needs->synopsis();
    }
    return "";
}

// -o FILE and --force, which go to the output asked for.
const OptionBinding<OutputRequest> kOutputBindings[] = {
    {kOutputOption, &OutputRequest::path},
    {kForceOption, &OutputRequest::replace},
};

// Reads the options given, in the order the command lists them: its own into its request, -o
// and --force into the output asked for. "" or the complaint.
std::string readOptions(const std::vector<OptionUse>& uses, ParsedCommandLine& parsed) {
    const std::vector<const OptionEntry*>& own = parsed.command->options;
    std::vector<const OptionEntry*> options = own;
    for (const OptionBinding<OutputRequest>& each : kOutputBindings) options.push_back(each.entry);
    const auto read = [&](std::size_t index, const std::vector<std::string>& values) {
        return index < own.size() ? parsed.call->readOption(index, values)
                                  : kOutputBindings[index - own.size()].read(values, parsed.output);
    };
    std::vector<const OptionEntry*> given;
    for (std::size_t index = 0; index < options.size(); ++index) {
        const std::vector<const OptionUse*> its = usesOf(options[index], uses);
        if (its.empty()) continue;
        std::string complaint = usesProblem(*options[index], its);
        if (complaint.empty()) complaint = read(index, its[0]->values);
        if (!complaint.empty()) return complaint;
        given.push_back(options[index]);
    }
    return neededLeftOut(given);
}

}  // namespace

ParsedCommandLine parseCommandLine(const CommandTable& table, const std::vector<std::string>& words) {
    const LineParts line = LineReader(table, words).read();
    const CommandEntry* command = line.command;
    if (line.version) return asked(ParsedCommandLine::Action::Version, nullptr);
    if (line.help)
        return asked(command ? ParsedCommandLine::Action::CommandHelp : ParsedCommandLine::Action::FullHelp, command);
    if (!command) return failure(nullptr, noCommand(line));
    if (line.unknownOption)
        return failure(command, "unknown option " + shownWord(*line.unknownOption) + " for " + command->name);
    if (line.outside) return failure(command, "unexpected argument " + shownWord(line.outside->word));

    ParsedCommandLine parsed;
    parsed.command = command;
    parsed.output.binary = command->isBinary();
    parsed.call = command->call();
    std::string complaint = placeWords(table, *command, line.words, *parsed.call);
    if (complaint.empty()) complaint = readOptions(line.uses, parsed);
    if (complaint.empty()) complaint = parsed.call->check();
    if (!complaint.empty()) return failure(command, complaint);
    return parsed;
}
