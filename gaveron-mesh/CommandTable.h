#pragma once
// gaveron-mesh's commands as a table. Each command's entry names its words and options, what its
// output is and what needs less memory, and binds its words and options to the command's own
// request: the struct they are read into, which the command's run then reads (an export's, stats',
// render's). The command line is read against the table (CommandLine.h); the usage lines and the
// help are made from it (CommandHelp.h).
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "WrittenNumbers.h"

// One kind of word a command takes.
struct WordEntry {
    const char* name;                         // as the usage shows it: "SHAPE"
    const char* kind;                         // as messages call a word of its kind: "shape", "pass", "count"
    bool (*isKind)(const std::string& word);  // of its kind, well written or not: "3x" is a bad count
    std::vector<std::string> (*names)();      // the names of its kind when it is a name (the shapes); nullptr: a number
    ValueForm form;
    bool optional;         // the optional words next to each other are given all together or not at all
    std::string expected;  // what a word of its kind is: "cube, cylinder, cone, sphere or torus"
    std::string help;
};

// One option a command takes: a flag, or an option with one value or more.
struct OptionEntry {
    const char* name;       // "--output"
    const char* shortName;  // "-o", or nullptr
    const char* values;     // the values' names as the usage shows them, "FILE" or "X Y Z"; nullptr: a flag
    std::string help;
    const OptionEntry* needs = nullptr;  // meaningless without that one: "--force needs -o FILE"
    ValueForm form = ValueForm::Text;    // how its values are written

    std::vector<std::string> valueNames() const;  // "X", "Y", "Z"
    std::size_t valueCount() const { return valueNames().size(); }
    std::string synopsis() const;   // "-o FILE", "--rotate X Y Z", "--force"
    std::string shownName() const;  // as the usage names it: "-o", "--rotate"
};

// A word's entry with how a word of its kind is read: "" and its value, or the complaint, which
// names the word ("unknown shape 'teapot' (expected ...)").
template <class Value>
struct WordReader {
    WordEntry entry;
    std::string (*read)(const WordEntry& word, const std::string& text, Value& value);
};

// An option's entry with how its values are read, likewise.
template <class Value>
struct OptionReader {
    OptionEntry entry;
    std::string (*read)(const OptionEntry& option, const std::vector<std::string>& values, Value& value);
};

namespace command_table_detail {

// Puts a value read into the request: into a field of it, or through a function of the request
// and the value (a field of a field, a field of another type).
template <class Request, class Store, class Value>
void store(Request& request, const Store& into, Value value) {
    if constexpr (std::is_member_object_pointer_v<Store>) {
        request.*into = std::move(value);
    } else {
        into(request, std::move(value));
    }
}

}  // namespace command_table_detail

// A word of a command bound to where it goes in the command's request. The request is left as it
// was when the word is refused.
template <class Request>
struct WordBinding {
    template <class Value, class Store>
    WordBinding(const WordReader<Value>& word, Store into)
        : entry(&word.entry), read([&word, into](const std::string& text, Request& request) {
              Value value{};
              std::string complaint = word.read(word.entry, text, value);
              if (complaint.empty()) command_table_detail::store(request, into, std::move(value));
              return complaint;
          }) {}

    const WordEntry* entry;
    std::function<std::string(const std::string& text, Request& request)> read;
};

// An option of a command bound to where it goes in the command's request: a flag sets a field to
// true or calls a function of the request, an option's values are read and put in likewise.
template <class Request>
struct OptionBinding {
    template <class Store>
    OptionBinding(const OptionEntry& flag, Store into)
        : entry(&flag), read([into](const std::vector<std::string>& /*values*/, Request& request) {
              if constexpr (std::is_member_object_pointer_v<Store>) {
                  request.*into = true;
              } else {
                  into(request);
              }
              return std::string();
          }) {}

    template <class Value, class Store>
    OptionBinding(const OptionReader<Value>& option, Store into)
        : entry(&option.entry), read([&option, into](const std::vector<std::string>& values, Request& request) {
              Value value{};
              std::string complaint = option.read(option.entry, values, value);
              if (complaint.empty()) command_table_detail::store(request, into, std::move(value));
              return complaint;
          }) {}

    const OptionEntry* entry;
    std::function<std::string(const std::vector<std::string>& values, Request& request)> read;
};

// What a command writes. Every command takes -o FILE (or --output=FILE) and --force, under the
// same output rules (OutputRules.h); binary output is refused to a terminal unless -o names
// where it goes.
enum class CommandOutput { Text, Binary };

// Where a running command writes: the stream, open and checked already, and the path it goes to
// ("" or "-": standard output), which is a file made or replaced, or else a stream or a device.
struct OpenOutput {
    std::FILE* stream;
    std::string path;
    bool isFile;
};

// One command as a command line asks for it: the command's own request, read word by word and
// option by option, then checked as a whole and run.
class CommandCall {
public:
    virtual ~CommandCall() = default;

    // Reads text as the command's words[word], or the values of one use of its options[option]:
    // "" when taken, otherwise the complaint; the request is left as it was then.
    virtual std::string readWord(std::size_t word, const std::string& text) = 0;
    virtual std::string readOption(std::size_t option, const std::vector<std::string>& values) = 0;

    // Once every word and option is read: "" when they hold together, otherwise the usage error
    // ("--color-by order does not go with --smooth").
    virtual std::string check() const = 0;

    // Runs the command into out: "" when done, or what went wrong other than writing (the
    // stream's own errors are found where it is committed). Memory that runs out is thrown
    // (std::bad_alloc), and said by the runner with the command's lessMemory.
    virtual std::string run(const OpenOutput& out) const = 0;
};

struct CommandEntry {
    const char* name;
    std::string summary;  // one paragraph for --help, from the verb on: "prints the OpenGL calls ..."
    std::vector<const WordEntry*> words;
    std::vector<const OptionEntry*> options;  // its own; -o, --force, --help and --version are added
    CommandOutput output;
    const char* lessMemory;  // what needs less memory when it runs out ("fewer segments"), or nullptr
    std::function<std::unique_ptr<CommandCall>()> call;  // a fresh request of the command's, for one command line

    bool isBinary() const { return output == CommandOutput::Binary; }
};

using CommandTable = std::vector<CommandEntry>;

// A command written against its own request: its words and options bound to the request's
// fields, what checks the request as a whole (none: any combination will do) and what runs it.
template <class Request>
struct CommandOf {
    const char* name;
    std::string summary;
    std::vector<WordBinding<Request>> words;
    std::vector<OptionBinding<Request>> options;
    CommandOutput output;
    const char* lessMemory;
    std::function<std::string(const Request& request, const OpenOutput& out)> run;
    std::string (*check)(const Request& request) = nullptr;
};

// A command line's call of a command written against its own request.
template <class Request>
class RequestCall final : public CommandCall {
public:
    explicit RequestCall(std::shared_ptr<const CommandOf<Request>> command) : m_command(std::move(command)) {}

    std::string readWord(std::size_t word, const std::string& text) override {
        return m_command->words.at(word).read(text, m_request);
    }
    std::string readOption(std::size_t option, const std::vector<std::string>& values) override {
        return m_command->options.at(option).read(values, m_request);
    }
    std::string check() const override { return m_command->check ? m_command->check(m_request) : std::string(); }
    std::string run(const OpenOutput& out) const override { return m_command->run(m_request, out); }

    const Request& request() const { return m_request; }

private:
    std::shared_ptr<const CommandOf<Request>> m_command;
    Request m_request;
};

// The table's entry of a command written against its own request.
template <class Request>
CommandEntry commandEntry(CommandOf<Request> command) {
    auto shared = std::make_shared<const CommandOf<Request>>(std::move(command));
    CommandEntry entry{shared->name, shared->summary, {}, {}, shared->output, shared->lessMemory, nullptr};
    for (const WordBinding<Request>& word : shared->words) entry.words.push_back(word.entry);
    for (const OptionBinding<Request>& option : shared->options) entry.options.push_back(option.entry);
    entry.call = [shared]() -> std::unique_ptr<CommandCall> { return std::make_unique<RequestCall<Request>>(shared); };
    return entry;
}

// The options every command takes: where its output goes, and the help and the version.
extern const OptionReader<std::string> kOutputOption;
extern const OptionEntry kForceOption;
extern const OptionEntry kHelpOption;
extern const OptionEntry kVersionOption;

// Every option the command takes, its own first, then -o and --force, then --help and --version.
std::vector<const OptionEntry*> optionsOf(const CommandEntry& command);

// Whether the option is one the program reads itself, whatever the command: --help, --version.
bool isProgramOption(const OptionEntry* option);
