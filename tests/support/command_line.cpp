// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "support/command_line.h"

#include <stddef.h>
#include <string.h>

#include <gtest/gtest.h>

#include "support/fake_engine.h"

namespace outports_audio_test {

// Builds the option records that tests hand to Apply and the call lines they expect back. A record
// comes from running arguments through Init and Parse; an expected row becomes a trace line by
// putting the record's bytes in for the downmix placeholder, then closing the gaps in its payload.
// The opening rows are built on first use, so start-up tables in other files can join more rows to
// them.
const std::vector<std::string> &openingCalls() {
    static const std::vector<std::string> calls = {
        "set 0x1B 4200 03000000",
        "get 0x1B 4217 24",
        "get 0x1B 4176 4",
    };
    return calls;
}

OutportsAudioOptions parsedOptions(const std::vector<const char *> &args, int32_t engine) {
    OutportsAudioOptions options;
    memset(&options, 0, sizeof options);
    EXPECT_EQ(OutportsAudioInitOptions(&options), StatusOk);
    options.engineIndex = engine;
    std::vector<char *> argv;
    for (const char *arg : args) {
        argv.push_back(const_cast<char *>(arg));
    }
    const auto argc = static_cast<uint32_t>(argv.size());
    // Parse itself moves index past an option and its values, so the loop has no step. A refused
    // argument leaves index where it was, and without the break the loop would not end.
    for (uint32_t index = 0; index < argc;) {
        const Status status = OutportsAudioParseOptions(argc, argv.data(), &index, &options);
        if (status != StatusOk) {
            ADD_FAILURE() << "Parse refused " << argv[index] << " with " << status;
            break;
        }
    }
    return options;
}

namespace {

std::string customDownmixHex(const OutportsAudioOptions &options) {
    uint8_t payload[sizeof(CustomDownmixSettings)] = {};
    const uint32_t lcrlsrs = 35;
    memcpy(payload, &lcrlsrs, sizeof lcrlsrs);
    // Copies the member's bytes from the record passed in, so the caller must pass one with the
    // same coefficients that Apply gets.
    memcpy(payload + offsetof(CustomDownmixSettings, coefficients),
           &options.customDownmix.coefficients, sizeof options.customDownmix.coefficients);
    return hexOf(payload, sizeof payload);
}

// "set 0x1B 4203 0101 0000" -> "set 0x1B 4203 01010000"
std::string withoutPayloadSpaces(const std::string &row) {
    // In "set 0x1B 4203 0101 0000" the spaces found are at 3, 8 and 13; only text after 13 is
    // packed, and the earlier spaces stay as separators.
    const size_t property = row.find(' ', row.find(' ') + 1);
    const size_t payload = row.find(' ', property + 1);
    if (payload == std::string::npos) {
        return row;
    }
    std::string compact = row.substr(0, payload + 1);
    for (char c : row.substr(payload + 1)) {
        if (c != ' ') {
            compact += c;
        }
    }
    return compact;
}

} // namespace

std::vector<std::string> expectedTrace(const std::vector<std::string> &rows,
                                       const OutportsAudioOptions &options) {
    const std::string placeholder = "{customDownmix}";
    std::vector<std::string> trace;
    for (std::string row : rows) {
        const size_t at = row.find(placeholder);
        if (at != std::string::npos) {
            row.replace(at, placeholder.size(), customDownmixHex(options));
        }
        trace.push_back(withoutPayloadSpaces(row));
    }
    return trace;
}

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string> &then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

} // namespace outports_audio_test
