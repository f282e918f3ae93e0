// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply of each reference line, each in a session of its own, ends with
// StatusOk, as a run of the tool on the board would. Engine 1 may be absent.
#include "checks/checks.h"

namespace refhost {

void checkReferenceApply(CheckRun *run) {
    for (const ReferenceLine &line : referenceLines()) {
        Backend backend(run->choice);
        const AppliedLine applied = applyReferenceLine(backend.access(), line, false);
        backend.close();
        const std::string label =
            std::string(line.name) + " on " + moduleName(engineModuleIdOf(line.engine));
        const std::string silent = silentEngine(applied, line.engine);
        if (applied.result == StatusOk) {
            run->pass(label + ": Apply ends with StatusOk after " +
                      std::to_string(applied.calls.size()) + " calls");
        } else if (line.engine != 0 && !silent.empty()) {
            run->warn(label + ": " + silent);
        } else {
            const PropertyCall &last = applied.calls.back();
            run->fail(label + ": Apply ends with " + statusText(applied.result) + " at " +
                      (last.isWrite ? "the write of " : "the read of ") +
                      propertyLabel(last.module, last.property));
        }
    }
}

} // namespace refhost
