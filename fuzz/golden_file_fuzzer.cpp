// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The golden file reader on any bytes: it refuses or loads, and every call it
// loads carries the payload its size says.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "common/refusal.h"
#include "fuzz_input.h"
#include "trace/golden_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        const refhost::GoldenTrace golden = refhost::goldenTraceFromText(text, "golden.jsonl");
        for (const refhost::PropertyCall &call : golden.calls) {
            FUZZ_CHECK(call.payload.size() == call.size || (call.payload.empty() && !call.isWrite));
        }
    } catch (const refhost::Refusal &) {
    }
    return 0;
}
