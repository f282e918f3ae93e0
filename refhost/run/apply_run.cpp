// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/apply_run.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "actions/verify.h"
#include "engine/backend.h"
#include "engine/engine_choice.h"
#include "engine/fault_injection.h"
#include "run/interruptible_access.h"
#include "run/run_signals.h"
#include "trace/call_reasons.h"
#include "trace/golden_trace.h"
#include "trace/property_trace.h"
#include "trace/run_report.h"

namespace refhost {
namespace {

// The library options as they reached Parse, each name with its values, and
// the names alone, for the trace's reasons.
Provenance provenanceOf(const Invocation &invocation) {
    Provenance provenance;
    provenance.libraryOptions = libraryOptionsOf(invocation);
    provenance.engine = invocation.host.engine;
    provenance.failures = invocation.host.failures;
    return provenance;
}

std::vector<std::string> optionNames(const Invocation &invocation) {
    std::vector<std::string> names;
    for (const TakenOption &option : invocation.taken) {
        names.push_back(invocation.line.args[option.index]);
    }
    return names;
}

// 1. Refuse: what the command line's parse could not tell, and the golden
// file. The backend and the state file are refused by their own layer as
// Prepare opens them, before the engine sees a call.
GoldenTrace refuse(const Invocation &invocation) {
    refuseBeforeApply(invocation.line, invocation.taken, invocation.options);
    const std::string &expectPath = invocation.host.expectPath;
    return expectPath.empty() ? GoldenTrace{} : loadGoldenTrace(expectPath);
}

// 2. Prepare: the engine, opened, and the layers between it and Apply, in
// the order a call goes down them: the trace, the interruption layer, --fail.
// Opening the built-in engine opens its state-file session, which readies
// everything its save needs; the output needs no descriptor but standard
// output and standard error, held since the run started (main.cpp).
struct Prepared {
    explicit Prepared(const Invocation &invocation)
        : backend(backendChoiceOf(engineRequestOf(invocation.host))),
          failing(backend.access(), invocation.host.failures),
          interruptible(failing.access(), &failing), reasons(optionNames(invocation)),
          // A backend's trace goes out call by call; the built-in engine's
          // after its state file is unlocked, so that a blocked pager never
          // holds the lock.
          live(!invocation.host.backendPath.empty() && invocation.host.expectPath.empty()),
          traced(interruptible.access(),
                 live ? LiveTrace{&std::cout, invocation.host.json, invocation.host.compact}
                      : LiveTrace{},
                 {&failing, &reasons, &interruptible, invocation.host.timing}) {}

    Backend backend;
    FailingAccess failing;
    InterruptibleAccess interruptible;
    CallReasons reasons;
    bool live;
    TracedAccess traced;
};

struct Applied {
    OutportsAudioOptions options; // as Apply left the record
    Status result = StatusOk;
    size_t applyCalls = 0; // the calls before --verify's
    VerifyReport verify;
    SaveOutcome save;
    uint64_t microseconds = 0; // how long Apply took, for --timing
};

// 3. Apply: the calls, --verify's reads, and the close, which saves what the
// engine holds (the built-in engine's state file), also after a failed or an
// interrupted Apply, since what reached the engine stays in it. Nothing here
// is refused and nothing ends it early but a second terminating signal.
Applied apply(Prepared &run, OutportsAudioOptions options, const HostSettings &host) {
    catchTerminatingSignals();
    const OutportsAudioPropertyAccess access = run.traced.access();
    Applied applied;
    const uint64_t start = steadyMicroseconds();
    applied.result = OutportsAudioApplyOptions(&access, &options);
    applied.microseconds = steadyMicroseconds() - start;
    applied.options = options;
    applied.applyCalls = run.traced.calls().size();
    // Before close, which ends the engine's session; the reads join the trace.
    if (host.verify) {
        const std::vector<PropertyCall> written = run.traced.calls();
        run.traced.markVerifyReads();
        applied.verify = verifyWrites(access, written, run.failing);
    }
    try {
        run.backend.close();
    } catch (const BackendCloseError &error) {
        applied.save.failure = error.what();
    }
    applied.save.attempted = !host.statePath.empty() || !applied.save.failure.empty();
    applied.save.saved = applied.save.failure.empty();
    return applied;
}

// 4. Report: the trace (or the comparison with the golden file), the result
// and what failed; for an interrupted run, the line that names the signal
// and the last call that reached the engine.
int report(const Invocation &invocation, const GoldenTrace &golden, const Prepared &run,
           const Applied &applied) {
    const HostSettings &host = invocation.host;
    const Interruption interruption = run.interruptible.interruption();
    const auto interruptionTold = [&interruption](int status) {
        tellInterruption(interruption);
        return status;
    };
    if (!run.traced.recordingFailure().empty()) {
        return interruptionTold(reportLostTrace(run.traced.recordingFailure(), applied.save));
    }
    const std::vector<PropertyCall> &calls = run.traced.calls();
    const std::vector<PropertyCall> appliedCalls(calls.begin(), calls.begin() + applied.applyCalls);
    ApplyOutcome outcome{applied.result,
                         calls,
                         applied.result == StatusOk
                             ? ""
                             : applyFailure(applied.result, appliedCalls, applied.options,
                                            host.backendPath.empty() ? "" : run.backend.name()),
                         run.live,
                         run.reasons.optionsWithoutCalls(),
                         provenanceOf(invocation),
                         interruption,
                         host.compact,
                         host.timing ? std::optional<uint64_t>(applied.microseconds)
                                     : std::nullopt};
    // The comparison leaves --verify's reads out, on either side.
    int status = host.expectPath.empty()
                     ? reportRun(outcome, applied.save, host.json)
                     : reportComparison(golden, outcome, applied.save, host.json);
    if (host.verify) {
        status = std::max(status, printVerifyReport(applied.verify, host.json, host.compact));
    }
    return interruptionTold(status);
}

} // namespace

int runApply(const Invocation &invocation) {
    const GoldenTrace golden = refuse(invocation);
    Prepared run(invocation);
    const Applied applied = apply(run, invocation.options, invocation.host);
    return report(invocation, golden, run, applied);
}

} // namespace refhost
