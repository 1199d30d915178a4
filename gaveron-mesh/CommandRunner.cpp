#include "CommandRunner.h"

#include <cstdio>
#include <new>

#include "CommandHelp.h"
#include "CommandLine.h"
#include "OutputRules.h"

namespace {

const char* const kOutOfMemory = "out of memory";

// Returns the failure status as well as printing, so a caller can end with it in one statement.
int report(const std::string& message) {
    std::fprintf(stderr, "gaveron-mesh: %s\n", message.c_str());
    return kExitFailure;
}

// Help and version go through the same checks as any output: a full disk is reported.
int writeText(const std::string& text) {
    const std::string error = writeToStandardOutput(text);
    return error.empty() ? 0 : report(error);
}

// Out of memory, with what needs less where the command says.
std::string outOfMemory(const CommandEntry& command) {
    return command.lessMemory ? std::string(kOutOfMemory) + " (" + command.lessMemory + " need less)" : kOutOfMemory;
}

int runOpened(const ParsedCommandLine& parsed) {
    std::string error;
    const std::unique_ptr<OutputTarget> out = OutputTarget::open(parsed.output, error);
    if (!out) return report(error);  // before any geometry is made
    error = parsed.call->run({out->stream(), parsed.output.path, out->makesFile()});
    if (!error.empty()) {
        out->abandon();
        return report(error);
    }
    error = out->commit();
    return error.empty() ? 0 : report(error);
}

int runCommand(const ParsedCommandLine& parsed) {
    try {
        return runOpened(parsed);
    } catch (const std::bad_alloc&) {
        // what was being written has been abandoned on the way out
        return report(outOfMemory(*parsed.command));
    }
}

int runWords(const CommandTable& table, const std::vector<std::string>& words, const char* version) {
    reserveStandardDescriptors();
    const ParsedCommandLine parsed = parseCommandLine(table, words);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gaveron-mesh: %s\n%s\n", parsed.error.c_str(), usageLine(table, parsed.command).c_str());
        return kExitUsage;
    }
    switch (parsed.action) {
        case ParsedCommandLine::Action::FullHelp:
            return writeText(fullHelp(table));
        case ParsedCommandLine::Action::CommandHelp:
            return writeText(commandHelp(*parsed.command));
        case ParsedCommandLine::Action::Version:
            return writeText(std::string("gaveron-mesh ") + version + "\n");
        case ParsedCommandLine::Action::Run:
            break;
    }
    return runCommand(parsed);
}

}  // namespace

int runCommandLine(const CommandTable& table, const std::vector<std::string>& words, const char* version) {
    // Exceptions other than std::bad_alloc pass on to the caller.
    try {
        return runWords(table, words, version);
    } catch (const std::bad_alloc&) {
        // before any command ran: reading the command line or writing the help
        return report(kOutOfMemory);
    }
}
