// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/set_run.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "actions/verify.h"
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
#include "trace/property_trace.h"

namespace refhost {
namespace {

// Prepare: the engine, opened as for Apply, and the layers in front of it.
// As for Apply, a backend's calls go out as they happen; the built-in
// engine's after its state file is unlocked.
struct PreparedWrites {
    // A write enters at traced and passes through interruptible and failing to backend. With a
    // backend path, traced gets std::cout for printing during the run; without one it gets an
    // empty LiveTrace, and runSet prints the calls after the close.
    explicit PreparedWrites(const HostSettings &host)
        : backend(backendChoiceOf(engineRequestOf(host))), failing(backend.access(), host.failures),
          interruptible(failing.access(), &failing), live(!host.backendPath.empty()),
          traced(interruptible.access(),
                 live ? LiveTrace{&std::cout, host.json, host.compact} : LiveTrace{},
                 {&failing, nullptr, &interruptible}) {}

    Backend backend;
    FailingAccess failing;
    InterruptibleAccess interruptible;
    // Must stay declared before traced, whose initializer reads it: members are built in
    // declaration order, whatever the order of the initializer list.
    bool live;
    TracedAccess traced;
};

// Every write made answered StatusOk.
bool writeEach(PreparedWrites &run, const HostSettings &host) {
    const OutportsAudioPropertyAccess access = run.traced.access();
    bool allTaken = true;
    for (const PropertyWrite &write : host.writes) {
        if (run.interruptible.interrupted()) {
            break;
        }
        const uint32_t module = moduleOfProperty(*write.description, host.engine);
        const Status status =
            access.setProperty(access.context, module, write.description->property,
                               write.payload.data(), static_cast<uint32_t>(write.payload.size()));
        // One unsuccessful write does not stop the rest: if the second of three fails, the third
        // is still sent and the result stays false. With no writes at all the result is true.
        allTaken = allTaken && status == StatusOk;
    }
    return allTaken;
}

void printCalls(const std::vector<PropertyCall> &calls, const HostSettings &host) {
    for (size_t i = 0; i < calls.size(); ++i) {
        // Only the JSON form carries a number, counted from 1: calls[0] is passed with 1. JSON
        // wins when compact is set too.
        std::cout << (host.json      ? traceObject(calls[i], i + 1).dump()
                      : host.compact ? compactTraceLine(calls[i])
                                     : traceLine(calls[i]))
                  << '\n';
    }
}

} // namespace

int runSet(const Invocation &invocation) {
    const HostSettings &host = invocation.host;
    PreparedWrites run(host);
    catchTerminatingSignals();
    int exitStatus = writeEach(run, host) ? exitSuccess : exitFailure;
    VerifyReport verify;
    if (host.verify && !run.interruptible.interrupted()) {
        // A copy taken before the read-back, which goes through the same traced access: the list
        // to verify must hold the writes alone, not the reads that checking them adds.
        const std::vector<PropertyCall> written = run.traced.calls();
        run.traced.markVerifyReads();
        verify = verifyWrites(run.traced.access(), written, run.failing);
    }
    try {
        run.backend.close();
    } catch (const BackendCloseError &error) {
        printError(error.what());
        exitStatus = exitNotSaved;
    }
    // When recording failed, neither the recorded calls nor the read-back report is printed, and
    // the status becomes at least exitFailure; a 3 from the close stays.
    if (!run.traced.recordingFailure().empty()) {
        printError(run.traced.recordingFailure());
        exitStatus = std::max(exitStatus, exitFailure);
    } else {
        if (!run.live) {
            printCalls(run.traced.calls(), host);
        }
        if (host.verify) {
            // After an interruption the read-back was skipped, so the report printed here is the
            // default-constructed one.
            exitStatus = std::max(exitStatus, printVerifyReport(verify, host.json, host.compact));
        }
    }
    const Interruption interruption = run.interruptible.interruption();
    tellInterruption(interruption);
    return exitStatus;
}

} // namespace refhost
