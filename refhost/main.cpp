// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio: the reference host. It parses a command line the way a host
// of the library should, applies it to an audio engine (the built-in simulated
// one, or a board's through a backend) and prints the property traffic that
// Apply sent.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "backend.h"
#include "engine_state_file.h"
#include "fault_injection.h"
#include "golden_trace.h"
#include "help_text.h"
#include "host_options.h"
#include "option_files.h"
#include "option_values.h"
#include "property_catalog.h"
#include "property_list.h"
#include "property_trace.h"
#include "simulated_engine.h"
#include "state_view.h"

namespace refhost {
namespace {

constexpr int exitApplyFailed = 1;
constexpr int exitUsage = 2;

const OptionDescription *libraryOption(const std::string &name) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    if (OutportsAudioGetOptionsDescription(&table, &count) == StatusOk) {
        for (uint32_t i = 0; i < count; ++i) {
            if (name == table[i].name) {
                return &table[i];
            }
        }
    }
    return nullptr;
}

std::vector<std::string> allOptionNames() {
    std::vector<std::string> names = hostOptionNames();
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    if (OutportsAudioGetOptionsDescription(&table, &count) == StatusOk) {
        for (uint32_t i = 0; i < count; ++i) {
            names.push_back(table[i].name);
        }
    }
    return names;
}

UsageError unknownOption(const std::string &text) {
    const std::vector<std::string> hostNames = hostOptionNames();
    if (std::find(hostNames.begin(), hostNames.end(), text) != hostNames.end()) {
        return UsageError("unknown option \"" + text + "\"", {"host options go before \"--\""});
    }
    std::vector<std::string> details;
    const std::vector<std::string> nearest = nearestNames(text, allOptionNames());
    for (size_t i = 0; i < nearest.size(); ++i) {
        const std::string quoted = "\"" + nearest[i] + "\"";
        details.push_back((i == 0 ? "did you mean " : "          or ") + quoted +
                          (i + 1 == nearest.size() ? "?" : ""));
    }
    return UsageError("unknown option \"" + text + "\"", details);
}

// The library refused the option at args[index]: a value is missing or refused.
UsageError badValue(const std::vector<std::string> &args, uint32_t index) {
    const std::string &name = args[index];
    const uint32_t needed = valueCountOf(name).count;
    std::vector<std::string> details;
    if (const OptionDescription *option = libraryOption(name)) {
        details = {"usage: " + name + " " + option->usage,
                   std::string("       ") + option->description};
    }
    if (args.size() - index - 1 < needed) {
        return UsageError(name + ": needs " + std::to_string(needed) +
                              (needed == 1 ? " value" : " values"),
                          details);
    }
    std::string values;
    for (uint32_t i = 1; i <= needed; ++i) {
        values += (i > 1 ? " \"" : "\"") + args[index + i] + "\"";
    }
    return UsageError(name + (needed == 1 ? ": value " : ": values ") + values + " refused",
                      details);
}

// The argument vector after @FILE expansion, for the library, with where
// each argument came from, for messages.
struct CommandLine {
    std::vector<std::string> args; // args[0] is the program name
    std::vector<std::string> origins;
    std::vector<char *> argv;
};

CommandLine expandedCommandLine(uint32_t argc, char *argv[]) {
    CommandLine line;
    line.args.push_back(argv[0]);
    line.origins.push_back("");
    for (const Argument &argument : expandOptionFiles({argv + 1, argv + argc})) {
        line.args.push_back(argument.text);
        line.origins.push_back(argument.origin);
    }
    for (std::string &text : line.args) {
        line.argv.push_back(text.data());
    }
    line.argv.push_back(nullptr);
    return line;
}

// The chaining loop: the library sees every argument first; what it does not
// know may be one of the host's own options.
void parseCommandLine(CommandLine &line, OutportsAudioOptions *options, HostSettings *host) {
    const std::vector<std::string> &args = line.args;
    const uint32_t argc = static_cast<uint32_t>(args.size());
    for (uint32_t i = 1; i < argc;) {
        const Status status = OutportsAudioParseOptions(argc, line.argv.data(), &i, options);
        if (status == StatusOk) {
            continue;
        }
        try {
            if (status == StatusUnknownOption && takeHostOption(args, &i, host)) {
                continue;
            }
            throw status == StatusUnknownOption ? unknownOption(args[i]) : badValue(args, i);
        } catch (const UsageError &error) {
            // An argument from an option file is reported with its file and line.
            const std::string &origin = line.origins[i];
            throw origin.empty() ? error : UsageError(origin + ": " + error.what(), error.details);
        }
    }
}

std::string missingGroupOptions(uint32_t givenMask, const std::vector<const char *> &bitOptions) {
    std::string missing;
    for (size_t bit = 0; bit < bitOptions.size(); ++bit) {
        if ((givenMask & (1u << bit)) == 0) {
            missing += std::string(missing.empty() ? "" : " ") + bitOptions[bit];
        }
    }
    return missing;
}

// Why Apply answered StatusBadState: no engine, or the first partly given group.
std::string badStateReason(const OutportsAudioOptions &options) {
    // One option per given bit, in bit order (the order of the payload members).
    static const std::vector<const char *> pl2xOptions = {
        "-PL2XMode",           "-PL2XAutoBalance", "-PL2XDimension", "-PL2XShelfFilter",
        "-PL2XPCMScaleFactor", "-PL2XRsPolarity",  "-PL2XPanorama",  "-PL2XCenterWidth",
        "-PL2XInvertedMatrix", "-PL2XOn",          "-PL2XAutoEX"};
    static const std::vector<const char *> ppMixOptions = {"-PPMixModeOn", "-PPMixModeRedirect"};
    if (options.engineIndex == -1) {
        return "no engine chosen";
    }
    if (options.pl2xGivenMask != 0 && options.pl2xGivenMask != 0x7FF) {
        return "the ProLogic IIx options go together; missing " +
               missingGroupOptions(options.pl2xGivenMask, pl2xOptions);
    }
    if (options.ppMixGivenMask != 0 && options.ppMixGivenMask != 3) {
        return "the mix-mode options go together; missing " +
               missingGroupOptions(options.ppMixGivenMask, ppMixOptions);
    }
    return statusName(StatusBadState);
}

std::string applyFailure(Status result, const std::vector<PropertyCall> &calls,
                         const OutportsAudioOptions &options) {
    // Apply stops at the failing call, and the last write of the pads gives its
    // result: either way the call that answered the result is the last one.
    if (!calls.empty() && calls.back().status == result) {
        const PropertyCall &last = calls.back();
        const PropertyDescription *description = findProperty(last.module, last.property);
        return "property " + std::to_string(last.property) + " (" +
               (description ? description->name : "?") + ") answered status " +
               std::to_string(result);
    }
    if (result == StatusBadState) {
        return badStateReason(options);
    }
    return "status " + std::to_string(result) + " (" + statusName(result) + ")";
}

void printTrace(const std::vector<PropertyCall> &calls, Status result, const std::string &failure,
                bool json) {
    for (size_t i = 0; i < calls.size(); ++i) {
        std::cout << (json ? traceObject(calls[i], i + 1).dump() : traceLine(calls[i])) << '\n';
    }
    if (json) {
        nlohmann::ordered_json summary = {
            {"type", "result"}, {"status", result}, {"statusName", statusName(result)}};
        if (!failure.empty()) {
            summary["message"] = "apply failed: " + failure;
        }
        std::cout << summary.dump() << '\n';
    } else {
        std::cout << "result: " << statusName(result) << " (" << result << ")\n";
    }
}

// --state names the built-in engine's file; a backend takes its own after ":".
BackendChoice backendChoiceOf(const HostSettings &host) {
    if (host.backendPath.empty()) {
        return {"", host.statePath};
    }
    if (!host.statePath.empty()) {
        throw UsageError("--state is the simulated engine's file; with --backend, give the "
                         "backend its argument after \":\"");
    }
    return {host.backendPath, host.backendArgument};
}

int applyThroughBackend(OutportsAudioOptions *options, const HostSettings &host) {
    // Everything that can be refused is refused before the engine sees a call.
    const GoldenTrace golden =
        host.expectPath.empty() ? GoldenTrace{} : loadGoldenTrace(host.expectPath);
    Backend backend(backendChoiceOf(host));
    FailingAccess failing(backend.access(), host.failures);
    TracedAccess traced(failing.access());
    const OutportsAudioPropertyAccess access = traced.access();
    const Status result = OutportsAudioApplyOptions(&access, options);
    const std::string failure =
        result == StatusOk ? "" : applyFailure(result, traced.calls(), *options);
    std::string closeFailure;
    try {
        backend.close();
    } catch (const BackendCloseError &error) {
        closeFailure = error.what();
    }
    bool matched = true;
    if (host.expectPath.empty()) {
        printTrace(traced.calls(), result, failure, host.json);
    } else {
        matched = compareWithGolden(std::cout, golden, traced.calls(), result);
    }
    std::cout.flush();
    if (!closeFailure.empty()) {
        std::cerr << "outports-audio: " << closeFailure << '\n';
        return exitApplyFailed;
    }
    if (!host.expectPath.empty()) {
        return matched ? 0 : exitApplyFailed;
    }
    if (!failure.empty()) {
        std::cerr << "outports-audio: apply failed: " << failure << '\n';
        return exitApplyFailed;
    }
    return 0;
}

int run(uint32_t argc, char *argv[]) {
    OutportsAudioOptions options;
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        return exitApplyFailed;
    }
    HostSettings host;
    CommandLine line = expandedCommandLine(argc, argv);
    parseCommandLine(line, &options, &host);
    options.engineIndex = host.engine;
    switch (host.action) {
    case HostAction::Help:
        printHelp(std::cout, outputWidth());
        return 0;
    case HostAction::Speakers:
        printSpeakers(std::cout);
        return 0;
    case HostAction::Version:
        std::cout << "outports-audio " << OUTPORTS_AUDIO_VERSION_MAJOR << '.'
                  << OUTPORTS_AUDIO_VERSION_MINOR << '.' << OUTPORTS_AUDIO_VERSION_PATCH << '\n';
        return 0;
    case HostAction::ListProperties:
        printPropertyList(std::cout, engineModuleIdOf(host.engine), host.json);
        return 0;
    case HostAction::ShowState:
        printStateFile(std::cout, host.showStatePath, host.json);
        return 0;
    case HostAction::Apply:
        break;
    }
    return applyThroughBackend(&options, host);
}

} // namespace
} // namespace refhost

int main(int argc, char *argv[]) {
    try {
        return refhost::run(static_cast<uint32_t>(argc), argv);
    } catch (const refhost::UsageError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        for (const std::string &line : error.details) {
            std::cerr << line << '\n';
        }
        return refhost::exitUsage;
    } catch (const refhost::StateFileError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        return refhost::exitUsage;
    } catch (const refhost::BackendError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        return refhost::exitUsage;
    } catch (const std::exception &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        return refhost::exitApplyFailed;
    }
}
