// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --expect: a trace saved with --json is the golden record of what a board
// was validated with; a later run must make the same calls and get the same
// result. Calls are paired by an alignment, not by position, and compared by
// their members and payload bytes, never by their text, so that a renamed
// property or a new field decoding does not break a golden file; the
// catalogue's fields only name what differs.
#ifndef OUTPORTS_AUDIO_REFHOST_GOLDEN_TRACE_H
#define OUTPORTS_AUDIO_REFHOST_GOLDEN_TRACE_H

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "trace/call_alignment.h"
#include "trace/property_trace.h"
#include "trace/run_report.h"
#include "trace/value_difference.h"

namespace refhost {

// One Apply as recorded: a golden file, one Apply of a recording, or this
// run's (traceOfRun). Each call's reason is its stage and givenBy, where the
// file gives them.
struct GoldenTrace {
    std::string path; // empty for the run
    std::vector<PropertyCall> calls;
    // Per call: whether the file says if the call was injected (files made
    // before --fail was marked do not, and their calls' "injected" is not
    // compared; one that is no boolean is refused, never left uncompared).
    std::vector<bool> injectedKnown;
    // The same for "interrupted", which a trace gives only on a call that the
    // tool answered after a signal.
    std::vector<bool> interruptedKnown;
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

// One line of a trace file and its number in the file, from 1.
struct NumberedLine {
    size_t number;
    std::string text;
};
// The same for lines picked from a file, one Apply's of a recording that
// holds several; their result line must be among them.
GoldenTrace goldenTraceFromLines(const std::vector<NumberedLine> &lines, const std::string &path);

// One thing in which a call differs from the golden one: a member of the call
// ("status", "property", ...), a decoded field of the payload by its
// catalogue name ("downmixMode"), or "payload" for bytes that no field covers
// or a payload the catalogue cannot decode.
using CallDifference = ValueDifference;

// What differs between a golden call and an actual one; empty when they are
// the same. Addresses are not compared, "injected" only when compareInjected
// and "interrupted" only when compareInterrupted.
std::vector<CallDifference> callDifferences(const PropertyCall &expected,
                                            const PropertyCall &actual, bool compareInjected,
                                            bool compareInterrupted = false);

// The run as the actual side of a comparison: its calls (whose injection is
// known, and whose reasons the trace gave), its result, and its provenance as
// "madeBy". Its path is empty.
GoldenTrace traceOfRun(const ApplyOutcome &apply);

// How a call of the golden trace and of the actual one compare.
enum class CallChange {
    Same,     // matched, and nothing differs
    Changed,  // matched by its key, and its payload, size, status or injection differs
    Inserted, // only in actual
    Removed,  // only in golden
    Moved,    // removed from one place and inserted at another, same key and payload
};
// "same", "changed", "inserted", "removed", "moved": the JSON's "kind".
const char *callChangeName(CallChange change);

struct ComparedCall {
    CallChange change;
    size_t expected;                         // position in golden.calls, noCall when inserted
    size_t actual;                           // position in actual.calls, noCall when removed
    std::vector<CallDifference> differences; // of a changed call, or of a moved one's status
};

struct TraceComparison {
    // Every call of both sides once, in the order of the two traces (see
    // alignCalls); the same ones too.
    std::vector<ComparedCall> calls;
    size_t inserted = 0;
    size_t removed = 0;
    size_t moved = 0;
    size_t changed = 0;
    bool sameResult = true;
    std::vector<CallDifference> provenance; // members of "madeBy" that differ; no difference

    size_t differingCalls() const { return inserted + removed + moved + changed; }
    // Calls and result alike; what made the traces does not count.
    bool same() const { return differingCalls() == 0 && sameResult; }
};

// Compares two traces of one Apply each, golden and actual: a golden file
// with this run (--expect), or with a recorded one. The calls are aligned by
// key (trace/call_alignment.h), not by position; calls marked verifyRead
// (--verify's reads back, "verify": true) are left out on both sides. A
// call's injection is compared where both sides know it.
TraceComparison compareTraces(const GoldenTrace &golden, const GoldenTrace &actual);

// "1 inserted, 0 removed, 0 moved, 0 changed of 18 calls", and "; the result
// differs" when it does: the last line of a comparison that differs, and a
// fleet's line per file.
std::string comparisonSummaryText(const TraceComparison &comparison);

// Prints a comparison as text or as JSON Lines: every call that is not the
// same, in order, expected above actual, each with its stage and the options
// behind it, and the members and fields that differ; a differing result; the
// provenance members that differ, which do not count as a difference; and a
// summary.
void printComparison(std::ostream &out, const GoldenTrace &golden, const GoldenTrace &actual,
                     const TraceComparison &comparison, bool json);

// compareTraces of golden and the run, printed. True when calls and result match.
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
