// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What a run that reached the engine reports: the trace and the result on
// standard output (text or JSON Lines), the failures on standard error, and
// the exit status they give.
#ifndef OUTPORTS_AUDIO_REFHOST_RUN_REPORT_H
#define OUTPORTS_AUDIO_REFHOST_RUN_REPORT_H

#include <string>
#include <vector>

#include "outports_audio.h"
#include "trace/property_trace.h"

namespace refhost {

struct ApplyOutcome {
    Status result;
    std::vector<PropertyCall> calls;
    std::string failure;     // why Apply failed; empty on StatusOk
    bool callsShown = false; // printed as they happened (LiveTrace)
};

// What became of the engine's values: no --state, saved, or not saved.
struct SaveOutcome {
    bool attempted = false;
    bool saved = false;
    std::string failure;
};

// Why Apply answered result: the failing call, which is the last one, or the
// partly given group. A refused property names the backend that answered, by
// its descriptor's name, when backendName is not empty.
std::string applyFailure(Status result, const std::vector<PropertyCall> &calls,
                         const OutportsAudioOptions &options, const std::string &backendName = "");

// Prints everything and gives the exit status: exitNotSaved over exitFailure
// over exitSuccess.
int reportRun(const ApplyOutcome &apply, const SaveOutcome &save, bool json);

// A run whose trace could not be recorded (TracedAccess::recordingFailure):
// it reports no result, since the calls Apply saw were not all the engine's
// answers, and fails with exitFailure, or exitNotSaved after a failed save.
int reportLostTrace(const std::string &recordingFailure, const SaveOutcome &save);

} // namespace refhost

#endif
