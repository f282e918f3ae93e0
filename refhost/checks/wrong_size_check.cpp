// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Only with --probe-sizes: each property that Apply touches, written with the
// payload Apply made and one byte more, and read with a buffer one byte too
// large, should be refused. An engine that takes them hides a host's size
// mistakes, so an accepted one is a warning. Apply's own payloads are sent
// again afterwards, so that the board ends where the line left it.
#include "checks/checks.h"
#include "trace/last_writes.h"

namespace refhost {
namespace {

void probeWrite(const OutportsAudioPropertyAccess &engine, const PropertyCall &written,
                CheckRun *run) {
    Bytes longer = written.payload;
    longer.push_back(0);
    const auto size = static_cast<uint32_t>(longer.size());
    const Status status =
        engine.setProperty(engine.context, written.module, written.property, longer.data(), size);
    const std::string label = propertyLabel(written.module, written.property) + ": a write of " +
                              std::to_string(size) + " bytes";
    if (status == StatusOk) {
        run->warn(label + " is accepted");
    } else {
        run->pass(label + " is refused with " + statusText(status));
    }
}

void probeRead(const OutportsAudioPropertyAccess &engine, const PropertyDescription &description,
               CheckRun *run) {
    const uint32_t module = moduleOfProperty(description, 0);
    const PropertyCall read = readAt(engine, module, description.property, description.size + 1);
    const std::string label = propertyLabel(module, description.property) + ": a read of " +
                              std::to_string(read.size) + " bytes";
    if (read.status == StatusOk) {
        run->warn(label + " is answered");
    } else {
        run->pass(label + " is refused with " + statusText(read.status));
    }
}

} // namespace

void checkWrongSizes(CheckRun *run) {
    CheckSession session(run);
    const OutportsAudioPropertyAccess engine = session.access();
    const ReferenceLine &line = referenceLine("every-option");
    const AppliedLine applied = applyReferenceLine(engine, line, true);
    for (const PropertyCall &written : lastWrites(applied.calls, ValuesOf::EachProperty)) {
        if (const RefusedProperty *refused = run->refusal(written.property, true)) {
            run->skip(propertyLabel(written.module, written.property) +
                      ": no write of a wrong size, " + refusalText(*refused));
        } else {
            probeWrite(engine, written, run);
        }
    }
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const PropertyUse &use : description.uses) {
            if (use.isWrite) {
                continue;
            }
            if (const RefusedProperty *refused = run->refusal(description.property, false)) {
                run->skip(propertyLabel(moduleOfProperty(description, 0), description.property) +
                          ": no read of a wrong size, " + refusalText(*refused));
            } else {
                probeRead(engine, description, run);
            }
            break;
        }
    }
    applyReferenceLine(engine, line, true);
    session.close();
}

} // namespace refhost
