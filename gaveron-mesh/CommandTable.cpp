/*
 * Defines the options shared by every command and derives an option's value names and display text
 * from its entry. optionsOf appends the shared entries to a command's own, and the address of an
 * entry is its identity: isProgramOption compares pointers, so a copy of kHelpOption would not be
 * recognised.
 */
#include "CommandTable.h"

#include <algorithm>

std::vector<std::string> OptionEntry::valueNames() const {
    std::vector<std::string> names;
    if (!values) return names;
    const std::string text = values;
    std::size_t start = 0;
    // Splits at single spaces. For "X Y Z" the last find gives npos, which min clamps to the size,
    // 5; start then becomes 6 and the loop ends. Two spaces in a row would yield an empty name and
    // raise valueCount with it.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string OptionEntry::shownName() const { return shortName ? shortName : name; }

std::string OptionEntry::synopsis() const {
    std::string text = shownName();
    if (values) text += std::string(" ") + values;
    return text;
}

const OptionReader<std::string> kOutputOption = {
    {"--output", "-o", "FILE",
     "write FILE instead of standard output (- is standard output); an existing FILE is kept unless --force is "
     "given, a device or pipe is written in place, and a failed or interrupted write leaves FILE as it was"},
    [](const OptionEntry&, const std::vector<std::string>& values, std::string& path) {
        // Needs at least one value in the list, which is what the single name FILE declares.
        path = values[0];
        return std::string();
    }};

const OptionEntry kForceOption = {"--force", nullptr, nullptr, "replace an existing FILE", &kOutputOption.entry};

// The command line reads -h, --help and --version before anything else: these entries name them
// and put them in the help.
const OptionEntry kHelpOption = {"--help", "-h", nullptr, "print this help and exit"};
const OptionEntry kVersionOption = {"--version", nullptr, nullptr, "print the program's version and exit"};

std::vector<const OptionEntry*> optionsOf(const CommandEntry& command) {
    std::vector<const OptionEntry*> options = command.options;
    options.push_back(&kOutputOption.entry);
    options.push_back(&kForceOption);
    options.push_back(&kHelpOption);
    options.push_back(&kVersionOption);
    return options;
}

bool isProgramOption(const OptionEntry* option) { return option == &kHelpOption || option == &kVersionOption; }
