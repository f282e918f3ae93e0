// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --expect: a trace saved with --json is the golden record of what a board
// was validated with; a later run must make the same calls and get the same
// result. Calls are compared by their members and payload bytes, never by
// their text, so that a renamed property or a new field decoding does not
// break a golden file; the catalogue's fields only name what differs.
#ifndef OUTPORTS_AUDIO_REFHOST_GOLDEN_TRACE_H
#define OUTPORTS_AUDIO_REFHOST_GOLDEN_TRACE_H

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "trace/property_trace.h"
#include "trace/run_report.h"

namespace refhost {

struct GoldenTrace {
    std::string path;
    std::vector<PropertyCall> calls;
    // Per call: whether the file says if the call was injected (files made
    // before --fail was marked do not, and their calls' "injected" is not
    // compared; one that is no boolean is refused, never left uncompared).
    std::vector<bool> injectedKnown;
    Status result = StatusOk;
    // The result line's "madeBy", what made the file; null when it has none.
    nlohmann::json madeBy;
};

// Reads a JSON Lines trace: call objects, then one result object, each line
// through the one JSON loader and checked against the schema of its type
// (every member that the loader or the comparison reads, with its type and
// range; members that nothing reads may hold anything). Throws Refusal naming
// the file, the line and the member of the first damage
// ("PATH:LINE: /size: expected a whole number from 1 to 4294967295").
GoldenTrace loadGoldenTrace(const std::string &path);
// The same for a trace already in memory, as the fuzz target gives it.
GoldenTrace goldenTraceFromText(const std::string &text, const std::string &path);

// One thing in which a call differs from the golden one: a member of the call
// ("status", "property", ...), a decoded field of the payload by its
// catalogue name ("downmixMode"), or "payload" for bytes that no field covers
// or a payload the catalogue cannot decode; each side as the trace shows it.
struct CallDifference {
    std::string name;
    std::string expected;
    std::string actual;
};

// What differs between a golden call and an actual one; empty when they are
// the same. Addresses are not compared, and "injected" only when compareInjected.
std::vector<CallDifference> callDifferences(const PropertyCall &expected,
                                            const PropertyCall &actual, bool compareInjected);

// Compares calls, result and provenance with golden and prints the outcome,
// as text or as JSON Lines: every differing call, expected above actual, with
// the members and fields that differ; a differing result; the provenance
// members that differ, which do not count as a difference; and a summary.
// True when calls and result match.
bool compareWithGolden(std::ostream &out, const GoldenTrace &golden, const ApplyOutcome &apply,
                       bool json);

// The report of a run with --expect: the comparison on standard output, a
// failed save on standard error, and the exit status: exitNotSaved over
// exitFailure (they differ) over exitSuccess. A failed Apply that the golden
// file expected is no failure.
int reportComparison(const GoldenTrace &golden, const ApplyOutcome &apply, const SaveOutcome &save,
                     bool json);

} // namespace refhost

#endif
