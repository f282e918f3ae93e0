// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The state file reader on any bytes: it refuses or loads, and what it loads
// saves to a form it loads again, to the same values and within the limit.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "common/refusal.h"
#include "engine/engine_state_file.h"
#include "files/file_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    refhost::PropertyStore values;
    try {
        values = refhost::engineStateFromJson(text, "state.json");
    } catch (const refhost::Refusal &) {
        return 0;
    }
    const std::string saved = refhost::engineStateToJson(values);
    FUZZ_CHECK(saved.size() <= refhost::largestFile);
    try {
        FUZZ_CHECK(refhost::engineStateFromJson(saved, "state.json") == values);
    } catch (const refhost::Refusal &) {
        FUZZ_CHECK(!"a saved state is refused");
    }
    return 0;
}
