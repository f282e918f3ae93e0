// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio: the reference host. It parses a command line the way a host
// of the library should, applies it to an audio engine (the built-in simulated
// one, or a board's through a backend) and prints the property traffic that
// Apply sent. The run itself is refhost/run/; here is only its frame.
#include "common/exit_status.h"
#include "run/action_dispatch.h"
#include "run/run_signals.h"
#include "run/standard_streams.h"

int main(int argc, char *argv[]) {
    // From the first instruction, a closed reader or a file-size limit is an
    // error of the write that meets it, not the end of the run.
    refhost::ignoreOutputSignals();
    // Before any backend is loaded, so that one that installs its own
    // handler of a crash replaces this one.
    refhost::catchFatalSignals();
    const refhost::StandardStreams streams = refhost::openStandardStreams();
    if (!streams.open) {
        return refhost::exitFailure;
    }
    const int status = refhost::closeOutput(refhost::runCommandLine(argc, argv), streams);
    // An interrupted run ends by its signal, once its report is out.
    refhost::endByCaughtSignal();
    return status;
}
