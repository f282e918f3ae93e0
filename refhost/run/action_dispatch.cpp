// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/action_dispatch.h"

#include <exception>
#include <iostream>
#include <iterator>

#include "actions/record_host.h"
#include "catalog/property_catalog.h"
#include "checks/check_backend.h"
#include "command_line/help_text.h"
#include "common/error_message.h"
#include "common/exit_status.h"
#include "common/program_name.h"
#include "common/refusal.h"
#include "run/apply_run.h"
#include "run/read_run.h"
#include "run/run_signals.h"
#include "run/set_run.h"
#include "run/slow_call_watch.h"
#include "trace/property_list.h"
#include "trace/recording_comparison.h"
#include "trace/state_view.h"

namespace refhost {
namespace {

// Turns a command line into one call through a table: the arguments are parsed into an Invocation,
// the action in it picks a row, and that row's function gives the exit status. The small functions
// here fit printing, checking, comparing and recording to the one signature the table holds.
// Failures travel as exceptions up to runCommandLine, which turns them into a message and a
// status.
int printHelpText(const Invocation &) {
    printHelp(std::cout, outputWidth());
    return exitSuccess;
}

int printSpeakerTable(const Invocation &invocation) {
    printSpeakers(std::cout, invocation.host.json);
    return exitSuccess;
}

int printVersion(const Invocation &) {
    std::cout << programName << ' ' << versionText() << '\n';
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

int checkTheBackend(const Invocation &invocation) {
    const HostSettings &host = invocation.host;
    // The library options given with it are the board's own line.
    refuseBeforeApply(invocation.line, invocation.taken, invocation.options);
    // A signal stops the checks between two of them; the board is restored,
    // and the run then ends by the signal (main.cpp), as Apply does.
    catchTerminatingSignals();
    // The values are matched by position, so their order has to follow what checkBackend takes.
    return checkBackend({{host.checkBackendPath, host.checkBackendArgument},
                         host.probeSizes,
                         host.verbose,
                         host.json,
                         host.refused,
                         libraryOptionsOf(invocation),
                         host.engine,
                         caughtSignalName},
                        std::cout);
}

int compareFiles(const Invocation &invocation) {
    return compareRecordings(std::cout, invocation.host.comparePaths, invocation.host.json);
}

int recordCommand(const Invocation &invocation) {
    // The run ignores the output signals from its start, and an ignored signal stays ignored
    // across exec, so the function that restores them is handed along.
    return runUnderRecorder(invocation.host.recordPath, invocation.command, restoreOutputSignals);
}

// Keyed and ordered by HostAction, as command_line's table of each action's
// host options is.
constexpr ActionRunner actionRunners[] = {
    {HostAction::Apply, runApply},
    {HostAction::ApplyExpect, runApply},
    {HostAction::Get, runGet},
    {HostAction::Set, runSet},
    {HostAction::Dump, runDump},
    {HostAction::ShowState, showState},
    {HostAction::ListProperties, listProperties},
    {HostAction::Speakers, printSpeakerTable},
    {HostAction::CheckBackend, checkTheBackend},
    {HostAction::Compare, compareFiles},
    {HostAction::Record, recordCommand},
    {HostAction::Help, printHelpText},
    {HostAction::Version, printVersion},
};
// runnerOf indexes the table without looking at a row's action, so a missing or misplaced row
// would run another action's function; this stops the build instead.
static_assert(coversEveryActionInOrder(actionRunners), "one runner per action, in its order");

} // namespace

const ActionRunner &runnerOf(HostAction action) {
    // The enumerator's value is the row's index: HostAction::Get, in the third row, has to be 2.
    return actionRunners[static_cast<size_t>(action)];
}

int runCommandLine(int argc, char *argv[]) {
    try {
        const Invocation invocation = parseInvocation(static_cast<uint32_t>(argc), argv);
        // Every action's engine calls are watched, whichever layers they take.
        const SlowCallWatch watch;
        // watch lives until the action has returned or thrown, so it is gone before a handler
        // below prints.
        return runnerOf(invocation.host.action).run(invocation);
    } catch (const Refusal &refusal) {
        // Handlers are tried in order, so this one stands before the general one, which would give
        // exitFailure for a Refusal derived from std::exception.
        printError(refusal.what(), refusal.details);
        return exitUsage;
    } catch (const std::exception &error) {
        printError(error.what());
        return exitFailure;
    }
}

} // namespace refhost
