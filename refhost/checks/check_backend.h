// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --check-backend FILE[:ARGUMENT]: a conformance check of a board's backend
// against what the library and the tool expect of an engine. It sends only
// the payloads that Apply makes for the reference command lines
// (catalog/reference_lines.h), and payloads of a wrong size only when asked.
#ifndef OUTPORTS_AUDIO_REFHOST_CHECK_BACKEND_H
#define OUTPORTS_AUDIO_REFHOST_CHECK_BACKEND_H

#include <ostream>

#include "engine/backend.h"

namespace refhost {

// Runs the checks in order, one line each ("ok", "FAIL" or "warn", the check
// and the reason), then "N passed, M failed, K warnings". probeSizes adds the
// probes of wrong sizes. Gives exitSuccess with no failure, else exitFailure.
int checkBackend(const BackendChoice &choice, bool probeSizes, std::ostream &out);

} // namespace refhost

#endif
