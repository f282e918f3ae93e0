// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What Apply wrote reads back the same, in the same session: each channel,
// GPIO and pin that it wrote, at its index, for the line with every option,
// the line of values between a coarse register's steps, and the board's own
// line. An engine may keep some properties write-only: a read that answers a
// failure is a warning. A register may quantise a gain or a delay: a read
// within the field's tolerance (property_catalog.h) is a warning that names
// the field; other bytes are a failure, since the library and --verify take a
// read for what the engine holds.
#include <set>

#include "checks/checks.h"
#include "trace/last_writes.h"

namespace refhost {
namespace {

void judgeValue(const OutportsAudioPropertyAccess &engine, const ReferenceLine &line,
                const PropertyCall &written, CheckRun *run) {
    const PropertyCall read = readBack(engine, written);
    const std::string label = std::string(line.name) + ": " + valueLabel(written);
    Finding finding{Verdict::Passed, label + " reads back what was written", subjectOf(written)};
    if (read.status != StatusOk) {
        finding.verdict = Verdict::Warning;
        finding.text = label + ": not compared, its read answers " + statusText(read.status);
    } else if (untouchedByRead(read)) {
        finding.verdict = Verdict::Failed;
        finding.text = label + ": its read answers StatusOk but writes nothing into the buffer";
    } else if (const ReadComparison compared = compareRead(written, read);
               compared.comparison != Comparison::Same) {
        const bool tolerated = compared.comparison == Comparison::WithinTolerance;
        finding.verdict = tolerated ? Verdict::Warning : Verdict::Failed;
        finding.text =
            label +
            (tolerated ? " reads back within its tolerance: " : " reads back other bytes: ") +
            differencesText(compared.differences);
        finding.differences = compared.differences;
    }
    run->add(finding);
}

void readBackLine(const ReferenceLine &line, CheckRun *run) {
    CheckSession session(run);
    const OutportsAudioPropertyAccess engine = session.access();
    const AppliedLine applied = applyReferenceLine(engine, line, true);
    std::set<uint32_t> skipped;
    for (const PropertyCall &written : lastWrites(applied.calls, ValuesOf::EachIndex)) {
        if (const RefusedProperty *refused = run->refusalOfEither(written.property)) {
            if (skipped.insert(written.property).second) {
                run->skip(std::string(line.name) + ": " +
                          propertyLabel(written.module, written.property) + ": not read back, " +
                          refusalText(*refused));
            }
        } else if (written.status == StatusOk) { // a refused write: the writes check reports it
            judgeValue(engine, line, written, run);
        }
    }
    session.close();
}

} // namespace

void checkReadBack(CheckRun *run) {
    for (const char *name : {"every-option", "off-grid"}) {
        readBackLine(referenceLine(name), run);
    }
    if (run->board != nullptr) {
        readBackLine(*run->board, run);
    }
}

} // namespace refhost
