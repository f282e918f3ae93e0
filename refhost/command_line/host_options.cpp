// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/host_options.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

using Handler = void (*)(HostSettings *settings, const std::string &option,
                         const std::string &value);

struct HostOptionRow {
    HostOption option; // its name is the action table's
    const char *usage; // empty: the option takes no value
    Handler handler;
    const char *description; // for the help
};

[[noreturn]] void refuse(const std::string &option, const std::string &value,
                         const std::string &why = "") {
    throw Refusal(option + ": value " + quotedArgument(value) + " refused" + why);
}

// A whole decimal number within [low, high]: digits, after a "-" at most (so
// that "-1" is refused by the range rather than as text); strtoll's leading
// spaces and "+" are not taken, as "1 " is not either.
bool numberIn(const std::string &text, long long low, long long high, long long *number) {
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != text.npos) {
        return false;
    }
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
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

// PROPERTY[:get|:set], the start of --fail's and --refused's value: a
// property that the library uses and its calls (both without a direction).
RefusedProperty propertyCalls(const std::string &option, const std::string &value,
                              const std::string &target) {
    const size_t colon = target.find(':');
    long long property = 0;
    if (!numberIn(target.substr(0, colon), 0, std::numeric_limits<uint32_t>::max(), &property) ||
        !isKnownProperty(static_cast<uint32_t>(property))) {
        throw Refusal(option + ": value " + quotedArgument(value) +
                          " refused: no property that Apply uses",
                      {"the properties that Apply can touch: outports-audio --list-properties"});
    }
    RefusedProperty calls{static_cast<uint32_t>(property), FailedCalls::Both};
    const std::string direction = colon == std::string::npos ? "" : target.substr(colon + 1);
    if (direction == "get" || direction == "set") {
        calls.calls = direction == "get" ? FailedCalls::Get : FailedCalls::Set;
    } else if (colon != std::string::npos) {
        refuse(option, value, ": after \":\" comes get or set");
    }
    return calls;
}

// PROPERTY[:get|:set][=STATUS]: the calls of a property that fail, and the
// status they answer.
void takeFailure(HostSettings *settings, const std::string &option, const std::string &value) {
    const size_t equals = value.find('=');
    const RefusedProperty calls = propertyCalls(option, value, value.substr(0, equals));
    InjectedFailure failure{calls.property, calls.calls, StatusBadValue};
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
    if (name.empty()) {
        refuse(option, value);
    }
    if (name[0] == '-') {
        const bool cut = name.size() > longestShownArgument;
        throw Refusal(option + ": " + quotedArgument(name) + " looks like an option; write ./" +
                      escaped(name.substr(0, longestShownArgument)) + (cut ? "..." : "") +
                      " for a file of that name");
    }
    return name;
}

void takeState(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->statePath = fileName(option, value, value);
}

// FILE[:ARGUMENT]: the argument is everything after the first colon.
void takeBackendFile(const std::string &option, const std::string &value, std::string *path,
                     std::string *argument) {
    const size_t colon = value.find(':');
    *path = fileName(option, value, value.substr(0, colon));
    *argument = colon == std::string::npos ? "" : value.substr(colon + 1);
}

void takeBackend(HostSettings *settings, const std::string &option, const std::string &value) {
    takeBackendFile(option, value, &settings->backendPath, &settings->backendArgument);
}

// The first action asked for is the one; a later one is kept to be refused
// (checkOneAction) with it. Two exceptions: an action that wins takes the place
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

// PROPERTY[:INDEX]: a property of the catalogue; the index, any 32-bit
// number, only for a property whose payload names its own index.
void takeGet(HostSettings *settings, const std::string &option, const std::string &value) {
    const size_t colon = value.find(':');
    long long property = 0;
    long long index = 0;
    const PropertyDescription *description =
        numberIn(value.substr(0, colon), 0, std::numeric_limits<uint32_t>::max(), &property)
            ? findPropertyNumber(static_cast<uint32_t>(property))
            : nullptr;
    if (description == nullptr) {
        throw Refusal(option + ": value " + quotedArgument(value) +
                          " refused: no property that Apply uses",
                      {"the properties that Apply can touch: outports-audio --list-properties"});
    }
    if (colon != std::string::npos && !isIndexed(*description)) {
        refuse(option, value,
               ": property " + std::to_string(property) + " (" + description->name +
                   ") has one value, and no index");
    }
    if (colon != std::string::npos &&
        !numberIn(value.substr(colon + 1), 0, std::numeric_limits<uint32_t>::max(), &index)) {
        refuse(option, value,
               std::string(": the index is a ") + indexName(*description) + " number");
    }
    settings->reads.push_back({static_cast<uint32_t>(property), colon != std::string::npos,
                               static_cast<uint32_t>(index)});
    chooseAction(settings, HostAction::Get, option);
}

void takeExpect(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->expectPath = fileName(option, value, value);
    chooseAction(settings, HostAction::ApplyExpect, option);
}

void takeShowState(HostSettings *settings, const std::string &option, const std::string &value) {
    settings->showStatePath = fileName(option, value, value);
    chooseAction(settings, HostAction::ShowState, option);
}

void takeDump(HostSettings *settings, const std::string &option, const std::string &) {
    chooseAction(settings, HostAction::Dump, option);
}
void takeVerify(HostSettings *settings, const std::string &option, const std::string &) {
    settings->verify = true;
    chooseAction(settings, HostAction::ApplyVerify, option);
}

void takeCheckBackend(HostSettings *settings, const std::string &option, const std::string &value) {
    takeBackendFile(option, value, &settings->checkBackendPath, &settings->checkBackendArgument);
    chooseAction(settings, HostAction::CheckBackend, option);
}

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

constexpr HostOptionRow hostOptions[] = {
    {HostOption::Engine, "<N>", takeEngine, "Configure audio engine N, 0 to 255 (default 0)"},
    {HostOption::Json, "", takeJson, "Print the trace and the result as JSON Lines"},
    {HostOption::Fail, "<PROPERTY>[:get|:set][=<STATUS>]", takeFailure,
     "Answer the reads, the writes or every call of PROPERTY with STATUS, a number or a name "
     "(default StatusBadValue), instead of the engine; the trace marks them injected"},
    {HostOption::State, "<FILE>", takeState,
     "Load the simulated engine's property values from FILE before applying, save them after"},
    {HostOption::Backend, "<FILE>[:<ARGUMENT>]", takeBackend,
     "Apply to the engine of the backend in the shared object FILE, opened with ARGUMENT, "
     "instead of the simulated engine"},
    {HostOption::Expect, "<FILE>", takeExpect,
     "Compare the calls and the result with a trace saved by --json; exit 1 when they differ"},
    {HostOption::Verify, "", takeVerify,
     "After Apply, read back every property it wrote that the engine answers reads of; "
     "exit 1 when one differs"},
    {HostOption::Get, "<PROPERTY>[:<INDEX>]", takeGet,
     "Read PROPERTY of the engine and print it decoded; nothing is applied. INDEX chooses the "
     "channel, GPIO or RClkOut selector of a property that keeps one value per index (default: "
     "each index that --dump reads)"},
    {HostOption::Dump, "", takeDump,
     "Read every property of the catalogue from the engine, each index of an indexed one, and "
     "print them decoded; nothing is applied"},
    {HostOption::ListProperties, "", takeListProperties,
     "List every property that Apply can touch: module, name, size, stages, calls, status"},
    {HostOption::ShowState, "<FILE>", takeShowState,
     "Print what a --state file holds, decoded; nothing is applied"},
    {HostOption::CheckBackend, "<FILE>[:<ARGUMENT>]", takeCheckBackend,
     "Check the backend in FILE, opened with ARGUMENT, against what the library expects of an "
     "engine, sending only what Apply sends for the reference lines and for the library options "
     "given with it (the board's own line), then writing back what it read before; one row per "
     "check (--verbose: every finding, --json: JSON Lines); exit 1 on a failure"},
    {HostOption::ProbeSizes, "", takeProbeSizes,
     "With --check-backend, also send payloads one byte too long, which a board should refuse"},
    {HostOption::Refused, "<PROPERTY>[:get|:set]", takeRefused,
     "With --check-backend, PROPERTY is one the board does not support, in its reads, its "
     "writes or both: the checks of those calls report skip, and Apply of a line is told "
     "StatusOk for its refused writes"},
    {HostOption::Verbose, "", takeVerbose,
     "With --check-backend, print every finding, not only the failures, warnings and skips, "
     "and the calls behind each check"},
    {HostOption::Speakers, "", takeSpeakers,
     "List the speaker configurations of -SpeakerConfig with their codes"},
    {HostOption::Help, "", takeHelp,
     "Print the host and the library options, wrapped to the terminal"},
    {HostOption::Version, "", takeVersion, "Print the version"},
};

// One row per host option, in the order of HostOption, which the action
// table names them by.
constexpr bool inOptionOrder() {
    if (std::size(hostOptions) != hostOptionCount) {
        return false;
    }
    for (size_t i = 0; i < hostOptionCount; ++i) {
        if (hostOptions[i].option != static_cast<HostOption>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(inOptionOrder());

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

bool takeHostOption(const std::vector<std::string> &args, uint32_t *index, HostSettings *settings) {
    const std::string &text = args[*index];
    if (text == "--") {
        ++*index;
        return true;
    }
    for (const HostOptionRow &option : hostOptions) {
        const std::string name = hostOptionName(option.option);
        const bool joined = text.rfind(name + "=", 0) == 0;
        if (text != name && !joined) {
            continue;
        }
        const bool takesValue = option.usage[0] != '\0';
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

std::vector<HostOptionHelp> hostOptionHelp() {
    std::vector<HostOptionHelp> help;
    for (const HostOptionRow &option : hostOptions) {
        help.push_back({hostOptionName(option.option), option.usage, option.description});
    }
    return help;
}

std::vector<std::string> hostOptionNames() {
    std::vector<std::string> names;
    for (const HostOptionRow &option : hostOptions) {
        names.push_back(hostOptionName(option.option));
    }
    return names;
}

std::vector<std::string> hostFileOptionNames() {
    std::vector<std::string> names;
    for (const HostOptionRow &option : hostOptions) {
        if (std::string(option.usage).rfind("<FILE>", 0) == 0) {
            names.push_back(hostOptionName(option.option));
        }
    }
    return names;
}

std::vector<std::string> hostPropertyOptionNames() {
    std::vector<std::string> names;
    for (const HostOptionRow &option : hostOptions) {
        if (std::string(option.usage).rfind("<PROPERTY>", 0) == 0) {
            names.push_back(hostOptionName(option.option));
        }
    }
    return names;
}

} // namespace refhost
