// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// How Init fills the record, seen through the recorded SDK routines.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "support/parse_fixture.h"
#include "support/recording_sdk.h"

namespace {

using namespace outports_audio_test;

// Init clears the seven sub-records whole with the SDK's fill routine, value
// 0, in this order, and makes no other fill.
TEST(InitFill, ClearsTheSevenSubRecordsWithZKMemsetInOrder) {
    sdkLog = SdkLog{};
    OutportsAudioOptions record;
    std::memset(&record, fillByte, sizeof record);
    ASSERT_EQ(OutportsAudioInitOptions(&record), StatusOk);
    const auto *base = reinterpret_cast<const unsigned char *>(&record);
    std::vector<std::pair<size_t, uint32_t>> fills;
    for (const FillCall &call : sdkLog.fills) {
        EXPECT_EQ(call.value, 0);
        fills.emplace_back(static_cast<const unsigned char *>(call.destination) - base, call.size);
    }
    const std::vector<std::pair<size_t, uint32_t>> expected = {
        {offsetof(OutportsAudioOptions, i2sFormat), 8},
        {offsetof(OutportsAudioOptions, channelDelay), 36},
        {offsetof(OutportsAudioOptions, muteGpio), 8},
        {offsetof(OutportsAudioOptions, routeAudioGpio), 8},
        {offsetof(OutportsAudioOptions, pl2x), 32},
        {offsetof(OutportsAudioOptions, ppMix), 3},
        {offsetof(OutportsAudioOptions, channelVolume), 96},
    };
    EXPECT_EQ(fills, expected);
}

} // namespace
