// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/write_property.h"

#include <algorithm>
#include <iostream>

#include "actions/engine_choice.h"
#include "actions/verify.h"
#include "common/exit_status.h"
#include "engine/backend.h"
#include "engine/fault_injection.h"
#include "trace/compact_lines.h"
#include "trace/property_trace.h"

namespace refhost {
namespace {

// Writes each property of host.writes to the chosen engine, then optionally reads the values back,
// and turns the outcome into an exit status. Calls pass through TracedAccess, then FailingAccess,
// then the backend, so the trace also covers answers that the failing layer gives itself. The
// backend is closed before the trace of a built-in engine and the verify report are printed, which
// is why both work from results collected earlier.
void printCalls(const std::vector<PropertyCall> &calls, const HostSettings &host) {
    for (size_t i = 0; i < calls.size(); ++i) {
        std::cout << (host.json      ? traceObject(calls[i], i + 1).dump()
                      : host.compact ? compactTraceLine(calls[i])
                                     : traceLine(calls[i]))
                  << '\n';
    }
}

// Every write answered StatusOk.
bool writeAll(const OutportsAudioPropertyAccess &access, const HostSettings &host) {
    bool allTaken = true;
    for (const PropertyWrite &write : host.writes) {
        const uint32_t module = moduleOfProperty(*write.description, host.engine);
        const Status status =
            access.setProperty(access.context, module, write.description->property,
                               write.payload.data(), static_cast<uint32_t>(write.payload.size()));
        // A refused write does not end the loop: the later ones still go out, and one refusal is
        // enough to make the result false.
        allTaken = allTaken && status == StatusOk;
    }
    return allTaken;
}

} // namespace

int setProperties(const HostSettings &host) {
    Backend backend(backendChoiceOf(host));
    FailingAccess failing(backend.access(), host.failures);
    // As for Apply: a backend's calls go out as they happen; the built-in
    // engine's after its state file is unlocked.
    const bool live = !host.backendPath.empty();
    TracedAccess traced(failing.access(),
                        live ? LiveTrace{&std::cout, host.json, host.compact} : LiveTrace{},
                        {&failing, nullptr});
    const OutportsAudioPropertyAccess access = traced.access();
    const bool allTaken = writeAll(access, host);
    VerifyReport verify;
    if (host.verify) {
        // Taken before any read goes through the same access, so the list given to verifyWrites
        // comes from the writes alone.
        const std::vector<PropertyCall> written = traced.calls();
        traced.markVerifyReads();
        verify = verifyWrites(access, written, failing);
    }
    int exitStatus = allTaken ? exitSuccess : exitFailure;
    try {
        backend.close();
    } catch (const BackendCloseError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        // Replaces the status of the writes, so a failed close is reported even when a write was
        // refused too.
        exitStatus = exitNotSaved;
    }
    if (!traced.recordingFailure().empty()) {
        std::cerr << "outports-audio: " << traced.recordingFailure() << '\n';
        // Returns before the trace and the verify report are printed; the status is at least
        // exitFailure, and a failed close keeps its higher one.
        return std::max(exitStatus, exitFailure);
    }
    if (!live) {
        printCalls(traced.calls(), host);
    }
    if (host.verify) {
        // A differing value raises 0 to 1 but leaves the 3 of a failed close as it is.
        exitStatus = std::max(exitStatus, printVerifyReport(verify, host.json, host.compact));
    }
    return exitStatus;
}

} // namespace refhost
