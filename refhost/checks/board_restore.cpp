// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/board_restore.h"

#include <algorithm>
#include <exception>

#include "trace/last_writes.h"

namespace refhost {
namespace {

bool sameValue(const FindingSubject &a, const FindingSubject &b) {
    return a.module == b.module && a.property == b.property && a.index == b.index;
}

// The lines the checks apply: the reference lines, the board's own, and the
// line with every option on the engine that engine independence writes
// beside the board's.
std::vector<ReferenceLine> linesTheChecksApply(const CheckRun &run) {
    std::vector<ReferenceLine> lines = referenceLines();
    if (run.board != nullptr) {
        lines.push_back(*run.board);
        ReferenceLine other = referenceLine("every-option-engine-1");
        other.engine = run.board->engine == 1 ? 0 : 1;
        lines.push_back(other);
    }
    return lines;
}

// What a value that could not be read before the check keeps.
Finding unreadFinding(const FindingSubject &value, const PropertyCall &read,
                      const RefusedProperty *refusedRead) {
    const std::string label = subjectLabel(value);
    const std::string keeps = "; it keeps what the check wrote last";
    if (refusedRead != nullptr) {
        return {Verdict::Warning,
                label + ": not restored, its read is " + refusalText(*refusedRead) + keeps, value};
    }
    if (read.status == StatusNoCurrentValue) {
        return {Verdict::Passed,
                label +
                    ": held no value before the check (StatusNoCurrentValue), so there is "
                    "none to write back" +
                    keeps,
                value};
    }
    if (untouchedByRead(read)) {
        return {Verdict::Warning,
                label +
                    ": not restored, its read before the check answered StatusOk but wrote "
                    "nothing into the buffer" +
                    keeps,
                value};
    }
    return {Verdict::Warning,
            label + ": not restored, its read before the check answered " +
                statusText(read.status) + keeps,
            value};
}

bool answered(const PropertyCall &read) {
    return read.status == StatusOk && !untouchedByRead(read);
}

} // namespace

std::vector<FindingSubject> valuesTheChecksWrite(const CheckRun &run) {
    std::vector<FindingSubject> values;
    for (const ReferenceLine &line : linesTheChecksApply(run)) {
        // The built-in engine, fresh, answers every read that Apply makes, so
        // that Apply goes through the whole line as on a board that passes.
        Backend rehearsal(BackendChoice{});
        const AppliedLine applied = applyReferenceLine(rehearsal.access(), line, true);
        rehearsal.close();
        for (const PropertyCall &write : lastWrites(applied.calls, ValuesOf::EachIndex)) {
            const FindingSubject value = subjectOf(write);
            if (std::none_of(values.begin(), values.end(),
                             [&](const FindingSubject &kept) { return sameValue(kept, value); })) {
                values.push_back(value);
            }
        }
    }
    return values;
}

BoardRestore::BoardRestore(const CheckRequest &request, const ReferenceLine *board)
    : run_{request} {
    run_.board = board;
}

void BoardRestore::snapshot() {
    snapshotTaken_ = true;
    try {
        const std::vector<FindingSubject> values = valuesTheChecksWrite(run_);
        CheckSession session(&run_);
        const OutportsAudioPropertyAccess engine = session.access();
        for (const FindingSubject &value : values) {
            const PropertyDescription *description = findProperty(value.module, value.property);
            const RefusedProperty *refused = run_.refusal(value.property, false);
            // Apply writes only properties of the catalogue, at their sizes.
            const PropertyCall read =
                refused != nullptr
                    ? PropertyCall{false, value.module, value.property, 0, {}, StatusOk}
                    : readValue(engine, value.module, *description, value.index.value_or(0));
            saved_.push_back({value, read, refused});
        }
        session.close();
    } catch (const std::exception &error) {
        run_.warn(std::string("the board could not be read before the first write: ") +
                  error.what());
    }
}

void BoardRestore::noteCalls(const std::vector<PropertyCall> &calls) {
    for (const PropertyCall &call : calls) {
        if (!call.isWrite || call.status != StatusOk) {
            continue;
        }
        const FindingSubject written = subjectOf(call);
        for (SavedValue &saved : saved_) {
            saved.changed = saved.changed || sameValue(saved.value, written);
        }
    }
}

void BoardRestore::restoreValue(const OutportsAudioPropertyAccess &engine,
                                const SavedValue &saved) {
    const std::string label = subjectLabel(saved.value);
    if (!saved.changed) {
        run_.add({Verdict::Passed, label + ": unchanged, the board took none of the check's writes",
                  saved.value});
        return;
    }
    if (saved.refusedRead != nullptr || !answered(saved.read)) {
        run_.add(unreadFinding(saved.value, saved.read, saved.refusedRead));
        return;
    }
    const PropertyCall &read = saved.read;
    const Status status = engine.setProperty(engine.context, read.module, read.property,
                                             read.payload.data(), read.size);
    if (status == StatusOk) {
        run_.add({Verdict::Passed, label + ": restored, " + fieldsText(read), saved.value});
    } else {
        run_.add({Verdict::Warning,
                  label + ": not restored, writing back " + fieldsText(read) + " answers " +
                      statusText(status) + "; it keeps what the check wrote last",
                  saved.value});
    }
}

void BoardRestore::restore() {
    if (!snapshotTaken_ || restored_) {
        return;
    }
    restored_ = true;
    try {
        CheckSession session(&run_);
        const OutportsAudioPropertyAccess engine = session.access();
        for (const SavedValue &saved : saved_) {
            restoreValue(engine, saved);
        }
        session.close();
    } catch (const std::exception &error) {
        run_.fail(std::string("nothing restored: ") + error.what());
    }
    run_.judgeCloses();
}

} // namespace refhost
