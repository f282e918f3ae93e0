// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#ifndef OUTPORTS_AUDIO_OPTIONS_OPTION_DESCRIPTIONS_H
#define OUTPORTS_AUDIO_OPTIONS_OPTION_DESCRIPTIONS_H

#include <stdint.h>

#include "outports_audio.h"

namespace outports_audio {

// Holds the help text of the command-line options as a constant table, together with the number of
// its rows. The count is written out by hand, while the array takes its size from its
// initialisers, and a compile-time check at the end ties the two together.
// OutportsAudioGetOptionsDescription hands both to the host, which can then walk indices 0 to 57.
// The table is inline, so every source file that includes it shares one object at one address, and
// its static storage keeps a pointer to it usable for as long as the library stays loaded.
constexpr uint32_t optionCount = 58;

// The help table, one row per option, in the order in which the parser
// compares an argument with the names. Row n - 1 is option n.
// The texts are the options' own help, kept as they stand, typos and the
// unclosed bracket of "-LFE" included: hosts print them and users know them.
// Bracketed values in a usage text are help only; the defaults are Init's.
inline constexpr OptionDescription optionDescriptionTable[] = {
    /*  1 */ {"-SPDIF", "Set the spdif mode", "<[n] u c cnd>"},
    /*  2 */ {"-MutePCM", "To mute decoded pcm (analog)", ""},
    /*  3 */
    {"-AudioCodecOutMode", "Set the codec out mode",
     "<[0]=pcmToPP 1=pcmToI2S; 2=cmprsdToSPDIF&pcmToPP 3=cmprsdToSPDIF&pcmToI2S "
     "4=cmprsdToI2S(HDMI)>"},
    /*  4 */ {"-DualMode", "Set dual mode", "<[stereo] left right mix>"},
    /*  5 */ {"-BassMode", "Set bass mode", "<[0] 0 1 2 3 4 5 6 7>"},
    /*  6 */ {"-LFE", "Set LFE channel - for AC3 codec", "<[0] 1"},
    /*  7 */ {"-ltrt", "force LtRt downmix mode; default mode is auto", ""},
    /*  8 */ {"-loro", "force LoRo downmix mode; default mode is auto", ""},
    /*  9 */ {"-SurroundAsStream", "Set surround as stream", "<[0] 1>"},
    /* 10 */
    {"-SpeakerConfig", "Indicates the speaker configuration",
     "<C, [LR], LCR, LRS, LCRS, LRLsRs, LCRLsRs, LCRLsRsSs, LRLsRsLssRss, LCRLsRsLssRss>"},
    /* 11 */ {"-sf", "Sets the output audio frequency", "<freq>"},
    /* 12 */
    {"-ExtClk",
     "Use external clock from RClkIn0 instead of internal XTal based clock. Optional: specify "
     "frequency of external clock. Default: same frequency as output MClk.",
     "[<freq>]"},
    /* 13 */
    {"-SubcodeBit", "Force the Subcode Data bit in the SPDIF samples to 0 or 1.", "<[0] 1>"},
    /* 14 */ {"-CenterUp", "Boost 6dB up in certer channel", "<[0] 1>"},
    /* 15 */
    {"-SPDIF16BitDownsample",
     "For DVD PCM playback protection by converting 24 bit to 16 bit PCM Format", "<[0] 1>"},
    /* 16 */
    {"-I2StoSPDIF", "Copy i2s data to SPDIF", "<[0]=no copy 1=LR 2=CLfe 3=LsRs 4=LssRss>"},
    /* 17 */ {"-SerialOut", "Enables/Disables the serial out", "<[0] 1>"},
    /* 18 */ {"-KaraokeMode", "karaoke mode for AC3", "[mix] novocal left right"},
    /* 19 */
    {"-ChannelStatus", "Used to set all bits, including 'C' bit in SPDIF and HDMI audio header",
     "<int_mask> <int_value>"},
    /* 20 */
    {"-MasterClockFactor", "Audio Master Clock factor, either 128*fs or 256*fs", "<128 [256]>"},
    /* 21 */ {"-AudioSpeed", "Adjust the sample frequency by a fraction", "<N> <M>"},
    /* 22 */
    {"-I2SAlign", "Align value for the i2s audio output (1 for 24 bit, 0 for 32 bit)", "<0 [1]>"},
    /* 23 */ {"-I2SClockInvert", "Invert or not SClk on i2s audio output", "<0 [1]>"},
    /* 24 */ {"-I2SFrameInvert", "Invert or not the frame on i2s audio output", "<0 [1]>"},
    /* 25 */ {"-I2SMSBFirst", "MSB first instead of LSB first on i2s audio output", "<0 [1]>"},
    /* 26 */ {"-I2S16bit", "16 bit sample width instead of 32 bit on i2s audio output", "<[0] 1>"},
    /* 27 */
    {"-HDMISelect", "Route the selected DSP's I2S and SPDIF audio to the embedded HDMI chip", ""},
    /* 28 */ {"-HDMISelectI2S", "Route the selected DSP's I2S audio to the embedded HDMI chip", ""},
    /* 29 */
    {"-HDMISelectSPDIF", "Route the selected DSP's SPDIF audio to the embedded HDMI chip", ""},
    /* 30 */
    {"-AltOutI2S", "Connect I2S output of the other DSP to the pads of the selected DSP",
     "<[0] 1>"},
    /* 31 */
    {"-AltOutSPDIF", "Connect SPDIF output of the other DSP to the pads of the selected DSP",
     "<[0] 1>"},
    /* 32 */
    {"-AltInI2S", "Drive I2S input of selected DSP from the pads of the other DSP", "<[0] 1>"},
    /* 33 */
    {"-AltInSPDIF", "Drive SPDIF input of selected DSP from the pads of the other DSP", "<[0] 1>"},
    /* 34 */
    {"-ChannelDelay",
     "int_channel=[0...7] int_delay[0...33]. ie: '-ChannelDelay 1 23' means put 2.3 ms delay for "
     "channel 1",
     "<int_channel> <int_delay>"},
    /* 35 */
    {"-Mute", "GPIO number of the audio mute and polarity when muted", "<int_gpio> <0 1>"},
    /* 36 */
    {"-RouteAudio",
     "GPIO number of the audio DAC switch and selection (0=DSP0, 1=DSP1 on most boards)",
     "<int_gpio> <0 1>"},
    /* 37 */ {"-CustomDownmix", "Customized downmixing enable", "<[0] 1>"},
    /* 38 */ {"-PL2XOn", "ProLogic IIx On or Off", "<[0] 1>"},
    /* 39 */ {"-PL2XAutoEX", "Enable/disable ProLogic IIx autodetect EX flag", "<[0] 1>"},
    /* 40 */ {"-PL2XAutoBalance", "Enable/disable ProLogic IIx autobalance", "<[0] 1>"},
    /* 41 */
    {"-PL2XShelfFilter", "Enable/disable ProLogic IIx souround channel shelf filter", "<[0] 1>"},
    /* 42 */ {"-PL2XRsPolarity", "ProLogic IIx Rs polarity inversion", "<[0] 1>"},
    /* 43 */ {"-PL2XPanorama", "Enable/disable ProLogic IIx panorama mode", "<[0] 1>"},
    /* 44 */ {"-PL2XCenterWidth", "ProLogic IIx center width value", "<value>"},
    /* 45 */ {"-PL2XInvertedMatrix", "Enable/disable ProLogic IIx inverted matrix", "<[0] 1>"},
    /* 46 */ {"-PL2XDimension", "ProLogic IIx dimension setting", "<value>"},
    /* 47 */
    {"-PL2XMode", "ProLogic IIx mode: [3] 0=PLE 1=VC 2=Music 3=Movie 4=Matrix 4=DDEX", "<value>"},
    /* 48 */ {"-PL2XPCMScaleFactor", "ProLogic IIx PCM scale factor", "<value>"},
    /* 49 */ {"-PPMixModeOn", "To turn on pcmx karaoke mode", "<[0] 1>"},
    /* 50 */ {"-PPMixModeRedirect", "PostProcessing redirect", "<[0] 1>"},
    /* 51 */ {"-PPDownMix", "Force PostProcessing module to do downmixing", "<[0] 1>"},
    /* 52 */ {"-MClkOnRClk", "Provide the current MClk on RClkOut n (0..3)", "<value>"},
    /* 53 */
    {"-ChannelVolume", "Set the volume in dB(range -48...24) for a given channel(range 0...11)",
     "<int_channel> <int_volume>"},
    /* 54 */ {"-Volume", "Sets the volume in dB (range -48...24) for all channels", "<value>"},
    /* 55 */
    {"-BypassI2S", "Connect I2S input pads to I2S output pads, bypassing the DSP", "<0 1>"},
    /* 56 */
    {"-BypassSPDIF", "Connect SPDIF input pad to SPDIF output pad, bypassing the DSP", "<0 1>"},
    /* 57 */ {"-DataPads", "Force Enable/Disable of I2S output pads", "<0 1>"},
    /* 58 */ {"-SPDIFPad", "Force Enable/Disable of SPDIF output pad", "<0 1>"},
};

// The size of the whole array divided by the size of one row gives the number of rows. If a row is
// added and optionCount stays at 58, the division gives 59 and the build stops; otherwise the host
// would be told 58 and never learn of the last row. If a row is removed, it gives 57, where a host
// trusting 58 would read past the end. Only the number of rows is checked: two swapped rows still
// compile, so the order and the numbers in the row comments have to be kept right by hand.
static_assert(sizeof optionDescriptionTable / sizeof optionDescriptionTable[0] == optionCount,
              "one help row per option");

} // namespace outports_audio

#endif
