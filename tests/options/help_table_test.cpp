// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The help table as data: every name, description and usage text exactly,
// in the order in which the parser compares the names.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "outports_audio.h"
#include "support/counts.h"

namespace {

// Holds the table from OutportsAudioGetOptionsDescription against an expected copy written out by
// hand, row by row and in order. The number of expected rows is derived from that copy and tied at
// compile time to the constant from support/counts.h. Each test fetches the table itself, so the
// tests share no changing state and can run in any order. Beyond the texts they check that names
// are distinct, that repeated calls give one address and that null addresses are refused without a
// store.
struct HelpRow {
    const char *name;
    const char *description;
    // An option without usage text has "" here, not null: EXPECT_STREQ treats a null pointer and
    // an empty string as different.
    const char *usage;
};

// Position counts as much as text, because row n here is compared with row n of the library's
// table. A new option therefore needs its row at the same place in both, and
// OUTPORTS_AUDIO_TEST_HELP_ROWS raised with it. Adjacent literals join with nothing between them,
// so a wrapped text must carry its own space at the break: "specify " and "frequency" in the
// -ExtClk row give "specify frequency".
const HelpRow helpRows[] = {
    {"-SPDIF", "Set the spdif mode", "<[n] u c cnd>"},
    {"-MutePCM", "To mute decoded pcm (analog)", ""},
    {"-AudioCodecOutMode", "Set the codec out mode",
     "<[0]=pcmToPP 1=pcmToI2S; 2=cmprsdToSPDIF&pcmToPP 3=cmprsdToSPDIF&pcmToI2S "
     "4=cmprsdToI2S(HDMI)>"},
    {"-DualMode", "Set dual mode", "<[stereo] left right mix>"},
    {"-BassMode", "Set bass mode", "<[0] 0 1 2 3 4 5 6 7>"},
    {"-LFE", "Set LFE channel - for AC3 codec", "<[0] 1"},
    {"-ltrt", "force LtRt downmix mode; default mode is auto", ""},
    {"-loro", "force LoRo downmix mode; default mode is auto", ""},
    {"-SurroundAsStream", "Set surround as stream", "<[0] 1>"},
    {"-SpeakerConfig", "Indicates the speaker configuration",
     "<C, [LR], LCR, LRS, LCRS, LRLsRs, LCRLsRs, LCRLsRsSs, LRLsRsLssRss, LCRLsRsLssRss>"},
    {"-sf", "Sets the output audio frequency", "<freq>"},
    {"-ExtClk",
     "Use external clock from RClkIn0 instead of internal XTal based clock. Optional: specify "
     "frequency of external clock. Default: same frequency as output MClk.",
     "[<freq>]"},
    {"-SubcodeBit", "Force the Subcode Data bit in the SPDIF samples to 0 or 1.", "<[0] 1>"},
    {"-CenterUp", "Boost 6dB up in certer channel", "<[0] 1>"},
    {"-SPDIF16BitDownsample",
     "For DVD PCM playback protection by converting 24 bit to 16 bit PCM Format", "<[0] 1>"},
    {"-I2StoSPDIF", "Copy i2s data to SPDIF", "<[0]=no copy 1=LR 2=CLfe 3=LsRs 4=LssRss>"},
    {"-SerialOut", "Enables/Disables the serial out", "<[0] 1>"},
    {"-KaraokeMode", "karaoke mode for AC3", "[mix] novocal left right"},
    {"-ChannelStatus", "Used to set all bits, including 'C' bit in SPDIF and HDMI audio header",
     "<int_mask> <int_value>"},
    {"-MasterClockFactor", "Audio Master Clock factor, either 128*fs or 256*fs", "<128 [256]>"},
    {"-AudioSpeed", "Adjust the sample frequency by a fraction", "<N> <M>"},
    {"-I2SAlign", "Align value for the i2s audio output (1 for 24 bit, 0 for 32 bit)", "<0 [1]>"},
    {"-I2SClockInvert", "Invert or not SClk on i2s audio output", "<0 [1]>"},
    {"-I2SFrameInvert", "Invert or not the frame on i2s audio output", "<0 [1]>"},
    {"-I2SMSBFirst", "MSB first instead of LSB first on i2s audio output", "<0 [1]>"},
    {"-I2S16bit", "16 bit sample width instead of 32 bit on i2s audio output", "<[0] 1>"},
    {"-HDMISelect", "Route the selected DSP's I2S and SPDIF audio to the embedded HDMI chip", ""},
    {"-HDMISelectI2S", "Route the selected DSP's I2S audio to the embedded HDMI chip", ""},
    {"-HDMISelectSPDIF", "Route the selected DSP's SPDIF audio to the embedded HDMI chip", ""},
    {"-AltOutI2S", "Connect I2S output of the other DSP to the pads of the selected DSP",
     "<[0] 1>"},
    {"-AltOutSPDIF", "Connect SPDIF output of the other DSP to the pads of the selected DSP",
     "<[0] 1>"},
    {"-AltInI2S", "Drive I2S input of selected DSP from the pads of the other DSP", "<[0] 1>"},
    {"-AltInSPDIF", "Drive SPDIF input of selected DSP from the pads of the other DSP", "<[0] 1>"},
    {"-ChannelDelay",
     "int_channel=[0...7] int_delay[0...33]. ie: '-ChannelDelay 1 23' means put 2.3 ms delay for "
     "channel 1",
     "<int_channel> <int_delay>"},
    {"-Mute", "GPIO number of the audio mute and polarity when muted", "<int_gpio> <0 1>"},
    {"-RouteAudio",
     "GPIO number of the audio DAC switch and selection (0=DSP0, 1=DSP1 on most boards)",
     "<int_gpio> <0 1>"},
    {"-CustomDownmix", "Customized downmixing enable", "<[0] 1>"},
    {"-PL2XOn", "ProLogic IIx On or Off", "<[0] 1>"},
    {"-PL2XAutoEX", "Enable/disable ProLogic IIx autodetect EX flag", "<[0] 1>"},
    {"-PL2XAutoBalance", "Enable/disable ProLogic IIx autobalance", "<[0] 1>"},
    {"-PL2XShelfFilter", "Enable/disable ProLogic IIx souround channel shelf filter", "<[0] 1>"},
    {"-PL2XRsPolarity", "ProLogic IIx Rs polarity inversion", "<[0] 1>"},
    {"-PL2XPanorama", "Enable/disable ProLogic IIx panorama mode", "<[0] 1>"},
    {"-PL2XCenterWidth", "ProLogic IIx center width value", "<value>"},
    {"-PL2XInvertedMatrix", "Enable/disable ProLogic IIx inverted matrix", "<[0] 1>"},
    {"-PL2XDimension", "ProLogic IIx dimension setting", "<value>"},
    {"-PL2XMode", "ProLogic IIx mode: [3] 0=PLE 1=VC 2=Music 3=Movie 4=Matrix 4=DDEX", "<value>"},
    {"-PL2XPCMScaleFactor", "ProLogic IIx PCM scale factor", "<value>"},
    {"-PPMixModeOn", "To turn on pcmx karaoke mode", "<[0] 1>"},
    {"-PPMixModeRedirect", "PostProcessing redirect", "<[0] 1>"},
    {"-PPDownMix", "Force PostProcessing module to do downmixing", "<[0] 1>"},
    {"-MClkOnRClk", "Provide the current MClk on RClkOut n (0..3)", "<value>"},
    {"-ChannelVolume", "Set the volume in dB(range -48...24) for a given channel(range 0...11)",
     "<int_channel> <int_volume>"},
    {"-Volume", "Sets the volume in dB (range -48...24) for all channels", "<value>"},
    {"-BypassI2S", "Connect I2S input pads to I2S output pads, bypassing the DSP", "<0 1>"},
    {"-BypassSPDIF", "Connect SPDIF input pad to SPDIF output pad, bypassing the DSP", "<0 1>"},
    {"-DataPads", "Force Enable/Disable of I2S output pads", "<0 1>"},
    {"-SPDIFPad", "Force Enable/Disable of SPDIF output pad", "<0 1>"},
};

// Bytes of the whole array divided by bytes of one row, so the number follows the rows without
// being kept by hand. It has the type of the count that the API stores, which keeps the
// comparisons below free of mixed signs.
constexpr uint32_t rowCount = sizeof helpRows / sizeof helpRows[0];
// Stops the build, before any test can run, when a row is added or dropped here without the shared
// constant.
static_assert(rowCount == OUTPORTS_AUDIO_TEST_HELP_ROWS, "one help row per option");

// The table pointer starts as null and the count as 0, so a call that answered StatusOk without
// storing either result would fail here. The number in the test's name is plain text and does not
// follow rowCount, which is 58 with the rows above.
TEST(OptionsDescription, HandsOutFiftyEightRows) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, rowCount);
}

TEST(OptionsDescription, EveryRowHoldsItsTextsExactly) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    // Fatal on purpose: with a shorter table the loop below would read past its end.
    ASSERT_EQ(count, rowCount);
    for (uint32_t row = 0; row < rowCount; ++row) {
        // Failure messages count rows from 1, so index 0 shows as "row 1 -SPDIF". The name comes
        // from the expected row because the library's pointer has not been checked for null yet.
        SCOPED_TRACE("row " + std::to_string(row + 1) + " " + helpRows[row].name);
        // A null pointer ends the whole test at this row, while a differing text below is only
        // recorded and the loop goes on, so one run lists all differing rows.
        ASSERT_NE(table[row].name, nullptr);
        ASSERT_NE(table[row].description, nullptr);
        ASSERT_NE(table[row].usage, nullptr) << "an empty usage is \"\", never null";
        EXPECT_STREQ(table[row].name, helpRows[row].name);
        EXPECT_STREQ(table[row].description, helpRows[row].description);
        EXPECT_STREQ(table[row].usage, helpRows[row].usage);
    }
}

// Uses the count from the call and not rowCount, so the rules are checked on whatever rows the
// library hands out, even when their number differs from the expected one.
TEST(OptionsDescription, NamesAreUniqueAndStartWithADash) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    std::set<std::string> names;
    for (uint32_t row = 0; row < count; ++row) {
        EXPECT_EQ(table[row].name[0], '-') << table[row].name;
        // insert reports false in second when the name is already in the set. The set holds
        // std::string copies, so names are compared by their characters, with case, and not by
        // address.
        EXPECT_TRUE(names.insert(table[row].name).second) << table[row].name;
    }
}

TEST(OptionsDescription, EveryCallHandsOutTheSameTable) {
    const OptionDescription *first = nullptr;
    const OptionDescription *second = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&first, &count), StatusOk);
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&second, &count), StatusOk);
    // Compares addresses, not contents: a copy built afresh for each call would fail even with
    // equal texts.
    EXPECT_EQ(first, second);
}

// A null address is refused and nothing is stored through the other one.
TEST(OptionsDescription, NullAddressIsRefusedAndNothingStored) {
    // A local row gives table a known address that the library's own table cannot have, so any
    // store through the pointer would show.
    const OptionDescription sentinelRow = {"x", "x", "x"};
    const OptionDescription *table = &sentinelRow;
    // Differs from the real number of rows, so a count stored despite the refusal would be
    // noticed.
    uint32_t count = 12345;
    EXPECT_EQ(OutportsAudioGetOptionsDescription(nullptr, &count), StatusBadParameter);
    EXPECT_EQ(count, 12345u);
    EXPECT_EQ(OutportsAudioGetOptionsDescription(&table, nullptr), StatusBadParameter);
    EXPECT_EQ(table, &sentinelRow);
    // With both addresses null there is nothing left that could be stored, so the status alone is
    // checked.
    EXPECT_EQ(OutportsAudioGetOptionsDescription(nullptr, nullptr), StatusBadParameter);
}

} // namespace
