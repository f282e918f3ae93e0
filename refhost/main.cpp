// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio: the reference host. It parses a command line the way a host
// of the library should, applies it to an audio engine (the built-in simulated
// one, or a board's through a backend) and prints the property traffic that
// Apply sent.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "actions/engine_choice.h"
#include "actions/read_engine.h"
#include "actions/record_host.h"
#include "actions/verify.h"
#include "catalog/option_values.h"
#include "checks/check_backend.h"
#include "command_line/command_line_checks.h"
#include "command_line/help_text.h"
#include "command_line/host_options.h"
#include "command_line/option_files.h"
#include "command_line/usage_messages.h"
#include "common/exit_status.h"
#include "engine/backend.h"
#include "engine/engine_state_file.h"
#include "engine/fault_injection.h"
#include "engine/simulated_engine.h"
#include "trace/call_reasons.h"
#include "trace/golden_trace.h"
#include "trace/output_check.h"
#include "trace/property_list.h"
#include "trace/property_trace.h"
#include "trace/recording_comparison.h"
#include "trace/run_report.h"
#include "trace/state_view.h"

namespace refhost {
namespace {

// The chaining loop: the library sees every argument first; what it does not
// know may be one of the host's own options. The library options taken are
// kept for the checks before Apply (checkBeforeApply).
std::vector<TakenOption> parseCommandLine(const CommandLine &line, OutportsAudioOptions *options,
                                          HostSettings *host) {
    const std::vector<std::string> &args = line.args;
    std::vector<std::string> texts = args; // the library takes char *argv[]
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    const uint32_t argc = static_cast<uint32_t>(args.size());
    std::vector<TakenOption> taken;
    for (uint32_t i = 1; i < argc;) {
        const uint32_t at = i;
        const Status status = OutportsAudioParseOptions(argc, argv.data(), &i, options);
        if (status == StatusOk) {
            taken.push_back({at, i - at - 1});
            continue;
        }
        // A refused value is reported where it stands, which in an option file
        // may be a line after its option's.
        uint32_t about = i;
        try {
            // After a lone "--" every argument belongs to the library alone.
            if (status == StatusUnknownOption && !line.afterDoubleDash[i] &&
                takeHostOption(args, &i, host)) {
                continue;
            }
            throw status == StatusUnknownOption ? unknownOption(args[i])
                                                : badValue(args, i, &about);
        } catch (const Refusal &error) {
            throw located(error, line.origins[about]);
        }
    }
    return taken;
}

// The library options as they reached Parse, each name with its values, and
// the names alone, for the trace's reasons.
Provenance provenanceOf(const CommandLine &line, const std::vector<TakenOption> &taken,
                        const HostSettings &host) {
    Provenance provenance;
    for (const TakenOption &option : taken) {
        for (uint32_t k = 0; k <= option.values; ++k) {
            provenance.libraryOptions.push_back(line.args[option.index + k]);
        }
    }
    provenance.engine = host.engine;
    provenance.failures = host.failures;
    return provenance;
}

std::vector<std::string> optionNames(const CommandLine &line,
                                     const std::vector<TakenOption> &taken) {
    std::vector<std::string> names;
    for (const TakenOption &option : taken) {
        names.push_back(line.args[option.index]);
    }
    return names;
}

int applyThroughBackend(OutportsAudioOptions *options, const HostSettings &host,
                        const CommandLine &line, const std::vector<TakenOption> &taken) {
    // Everything that can be refused is refused before the engine sees a call:
    // the golden file, the backend, and the built-in engine's state file.
    const GoldenTrace golden =
        host.expectPath.empty() ? GoldenTrace{} : loadGoldenTrace(host.expectPath);
    Backend backend(backendChoiceOf(host));
    FailingAccess failing(backend.access(), host.failures);
    CallReasons reasons(optionNames(line, taken));
    // A backend's trace goes out call by call; the built-in engine's after
    // its state file is unlocked, so that a blocked pager never holds the lock.
    const bool live = !host.backendPath.empty() && host.expectPath.empty();
    TracedAccess traced(failing.access(), live ? LiveTrace{&std::cout, host.json} : LiveTrace{},
                        {&failing, &reasons, host.timing});
    const OutportsAudioPropertyAccess access = traced.access();
    const uint64_t start = steadyMicroseconds();
    const Status result = OutportsAudioApplyOptions(&access, options);
    const uint64_t took = steadyMicroseconds() - start;
    const size_t applyCalls = traced.calls().size();
    // Before close, which ends the engine's session; the reads join the trace.
    VerifyReport verify;
    if (host.verify) {
        const std::vector<PropertyCall> written = traced.calls();
        traced.markVerifyReads();
        verify = verifyWrites(access, written);
    }
    // Closing saves what the engine holds (the built-in engine's state file),
    // also after a failed Apply, and lets other runs go on before the output.
    SaveOutcome save;
    try {
        backend.close();
    } catch (const BackendCloseError &error) {
        save.failure = error.what();
    }
    save.attempted = !host.statePath.empty() || !save.failure.empty();
    save.saved = save.failure.empty();
    if (!traced.recordingFailure().empty()) {
        return reportLostTrace(traced.recordingFailure(), save);
    }
    const std::vector<PropertyCall> applied(traced.calls().begin(),
                                            traced.calls().begin() + applyCalls);
    const ApplyOutcome apply{result,
                             traced.calls(),
                             result == StatusOk
                                 ? ""
                                 : applyFailure(result, applied, *options,
                                                host.backendPath.empty() ? "" : backend.name()),
                             live,
                             reasons.optionsWithoutCalls(),
                             provenanceOf(line, taken, host),
                             host.timing ? std::optional<uint64_t>(took) : std::nullopt};
    if (!host.expectPath.empty()) {
        return reportComparison(golden, apply, save, host.json);
    }
    const int status = reportRun(apply, save, host.json);
    return host.verify ? std::max(status, printVerifyReport(verify, host.json)) : status;
}

// The words after the "--" that ends the tool's own arguments, none when
// there is no such "--".
std::optional<std::vector<std::string>> commandAfter(uint32_t toolArguments, uint32_t argc,
                                                     char *argv[]) {
    if (toolArguments == argc) {
        return std::nullopt;
    }
    return std::vector<std::string>(argv + toolArguments + 1, argv + argc);
}

int run(uint32_t argc, char *argv[]) {
    OutportsAudioOptions options;
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        return exitFailure;
    }
    HostSettings host;
    // --record's command is the argument vector's tail, which is not expanded.
    const uint32_t toolArguments = endOfToolArguments(argc, argv);
    const CommandLine line = expandCommandLine(toolArguments, argv);
    const std::vector<TakenOption> taken = parseCommandLine(line, &options, &host);
    checkOneAction(host, line, taken);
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
    case HostAction::ListProperties:
        printPropertyList(std::cout, engineModuleIdOf(host.engine), host.json);
        return exitSuccess;
    case HostAction::ShowState:
        printStateFile(std::cout, host.showStatePath, host.json);
        return exitSuccess;
    case HostAction::Get:
        return getProperties(host);
    case HostAction::Dump:
        return dumpProperties(host);
    case HostAction::Compare:
        return compareRecordings(std::cout, host.comparePaths, host.json);
    case HostAction::Record:
        return runUnderRecorder(host.recordPath, commandAfter(toolArguments, argc, argv));
    case HostAction::CheckBackend:
        return checkBackend({host.checkBackendPath, host.checkBackendArgument}, host.probeSizes,
                            std::cout);
    case HostAction::Apply:
    case HostAction::ApplyExpect:
    case HostAction::ApplyVerify:
        break;
    }
    checkBeforeApply(line, taken, options);
    return applyThroughBackend(&options, host, line, taken);
}

int runReportingErrors(int argc, char *argv[]) {
    try {
        return run(static_cast<uint32_t>(argc), argv);
    } catch (const Refusal &refusal) {
        printError(refusal.what(), refusal.details);
        return exitUsage;
    } catch (const std::exception &error) {
        printError(error.what());
        return exitFailure;
    }
}

} // namespace
} // namespace refhost

int main(int argc, char *argv[]) {
    const refhost::StandardStreams streams = refhost::openStandardStreams();
    if (!streams.open) {
        return refhost::exitFailure;
    }
    return refhost::closeOutput(refhost::runReportingErrors(argc, argv), streams);
}
