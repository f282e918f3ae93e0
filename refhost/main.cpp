// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio: the reference host. It parses a command line the way a host
// of the library should, applies it to a simulated audio engine and prints the
// property traffic that Apply sent.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine_state_file.h"
#include "help_text.h"
#include "host_options.h"
#include "option_values.h"
#include "property_catalog.h"
#include "property_trace.h"
#include "simulated_engine.h"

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

// The chaining loop: the library sees every argument first; what it does not
// know may be one of the host's own options.
void parseCommandLine(uint32_t argc, char *argv[], OutportsAudioOptions *options,
                      HostSettings *host) {
    const std::vector<std::string> args(argv, argv + argc);
    for (uint32_t i = 1; i < argc;) {
        const Status status = OutportsAudioParseOptions(argc, argv, &i, options);
        if (status == StatusOk) {
            continue;
        }
        if (status == StatusUnknownOption && takeHostOption(args, &i, host)) {
            continue;
        }
        throw status == StatusUnknownOption ? unknownOption(args[i]) : badValue(args, i);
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

int applyToSimulatedEngine(OutportsAudioOptions *options, const HostSettings &host) {
    SimulatedEngine engine(engineModuleIdOf(host.engine));
    if (!host.statePath.empty()) {
        engine.load(loadEngineState(host.statePath));
    }
    for (const auto &[property, status] : host.failures) {
        engine.failProperty(property, status);
    }
    TracedEngine traced(engine);
    const OutportsAudioPropertyAccess access = traced.access();
    const Status result = OutportsAudioApplyOptions(&access, options);
    const std::string failure =
        result == StatusOk ? "" : applyFailure(result, traced.calls(), *options);
    printTrace(traced.calls(), result, failure, host.json);
    std::cout.flush();
    if (!host.statePath.empty()) {
        // What Apply wrote before a failure stays in the engine, so it is saved too.
        try {
            saveEngineState(host.statePath, engine.values());
        } catch (const StateFileError &error) {
            std::cerr << "outports-audio: " << error.what() << '\n';
            return exitApplyFailed;
        }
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
    parseCommandLine(argc, argv, &options, &host);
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
    case HostAction::Apply:
        break;
    }
    return applyToSimulatedEngine(&options, host);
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
    } catch (const std::exception &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        return refhost::exitApplyFailed;
    }
}
