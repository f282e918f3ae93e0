// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --expect: a trace saved with --json is the golden record of what a board
// was validated with; a later run must make the same calls and get the same
// result. Calls are compared by their fields, never by their text, so that a
// renamed property or a new field decoding does not break a golden file.
#ifndef OUTPORTS_AUDIO_REFHOST_GOLDEN_TRACE_H
#define OUTPORTS_AUDIO_REFHOST_GOLDEN_TRACE_H

#include <ostream>
#include <string>
#include <vector>

#include "trace/property_trace.h"
#include "trace/run_report.h"

namespace refhost {

struct GoldenTrace {
    std::string path;
    std::vector<PropertyCall> calls;
    Status result = StatusOk;
};

// Reads a JSON Lines trace: call objects, then one result object, each line
// through the one JSON loader. Throws Refusal naming the file and the line of
// the first damage ("PATH:LINE: reason").
GoldenTrace loadGoldenTrace(const std::string &path);
// The same for a trace already in memory, as the fuzz target gives it.
GoldenTrace goldenTraceFromText(const std::string &text, const std::string &path);

// Prints one summary line when calls and result match golden; otherwise the
// first differing call, expected above actual, and how many calls differ.
// True when they match.
bool compareWithGolden(std::ostream &out, const GoldenTrace &golden,
                       const std::vector<PropertyCall> &calls, Status result);

// The report of a run with --expect: the comparison on standard output, a
// failed save on standard error, and the exit status: exitNotSaved over
// exitFailure (they differ) over exitSuccess. A failed Apply that the golden
// file expected is no failure.
int reportComparison(const GoldenTrace &golden, const ApplyOutcome &apply, const SaveOutcome &save);

} // namespace refhost

#endif
