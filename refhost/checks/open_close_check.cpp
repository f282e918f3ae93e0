// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The backend loads, opens with its argument and closes, each answering
// StatusOk: the tool's first and last calls of every run. A backend that does
// not open ends the check here; one whose close fails goes on, and each later
// check that its close ends reports it again.
#include "checks/checks.h"
#include "common/text_escape.h"

namespace refhost {

void checkOpenClose(CheckRun *run) {
    try {
        CheckSession session(run);
        const std::string name = session.backendName();
        if (session.close()) {
            run->pass(refhost::quoted(name) + " opens with " +
                      refhost::quoted(run->request.backend.argument) +
                      " and closes, both answering StatusOk");
        }
    } catch (const Refusal &refusal) {
        run->openRefused = true;
        run->fail(refusal.what());
    }
}

} // namespace refhost
