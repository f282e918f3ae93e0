// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The four SDK routines, recorded. A program that links recording_sdk.cpp
// in place of the stand-in SDK receives every call the library makes to
// them: the library resolves the routines from the process. Each call is
// recorded in sdkLog and answered as the stand-in would answer it, for the
// plain decimal texts these tests pass.
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_RECORDING_SDK_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_RECORDING_SDK_H

#include <cstdint>
#include <string>
#include <vector>

namespace outports_audio_test {

struct Comparison {
    const char *text; // the first operand, by address
    std::string reference;
    uint32_t result;
};

struct FillCall {
    const void *destination;
    int value;
    uint32_t size;
};

enum class Routine { ZKasciiToUInt32, ZKasciiToInt32 };

struct ConversionCall {
    Routine routine;
    std::string text;
    const void *destination;
};

struct SdkLog {
    std::vector<Comparison> comparisons;
    std::vector<FillCall> fills;
    std::vector<ConversionCall> conversions;
    // '?' in the first operand matches any one character: lets a test make
    // two keywords of one list compare equal.
    bool wildcard = false;
    // The conversions store the number but report failure.
    bool conversionsReportFailure = false;
};

// Reset by each test that reads it.
extern SdkLog sdkLog;

} // namespace outports_audio_test

#endif
