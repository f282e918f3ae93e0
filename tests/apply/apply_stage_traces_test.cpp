// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One row per case: a command line, what the engine answers, and the whole
// list of calls Apply must make, compared as one trace.
#include <stddef.h>
#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/command_line.h"
#include "support/fake_engine.h"

namespace outports_audio_test {
namespace {

// One reply programmed into the fake engine before Apply runs, given by direction, module and
// property.
struct Answer {
    bool write;
    uint32_t module;
    uint32_t property;
    Status status;
    // Hex digits in memory order, with spaces for grouping. A failing read can carry bytes too:
    // PadReadFailureIsIgnored fills in two bytes, 0202, and fails, and those two go out in the
    // write that follows.
    const char *bytes; // what a read fills in
};

// Both helpers fix module 0x1B, so they serve cases whose engine has low byte 0. The cases on
// engines 1 and -2 program no answers.
Answer read(uint32_t property, Status status, const char *bytes = "") {
    return Answer{false, 0x1B, property, status, bytes};
}
// A write answer is a status alone, as the engine has nothing to hand back.
Answer write(uint32_t property, Status status) {
    return Answer{true, 0x1B, property, status, ""};
}

// Describes one run of Apply. The last three members have defaults, but initialisation goes by
// position: a row that sets failingCall must also spell out result and engine.
struct TraceCase {
    // Becomes the last part of the googletest name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    // The order on the command line does not set the order of the calls: GpiosMuteFirst gives
    // -RouteAudio before -Mute, yet the write for -Mute goes out first.
    std::vector<const char *> args;
    // Replies the case depends on. MasterClockOnRclkFactor256 reads frequency 1 and factor 1, so
    // the first clock write carries 1 x 256 x 2 = 512, seen as 00020000; with 48000 and factor 0
    // it carries 48000 x 128 x 2 = 12288000, seen as 0080BB00.
    std::vector<Answer> answers;
    // Each call as text: direction, module, property, then the bytes of a write or the size of a
    // read. Words are little-endian, so 80BB0000 is 0x0000BB80, or 48000. A name in braces, such
    // as {customDownmix}, stands for bytes that expectedTrace takes from the record.
    std::vector<std::string> calls;
    // What Apply returns. Not every failed write decides it: status 9 from 4200 ends Apply with 9,
    // while 9 from 4178 is ignored and the later 1102 still goes out. A row with failingCall uses
    // this same value as the injected status.
    Status result = StatusOk;
    // The low byte picks the module: -2 gives 0xFE1B, and the HDMI select write then carries
    // FE000000. 256 behaves as engine 0.
    int32_t engine = 0;
    // Picks a call by position, where an answer by property could not tell the twelve volume
    // writes apart. VolumeWriteFailureStopsBeforeNextEntry fails call 9: three opening calls, then
    // the sixth entry, channel 5. Channels 6 to 11 and the pads are not reached.
    size_t failingCall = 0; // counted from 1; 0 for none
};

// An output configuration with every byte distinct from what the record holds.
const char *const engineConfiguration = "11000000 22000000 33000000 44555555 66000000 77000000";
// A word, then four single bytes. -I2SAlign replaces the word, -I2SClockInvert the first byte and
// -I2S16bit the last; after a successful read the rest must go out as read.
const char *const engineI2sFormat = "00000000 01010100";
// Nine bytes, with values 9 and 7 that the pad options do not write in these cases, so kept bytes
// are easy to tell from replaced ones. -DataPads replaces the first eight and -SPDIFPad the ninth.
const char *const enginePads = "0909090909090909 07";

// Puts the three calls of a run without a configuration write in front: write 4200, read 4217,
// read 4176. Cases that write 4217 or address another engine's module spell out the whole list.
std::vector<std::string> afterOpening(const std::vector<std::string> &calls) {
    return joined(openingCalls(), calls);
}

// After the first row the cases go by stage. The external clock rows show the arithmetic: 48000 x
// 256 = 12288000 fills the last word (0080BB00) and eight times that, 98304000, the third
// (0000DC05). With 600000000 the product 4800000000 wraps at 2^32 to 505032704, seen as 00301A1E.
// An incomplete option group is refused at its own stage, not up front: ProLogicGroupPartEndsApply
// still sends 1102 before StatusBadState, and nothing for the later options.
const TraceCase traceCases[] = {
    // The host's typical road: two options, merged into the engine's configuration.
    {"TypicalRoad",
     {"-SPDIF", "c", "-ltrt"},
     {read(4217, StatusOk, engineConfiguration)},
     {"set 0x1B 4200 03000000", "get 0x1B 4217 24",
      "set 0x1B 4217 21000000 22000000 33000000 44555555 05000000 77000000", "get 0x1B 4176 4"}},

    // Stages 1 and 2: the opening write and the output configuration.
    {"NothingGivenWritesNoConfiguration",
     {},
     {read(4217, StatusOk, engineConfiguration)},
     openingCalls()},
    {"AllSixConfigurationFieldsMerged",
     {"-SPDIF", "cnd", "-DualMode", "mix", "-BassMode", "9", "-LFE", "1", "-SpeakerConfig",
      "LCRLsRs", "-loro"},
     {read(4217, StatusOk, engineConfiguration)},
     {"set 0x1B 4200 03000000", "get 0x1B 4217 24",
      "set 0x1B 4217 A5000000 03000000 09000000 01555555 04000000 23000000", "get 0x1B 4176 4"}},
    {"UnconfiguredEngineGetsDefaultsAndGiven",
     {"-DualMode", "left"},
     {read(4217, StatusNoCurrentValue)},
     {"set 0x1B 4200 03000000", "get 0x1B 4217 24",
      "set 0x1B 4217 03000000 01000000 00000000 00000000 00000000 02000000", "get 0x1B 4176 4"}},
    // Its read wrote every byte: the six fields are replaced, bytes 13 to 15
    // go out as the read left them.
    {"UnconfiguredEngineKeepsTheBytesItsReadWrote",
     {"-DualMode", "left"},
     {read(4217, StatusNoCurrentValue, "A1A2A3A4 B1B2B3B4 C1C2C3C4 D1D2D3D4 E1E2E3E4 F1F2F3F4")},
     {"set 0x1B 4200 03000000", "get 0x1B 4217 24",
      "set 0x1B 4217 03000000 01000000 00000000 00D2D3D4 00000000 02000000", "get 0x1B 4176 4"}},
    {"UnconfiguredEngineWithNothingGiven",
     {},
     {read(4217, StatusNoCurrentValue)},
     {"set 0x1B 4200 03000000", "get 0x1B 4217 24",
      "set 0x1B 4217 03000000 00000000 00000000 00000000 00000000 02000000", "get 0x1B 4176 4"}},
    {"ConfigurationReadFailureEndsApply",
     {"-ltrt"},
     {read(4217, 5)},
     {"set 0x1B 4200 03000000", "get 0x1B 4217 24"},
     5},
    {"OpeningWriteFailureEndsApply", {"-ltrt"}, {write(4200, 9)}, {"set 0x1B 4200 03000000"}, 9},

    // Stage 3: the clock set-up that goes with a given frequency.
    {"InternalCrystalClock",
     {"-sf", "48000"},
     {},
     afterOpening({"set 0x1B 4178 00000000 80BB0000 20EED908 01000000 C0FC9B01"})},
    {"ExternalClock256TimesFrequency",
     {"-sf", "48000", "-ExtClk"},
     {},
     afterOpening({"set 0x1B 4178 00000000 80BB0000 0000DC05 04000000 0080BB00"})},
    {"ExternalClock128TimesFrequency",
     {"-MasterClockFactor", "128", "-ExtClk", "-sf", "48000"},
     {},
     afterOpening(
         {"set 0x1B 4178 00000000 80BB0000 0000EE02 04000000 00C05D00", "set 0x1B 4179 00000000"})},
    {"ExternalFrequencyWinsAndWrapsTimesEight",
     {"-sf", "44100", "-ExtClk", "600000000", "-MasterClockFactor", "128"},
     {},
     afterOpening(
         {"set 0x1B 4178 00000000 44AC0000 00301A1E 04000000 0046C323", "set 0x1B 4179 00000000"})},
    {"ExternalClockWithoutFrequencyIsNotSent", {"-ExtClk", "1000"}, {}, openingCalls()},
    {"FrequencyReadFailureEndsApply", {"-sf", "48000"}, {read(4176, 9)}, openingCalls(), 9},
    {"ClockWriteFailureIsIgnored",
     {"-sf", "48000", "-CenterUp", "1"},
     {write(4178, 9)},
     afterOpening(
         {"set 0x1B 4178 00000000 80BB0000 20EED908 01000000 C0FC9B01", "set 0x1B 1102 01"})},

    // Stages 4 to 12, given in reverse order on the command line.
    {"SubcodeForcesTheBit",
     {"-SubcodeBit", "1"},
     {},
     afterOpening({"set 0x1B 4203 01010000 00000000 00000000"})},
    {"PlainMembersInStageOrder",
     {"-MasterClockFactor", "256", "-AudioSpeed", "1001", "1000", "-ChannelStatus", "0x102", "3",
      "-KaraokeMode", "left", "-I2StoSPDIF", "2", "-SPDIF16BitDownsample", "1", "-CenterUp", "1"},
     {},
     afterOpening({"set 0x1B 1102 01", "set 0x1B 1100 01", "set 0x1B 1103 02000000",
                   "set 0x1B 4212 01000000", "set 0x1B 4202 02010000 03000000",
                   "set 0x1B 4180 E9030000 E8030000", "set 0x1B 4179 01000000"})},
    {"SerialOutOnSendsZero", {"-SerialOut", "1"}, {}, afterOpening({"set 0x1B 4198 00000000"})},
    {"SerialOutOffSendsOne", {"-SerialOut", "0"}, {}, afterOpening({"set 0x1B 4198 01000000"})},

    // Stage 13: the I2S format, merged with the engine's.
    {"I2sGivenMemberReplacesRead",
     {"-I2SClockInvert", "0"},
     {read(4199, StatusOk, engineI2sFormat)},
     afterOpening({"get 0x1B 4199 8", "set 0x1B 4199 00000000 00010100"})},
    {"I2sTwoGivenMembersReplaceRead",
     {"-I2S16bit", "1", "-I2SAlign", "0"},
     {read(4199, StatusOk, "05000000 00000000")},
     afterOpening({"get 0x1B 4199 8", "set 0x1B 4199 00000000 00000001"})},
    {"I2s16bitAloneWritesTheFormat",
     {"-I2S16bit", "1"},
     {read(4199, StatusOk, "05000000 00000000")},
     afterOpening({"get 0x1B 4199 8", "set 0x1B 4199 05000000 00000001"})},
    {"I2sReadFailureSendsRecordFormat",
     {"-I2SClockInvert", "0"},
     {read(4199, 9, "AAAAAAAA")},
     afterOpening({"get 0x1B 4199 8", "set 0x1B 4199 01000000 00010100"})},

    // Stage 14 and the module of each engine.
    {"HdmiSelectOnEngine1",
     {"-HDMISelect"},
     {},
     {"set 0x11B 4200 03000000", "get 0x11B 4217 24", "get 0x11B 4176 4", "set 0x11B 4184 01000000",
      "set 0x11B 4185 01000000"},
     StatusOk,
     1},
    {"HdmiSelectSpdifAlone", {"-HDMISelectSPDIF"}, {}, afterOpening({"set 0x1B 4185 00000000"})},
    {"HdmiSelectI2sOnEngineMinus2",
     {"-HDMISelectI2S"},
     {},
     {"set 0xFE1B 4200 03000000", "get 0xFE1B 4217 24", "get 0xFE1B 4176 4",
      "set 0xFE1B 4184 FE000000"},
     StatusOk,
     -2},
    {"Engine256IsEngine0",
     {"-HDMISelectI2S"},
     {},
     afterOpening({"set 0x1B 4184 00000000"}),
     StatusOk,
     256},

    // Stages 15 to 18.
    {"AlternatePadsInStageOrder",
     {"-AltInSPDIF", "1", "-AltInI2S", "0", "-AltOutSPDIF", "1", "-AltOutI2S", "1"},
     {},
     afterOpening(
         {"set 0x1B 4188 01", "set 0x1B 4189 01", "set 0x1B 4190 00", "set 0x1B 4191 01"})},

    // Stage 19: the delays go out with the engine's current frequency.
    {"ChannelDelayCarriesFrequencyRead",
     {"-ChannelDelay", "1", "23"},
     {read(4176, StatusOk, "E0010000")},
     afterOpening({"get 0x1B 4176 4", "set 0x1B 4194 00000000 17000000 00000000 00000000 "
                                      "00000000 00000000 00000000 00000000 E0010000"})},

    // Stages 20 to 22.
    {"GpiosMuteFirst",
     {"-RouteAudio", "7", "0", "-Mute", "12", "1"},
     {},
     afterOpening({"set 0x2 4001 0C000000 01000000", "set 0x2 4001 07000000 00000000"})},
    {"CustomDownmixSendsTableThenSwitch",
     {"-CustomDownmix", "1"},
     {},
     afterOpening({"set 0x1B 4211 {customDownmix}", "set 0x1B 1105 01"})},

    // Stages 23 and 24: all or nothing.
    {"ProLogicGroupComplete",
     {"-PL2XOn",          "1", "-PL2XAutoEX",         "1",  "-PL2XAutoBalance", "1",
      "-PL2XShelfFilter", "1", "-PL2XRsPolarity",     "1",  "-PL2XPanorama",    "1",
      "-PL2XCenterWidth", "5", "-PL2XInvertedMatrix", "1",  "-PL2XDimension",   "4",
      "-PL2XMode",        "2", "-PL2XPCMScaleFactor", "100"},
     {},
     afterOpening({"set 0x1B 4195 02000000 01000000 04000000 01000000 64000000 01010000 "
                   "05000000 01010100"})},
    {"ProLogicGroupPartEndsApply",
     {"-CenterUp", "1", "-PL2XOn", "1", "-PPDownMix", "1", "-DataPads", "1"},
     {},
     afterOpening({"set 0x1B 1102 01"}),
     StatusBadState},
    {"MixGroupComplete",
     {"-PPMixModeRedirect", "0", "-PPMixModeOn", "1"},
     {},
     afterOpening({"set 0x1B 4213 010000"})},
    {"MixGroupPartEndsApply",
     {"-PPMixModeRedirect", "1", "-PPDownMix", "1", "-SPDIFPad", "1"},
     {},
     openingCalls(),
     StatusBadState},
    {"PostProcessingDownmix", {"-PPDownMix", "1"}, {}, afterOpening({"set 0x1B 1101 01"})},

    // Stage 26: both clock values come from the engine.
    {"MasterClockOnRclkFactor256",
     {"-MClkOnRClk", "2"},
     {read(4176, StatusOk, "01000000"), read(4179, StatusOk, "01000000")},
     afterOpening({"get 0x1B 4176 4", "get 0x1B 4179 4", "set 0x2B 4389 0A000000 00020000",
                   "set 0x2B 4397 0A000000 01000000 05000000"})},
    {"MasterClockOnRclkFactor128",
     {"-MClkOnRClk", "0", "-MasterClockFactor", "256"},
     {read(4176, StatusOk, "80BB0000"), read(4179, StatusOk, "00000000")},
     afterOpening({"set 0x1B 4179 01000000", "get 0x1B 4176 4", "get 0x1B 4179 4",
                   "set 0x2B 4389 08000000 0080BB00", "set 0x2B 4397 08000000 01000000 03000000"})},

    // Any factor other than 1 means 128 times the frequency.
    {"MasterClockOnRclkFactor2Is128",
     {"-MClkOnRClk", "0"},
     {read(4176, StatusOk, "80BB0000"), read(4179, StatusOk, "02000000")},
     afterOpening({"get 0x1B 4176 4", "get 0x1B 4179 4", "set 0x2B 4389 08000000 0080BB00",
                   "set 0x2B 4397 08000000 01000000 03000000"})},
    {"MasterClockOnRclkFactorAllOnesIs128",
     {"-MClkOnRClk", "0"},
     {read(4176, StatusOk, "80BB0000"), read(4179, StatusOk, "FFFFFFFF")},
     afterOpening({"get 0x1B 4176 4", "get 0x1B 4179 4", "set 0x2B 4389 08000000 0080BB00",
                   "set 0x2B 4397 08000000 01000000 03000000"})},

    // Stage 27: only the entries an option wrote, in index order.
    {"VolumeForAllChannels",
     {"-Volume", "0"},
     {},
     afterOpening({"set 0x1B 4193 00000000 00000010", "set 0x1B 4193 01000000 00000010",
                   "set 0x1B 4193 02000000 00000010", "set 0x1B 4193 03000000 00000010",
                   "set 0x1B 4193 04000000 00000010", "set 0x1B 4193 05000000 00000010",
                   "set 0x1B 4193 06000000 00000010", "set 0x1B 4193 07000000 00000010",
                   "set 0x1B 4193 08000000 00000010", "set 0x1B 4193 09000000 00000010",
                   "set 0x1B 4193 0A000000 00000010", "set 0x1B 4193 0B000000 00000010"})},
    {"ChannelVolumeSendsOnlyItsEntry",
     {"-ChannelVolume", "3", "-6"},
     {},
     afterOpening({"set 0x1B 4193 03000000 00000008"})},
    {"ChannelVolumesInIndexOrder",
     {"-ChannelVolume", "10", "-48", "-ChannelVolume", "3", "-6"},
     {},
     afterOpening({"set 0x1B 4193 03000000 00000008", "set 0x1B 4193 0A000000 00001000"})},
    {"VolumeWriteFailureStopsBeforeNextEntry",
     {"-Volume", "0", "-DataPads", "1"},
     {},
     afterOpening({"set 0x1B 4193 00000000 00000010", "set 0x1B 4193 01000000 00000010",
                   "set 0x1B 4193 02000000 00000010", "set 0x1B 4193 03000000 00000010",
                   "set 0x1B 4193 04000000 00000010", "set 0x1B 4193 05000000 00000010"}),
     9,
     0,
     9},

    // Stages 28 to 30.
    {"BypassInStageOrder",
     {"-BypassSPDIF", "1", "-BypassI2S", "0"},
     {},
     afterOpening({"set 0x1B 4182 00", "set 0x1B 4183 01"})},
    {"DataPadsKeepSpdifPadRead",
     {"-DataPads", "0"},
     {read(4181, StatusOk, enginePads)},
     afterOpening({"get 0x1B 4181 9", "set 0x1B 4181 010101 0000000000 07"})},
    {"BothPadsReplaceRead",
     {"-SPDIFPad", "0", "-DataPads", "1"},
     {read(4181, StatusOk, enginePads)},
     afterOpening({"get 0x1B 4181 9", "set 0x1B 4181 010101 0101010101 00"})},
    {"PadReadFailureIsIgnored",
     {"-SPDIFPad", "1"},
     {read(4181, 9, "0202")},
     afterOpening({"get 0x1B 4181 9", "set 0x1B 4181 0202000000000000 01"})},
    {"PadWriteStatusIsTheResult",
     {"-DataPads", "1"},
     {write(4181, 0x5A)},
     afterOpening({"get 0x1B 4181 9", "set 0x1B 4181 010101 0101010101 00"}),
     0x5A},
};

// Name the case instead of dumping its bytes.
void PrintTo(const TraceCase &row, std::ostream *out) {
    *out << row.name;
}

class ApplyTrace : public testing::TestWithParam<TraceCase> {};

// Runs one row: parse the options, program the engine, apply, then compare status and trace. The
// trace is compared whole, so a missing, extra or reordered call fails the case.
TEST_P(ApplyTrace, MakesExactlyTheseCalls) {
    const TraceCase &row = GetParam();
    OutportsAudioOptions options = parsedOptions(row.args, row.engine);
    FakeEngine engine;
    // A property without an answer falls back to the fake's default. Rows that leave out 4217
    // expect no configuration write, so that default must not be StatusNoCurrentValue.
    for (const Answer &answer : row.answers) {
        if (answer.write) {
            engine.answerWrite(answer.module, answer.property, answer.status);
        } else {
            engine.answerRead(answer.module, answer.property, answer.status,
                              hexBytes(answer.bytes));
        }
    }
    // Calls count from 1, so 0 is free to mean that none is made to fail.
    if (row.failingCall != 0) {
        engine.failCall(row.failingCall, row.result);
    }

    EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), row.result);
    // Compared after failures too, which shows that Apply stopped at the expected call.
    EXPECT_EQ(engine.trace(), expectedTrace(row.calls, options));
}

INSTANTIATE_TEST_SUITE_P(Stages, ApplyTrace, testing::ValuesIn(traceCases),
                         [](const testing::TestParamInfo<TraceCase> &info) {
                             return std::string(info.param.name);
                         });

// Apply takes a ProLogic IIx given-mask of 0 or 0x7FF only: a bit beyond the
// eleven members makes no complete group, even beside all eleven.
TEST(ApplyGroup, AProLogicMaskWithABitBeyond0x7FFIsRefused) {
    // All eleven options of the group; with no extra bit the mask is 0x7FF, and
    // ProLogicGroupComplete shows the group being sent.
    const std::vector<const char *> wholeGroup = {
        "-PL2XOn",          "1", "-PL2XAutoEX",         "1",  "-PL2XAutoBalance", "1",
        "-PL2XShelfFilter", "1", "-PL2XRsPolarity",     "1",  "-PL2XPanorama",    "1",
        "-PL2XCenterWidth", "5", "-PL2XInvertedMatrix", "1",  "-PL2XDimension",   "4",
        "-PL2XMode",        "2", "-PL2XPCMScaleFactor", "100"};
    // 0x800 is the first bit past the eleven members and 0x80000000 the last of the word. The
    // third case gives no member at all: its mask is 0x800, not 0, and must be refused rather than
    // taken for an absent group.
    const struct {
        std::vector<const char *> args;
        uint32_t extraBits;
    } cases[] = {{wholeGroup, 0x800}, {wholeGroup, 0x80000000}, {{"-ltrt"}, 0x800}};
    for (const auto &row : cases) {
        SCOPED_TRACE(testing::Message() << "extra bits " << std::hex << row.extraBits);
        OutportsAudioOptions options = parsedOptions(row.args);
        // Set by hand after parsing: 0x7FF | 0x800 = 0xFFF, which holds all eleven member bits and
        // still does not count as a complete group.
        options.pl2xGivenMask |= row.extraBits;
        FakeEngine engine;

        EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), StatusBadState);
        // Other calls may come before the refusal, so the trace need not be empty; it must just
        // hold no 4195, the write that carries the group. The spaces in the search text keep
        // digits inside a longer payload word from matching.
        for (const std::string &call : engine.trace()) {
            EXPECT_EQ(call.find(" 4195 "), std::string::npos) << call;
        }
    }
}

} // namespace
} // namespace outports_audio_test
