// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio: the reference host. It parses a command line the way a host
// of the library should, applies it to a simulated audio engine and prints the
// property traffic that Apply sent.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line_checks.h"
#include "engine_state_file.h"
#include "exit_status.h"
#include "help_text.h"
#include "host_options.h"
#include "option_values.h"
#include "output_check.h"
#include "property_trace.h"
#include "run_report.h"
#include "simulated_engine.h"
#include "state_file_session.h"
#include "text_escape.h"

namespace refhost {
namespace {

std::vector<std::string> allOptionNames() {
    std::vector<std::string> names = hostOptionNames();
    const std::vector<std::string> library = knownOptionNames();
    names.insert(names.end(), library.begin(), library.end());
    return names;
}

UsageError unknownOption(const std::string &text) {
    const std::vector<std::string> hostNames = hostOptionNames();
    if (std::find(hostNames.begin(), hostNames.end(), text) != hostNames.end()) {
        return UsageError("unknown option " + quoted(text), {"host options go before \"--\""});
    }
    std::vector<std::string> details;
    const std::vector<std::string> nearest = nearestNames(text, allOptionNames());
    for (size_t i = 0; i < nearest.size(); ++i) {
        const std::string quotedName = "\"" + nearest[i] + "\"";
        details.push_back((i == 0 ? "did you mean " : "          or ") + quotedName +
                          (i + 1 == nearest.size() ? "?" : ""));
    }
    if (details.empty()) {
        details.push_back("try \"outports-audio --help\"");
    }
    return UsageError("unknown option " + quoted(text), details);
}

// The library refused the option at args[index]: a value is missing, is no
// number, or was refused.
UsageError badValue(const std::vector<std::string> &args, uint32_t index) {
    const std::string &name = args[index];
    const uint32_t needed = valueCountOf(name).count;
    const std::vector<std::string> details = usageLines(name);
    if (args.size() - index - 1 < needed) {
        return UsageError(name + ": needs " + std::to_string(needed) +
                              (needed == 1 ? " value" : " values"),
                          details);
    }
    const std::string noNumber = notANumber(args, index, needed);
    if (!noNumber.empty()) {
        return UsageError(noNumber, details);
    }
    std::string values;
    for (uint32_t i = 1; i <= needed; ++i) {
        values += (i > 1 ? " " : "") + quoted(args[index + i]);
    }
    return UsageError(name + (needed == 1 ? ": value " : ": values ") + values + " refused",
                      details);
}

// The chaining loop: the library sees every argument first; what it does not
// know may be one of the host's own options. The library options taken are
// kept for the checks before Apply (checkBeforeApply).
std::vector<TakenOption> parseCommandLine(uint32_t argc, char *argv[],
                                          OutportsAudioOptions *options, HostSettings *host) {
    const std::vector<std::string> args(argv, argv + argc);
    std::vector<TakenOption> taken;
    for (uint32_t i = 1; i < argc;) {
        const uint32_t at = i;
        const Status status = OutportsAudioParseOptions(argc, argv, &i, options);
        if (status == StatusOk) {
            taken.push_back({at, i - at - 1});
            continue;
        }
        if (status == StatusUnknownOption && takeHostOption(args, &i, host)) {
            continue;
        }
        throw status == StatusUnknownOption ? unknownOption(args[i]) : badValue(args, i);
    }
    return taken;
}

int applyToSimulatedEngine(OutportsAudioOptions *options, const HostSettings &host) {
    // Opened before anything is sent: a file that cannot be used stops the run here.
    std::optional<StateFileSession> state;
    SimulatedEngine engine(engineModuleIdOf(host.engine));
    if (!host.statePath.empty()) {
        state.emplace(StateFileSession::open(host.statePath));
        engine.load(state->loaded());
    }
    for (const auto &[property, status] : host.failures) {
        engine.failProperty(property, status);
    }
    TracedEngine traced(engine);
    const OutportsAudioPropertyAccess access = traced.access();
    const Status result = OutportsAudioApplyOptions(&access, options);
    const ApplyOutcome apply{result, traced.calls(),
                             result == StatusOk ? ""
                                                : applyFailure(result, traced.calls(), *options)};
    SaveOutcome save;
    if (state) {
        // What Apply wrote before a failure stays in the engine, so it is saved too.
        save.attempted = true;
        save.saved = state->save(engine.values(), &save.failure);
        state.reset(); // other runs need not wait for the output
    }
    return reportRun(apply, save, host.json);
}

int run(uint32_t argc, char *argv[]) {
    OutportsAudioOptions options;
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        return exitFailure;
    }
    HostSettings host;
    const std::vector<TakenOption> taken = parseCommandLine(argc, argv, &options, &host);
    options.engineIndex = host.engine;
    switch (host.action) {
    case HostAction::Help:
        printHelp(std::cout, outputWidth());
        return exitSuccess;
    case HostAction::Speakers:
        printSpeakers(std::cout, host.json);
        return exitSuccess;
    case HostAction::Version:
        std::cout << "outports-audio " << OUTPORTS_AUDIO_VERSION_MAJOR << '.'
                  << OUTPORTS_AUDIO_VERSION_MINOR << '.' << OUTPORTS_AUDIO_VERSION_PATCH << '\n';
        return exitSuccess;
    case HostAction::Apply:
        break;
    }
    checkBeforeApply(std::vector<std::string>(argv, argv + argc), taken, options);
    return applyToSimulatedEngine(&options, host);
}

int runReportingErrors(int argc, char *argv[]) {
    try {
        return run(static_cast<uint32_t>(argc), argv);
    } catch (const UsageError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        for (const std::string &line : error.details) {
            std::cerr << line << '\n';
        }
        return exitUsage;
    } catch (const StateFileError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        return exitUsage;
    } catch (const std::exception &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        return exitFailure;
    }
}

} // namespace
} // namespace refhost

int main(int argc, char *argv[]) {
    return refhost::closeOutput(refhost::runReportingErrors(argc, argv));
}
