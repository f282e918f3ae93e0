// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "support/full_command_line.h"

namespace outports_audio_test {

// Grouped by option family, kept from the formatter, which would put each
// text on a line of its own.
// clang-format off
const std::vector<const char *> fullCommandLine = {
    "-SPDIF", "c", "-MutePCM", "1", "-AudioCodecOutMode", "1", // output mode 0x91
    "-DualMode", "right", "-BassMode", "6", "-LFE", "1",
    "-loro", "-SurroundAsStream", "1", "-ltrt", // downmix mode 5
    "-SpeakerConfig", "LRLsRs",
    "-sf", "48000", "-ExtClk", "24576000",
    "-SubcodeBit", "1", "-CenterUp", "1", "-SPDIF16BitDownsample", "1",
    "-I2StoSPDIF", "3", "-SerialOut", "0", "-KaraokeMode", "novocal",
    "-ChannelStatus", "0x102", "3", "-MasterClockFactor", "128", "-AudioSpeed", "1001", "1000",
    "-I2SAlign", "0", "-I2SClockInvert", "0", "-I2SFrameInvert", "1", "-I2SMSBFirst", "0",
    "-I2S16bit", "1",
    "-HDMISelect", "-HDMISelectI2S", "-HDMISelectSPDIF",
    "-AltOutI2S", "1", "-AltOutSPDIF", "0", "-AltInI2S", "1", "-AltInSPDIF", "0",
    "-ChannelDelay", "2", "15", "-Mute", "5", "1", "-RouteAudio", "6", "1",
    "-CustomDownmix", "1",
    "-PL2XOn", "1", "-PL2XAutoEX", "1", "-PL2XAutoBalance", "1", "-PL2XShelfFilter", "1",
    "-PL2XRsPolarity", "1", "-PL2XPanorama", "1", "-PL2XCenterWidth", "5",
    "-PL2XInvertedMatrix", "1", "-PL2XDimension", "4", "-PL2XMode", "2",
    "-PL2XPCMScaleFactor", "100",
    "-PPMixModeOn", "1", "-PPMixModeRedirect", "0", "-PPDownMix", "1",
    "-MClkOnRClk", "1",
    "-Volume", "-48", "-ChannelVolume", "4", "-6", // entry 4 differs from the rest
    "-BypassI2S", "1", "-BypassSPDIF", "0", "-DataPads", "1", "-SPDIFPad", "1",
};
// clang-format on

const std::vector<std::string> fullCommandLineCalls = {
    /*  1 */ "set 0x1B 4200 03000000",
    /*  2 */ "get 0x1B 4217 24",
    "set 0x1B 4217 91000000 02000000 06000000 01555555 05000000 22000000",
    /*  3 */ "get 0x1B 4176 4",
    "set 0x1B 4178 00000000 80BB0000 0000B80B 04000000 00007701",
    /*  4 */ "set 0x1B 4203 01010000 00000000 00000000",
    /*  5 */ "set 0x1B 1102 01",
    /*  6 */ "set 0x1B 1100 01",
    /*  7 */ "set 0x1B 1103 03000000",
    /*  8 */ "set 0x1B 4198 01000000",
    /*  9 */ "set 0x1B 4212 00000000",
    /* 10 */ "set 0x1B 4202 02010000 03000000",
    /* 11 */ "set 0x1B 4180 E9030000 E8030000",
    /* 12 */ "set 0x1B 4179 00000000",
    /* 13 */ "get 0x1B 4199 8",
    "set 0x1B 4199 00000000 00010001",
    /* 14 */ "set 0x1B 4184 00000000",
    "set 0x1B 4185 00000000",
    /* 15 */ "set 0x1B 4188 01",
    /* 16 */ "set 0x1B 4189 00",
    /* 17 */ "set 0x1B 4190 01",
    /* 18 */ "set 0x1B 4191 00",
    /* 19 */ "get 0x1B 4176 4",
    "set 0x1B 4194 00000000 00000000 0F000000 00000000 00000000 00000000 00000000 00000000 "
    "80BB0000",
    /* 20 */ "set 0x2 4001 05000000 01000000",
    /* 21 */ "set 0x2 4001 06000000 01000000",
    /* 22 */ "set 0x1B 4211 {customDownmix}",
    "set 0x1B 1105 01",
    /* 23 */
    "set 0x1B 4195 02000000 01000000 04000000 01000000 64000000 01010000 05000000 01010100",
    /* 24 */ "set 0x1B 4213 010000",
    /* 25 */ "set 0x1B 1101 01",
    /* 26 */ "get 0x1B 4176 4",
    "get 0x1B 4179 4",
    "set 0x2B 4389 09000000 00007701",
    "set 0x2B 4397 09000000 01000000 04000000",
    /* 27 */ "set 0x1B 4193 00000000 00001000",
    "set 0x1B 4193 01000000 00001000",
    "set 0x1B 4193 02000000 00001000",
    "set 0x1B 4193 03000000 00001000",
    "set 0x1B 4193 04000000 00000008",
    "set 0x1B 4193 05000000 00001000",
    "set 0x1B 4193 06000000 00001000",
    "set 0x1B 4193 07000000 00001000",
    "set 0x1B 4193 08000000 00001000",
    "set 0x1B 4193 09000000 00001000",
    "set 0x1B 4193 0A000000 00001000",
    "set 0x1B 4193 0B000000 00001000",
    /* 28 */ "set 0x1B 4182 01",
    /* 29 */ "set 0x1B 4183 00",
    /* 30 */ "get 0x1B 4181 9",
    "set 0x1B 4181 010101 0101010101 01",
};

// Differs from the third entry of fullCommandLineCalls in three bytes: 01000000 here, 01555555
// there. A test that scripts 4217 with StatusNoCurrentValue after answerFullCommandLine() would
// expect this row in that place. The row still has its spaces, so it must go through
// expectedTrace() before it is compared with a trace.
const std::string unreadConfigurationWrite =
    "set 0x1B 4217 91000000 02000000 06000000 01000000 05000000 22000000";

// Every read answers with values that differ from the record where that
// shows: the configuration's bytes 13 to 15, the master-clock factor.
void answerFullCommandLine(FakeEngine &engine) {
    // These 24 bytes fill the whole read. In the expected write 11000000 gives way to 91000000 and
    // 22000000 to 02000000, but of 44555555 only the 44, byte 12, is replaced, by 01. The three 55
    // bytes come through, which shows that the write keeps what was read there instead of sending
    // zeros.
    engine.answerRead(0x1B, 4217, StatusOk,
                      hexBytes("11000000 22000000 33000000 44555555 66000000 77000000"));
    // Little-endian for 0xBB80, or 48000, the same number that -sf gives. One answer serves the
    // reads in stages 3, 19 and 26, since it is found by property and not by call position; the
    // write of stage 19 ends in these four bytes. Without it those reads would succeed with 0.
    engine.answerRead(0x1B, 4176, StatusOk, hexBytes("80BB0000"));
    // Stage 12 writes 0 to 4179, yet the read in stage 26 answers 1: the fake engine logs writes
    // but does not feed them into later reads, so the two values can differ.
    engine.answerRead(0x1B, 4179, StatusOk, hexBytes("01000000"));
    // The expected write is 00000000 00010001, with none of these eight bytes kept, so a 05 or 02
    // in it would mean that a given option had not replaced the value read.
    engine.answerRead(0x1B, 4199, StatusOk, hexBytes("05000000 02020202"));
    // Eight bytes of 09 and one of 07 make up the nine that the read asks for. The expected write
    // has 01 in all nine, so a 09 or 07 there would point to a byte carried over from the read.
    engine.answerRead(0x1B, 4181, StatusOk, hexBytes("0909090909090909 07"));
}

} // namespace outports_audio_test
