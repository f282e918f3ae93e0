// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/read_run.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "actions/read_engine.h"
#include "common/error_message.h"
#include "common/exit_status.h"
#include "engine/backend.h"
#include "engine/engine_choice.h"
#include "engine/fault_injection.h"
#include "run/interruptible_access.h"
#include "run/invocation.h"
#include "run/run_signals.h"
#include "trace/compact_lines.h"
#include "trace/output_failure.h"
#include "trace/run_report.h"

namespace refhost {
namespace {

// Sends a list of property reads to an engine opened read-only and prints each answer as it comes.
// Both entry points pass their list to readAndReport, whose calls go through the interruption
// layer, then the --fail layer, then the backend. Handlers for terminating signals are installed
// once the engine is open, and the engine is closed after the last read and before the
// interruption is told. The entry points differ in their list and in whether an unsuccessful
// answer changes the exit status.
BackendChoice readOnlyChoice(const HostSettings &host) {
    BackendChoice choice = backendChoiceOf(engineRequestOf(host));
    choice.readOnly = true;
    return choice;
}

// Prepare: the engine, opened read-only, and the layers in front of it.
struct PreparedReads {
    explicit PreparedReads(const HostSettings &host)
        : backend(readOnlyChoice(host)), failing(backend.access(), host.failures),
          interruptible(failing.access(), &failing) {}

    // Members are built in declaration order, and each layer takes the access of the one above it,
    // so reordering them would use a layer before it exists.
    Backend backend;
    FailingAccess failing;
    InterruptibleAccess interruptible;
};

// Apply and Report: every read until a signal ends them, then the close.
// *allAnswered: whether every read made answered StatusOk.
int readAndReport(const HostSettings &host, const std::vector<EngineRead> &reads,
                  bool *allAnswered) {
    PreparedReads run(host);
    catchTerminatingSignals();
    const OutportsAudioPropertyAccess access = run.interruptible.access();
    *allAnswered = true;
    for (const EngineRead &read : reads) {
        if (run.interruptible.interrupted()) {
            break;
        }
        const uint32_t module = moduleOfProperty(*read.description, host.engine);
        PropertyRead answer = readProperty(access, module, *read.description, read.index);
        if (run.interruptible.lastCallInterrupted()) {
            break; // the signal came just before this read, which never reached the engine
        }
        *allAnswered = *allAnswered && answer.status == StatusOk;
        const bool injected = run.failing.lastCallInjected();
        if (injected) {
            answer.payload.clear(); // nothing was read, whatever the status
        }
        std::cout << (host.json
                          ? readObject(module, *read.description, read.index, answer, injected)
                      : host.compact
                          ? compactReadLine(module, *read.description, read.index, answer.status,
                                            answer.payload, injected)
                          : readLine(module, *read.description, read.index, answer, injected))
                  << '\n'
                  << std::flush;
        // The flush above makes the write happen now, so a failure can be noted here, before later
        // calls change errno.
        noteOutputFailure();
    }
    int exitStatus = exitSuccess;
    try {
        run.backend.close();
    } catch (const BackendCloseError &error) {
        printError(error.what());
        exitStatus = exitNotSaved;
    }
    const Interruption interruption = run.interruptible.interruption();
    tellInterruption(interruption);
    return exitStatus;
}

} // namespace

int runGet(const Invocation &invocation) {
    bool allAnswered = true;
    const int exitStatus = readAndReport(invocation.host, getReads(invocation.host), &allAnswered);
    // The larger status wins: an unsuccessful read raises 0 to 1, while a failed close keeps its
    // 3.
    return allAnswered ? exitStatus : std::max(exitStatus, exitFailure);
}

int runDump(const Invocation &invocation) {
    bool allAnswered = true;
    return readAndReport(invocation.host, dumpReads(), &allAnswered);
}

} // namespace refhost
