// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Two engines are independent: after the example line on engine 0 and the
// line with every option on engine 1, engine 0 still reads back what it was
// given. A board with one engine only warns: engine 1 need not exist.
#include "checks/checks.h"

namespace refhost {
namespace {

// The properties of engine 0 that engine 1 was given other bytes for: only
// these can show that one engine's writes reached the other.
void compareEngineZero(const OutportsAudioPropertyAccess &engine,
                       const std::vector<PropertyCall> &zero, const std::vector<PropertyCall> &one,
                       CheckRun *run) {
    size_t compared = 0;
    size_t changed = 0;
    for (const PropertyCall &written : zero) {
        if (!isEngineModule(written.module) || written.status != StatusOk) {
            continue;
        }
        const PropertyCall read = readBack(engine, written);
        if (read.status != StatusOk) {
            continue; // write-only: the read-back check warns of it
        }
        ++compared;
        if (read.payload == written.payload) {
            continue;
        }
        ++changed;
        bool fromOne = false;
        for (const PropertyCall &other : one) {
            fromOne =
                fromOne || (other.property == written.property && other.payload == read.payload);
        }
        run->fail(propertyLabel(written.module, written.property) +
                  (fromOne ? " holds what engine 1 was given: " : " changed: ") +
                  fieldDifferences(written, read));
    }
    if (changed > 0) {
        return;
    }
    if (compared == 0) {
        run->warn("not compared: engine 0 answers no read of what it was given");
    } else {
        run->pass(std::to_string(compared) + " properties of engine 0 read back unchanged after "
                                             "engine 1 was written");
    }
}

} // namespace

void checkEngineIndependence(CheckRun *run) {
    Backend backend(run->choice);
    const OutportsAudioPropertyAccess engine = backend.access();
    const AppliedLine zero = applyReferenceLine(engine, referenceLine("example"), true);
    const ReferenceLine &oneLine = referenceLine("every-option-engine-1");
    const AppliedLine one = applyReferenceLine(engine, oneLine, true);
    const std::string silent = silentEngine(one, oneLine.engine);
    if (!silent.empty()) {
        run->warn(silent + "; a board with one engine passes, the engines are not compared");
    } else {
        compareEngineZero(engine, lastWrites(zero.calls), lastWrites(one.calls), run);
    }
    backend.close();
}

} // namespace refhost
