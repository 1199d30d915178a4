/*
 * Builds the general sentences of the help and the usage line printed after an error. Fixed
 * sentences are plain constants; those that name an option or a command are put together on each
 * call from the entry or list passed in, and no state is kept between calls.
 */
#include "HelpText.h"

#include <limits>

const char* const kOrderNote =
    "Words and options may come in any order after the command, up to --, which ends the options.";

std::string attachedValueNote(const OptionEntry& example) {
    const std::string value = example.values;
    // For -o FILE the sentence shows -oFILE, and warns that -o=FILE names '=FILE'. The example
    // needs both a short name and a value, since each is made into a string.
    const std::string shortName = example.shortName;
    return std::string("An option's value is the next word, or follows '=' after a long option's name (") +
           example.name + "=" + value + "), or a one-letter option in the same word (" + shortName + value +
           ", so that " + shortName + "=" + value + " names '=" + value + "').";
}

const char* const kNumberRule =
    "Numbers are written in decimal: an optional sign, then 0 or digits that do not start with 0 (7, +7 and -7, "
    "not 07).";

std::string goesOnNote(const OptionEntry& option) {
    std::string added;
    if (option.form == ValueForm::Fraction) added = "a point and digits (0.5).";
    if (option.form == ValueForm::FractionAndExponent) {
        // The limit is printed from the same constant and by the same function that the number
        // parser uses, so help and refusal agree.
        added =
            "a point and digits, then an exponent (1e-5, 2.5E-3, 1e-05); one not 0 but below the smallest normal "
            "double (" +
            shortestDecimal(std::numeric_limits<double>::min()) + ") is refused.";
    }
    if (added.empty()) return "";
    return std::string(option.name) + "'s " + option.values + " may go on with " + added;
}

const char* const kJudgedAsWritten =
    "A number is held against its range as written, digit for digit, before it is rounded.";

const char* const kExitStatusNote =
    "Exit status: 0 on success; 1 when the output cannot be written or is refused (binary output to a terminal "
    "with no -o included), when memory runs out, and when render's picture cannot be drawn whole; 2 for bad "
    "arguments.";

std::string commandsLine(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names give "a, b or c": a comma before the second, " or " before the last. A
        // single name stands alone.
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return "COMMAND ... (COMMAND " + list + "; --help describes them)";
}
