// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What Apply wrote for the line with every option reads back the same, in
// the same session: each channel, GPIO and pin that it wrote, at its index.
// An engine may keep some properties write-only: a read that answers a
// failure is a warning; a read that answers other bytes is a failure, since
// the library and --verify take a read for what the engine holds.
#include "checks/checks.h"

namespace refhost {

void checkReadBack(CheckRun *run) {
    Backend backend(run->choice);
    const OutportsAudioPropertyAccess engine = backend.access();
    const AppliedLine applied = applyReferenceLine(engine, referenceLine("every-option"), true);
    for (const PropertyCall &written : lastWritesOfEachIndex(applied.calls)) {
        if (written.status != StatusOk) {
            continue; // refused: the writes check reports it
        }
        const PropertyCall read = readBack(engine, written);
        const std::string label = valueLabel(written);
        if (read.status != StatusOk) {
            run->warn(label + ": not compared, its read answers " + statusText(read.status));
        } else if (read.payload != written.payload) {
            run->fail(label + " reads back other bytes: " + fieldDifferences(written, read));
        } else {
            run->pass(label + " reads back what was written");
        }
    }
    backend.close();
}

} // namespace refhost
