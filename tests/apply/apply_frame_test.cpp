// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply's frame: the refusals before any call, the module of each engine,
// the context word, and the one record member Apply writes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "support/command_line.h"
#include "support/fake_engine.h"
#include "support/full_command_line.h"

namespace outports_audio_test {
namespace {

// How the access argument is spoiled: not at all, as a null pointer, or with one callback missing.
enum class AccessGiven { Usable, Null, NoSetProperty, NoGetProperty };

struct RefusalCase {
    const char *name;
    bool nullRecord;
    int32_t engine;
    AccessGiven access;
    Status result;
};

// googletest calls this to print a parameter, so a failure shows the row's name and not its raw
// bytes.
void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// Engine -1 with a null access settles an order: StatusBadState means the engine is judged first.
// A null record and a null access both give StatusBadParameter, so their order stays open.
const RefusalCase refusalCases[] = {
    {"NullRecord", true, 0, AccessGiven::Usable, StatusBadParameter},
    {"NullRecordAndNullAccess", true, 0, AccessGiven::Null, StatusBadParameter},
    {"NoEngineChosen", false, -1, AccessGiven::Usable, StatusBadState},
    {"NoEngineChosenIsRefusedBeforeAccessIsRead", false, -1, AccessGiven::Null, StatusBadState},
    {"NullAccess", false, 0, AccessGiven::Null, StatusBadParameter},
    {"NullSetProperty", false, 0, AccessGiven::NoSetProperty, StatusBadParameter},
    {"NullGetProperty", false, 0, AccessGiven::NoGetProperty, StatusBadParameter},
};

class ApplyRefusal : public testing::TestWithParam<RefusalCase> {};

// The command line gives options that would cause writes, so an empty call list shows that Apply
// refused before its opening write.
TEST_P(ApplyRefusal, MakesNoCallAndLeavesRecordAlone) {
    const RefusalCase &row = GetParam();
    OutportsAudioOptions options = parsedOptions({"-DataPads", "1", "-ltrt"}, row.engine);
    const OutportsAudioOptions before = options;
    FakeEngine engine;
    OutportsAudioPropertyAccess access = engine.access();
    if (row.access == AccessGiven::NoSetProperty) {
        access.setProperty = nullptr;
    }
    if (row.access == AccessGiven::NoGetProperty) {
        access.getProperty = nullptr;
    }
    const OutportsAudioPropertyAccess *given = row.access == AccessGiven::Null ? nullptr : &access;

    EXPECT_EQ(OutportsAudioApplyOptions(given, row.nullRecord ? nullptr : &options), row.result);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(memcmp(&options, &before, sizeof options), 0);
}

INSTANTIATE_TEST_SUITE_P(Frame, ApplyRefusal, testing::ValuesIn(refusalCases),
                         [](const testing::TestParamInfo<RefusalCase> &info) {
                             return std::string(info.param.name);
                         });

// Only the low 8 bits of engineIndex choose the module; the GPIO and clock
// properties go to their own modules whatever the engine.
TEST(ApplyModules, EachEngineAddressesItsModuleAndTheTwoFixedOnes) {
    // The module is the low byte times 0x100 plus 0x1B: -2 has low byte 0xFE and gives 0xFE1B,
    // while 256 and -256 have low byte 0 and give 0x1B like engine 0.
    const struct {
        int32_t engine;
        uint32_t module;
    } engines[] = {{0, 0x1B}, {1, 0x11B}, {256, 0x1B}, {-2, 0xFE1B}, {-256, 0x1B}, {255, 0xFF1B}};
    for (const auto &row : engines) {
        SCOPED_TRACE(testing::Message() << "engine " << row.engine);
        OutportsAudioOptions options =
            parsedOptions({"-CenterUp", "1", "-Mute", "1", "1", "-MClkOnRClk", "0"}, row.engine);
        FakeEngine engine;

        EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), StatusOk);
        // Three opening calls, one write for -CenterUp, one for -Mute and four calls for
        // -MClkOnRClk: reads of 4176 and 4179, writes of 4389 and 4397. The count also keeps the
        // loop below from passing on an empty list.
        ASSERT_EQ(engine.calls().size(), 9u);
        for (const PropertyCall &call : engine.calls()) {
            // Module 2 takes the GPIO write and 43 (0x2B) the two clock writes; the reads that
            // feed them still go to the engine's own module.
            const uint32_t expected = call.property == 4001                            ? 2
                                      : call.property == 4389 || call.property == 4397 ? 43
                                                                                       : row.module;
            EXPECT_EQ(call.module, expected) << formatCall(call);
            EXPECT_EQ(call.context, engine.access().context) << formatCall(call);
        }
    }
}

// channelDelay.sampleFrequency is the one member Apply writes, from the
// engine's answer; everything else of the record stays as it was.
TEST(ApplyRecord, WritesOnlyTheFrequencyOfTheChannelDelay) {
    OutportsAudioOptions options = parsedOptions(fullCommandLine);
    OutportsAudioOptions expected = options;
    expected.channelDelay.sampleFrequency = 48000;
    FakeEngine engine;
    answerFullCommandLine(engine);

    EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), StatusOk);
    // The whole records are compared as bytes, so a change to another member fails the test.
    EXPECT_EQ(memcmp(&options, &expected, sizeof options), 0);
}

// The opening read of 4176 succeeds with 0x1E0, or 480, but that value must not reach the record.
// Call 4 repeats the read for the delays and fails, so Apply returns its status and sends no 4194.
TEST(ApplyRecord, FailedFrequencyReadLeavesTheChannelDelayAlone) {
    OutportsAudioOptions options = parsedOptions({"-ChannelDelay", "0", "5"});
    const OutportsAudioOptions before = options;
    FakeEngine engine;
    engine.answerRead(0x1B, 4176, StatusOk, hexBytes("E0010000"));
    engine.failCall(4, StatusBadValue); // stage 19's read of 4176

    EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), StatusBadValue);
    EXPECT_EQ(engine.trace(), joined(openingCalls(), {"get 0x1B 4176 4"}));
    EXPECT_EQ(memcmp(&options, &before, sizeof options), 0);
}

} // namespace
} // namespace outports_audio_test
