// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The definitions are checked against the library's own declarations of the
// routines, the one private header a test includes.
#include "support/recording_sdk.h"

#include <cstddef>
#include <cstring>

#include "host/sdk_routines.h"

namespace outports_audio_test {

// Answers the library's text comparisons, number conversions and memory fills while logging each
// call. The extern "C" routines are the entry points; they lean on the local helpers for matching,
// parsing and status, and sdkLog is the state they share. Its two flags steer the answers, so a
// test sets them before the calls and reads the vectors afterwards. Nothing here clears the log.
SdkLog sdkLog;

namespace {

// A null on either side is unequal to everything, even to another null.
bool equalTexts(const char *text, const char *reference) {
    if (text == nullptr || reference == nullptr) {
        return false;
    }
    if (!sdkLog.wildcard) {
        return std::strcmp(text, reference) == 0;
    }
    const size_t length = std::strlen(text);
    if (length != std::strlen(reference)) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        // Only '?' in text is a wildcard; in reference it is an ordinary character.
        if (text[i] != '?' && text[i] != reference[i]) {
            return false;
        }
    }
    return true;
}

// Plain decimal with an optional '-' for the signed routine: all that these
// tests pass. Anything else gives the same values as the stand-in SDK.
bool decimalNumber(const char *text, bool allowMinus, int64_t &number) {
    // On failure number keeps its old value, so callers must test the result first.
    if (text == nullptr) {
        return false;
    }
    const bool negative = allowMinus && *text == '-';
    const char *digit = negative ? text + 1 : text;
    if (*digit == '\0') {
        return false;
    }
    int64_t magnitude = 0;
    for (; *digit != '\0'; ++digit) {
        // The magnitude is tested before another digit is added, which keeps it far inside
        // int64_t. 42949672959 still passes, so callers check their own range.
        if (*digit < '0' || *digit > '9' || magnitude > 0xFFFFFFFFLL) {
            return false;
        }
        magnitude = magnitude * 10 + (*digit - '0');
    }
    number = negative ? -magnitude : magnitude;
    return true;
}

// The flag changes only the status; the caller has already stored the number.
Status conversionStatus(bool converted) {
    return converted && !sdkLog.conversionsReportFailure ? StatusOk : StatusBadValue;
}

void recordConversion(Routine routine, const char *text, const void *destination) {
    // A std::string cannot be built from a null pointer, hence the placeholder.
    sdkLog.conversions.push_back({routine, text == nullptr ? "<null>" : text, destination});
}

} // namespace
} // namespace outports_audio_test

using outports_audio_test::sdkLog;

// Returns 1 for equal and 0 otherwise, the reverse of strcmp's zero for a match.
extern "C" uint32_t ZKCompareAscii(const char *text, const char *reference) {
    const uint32_t result = outports_audio_test::equalTexts(text, reference) ? 1u : 0u;
    sdkLog.comparisons.push_back({text, reference == nullptr ? "<null>" : reference, result});
    return result;
}

// The destination is written even on failure. 4294967295 and 4294967296 both store UINT32_MAX, and
// only the status tells them apart.
extern "C" Status ZKasciiToUInt32(const char *text, uint32_t *value) {
    outports_audio_test::recordConversion(outports_audio_test::Routine::ZKasciiToUInt32, text,
                                          value);
    int64_t number = 0;
    const bool converted =
        outports_audio_test::decimalNumber(text, false, number) && number <= UINT32_MAX;
    *value = converted ? static_cast<uint32_t>(number) : UINT32_MAX;
    return outports_audio_test::conversionStatus(converted);
}

// Failure stores INT32_MIN, which is also the valid result for -2147483648.
extern "C" Status ZKasciiToInt32(const char *text, int32_t *value) {
    outports_audio_test::recordConversion(outports_audio_test::Routine::ZKasciiToInt32, text,
                                          value);
    int64_t number = 0;
    const bool converted = outports_audio_test::decimalNumber(text, true, number) &&
                           number >= INT32_MIN && number <= INT32_MAX;
    *value = converted ? static_cast<int32_t>(number) : INT32_MIN;
    return outports_audio_test::conversionStatus(converted);
}

// The log keeps value as passed, though memset writes only its low byte.
extern "C" void *ZKMemset(void *destination, int value, uint32_t size) {
    sdkLog.fills.push_back({destination, value, size});
    std::memset(destination, value, size);
    return destination;
}
