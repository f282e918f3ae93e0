// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The backend loads, opens with its argument and closes, each answering
// StatusOk: the tool's first and last calls of every run.
#include "checks/checks.h"
#include "common/text_escape.h"

namespace refhost {

void checkOpenClose(CheckRun *run) {
    try {
        Backend backend(run->choice);
        backend.close();
        run->pass(refhost::quoted(backend.name()) + " opens with " +
                  refhost::quoted(run->choice.argument) + " and closes, both answering StatusOk");
    } catch (const Refusal &refusal) {
        run->fail(refusal.what());
    } catch (const BackendCloseError &error) {
        run->fail(error.what());
    }
}

} // namespace refhost
