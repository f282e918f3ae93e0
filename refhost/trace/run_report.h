// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What a run that reached the engine reports: the trace and the result on
// standard output (text or JSON Lines), the failures on standard error, and
// the exit status they give.
#ifndef OUTPORTS_AUDIO_REFHOST_RUN_REPORT_H
#define OUTPORTS_AUDIO_REFHOST_RUN_REPORT_H

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/injected_failure.h"
#include "outports_audio.h"
#include "trace/property_trace.h"

namespace refhost {

// What made a trace: the library options as they reached Parse (after @FILE
// expansion), the host options that change the trace, and the tool. File
// paths are left out: the same run from another folder makes the same trace.
struct Provenance {
    std::vector<std::string> libraryOptions;
    int32_t engine = 0;
    std::vector<InjectedFailure> failures;
};

// "outports-audio 1.0.0, built against outports_audio 1.0.0".
std::string toolVersionText();

// The provenance as the JSON result line's "madeBy" member: libraryOptions,
// engine, fail (as --fail takes it, statuses by name) and tool.
nlohmann::ordered_json provenanceObject(const Provenance &provenance);

// A run that a terminating signal interrupted (run/run_signals.h): the calls
// after it were answered without the engine. The last call that reached the
// engine is number lastEngineCall in the trace, from 1; 0 when none did.
struct Interruption {
    int signal = 0; // 0: the run was not interrupted
    std::string signalName;
    size_t lastEngineCall = 0;
    bool lastIsWrite = false;
    uint32_t lastModule = 0;
    uint32_t lastProperty = 0;
};

// For a run that was interrupted, the line that says so on standard error:
// "outports-audio: interrupted by SIGTERM: call 7 (set engine 0 4193 volume)
// was the last that reached the engine, which was then closed"; nothing for
// one that was not.
void tellInterruption(const Interruption &interruption);

// The JSON result's "interrupted" member: {"signal": "SIGTERM", "lastEngineCall": 7}.
nlohmann::ordered_json interruptionObject(const Interruption &interruption);

struct ApplyOutcome {
    Status result;
    std::vector<PropertyCall> calls;
    std::string failure;                          // why Apply failed; empty on StatusOk
    bool callsShown = false;                      // printed as they happened (LiveTrace)
    std::vector<std::string> optionsWithoutCalls; // given options that brought about no call
    Provenance provenance;
    Interruption interruption;
    bool compact = false;                 // --format compact (compact_lines.h)
    std::optional<uint64_t> microseconds; // --timing: how long Apply took
};

// What became of the engine's values: no --state, saved, or not saved.
struct SaveOutcome {
    bool attempted = false;
    bool saved = false;
    std::string failure;
};

// Why Apply answered result: the failing call, which is the last one, or the
// partly given group. A refused property names the backend that answered, by
// its descriptor's name, when backendName is not empty; one that --fail or an
// interruption answered says so instead.
std::string applyFailure(Status result, const std::vector<PropertyCall> &calls,
                         const OutportsAudioOptions &options, const std::string &backendName = "");

// Prints everything and gives the exit status: exitNotSaved over exitFailure
// over exitSuccess. The JSON result of an interrupted run has "interrupted";
// its line on standard error is the caller's (interruptionLine), since a run
// with --expect reports one too.
int reportRun(const ApplyOutcome &apply, const SaveOutcome &save, bool json);

// A run whose trace could not be recorded (TracedAccess::recordingFailure):
// it reports no result, since the calls Apply saw were not all the engine's
// answers, and fails with exitFailure, or exitNotSaved after a failed save.
int reportLostTrace(const std::string &recordingFailure, const SaveOutcome &save);

} // namespace refhost

#endif
