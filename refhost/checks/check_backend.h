// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --check-backend FILE[:ARGUMENT]: a conformance check of a board's backend
// against what the library and the tool expect of an engine. It sends only
// the payloads that Apply makes for the reference command lines
// (catalog/reference_lines.h) and for the board's own line, payloads of a
// wrong size only when asked, and at the end the values it read before its
// first write (board_restore.h).
#ifndef OUTPORTS_AUDIO_REFHOST_CHECK_BACKEND_H
#define OUTPORTS_AUDIO_REFHOST_CHECK_BACKEND_H

#include <ostream>

#include "checks/check_session.h"

namespace refhost {

// Runs the checks in order, one row each ("ok", "FAIL", "warn" or "skip",
// the check and its count of findings, the findings that are not "ok" under
// it), then the restore of the board and "N passed, M failed, K warnings,
// S skipped"; as JSON Lines with request.json. Gives exitSuccess with no
// failure, else exitFailure. Once request.stopRequested says so, the checks
// not yet begun are skipped, and the restore still runs.
int checkBackend(const CheckRequest &request, std::ostream &out);

} // namespace refhost

#endif
