// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply of each reference line and of the board's own line, each in a
// session of its own, ends with StatusOk, as a run of the tool on the board
// would. Engine 1 may be absent. A write the board declares refused is told
// StatusOk, so that Apply goes on to the rest of the line.
#include "checks/checks.h"

namespace refhost {
namespace {

void applyLine(const ReferenceLine &line, CheckRun *run) {
    CheckSession session(run);
    const AppliedLine applied = applyReferenceLine(session.access(), line, false, run);
    session.close();
    const std::string label =
        std::string(line.name) + " on " + moduleName(engineModuleIdOf(line.engine));
    const std::string silent = silentEngine(applied, line.engine);
    const std::string passedOver = applied.refusalsPassedOver == 0
                                       ? ""
                                       : ", passing over " +
                                             std::to_string(applied.refusalsPassedOver) +
                                             " writes declared refused";
    if (applied.result == StatusOk) {
        run->pass(label + ": Apply ends with StatusOk after " +
                  std::to_string(applied.calls.size()) + " calls" + passedOver);
    } else if (line.engine != 0 && !silent.empty()) {
        run->warn(label + ": " + silent);
    } else {
        const PropertyCall &last = applied.calls.back();
        run->fail(label + ": Apply ends with " + statusText(applied.result) + " at " +
                  (last.isWrite ? "the write of " : "the read of ") +
                  propertyLabel(last.module, last.property));
        run->findings.back().subject = subjectOf(last);
    }
}

} // namespace

void checkReferenceApply(CheckRun *run) {
    for (const ReferenceLine &line : referenceLines()) {
        applyLine(line, run);
    }
    if (run->board != nullptr) {
        applyLine(*run->board, run);
    }
}

} // namespace refhost
