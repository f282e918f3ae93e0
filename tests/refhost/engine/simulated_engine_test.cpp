// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The simulated engine's start state, its store and its failures, and the
// --state file that carries the store from one run to the next.
//
// What a user sees of the engine, and where each is held:
// - a fresh engine answers 4176 with 48000, 4179 with 1, 4199 and 4181 with
//   their reset values, 4217 with StatusNoCurrentValue ... StartsAsAFreshlyBootedEngine
// - a read gives back what was written, at its size only ... ReadsReturnWhatWasWrittenAtItsSize,
//   RefusesAKnownPropertyAtAnotherSize
// - 4178 changes the sample frequency ........ TheClockSetUpChangesTheCurrentSampleFrequency
// - one value per channel, GPIO and pin, up to a bound ... KeepsOneValuePerIndex...,
//   KeepsAtMostSoManyIndexesOfAProperty, per_index_state_test.cpp
// - the state file keeps every value byte for byte, is a text that ends in a
//   newline, and damage is refused with its line ... EngineStateFile
// - --fail answers the named calls with the status, marked injected, and
//   passes the others on ... tool_run_test.cpp (ApplyFailure), backend_test.cpp
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine_state_file.h"
#include "engine/fault_injection.h"
#include "engine/simulated_engine.h"

namespace {

using refhost::Bytes;
using refhost::SimulatedEngine;

// Module 27 in decimal, which is the key "27" under "modules" in the state files further down.
constexpr uint32_t engine0 = 0x1B;

// Reads a four-byte property of engine 0. The status goes out through the pointer, so a caller can
// check the value and the outcome separately.
uint32_t readWord(SimulatedEngine &engine, uint32_t property, Status *status) {
    // A failed read that writes nothing returns this pattern rather than a plausible value such as
    // 0 or 1.
    uint32_t word = 0xDEADBEEF;
    *status = engine.get(engine0, property, reinterpret_cast<uint8_t *>(&word), sizeof word);
    return word;
}

TEST(SimulatedEngine, StartsAsAFreshlyBootedEngine) {
    SimulatedEngine engine;
    uint8_t configuration[24] = {};
    EXPECT_EQ(engine.get(engine0, 4217, configuration, sizeof configuration), StatusNoCurrentValue);
    EXPECT_EQ(Bytes(configuration, configuration + 24), Bytes(24, 0)) << "nothing written";

    Status status = 0;
    EXPECT_EQ(readWord(engine, 4176, &status), 48000u);
    EXPECT_EQ(status, StatusOk);
    EXPECT_EQ(readWord(engine, 4179, &status), 1u);
    EXPECT_EQ(status, StatusOk);

    I2sFormat format{};
    EXPECT_EQ(engine.get(engine0, 4199, reinterpret_cast<uint8_t *>(&format), sizeof format),
              StatusOk);
    EXPECT_EQ(format.align, 1u);
    EXPECT_EQ(format.sample16Bit, 0);
    EXPECT_EQ(format.sclkInvert, 1);
    EXPECT_EQ(format.frameInvert, 1);
    EXPECT_EQ(format.msbFirst, 1);
    uint8_t pads[9] = {};
    EXPECT_EQ(engine.get(engine0, 4181, pads, sizeof pads), StatusOk);
    EXPECT_EQ(Bytes(pads, pads + 9), Bytes(9, 1)) << "every I2S pad and the SPDIF pad enabled";

    // Every engine boots the same way; other modules hold nothing.
    EXPECT_EQ(engine.get(0x11B, 4176, pads, 4), StatusOk);
    EXPECT_EQ(engine.get(43, 4176, pads, 4), StatusNoCurrentValue);
}

// A read must ask for exactly the size that was written: 20 of the 24 bytes is a bad parameter,
// not a shortened copy. Values are kept per module, so a write to 0x1B leaves 0x11B without one.
TEST(SimulatedEngine, ReadsReturnWhatWasWrittenAtItsSize) {
    SimulatedEngine engine;
    const uint8_t configuration[24] = {0x21, 0, 0, 0, 1};
    ASSERT_EQ(engine.set(engine0, 4217, configuration, sizeof configuration), StatusOk);
    uint8_t read[24] = {};
    EXPECT_EQ(engine.get(engine0, 4217, read, sizeof read), StatusOk);
    EXPECT_EQ(std::memcmp(read, configuration, sizeof read), 0);
    EXPECT_EQ(engine.get(engine0, 4217, read, 20), StatusBadParameter);
    EXPECT_EQ(engine.get(0x11B, 4217, read, sizeof read), StatusNoCurrentValue);
}

TEST(SimulatedEngine, TheClockSetUpChangesTheCurrentSampleFrequency) {
    SimulatedEngine engine;
    // The second word is the sample frequency. Writing these 20 bytes to 4178 must turn what 4176
    // reads from the initial 48000 into 44100, though 4176 itself is not written.
    const uint32_t clock[5] = {0, 44100, 148500000, 1, 27000000};
    ASSERT_EQ(engine.set(engine0, 4178, reinterpret_cast<const uint8_t *>(clock), sizeof clock),
              StatusOk);
    Status status = 0;
    EXPECT_EQ(readWord(engine, 4176, &status), 44100u);
}

// For an indexed property the buffer is input as well as output: its first word names the index to
// look up, and the read fills in the rest. Without a value per index, the second write would hide
// the first.
TEST(SimulatedEngine, KeepsOneValuePerIndexThatAReadNamesInItsBuffer) {
    SimulatedEngine engine;
    const ChannelVolumeEntry loud{3, 0x20000000};
    const ChannelVolumeEntry quiet{5, 0x08000000};
    for (const ChannelVolumeEntry &entry : {loud, quiet}) {
        ASSERT_EQ(engine.set(engine0, 4193, reinterpret_cast<const uint8_t *>(&entry), 8),
                  StatusOk);
    }
    // The gain starts at 0 so that a match with loud.gain proves that the read filled it in.
    ChannelVolumeEntry read{3, 0};
    EXPECT_EQ(engine.get(engine0, 4193, reinterpret_cast<uint8_t *>(&read), 8), StatusOk);
    EXPECT_EQ(read.gain, loud.gain);
    read = {5, 0};
    EXPECT_EQ(engine.get(engine0, 4193, reinterpret_cast<uint8_t *>(&read), 8), StatusOk);
    EXPECT_EQ(read.gain, quiet.gain);
    // Channel 4 lies between the two written channels but was not written itself, so there is
    // nothing to answer with.
    read = {4, 0};
    EXPECT_EQ(engine.get(engine0, 4193, reinterpret_cast<uint8_t *>(&read), 8),
              StatusNoCurrentValue);
    // Besides the values per index, the store holds the latest payload whole. Its first byte is
    // the low byte of the channel, 5 from quiet, and the reads of channels 3 and 4 since then have
    // not changed it.
    EXPECT_EQ(engine.values().lastWrites.at(engine0).at(4193)[0], 5) << "the last write stays";

    // GPIOs on module 2, the same way.
    const GpioSetting mute{7, 1, {}};
    ASSERT_EQ(engine.set(2, 4001, reinterpret_cast<const uint8_t *>(&mute), 8), StatusOk);
    GpioSetting gpio{7, 0, {}};
    EXPECT_EQ(engine.get(2, 4001, reinterpret_cast<uint8_t *>(&gpio), 8), StatusOk);
    EXPECT_EQ(gpio.level, 1);
}

// So many GPIOs and no more, so that the state file has a bound.
TEST(SimulatedEngine, KeepsAtMostSoManyIndexesOfAProperty) {
    SimulatedEngine engine;
    for (uint32_t gpio = 0; gpio < refhost::mostIndexesKept; ++gpio) {
        const GpioSetting setting{gpio * 1000, 1, {}};
        ASSERT_EQ(engine.set(2, 4001, reinterpret_cast<const uint8_t *>(&setting), 8), StatusOk);
    }
    GpioSetting setting{7, 1, {}};
    EXPECT_EQ(engine.set(2, 4001, reinterpret_cast<const uint8_t *>(&setting), 8),
              StatusBadParameter);
    setting.gpio = 5000;
    EXPECT_EQ(engine.set(2, 4001, reinterpret_cast<const uint8_t *>(&setting), 8), StatusOk)
        << "one it holds takes a new value";
    EXPECT_EQ(engine.values().perIndex.at(2).at(4001).size(), refhost::mostIndexesKept);

    std::string indexes;
    for (uint32_t gpio = 0; gpio <= refhost::mostIndexesKept; ++gpio) {
        char entry[40];
        // Each a text of hex byte pairs, so that the count alone is wrong.
        std::snprintf(entry, sizeof entry, "%s\"%u\": \"%02x00000000000000\"", gpio ? ", " : "",
                      gpio, gpio & 0xFFu);
        indexes += entry;
    }
    try {
        refhost::engineStateFromJson("{\"modules\": {\"2\": {\"4001\": \"0000000000000000\"}}, "
                                     "\"perIndex\": {\"2\": {\"4001\": {" +
                                         indexes + "}}}}",
                                     "f");
        ADD_FAILURE() << "accepted";
    } catch (const refhost::Refusal &error) {
        EXPECT_EQ(std::string(error.what()),
                  "f:1: /perIndex/2/4001: 257 indexes; the engine keeps at most 256");
    }
}

// What an engine of the host's own properties refuses, the state file would
// refuse on the next load.
TEST(SimulatedEngine, RefusesAKnownPropertyAtAnotherSize) {
    SimulatedEngine engine;
    const uint8_t bytes[25] = {};
    EXPECT_EQ(engine.set(engine0, 4217, bytes, 25), StatusBadParameter);
    // The refused write must leave no trace in the store. at() throws for an absent module, so
    // this also relies on engine 0 being there from its start values.
    EXPECT_EQ(engine.values().lastWrites.at(engine0).count(4217), 0u);
    EXPECT_EQ(engine.set(engine0, 9999, bytes, 25), StatusOk)
        << "an unknown property keeps any size";
}

Status acceptWrite(uintptr_t, uint32_t, uint32_t, const void *, uint32_t) {
    return StatusOk;
}
Status answerRead(uintptr_t, uint32_t, uint32_t, void *, uint32_t) {
    return StatusOk;
}

// --fail: of two failures that hit one call the later wins, each direction
// on its own; a call that none hits reaches the engine.
TEST(FaultInjection, TheLaterOfTwoFailuresThatHitACallWins) {
    using refhost::FailedCalls;
    refhost::FailingAccess failing(
        {0, acceptWrite, answerRead},
        {{4193, FailedCalls::Both, StatusBadValue}, {4193, FailedCalls::Set, StatusBadParameter}});
    const OutportsAudioPropertyAccess access = failing.access();
    uint8_t bytes[8] = {};
    EXPECT_EQ(access.setProperty(access.context, engine0, 4193, bytes, 8), StatusBadParameter);
    EXPECT_TRUE(failing.lastCallInjected());
    EXPECT_EQ(access.getProperty(access.context, engine0, 4193, bytes, 8), StatusBadValue);
    EXPECT_TRUE(failing.lastCallInjected());
    EXPECT_EQ(access.setProperty(access.context, engine0, 4217, bytes, 8), StatusOk);
    EXPECT_FALSE(failing.lastCallInjected());
}

TEST(EngineStateFile, KeepsEveryModuleAndPropertyByteForByte) {
    const Bytes gpio12 = {12, 0, 0, 0, 1, 0, 0, 0};
    const Bytes gpio3 = {3, 0, 0, 0, 0, 0, 0, 0};
    const refhost::PropertyStore values = {{{27, {{4176, {0x80, 0xBB, 0, 0}}, {4181, Bytes(9, 1)}}},
                                            {2, {{4001, gpio12}}},
                                            {43, {{4389, {8, 0, 0, 0, 0, 0, 0, 0}}}},
                                            // A property the host does not know keeps any size.
                                            {27, {{9999, {}}}}},
                                           {{2, {{4001, {{3, gpio3}, {12, gpio12}}}}}}};
    const std::string text = refhost::engineStateToJson(values);
    EXPECT_EQ(refhost::engineStateFromJson(text, "f"), values);
    // A text file, as editors, diff and cat expect: it ends in one newline.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2, 1) + text.back(), "}\n");
}

// Loading merges property by property. The file's 4176 (0xAC44, or 44100) replaces the start
// value, while 4179 of the same module still reads its initial 1.
TEST(EngineStateFile, LoadedValuesReplaceOnlyTheirOwnProperties) {
    SimulatedEngine engine;
    engine.load({{{engine0, {{4176, {0x44, 0xAC, 0, 0}}}}}, {}});
    Status status = 0;
    EXPECT_EQ(readWord(engine, 4176, &status), 44100u);
    EXPECT_EQ(readWord(engine, 4179, &status), 1u);
}

TEST(EngineStateFile, RefusesDamageWithTheFileAndWhere) {
    // Each pair is a text and the whole message it must give: file name, line counted from 1, path
    // within the JSON, and reason. Line breaks inside the texts are there to move the expected
    // line. Some texts have more than one fault and so fix the order of checks: a per-index
    // payload of the wrong size or naming another gpio is reported ahead of the absent last write.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"modules\": {}}\n}", "f:2: not valid JSON"},
        {"[]", "f:1: /modules: expected an object of modules"},
        {"{\"modules\": {\"x\": {}}}", "f:1: /modules/x: not a module number"},
        {"{\"modules\": {\"99999999999\": {}}}", "f:1: /modules/99999999999: not a module number"},
        // One form per number: "0027" would be module 27 a second time.
        {"{\"modules\": {\"27\": {},\n\"0027\": {}}}", "f:2: /modules/0027: not a module number"},
        {"{\"modules\": {\"27\": {\"04176\": \"80bb0000\"}}}",
         "f:1: /modules/27/04176: not a property number"},
        {"{\"modules\": {\"27\": {\"-1\": \"00\"}}}", "f:1: /modules/27/-1: not a property number"},
        {"{\"modules\": {\"27\": {\"4176\": \"0g\"}}}",
         "f:1: /modules/27/4176: expected a text of hex byte pairs"},
        {"{\n  \"modules\": {\n    \"27\": {\n      \"4176\": \"80bb0000\",\n"
         "      \"4179\": 1\n    }\n  }\n}\n",
         "f:5: /modules/27/4179: expected a text of hex byte pairs"},
        // The engine would answer every later read of it with StatusBadParameter.
        {"{\"modules\": {\"27\": {\n\"4217\": \"" + std::string(2000, '0') + "\"}}}",
         "f:2: /modules/27/4217: 1000 bytes; property 4217 (output "
         "configuration) has 24"},
        {"{\"modules\": {\"27\": {\"4176\": \"80bb\"}}}",
         "f:1: /modules/27/4176: 2 bytes; property 4176 (sample frequency) "
         "has 4"},
        // Per-index values: of an indexed property, under the index they name,
        // and agreeing with the last write.
        {"{\"modules\": {}, \"perIndex\": []}", "f:1: /perIndex: expected an object of modules"},
        {"{\"modules\": {}, \"perIndex\": {\"27\": {\"4217\": {}}}}",
         "f:1: /perIndex/27/4217: no property of engine 0 that keeps a value "
         "per index"},
        {"{\"modules\": {}, \"perIndex\": {\"2\": {\"4001\": {\"03\": \"\"}}}}",
         "f:1: /perIndex/2/4001/03: not an index"},
        {"{\"modules\": {}, \"perIndex\": {\"2\": {\"4001\": {\"3\": \"03000000\"}}}}",
         "f:1: /perIndex/2/4001/3: 4 bytes; property 4001 (GPIO) has 8"},
        {"{\"modules\": {}, \"perIndex\": {\"2\": {\"4001\": {\"3\": \"0400000000000000\"}}}}",
         "f:1: /perIndex/2/4001/3: the payload names gpio 4"},
        {"{\"modules\": {}, \"perIndex\": {\"2\": {\"4001\": {\"3\": \"0300000000000000\"}}}}",
         "f:1: /perIndex/2/4001: no last write of the property under "
         "/modules"},
        {"{\"modules\": {\"2\": {\"4001\": \"0300000001000000\"}},\n"
         "\"perIndex\": {\"2\": {\"4001\": {\"3\": \"0300000000000000\"}}}}",
         "f:2: /perIndex/2/4001: the last write under /modules is not among "
         "the indexes"},
        // Keys from the file are shown escaped.
        {"{\"modules\": {\"\\u001b[2J\": {}}}", "f:1: /modules/\\x1b[2J: not a module number"},
    };
    // A failed check does not end the loop, so one run reports each text that is accepted or
    // refused with other words.
    for (const auto &[text, message] : cases) {
        try {
            refhost::engineStateFromJson(text, "f");
            ADD_FAILURE() << "accepted " << text;
        } catch (const refhost::Refusal &error) {
            // The message is a std::string, so this compares text, and all of it: a changed line
            // number or path fails as well.
            EXPECT_EQ(error.what(), message);
        }
    }
}

} // namespace
