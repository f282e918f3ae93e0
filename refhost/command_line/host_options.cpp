// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/host_options.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "catalog/property_catalog.h"
#include "catalog/property_names.h"
#include "catalog/status_names.h"
#include "command_line/usage_messages.h"
#include "common/console_width.h"
#include "common/exit_status.h"
#include "common/hex_text.h"
#include "common/program_name.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

using Handler = void (*)(HostSettings *settings, const std::string &option,
                         const std::string &value);

struct HostOptionRow {
    HostOption option; // its name is the action table's
    std::string usage; // empty: the option takes no value
    Handler handler;
    std::string description; // for the help
};

// Shows the value as the user typed it, even when only a part of it was wrong. Since it does not
// return, callers go on below it as if the value were good.
[[noreturn]] void refuse(const std::string &option, const std::string &value,
                         const std::string &why = "") {
    throw Refusal(option + ": value " + quotedArgument(value) + " refused" + why);
}

// A whole decimal number within [low, high]: digits, after a "-" at most (so
// that "-1" is refused by the range rather than as text); strtoll's leading
// spaces and "+" are not taken, as "1 " is not either.
bool numberIn(const std::string &text, long long low, long long high, long long *number) {
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    // The size test refuses empty text and a lone "-", which hold no digit for strtoll to read.
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != text.npos) {
        return false;
    }
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // errno catches numbers too large for long long, which strtoll would otherwise return as its
    // limit. The result is written only on success, so callers keep their own starting value on
    // failure.
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    *number = value;
    return true;
}

// The module id keeps only the low byte of the engine number, so 256 would
// address engine 0 again: only the engines it can address are accepted.
void takeEngine(HostSettings *settings, const std::string &option, const std::string &value) {
    long long engine = 0;
    if (!numberIn(value, 0, lastEngine, &engine)) {
        refuse(option, value, "; engines are numbered 0 to " + std::to_string(lastEngine));
    }
    settings->engine = static_cast<int32_t>(engine);
}

// A status by number (any 32-bit one) or by the library's name for it.
bool statusIn(const std::string &text, Status *status) {
    // Names are tried before numbers. On failure the status is left as it was, so takeFailure's
    // default is not overwritten by half a parse.
    if (const std::optional<Status> named = statusNamed(text)) {
        *status = *named;
        return true;
    }
    long long number = 0;
    if (!numberIn(text, 0, std::numeric_limits<uint32_t>::max(), &number)) {
        return false;
    }
    *status = static_cast<Status>(number);
    return true;
}

// The property named at the start of an option's value, by number or by
// typed name; a name near one of the catalogue's is offered.
const PropertyDescription &namedProperty(const std::string &option, const std::string &value,
                                         const std::string &text) {
    if (const PropertyDescription *description = propertyNamedBy(text)) {
        return *description;
    }
    std::vector<std::string> details = didYouMean(nearestPropertyNames(text));
    details.push_back("the properties that Apply can touch: " + std::string(programName) +
                      " --list-properties");
    throw Refusal(option + ": value " + quotedArgument(value) +
                      " refused: no property that Apply uses",
                  details);
}

// PROPERTY[:INDEX] as --get, --set and --fail take it: the index, any 32-bit
// number, only for a property whose payload names its own index.
PropertyRequest propertyRequest(const std::string &option, const std::string &value,
                                const std::string &target) {
    const size_t colon = target.find(':');
    const PropertyDescription &description = namedProperty(option, value, target.substr(0, colon));
    const std::string property = std::to_string(description.property);
    if (colon == std::string::npos) {
        return {description.property, false, 0};
    }
    if (!isIndexed(description)) {
        refuse(option, value,
               ": property " + property + " (" + description.name +
                   ") has one value, and no index");
    }
    long long index = 0;
    if (!numberIn(target.substr(colon + 1), 0, std::numeric_limits<uint32_t>::max(), &index)) {
        refuse(option, value,
               std::string(": the index is a ") + indexName(description) + " number");
    }
    return {description.property, true, static_cast<uint32_t>(index)};
}

// The calls of a property that --fail and --refused name after a ":", in the
// order their usage shows them; without one, both.
constexpr FailedCalls namedCalls[] = {FailedCalls::Get, FailedCalls::Set};

std::optional<FailedCalls> callsNamed(const std::string &text) {
    for (const FailedCalls calls : namedCalls) {
        if (text == failedCallsName(calls)) {
            return calls;
        }
    }
    return std::nullopt;
}

// "get or set", as a refusal names the choices.
std::string callsChoiceText() {
    std::string text;
    for (size_t i = 0; i < std::size(namedCalls); ++i) {
        text += (i == 0                           ? ""
                 : i + 1 == std::size(namedCalls) ? " or "
                                                  : ", ") +
                std::string(failedCallsName(namedCalls[i]));
    }
    return text;
}

// "[:get|:set]", as a usage shows the choices.
std::string callsUsage() {
    std::string text;
    for (const FailedCalls calls : namedCalls) {
        text += (text.empty() ? "[:" : "|:") + std::string(failedCallsName(calls));
    }
    return text + "]";
}

// PROPERTY[:get|:set], --refused's value: a property that the library uses
// and its calls (both without a direction).
RefusedProperty propertyCalls(const std::string &option, const std::string &value,
                              const std::string &target) {
    const size_t colon = target.find(':');
    const PropertyDescription &description = namedProperty(option, value, target.substr(0, colon));
    RefusedProperty calls{description.property, FailedCalls::Both};
    if (colon == std::string::npos) {
        return calls;
    }
    const std::optional<FailedCalls> named = callsNamed(target.substr(colon + 1));
    if (!named) {
        refuse(option, value, ": after \":\" comes " + callsChoiceText());
    }
    calls.calls = *named;
    return calls;
}

// What the calls that --fail names answer when it gives no status.
constexpr Status defaultInjectedStatus = StatusBadValue;

// PROPERTY[:INDEX][:get|:set][=STATUS]: a property that the library uses,
// one index of it, the calls of it that fail (both without a direction), and
// the status they answer.
void takeFailure(HostSettings *settings, const std::string &option, const std::string &value) {
    const size_t equals = value.find('=');
    std::string target = value.substr(0, equals);
    InjectedFailure failure{0, FailedCalls::Both, defaultInjectedStatus};
    const size_t lastColon = target.rfind(':');
    const std::optional<FailedCalls> calls =
        lastColon == std::string::npos ? std::nullopt : callsNamed(target.substr(lastColon + 1));
    if (calls) {
        failure.calls = *calls;
        target.erase(lastColon);
    }
    const size_t colon = target.find(':');
    long long index = 0;
    if (colon != std::string::npos) {
        const PropertyDescription &description =
            namedProperty(option, value, target.substr(0, colon));
        if (!isIndexed(description)) {
            refuse(option, value, ": after \":\" comes " + callsChoiceText());
        }
        if (!numberIn(target.substr(colon + 1), 0, std::numeric_limits<uint32_t>::max(), &index)) {
            refuse(option, value,
                   std::string(": after \":\" comes a ") + indexName(description) + " number, " +
                       callsChoiceText());
        }
    }
    const PropertyRequest request = propertyRequest(option, value, target);
    failure.property = request.property;
    failure.hasIndex = request.hasIndex;
    failure.index = request.index;
    if (equals != std::string::npos && !statusIn(value.substr(equals + 1), &failure.status)) {
        std::string names;
        for (const std::string &name : statusNames()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        refuse(option, value, ": a status is a number or one of " + names);
    }
    settings->failures.push_back(failure);
}

// A file name that begins with "-" is most likely an option that took the
// place of a forgotten name ("--state -ltrt"), which would create ./-ltrt.
std::string fileName(const std::string &option, const std::string &value, const std::string &name) {
    // The message shows the whole value, so for ":x" given to --backend the user sees what was
    // typed and not an empty name.
    if (name.empty()) {
        refuse(option, value);
    }
    if (name[0] == '-') {
        // The name is cut before it is escaped, so the cut cannot fall inside an escape sequence.
        const bool cut = name.size() > longestShownArgument;
        throw Refusal(option + ": " + quotedArgument(name) + " looks like an option; write ./" +
                      escaped(name.substr(0, longestShownArgument)) + (cut ? "..." : "") +
                      " for a file of that name");
    }
    return name;
}

// A later --state replaces the path of an earlier one.
void takeState(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->statePath = fileName(option, value, value);
}

// FILE[:ARGUMENT]: the argument is everything after the first colon.
void takeBackendFile(const std::string &option, const std::string &value, std::string *path,
                     std::string *argument) {
    // For "a.so:x:y" the path is "a.so" and the argument "x:y", so a path cannot hold a colon
    // itself. "a.so" and "a.so:" both give an empty argument. A bad file name throws before either
    // output is written.
    const size_t colon = value.find(':');
    *path = fileName(option, value, value.substr(0, colon));
    *argument = colon == std::string::npos ? "" : value.substr(colon + 1);
}

// An empty value chooses the built-in engine, over the environment's default.
void takeBackend(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->backendGiven = true;
    settings->backendPath.clear();
    settings->backendArgument.clear();
    if (!value.empty()) {
        takeBackendFile(option, value, &settings->backendPath, &settings->backendArgument);
    }
}

// The first action asked for is the one; a later one is kept to be refused
// (refuseAllButOneAction) with it. Two exceptions: an action that wins takes the place
// of any that does not win, and of one of a later row; and an action without
// the library options takes the place of Apply's mode that came before it, so
// that the message names it first, as it does when a library option asked
// for Apply.
void chooseAction(HostSettings *settings, HostAction action, const std::string &option) {
    const ActionRow &current = actionRow(settings->action);
    const ActionRow &asked = actionRow(action);
    const bool choose = settings->action == HostAction::Apply ||
                        (asked.wins && (!current.wins || asked.action < current.action)) ||
                        (!current.wins && current.libraryOptions && !asked.libraryOptions);
    if (current.wins && !choose) {
        return;
    }
    if (choose) {
        if (settings->action != HostAction::Apply && !current.wins && !asked.wins &&
            settings->otherAction.empty()) {
            settings->otherAction = settings->actionOption;
        }
        settings->action = action;
        settings->actionOption = option;
    } else if (settings->action != action && settings->otherAction.empty()) {
        settings->otherAction = option;
    }
}

// PROPERTY[:INDEX]: a property of the catalogue, and the index to read.
void takeGet(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->reads.push_back(propertyRequest(option, value, value));
    chooseAction(settings, HostAction::Get, option);
}

// PROPERTY[:INDEX]=HEX: the payload in memory order, two hex digits a byte,
// at the catalogue's size; an index given must be the payload's own, since
// the engine files the value under the index that the payload names.
void takeSet(HostSettings *settings, const std::string &option, const std::string &value) {
    const size_t equals = value.find('=');
    if (equals == std::string::npos) {
        refuse(option, value, ": the payload follows \"=\", two hex digits a byte");
    }
    const PropertyRequest request = propertyRequest(option, value, value.substr(0, equals));
    const PropertyDescription &description = *findPropertyNumber(request.property);
    const std::string property =
        "property " + std::to_string(description.property) + " (" + description.name + ")";
    Bytes payload;
    if (!bytesFromHex(value.substr(equals + 1), &payload)) {
        refuse(option, value, ": the payload is two hex digits a byte");
    }
    if (payload.size() != description.size) {
        refuse(option, value,
               ": " + property + " takes " + std::to_string(description.size) + " bytes, not " +
                   std::to_string(payload.size()));
    }
    // An address is one in this process's memory: the engine would follow a
    // typed one to wherever it points.
    for (const PayloadField &field : description.fields) {
        if (field.format == FieldFormat::Address) {
            refuse(option, value, ": " + property + " holds an address, which cannot be typed");
        }
    }
    if (request.hasIndex && indexOfPayload(description, payload.data()) != request.index) {
        refuse(option, value,
               ": the payload's " + std::string(indexName(description)) + " is " +
                   std::to_string(indexOfPayload(description, payload.data())) + ", not " +
                   std::to_string(request.index));
    }
    settings->writes.push_back({&description, payload});
    chooseAction(settings, HostAction::Set, option);
}

void takeExpect(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->expectPath = fileName(option, value, value);
    chooseAction(settings, HostAction::ApplyExpect, option);
}

// The file is kept apart from that of --state, so showing a state does not set statePath.
void takeShowState(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->showStatePath = fileName(option, value, value);
    chooseAction(settings, HostAction::ShowState, option);
}

void takeDump(HostSettings *settings, const std::string &option, const std::string &) {
    chooseAction(settings, HostAction::Dump, option);
}
// Sets a flag and chooses no action, because it adds to Apply. Which options it may stand beside
// is checked by checkOneAction.
void takeVerify(HostSettings *settings, const std::string &, const std::string &) {
    settings->verify = true;
}

// The words of --format, in the order of its usage.
constexpr const char *formatWords[] = {"full", "compact"};

void takeFormat(HostSettings *settings, const std::string &option, const std::string &value) {
    if (value != formatWords[0] && value != formatWords[1]) {
        refuse(option, value,
               std::string(": a format is ") + formatWords[0] + " or " + formatWords[1]);
    }
    settings->compact = value == formatWords[1];
}

// Keeps its own path and argument, so the values of --backend are not overwritten.
void takeCheckBackend(HostSettings *settings, const std::string &option, const std::string &value) {
    takeBackendFile(option, value, &settings->checkBackendPath, &settings->checkBackendArgument);
    chooseAction(settings, HostAction::CheckBackend, option);
}

void takeCompare(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->comparePaths.push_back(fileName(option, value, value));
    chooseAction(settings, HostAction::Compare, option);
}

void takeRecord(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->recordPath = fileName(option, value, value);
    chooseAction(settings, HostAction::Record, option);
}

void takeTiming(HostSettings *settings, const std::string &, const std::string &) {
    settings->timing = true;
}

// Only a flag, so it may come before or after --check-backend; the pairing is tested once the line
// has been read.
void takeProbeSizes(HostSettings *settings, const std::string &, const std::string &) {
    settings->probeSizes = true;
}

void takeRefused(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->refused.push_back(propertyCalls(option, value, value));
}

void takeVerbose(HostSettings *settings, const std::string &, const std::string &) {
    settings->verbose = true;
}

void takeListProperties(HostSettings *settings, const std::string &option, const std::string &) {
    chooseAction(settings, HostAction::ListProperties, option);
}
void takeJson(HostSettings *settings, const std::string &, const std::string &) {
    settings->json = true;
}
void takeHelp(HostSettings *settings, const std::string &option, const std::string &) {
    chooseAction(settings, HostAction::Help, option);
}
void takeSpeakers(HostSettings *settings, const std::string &option, const std::string &) {
    chooseAction(settings, HostAction::Speakers, option);
}
void takeVersion(HostSettings *settings, const std::string &option, const std::string &) {
    chooseAction(settings, HostAction::Version, option);
}

// The rows, in the order of HostOption; the texts that state a constant of
// the tool are built from it.
std::vector<HostOptionRow> hostOptionRows() {
    const std::string full = formatWords[0]; // HostSettings starts with compact false
    const std::string compact = formatWords[1];
    return {
        {HostOption::Engine, "<N>", takeEngine,
         "Configure audio engine N, 0 to " + std::to_string(lastEngine) + " (default " +
             std::to_string(HostSettings{}.engine) + ")"},
        {HostOption::Json, "", takeJson, "Print the trace and the result as JSON Lines"},
        {HostOption::Fail, "<PROPERTY>[:<INDEX>]" + callsUsage() + "[=<STATUS>]", takeFailure,
         "Answer the reads, the writes or every call of PROPERTY (of its INDEX only, when given) "
         "with STATUS, a number or a name (default " +
             statusName(defaultInjectedStatus) +
             "), instead of the engine; the trace marks them injected"},
        {HostOption::State, "<FILE>", takeState,
         "Load the simulated engine's property values from FILE before applying, save them after"},
        {HostOption::Backend, "<FILE>[:<ARGUMENT>]", takeBackend,
         "Apply to the engine of the backend in the shared object FILE, opened with ARGUMENT, "
         "instead of the simulated engine; an empty FILE chooses the simulated engine"},
        {HostOption::Expect, "<FILE>", takeExpect,
         "Compare the calls and the result with a trace saved by --json; exit " +
             std::to_string(exitFailure) + " when they differ"},
        {HostOption::Verify, "", takeVerify,
         "After Apply or --set, read back every property written that the engine answers reads of; "
         "exit " +
             std::to_string(exitFailure) + " when one differs"},
        {HostOption::Format, full + "|" + compact, takeFormat,
         "With " + compact + ", trace, --get, --dump and --verify lines fit " +
             std::to_string(compactWidth) +
             " columns, for a serial console: "
             "short names, and the decoded fields that do not fit left out (default " +
             full + ")"},
        {HostOption::Get, "<PROPERTY>[:<INDEX>]", takeGet,
         "Read PROPERTY of the engine and print it decoded; nothing is applied. INDEX chooses the "
         "channel, GPIO or RClkOut selector of a property that keeps one value per index (default: "
         "each index that --dump reads). PROPERTY is a number or a name of --list-properties with "
         "each space written as -, in any case"},
        {HostOption::Set, "<PROPERTY>[:<INDEX>]=<HEX>", takeSet,
         "Write PROPERTY raw: HEX is its whole payload, two hex digits a byte in memory order; an "
         "INDEX given must be the payload's own; nothing is applied"},
        {HostOption::Dump, "", takeDump,
         "Read every property of the catalogue from the engine, each index of an indexed one, and "
         "print them decoded; nothing is applied"},
        {HostOption::ListProperties, "", takeListProperties,
         "List every property that Apply can touch: module, name, size, stages, calls, status"},
        {HostOption::ShowState, "<FILE>", takeShowState,
         "Print what a --state file holds, decoded; nothing is applied"},
        {HostOption::CheckBackend, "<FILE>[:<ARGUMENT>]", takeCheckBackend,
         "Check the backend in FILE, opened with ARGUMENT, against what the library expects of an "
         "engine, sending only what Apply sends for the reference lines and for the library "
         "options given with it (the board's own line), then writing back what it read before; "
         "one row per check (--verbose: every finding, --json: JSON Lines); exit " +
             std::to_string(exitFailure) + " on a failure"},
        {HostOption::ProbeSizes, "", takeProbeSizes,
         "With --check-backend, also send payloads one byte too long, which a board should refuse"},
        {HostOption::Refused, "<PROPERTY>" + callsUsage(), takeRefused,
         "With --check-backend, PROPERTY is one the board does not support, in its reads, its "
         "writes or both: the checks of those calls report skip, and Apply of a line is told "
         "StatusOk for its refused writes"},
        {HostOption::Verbose, "", takeVerbose,
         "With --check-backend, print every finding, not only the failures, warnings and skips, "
         "and the calls behind each check"},
        {HostOption::Speakers, "", takeSpeakers,
         "List the speaker configurations of -SpeakerConfig with their codes"},
        {HostOption::Compare, "<GOLDEN> <FILE>...", takeCompare,
         "Compare each Apply of each FILE, a recording or a trace saved by --json, with the golden "
         "trace GOLDEN, as --expect does, and print one line per FILE, then what differs; nothing "
         "is applied. Exit " +
             std::to_string(exitFailure) + " when an Apply differs or lacks its result line, " +
             std::to_string(exitUsage) + " when a file cannot be read"},
        {HostOption::Record, "<FILE> -- <COMMAND> [<ARG>...]", takeRecord,
         "Run COMMAND with its ARGs under the recorder, which appends each property call that its "
         "Applies make to FILE (%p in it stands for the process id); the exit status is the "
         "command's"},
        {HostOption::Timing, "", takeTiming,
         "Give each call of the trace its duration in microseconds, and the result line Apply's; "
         "comparisons leave the times out"},
        {HostOption::Help, "", takeHelp,
         "Print the host and the library options, wrapped to the terminal"},
        {HostOption::Version, "", takeVersion, "Print the version"},
    };
}

// One row per host option, in the order of HostOption, which the action
// table names them by.
std::vector<HostOptionRow> inOptionOrder(std::vector<HostOptionRow> rows) {
    bool inOrder = rows.size() == hostOptionCount;
    for (size_t i = 0; inOrder && i < hostOptionCount; ++i) {
        inOrder = rows[i].option == static_cast<HostOption>(i);
    }
    if (!inOrder) {
        throw std::logic_error("the host option rows are not in the order of HostOption");
    }
    return rows;
}

const std::vector<HostOptionRow> &hostOptions() {
    static const std::vector<HostOptionRow> rows = inOptionOrder(hostOptionRows());
    return rows;
}

// --fail, --get and --refused are repeatable: each adds to what the run does.
bool addsToAList(HostOption option) {
    return option == HostOption::Fail || option == HostOption::Get || option == HostOption::Refused;
}

// The value of the host option that stands at index: joined to it after "=",
// or the next argument.
std::string hostValueAt(const std::vector<std::string> &args, uint32_t index) {
    const std::string &text = args[index];
    const size_t equals = text.find('=');
    return equals != std::string::npos ? text.substr(equals + 1)
           : index + 1 < args.size()   ? args[index + 1]
                                       : "";
}

} // namespace

void takeDefaultBackend(HostSettings *settings, const std::string &variable,
                        const std::string &value) {
    takeBackendFile(variable, value, &settings->backendPath, &settings->backendArgument);
}

bool takeHostOption(const std::vector<std::string> &args, uint32_t *index, HostSettings *settings) {
    const std::string &text = args[*index];
    if (text == "--") {
        ++*index;
        return true;
    }
    if (!settings->comparePaths.empty() && text.rfind('-', 0) != 0) {
        settings->comparePaths.push_back(text);
        ++*index;
        return true;
    }
    for (const HostOptionRow &option : hostOptions()) {
        const std::string name = hostOptionName(option.option);
        const bool joined = text.rfind(name + "=", 0) == 0;
        if (text != name && !joined) {
            continue;
        }
        const bool takesValue = !option.usage.empty();
        if (joined && !takesValue) {
            throw Refusal(name + " takes no value", {"usage: " + name});
        }
        if (!joined && takesValue && *index + 1 >= args.size()) {
            // text is the option's own name here, so it needs no escaping.
            throw Refusal(text + ": needs 1 value", {"usage: " + text + " " + option.usage});
        }
        // A second value for an option that keeps one would silently take
        // the place of the first: "--state a.json --state b.json" would save
        // b.json alone, "--check-backend a.so --check-backend b.so" check b.so
        // alone. Only the options that add to a list may be given again.
        if (takesValue && !addsToAList(option.option)) {
            for (const GivenHostOption &given : settings->given) {
                if (given.option == option.option) {
                    throw Refusal(
                        name + " is given twice; it takes one value",
                        {"its values: " + quotedArgument(hostValueAt(args, given.at)) + " and " +
                         quotedArgument(joined ? text.substr(name.size() + 1) : args[*index + 1])});
                }
            }
        }
        const std::string value = joined       ? text.substr(name.size() + 1)
                                  : takesValue ? args[*index + 1]
                                               : std::string();
        option.handler(settings, name, value);
        settings->given.push_back({option.option, *index});
        *index += takesValue && !joined ? 2 : 1;
        return true;
    }
    return false;
}

uint32_t endOfToolArguments(uint32_t argc, char *const argv[]) {
    const std::string name = hostOptionName(HostOption::Record);
    bool recording = false;
    for (uint32_t i = 1; i < argc; ++i) {
        const std::string text = argv[i];
        if (text == "--") {
            return recording ? i : argc;
        }
        recording = recording || text == name || text.rfind(name + "=", 0) == 0;
    }
    return argc;
}

std::vector<HostOptionHelp> hostOptionHelp() {
    std::vector<HostOptionHelp> help;
    for (const HostOptionRow &option : hostOptions()) {
        help.push_back({hostOptionName(option.option), option.usage, option.description});
    }
    return help;
}

std::vector<std::string> hostOptionNames() {
    std::vector<std::string> names;
    for (const HostOptionRow &option : hostOptions()) {
        names.push_back(hostOptionName(option.option));
    }
    return names;
}

std::vector<std::string> hostFileOptionNames() {
    std::vector<std::string> names;
    for (const HostOptionRow &option : hostOptions()) {
        const std::string usage = option.usage;
        if (usage.rfind("<FILE>", 0) == 0 || usage.rfind("<GOLDEN>", 0) == 0) {
            names.push_back(hostOptionName(option.option));
        }
    }
    return names;
}

std::vector<HostOptionWords> hostKeywordOptions() {
    std::vector<HostOptionWords> options;
    for (const HostOptionRow &option : hostOptions()) {
        const std::string usage = option.usage;
        if (usage.empty() || usage.find_first_of("<[") != std::string::npos) {
            continue;
        }
        HostOptionWords words{hostOptionName(option.option), {}};
        std::istringstream choices(usage);
        for (std::string word; std::getline(choices, word, '|');) {
            words.words.push_back(word);
        }
        options.push_back(words);
    }
    return options;
}

std::vector<std::string> failedCallNames() {
    std::vector<std::string> names;
    for (const FailedCalls calls : namedCalls) {
        names.push_back(failedCallsName(calls));
    }
    return names;
}

std::vector<std::string> hostPropertyOptionNames() {
    std::vector<std::string> names;
    for (const HostOptionRow &option : hostOptions()) {
        if (option.usage.rfind("<PROPERTY>", 0) == 0) {
            names.push_back(hostOptionName(option.option));
        }
    }
    return names;
}

} // namespace refhost
