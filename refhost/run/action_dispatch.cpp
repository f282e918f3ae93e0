// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/action_dispatch.h"

#include <exception>
#include <iostream>
#include <iterator>

#include "catalog/property_catalog.h"
#include "checks/check_backend.h"
#include "command_line/help_text.h"
#include "command_line/usage_messages.h"
#include "common/exit_status.h"
#include "common/refusal.h"
#include "run/apply_run.h"
#include "run/read_run.h"
#include "run/run_signals.h"
#include "trace/property_list.h"
#include "trace/state_view.h"

namespace refhost {
namespace {

int printHelpText(const Invocation &) {
    printHelp(std::cout, outputWidth());
    return exitSuccess;
}

int printSpeakerTable(const Invocation &invocation) {
    printSpeakers(std::cout, invocation.host.json);
    return exitSuccess;
}

int printVersion(const Invocation &) {
    std::cout << "outports-audio " << OUTPORTS_AUDIO_VERSION_MAJOR << '.'
              << OUTPORTS_AUDIO_VERSION_MINOR << '.' << OUTPORTS_AUDIO_VERSION_PATCH << '\n';
    return exitSuccess;
}

int listProperties(const Invocation &invocation) {
    printPropertyList(std::cout, engineModuleIdOf(invocation.host.engine), invocation.host.json);
    return exitSuccess;
}

int showState(const Invocation &invocation) {
    printStateFile(std::cout, invocation.host.showStatePath, invocation.host.json);
    return exitSuccess;
}

bool terminatingSignalCaught() {
    return caughtSignal() != 0;
}

int checkTheBackend(const Invocation &invocation) {
    const HostSettings &host = invocation.host;
    // The library options given with it are the board's own line.
    checkBeforeApply(invocation.line, invocation.taken, invocation.options);
    // A check changes the board: a terminating signal ends it only after the
    // check in progress and the restore, as it ends Apply after the close.
    setStoppingText("stopping after the check in progress; the board is then restored",
                    "the run ends now, and the board keeps what the checks wrote, not restored");
    catchTerminatingSignals();
    const int status = checkBackend({{host.checkBackendPath, host.checkBackendArgument},
                                     host.probeSizes,
                                     host.verbose,
                                     host.json,
                                     host.refused,
                                     libraryOptionsOf(invocation),
                                     host.engine,
                                     terminatingSignalCaught},
                                    std::cout);
    if (const int signal = caughtSignal()) {
        std::cerr << "outports-audio: interrupted by " << signalName(signal)
                  << ": the checks after the one in progress were not run, and the board was "
                     "restored as its row says\n";
    }
    return status;
}

// Keyed and ordered by HostAction, as command_line's table of each action's
// host options is.
constexpr ActionRunner actionRunners[] = {
    {HostAction::Apply, runApply},
    {HostAction::ApplyExpect, runApply},
    {HostAction::ApplyVerify, runApply},
    {HostAction::Get, runGet},
    {HostAction::Dump, runDump},
    {HostAction::ShowState, showState},
    {HostAction::ListProperties, listProperties},
    {HostAction::Speakers, printSpeakerTable},
    {HostAction::CheckBackend, checkTheBackend},
    {HostAction::Help, printHelpText},
    {HostAction::Version, printVersion},
};
static_assert(coversEveryActionInOrder(actionRunners), "one runner per action, in its order");

} // namespace

const ActionRunner &runnerOf(HostAction action) {
    return actionRunners[static_cast<size_t>(action)];
}

int runCommandLine(int argc, char *argv[]) {
    try {
        const Invocation invocation = parseInvocation(static_cast<uint32_t>(argc), argv);
        return runnerOf(invocation.host.action).run(invocation);
    } catch (const Refusal &refusal) {
        printError(refusal.what(), refusal.details);
        return exitUsage;
    } catch (const std::exception &error) {
        printError(error.what());
        return exitFailure;
    }
}

} // namespace refhost
