// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/board_restore.h"

#include <algorithm>
#include <exception>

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

void noteUnread(const FindingSubject &value, const PropertyCall &read, CheckRun *run) {
    const std::string label = subjectLabel(value);
    if (read.status == StatusNoCurrentValue) {
        run->add({Verdict::Passed,
                  label + ": held no value before the check (StatusNoCurrentValue), so there is "
                          "none to write back; it keeps what the check wrote last",
                  value});
    } else if (untouchedByRead(read)) {
        run->add({Verdict::Warning,
                  label + ": not restored, its read before the check answered StatusOk but wrote "
                          "nothing into the buffer; it keeps what the check wrote last",
                  value});
    } else {
        run->add({Verdict::Warning,
                  label + ": not restored, its read before the check answered " +
                      statusText(read.status) + "; it keeps what the check wrote last",
                  value});
    }
}

// Reads each value in one session; what cannot be read is a finding of run.
std::vector<PropertyCall> readValues(const std::vector<FindingSubject> &values, CheckRun *run) {
    std::vector<PropertyCall> saved;
    CheckSession session(run);
    const OutportsAudioPropertyAccess engine = session.access();
    for (const FindingSubject &value : values) {
        const PropertyDescription *description = findProperty(value.module, value.property);
        if (description == nullptr) {
            continue; // Apply writes only properties of the catalogue
        }
        if (const RefusedProperty *refused = run->refusal(value.property, false)) {
            run->add({Verdict::Warning,
                      subjectLabel(value) + ": not restored, its read is " + refusalText(*refused) +
                          "; it keeps what the check wrote last",
                      value});
            continue;
        }
        const PropertyCall read =
            readValue(engine, value.module, *description, value.index.value_or(0));
        if (read.status == StatusOk && !untouchedByRead(read)) {
            saved.push_back(read);
        } else {
            noteUnread(value, read, run);
        }
    }
    session.close();
    return saved;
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
        for (const PropertyCall &write : lastWritesOfEachIndex(applied.calls)) {
            const FindingSubject value = subjectOf(write);
            if (run.refusal(write.property, true) == nullptr &&
                std::none_of(values.begin(), values.end(),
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
        saved_ = readValues(valuesTheChecksWrite(run_), &run_);
    } catch (const std::exception &error) {
        run_.warn(std::string("the board could not be read before the first write: ") +
                  error.what());
    }
}

void BoardRestore::restore() {
    if (!snapshotTaken_ || restored_) {
        return;
    }
    restored_ = true;
    CheckRun *run = &run_;
    try {
        CheckSession session(run);
        const OutportsAudioPropertyAccess engine = session.access();
        for (const PropertyCall &saved : saved_) {
            const Status status = engine.setProperty(engine.context, saved.module, saved.property,
                                                     saved.payload.data(), saved.size);
            const std::string label = valueLabel(saved);
            if (status == StatusOk) {
                run->add({Verdict::Passed, label + ": restored, " + fieldsText(saved),
                          subjectOf(saved)});
            } else {
                run->add({Verdict::Warning,
                          label + ": not restored, writing back " + fieldsText(saved) +
                              " answers " + statusText(status) +
                              "; it keeps what the check wrote last",
                          subjectOf(saved)});
            }
        }
        session.close();
    } catch (const std::exception &error) {
        run->fail(std::string("nothing restored: ") + error.what());
    }
    run->judgeCloses();
}

} // namespace refhost
