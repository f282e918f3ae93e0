// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The baseline a host developer would write without the library: a struct
// option table of the same 58 names, getopt_long_only, and a switch that
// converts, tests and stores the same values into the same record. Values are
// converted and keywords compared through the same SDK routines as the
// library's, so the two differ only in how the option is found and in the
// frame around it.
#include "getopt_host.h"

#include <getopt.h>

#include "parse/option_rules.h" // volumeGainTable, compiled into this program
#include "zksdk.h"

namespace {

// One value per option, in the order of the help table.
enum Id : int {
    // The ids run from 1 to 58, so none equals '?' (63 in ASCII), which getopt returns for an
    // error. The order also carries meaning: store() picks a group by comparing ids as ranges, so
    // moving or inserting a name can send it to the wrong group.
    Spdif = 1,
    MutePcm,
    AudioCodecOutMode,
    DualMode,
    BassMode,
    Lfe,
    Ltrt,
    Loro,
    SurroundAsStream,
    SpeakerConfig,
    SampleFrequency,
    ExtClk,
    SubcodeBit,
    CenterUp,
    Spdif16BitDownsample,
    I2sToSpdif,
    SerialOut,
    KaraokeMode,
    ChannelStatus,
    MasterClockFactor,
    AudioSpeed,
    I2sAlign,
    I2sClockInvert,
    I2sFrameInvert,
    I2sMsbFirst,
    I2s16Bit,
    HdmiSelect,
    HdmiSelectI2s,
    HdmiSelectSpdif,
    AltOutI2s,
    AltOutSpdif,
    AltInI2s,
    AltInSpdif,
    ChannelDelay,
    Mute,
    RouteAudio,
    CustomDownmix,
    Pl2xOn,
    Pl2xAutoEx,
    Pl2xAutoBalance,
    Pl2xShelfFilter,
    Pl2xRsPolarity,
    Pl2xPanorama,
    Pl2xCenterWidth,
    Pl2xInvertedMatrix,
    Pl2xDimension,
    Pl2xMode,
    Pl2xPcmScaleFactor,
    PpMixModeOn,
    PpMixModeRedirect,
    PpDownMix,
    MclkOnRclk,
    ChannelVolume,
    Volume,
    BypassI2s,
    BypassSpdif,
    DataPads,
    SpdifPad,
};

// Two-value options take their first value through getopt and the second
// from the next argument; "-ExtClk" looks at the next argument itself, since
// getopt takes an optional value only in the "=value" form.
const struct option longOptions[] = {
    {"SPDIF", required_argument, nullptr, Spdif},
    {"MutePCM", required_argument, nullptr, MutePcm},
    {"AudioCodecOutMode", required_argument, nullptr, AudioCodecOutMode},
    {"DualMode", required_argument, nullptr, DualMode},
    {"BassMode", required_argument, nullptr, BassMode},
    {"LFE", required_argument, nullptr, Lfe},
    {"ltrt", no_argument, nullptr, Ltrt},
    {"loro", no_argument, nullptr, Loro},
    {"SurroundAsStream", required_argument, nullptr, SurroundAsStream},
    {"SpeakerConfig", required_argument, nullptr, SpeakerConfig},
    {"sf", required_argument, nullptr, SampleFrequency},
    {"ExtClk", optional_argument, nullptr, ExtClk},
    {"SubcodeBit", required_argument, nullptr, SubcodeBit},
    {"CenterUp", required_argument, nullptr, CenterUp},
    {"SPDIF16BitDownsample", required_argument, nullptr, Spdif16BitDownsample},
    {"I2StoSPDIF", required_argument, nullptr, I2sToSpdif},
    {"SerialOut", required_argument, nullptr, SerialOut},
    {"KaraokeMode", required_argument, nullptr, KaraokeMode},
    {"ChannelStatus", required_argument, nullptr, ChannelStatus},
    {"MasterClockFactor", required_argument, nullptr, MasterClockFactor},
    {"AudioSpeed", required_argument, nullptr, AudioSpeed},
    {"I2SAlign", required_argument, nullptr, I2sAlign},
    {"I2SClockInvert", required_argument, nullptr, I2sClockInvert},
    {"I2SFrameInvert", required_argument, nullptr, I2sFrameInvert},
    {"I2SMSBFirst", required_argument, nullptr, I2sMsbFirst},
    {"I2S16bit", required_argument, nullptr, I2s16Bit},
    {"HDMISelect", no_argument, nullptr, HdmiSelect},
    {"HDMISelectI2S", no_argument, nullptr, HdmiSelectI2s},
    {"HDMISelectSPDIF", no_argument, nullptr, HdmiSelectSpdif},
    {"AltOutI2S", required_argument, nullptr, AltOutI2s},
    {"AltOutSPDIF", required_argument, nullptr, AltOutSpdif},
    {"AltInI2S", required_argument, nullptr, AltInI2s},
    {"AltInSPDIF", required_argument, nullptr, AltInSpdif},
    {"ChannelDelay", required_argument, nullptr, ChannelDelay},
    {"Mute", required_argument, nullptr, Mute},
    {"RouteAudio", required_argument, nullptr, RouteAudio},
    {"CustomDownmix", required_argument, nullptr, CustomDownmix},
    {"PL2XOn", required_argument, nullptr, Pl2xOn},
    {"PL2XAutoEX", required_argument, nullptr, Pl2xAutoEx},
    {"PL2XAutoBalance", required_argument, nullptr, Pl2xAutoBalance},
    {"PL2XShelfFilter", required_argument, nullptr, Pl2xShelfFilter},
    {"PL2XRsPolarity", required_argument, nullptr, Pl2xRsPolarity},
    {"PL2XPanorama", required_argument, nullptr, Pl2xPanorama},
    {"PL2XCenterWidth", required_argument, nullptr, Pl2xCenterWidth},
    {"PL2XInvertedMatrix", required_argument, nullptr, Pl2xInvertedMatrix},
    {"PL2XDimension", required_argument, nullptr, Pl2xDimension},
    {"PL2XMode", required_argument, nullptr, Pl2xMode},
    {"PL2XPCMScaleFactor", required_argument, nullptr, Pl2xPcmScaleFactor},
    {"PPMixModeOn", required_argument, nullptr, PpMixModeOn},
    {"PPMixModeRedirect", required_argument, nullptr, PpMixModeRedirect},
    {"PPDownMix", required_argument, nullptr, PpDownMix},
    {"MClkOnRClk", required_argument, nullptr, MclkOnRclk},
    {"ChannelVolume", required_argument, nullptr, ChannelVolume},
    {"Volume", required_argument, nullptr, Volume},
    {"BypassI2S", required_argument, nullptr, BypassI2s},
    {"BypassSPDIF", required_argument, nullptr, BypassSpdif},
    {"DataPads", required_argument, nullptr, DataPads},
    {"SPDIFPad", required_argument, nullptr, SpdifPad},
    {nullptr, 0, nullptr, 0},
};
// Catches a dropped or an extra row at compile time. It does not check that a name is paired with
// the right id.
static_assert(sizeof longOptions / sizeof longOptions[0] == 59, "58 options and the end row");

struct Keyword {
    const char *text;
    uint32_t code;
};
// These codes are whole outputMode values, so -SPDIF replaces what an earlier -MutePCM or
// -AudioCodecOutMode stored. The code of "cnd" already contains the 0x80 bit that -MutePCM
// switches.
const Keyword spdifModes[] = {{"n", 0x00}, {"u", 0x03}, {"c", 0x21}, {"cnd", 0xA5}};
const Keyword dualModes[] = {{"stereo", 0}, {"left", 1}, {"right", 2}, {"mix", 3}};
// Not interchangeable with dualModes: "mix", "left" and "right" have the same codes in both, but 0
// is "novocal" here and "stereo" there.
const Keyword karaokeModes[] = {{"mix", 3}, {"left", 1}, {"right", 2}, {"novocal", 0}};

// The array is taken by reference so that its length is deduced and a new row needs no other
// change. Without a match, code keeps the caller's value, so the result has to be tested before
// code is used.
template <size_t count>
bool lookUp(const Keyword (&keywords)[count], const char *text, uint32_t &code) {
    for (const Keyword &keyword : keywords) {
        // Non-zero means equal here, the reverse of strcmp.
        if (ZKCompareAscii(text, keyword.text) != 0) {
            code = keyword.code;
            return true;
        }
    }
    return false;
}

bool lookUpSpeakers(const char *text, uint32_t &code) {
    for (const SpeakerConfigEntry &entry : zkoutports_audio_channels) {
        if (ZKCompareAscii(text, entry.name) != 0) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

// The conversion status is dropped, so callers see just a number. Since value starts at 0, the
// result is 0 whenever the routine writes nothing.
uint32_t toUnsigned(const char *text) {
    uint32_t value = 0;
    (void)ZKasciiToUInt32(text, &value);
    return value;
}

// The signed twin of toUnsigned, for values where a minus sign counts: decibels, and a sample
// frequency that must be refused when negative.
int32_t toSigned(const char *text) {
    int32_t value = 0;
    (void)ZKasciiToInt32(text, &value);
    return value;
}

// A 0/1 value into a byte, with its flag or its bit of a given-mask.
bool storeSwitch(const char *text, uint8_t &field, uint8_t &flag) {
    const uint32_t value = toUnsigned(text);
    // Tested before anything is written, so a refused value such as 2 leaves both the field and
    // its flag as they were.
    if (value >= 2) {
        return false;
    }
    field = static_cast<uint8_t>(value);
    flag = 1;
    return true;
}

// Like storeSwitch, but options of one group share a mask, and each adds its own bit without
// disturbing the others. For example, -I2SClockInvert (0x02) and -I2SMSBFirst (0x08) together
// leave 0x0A.
bool storeSwitchBit(const char *text, uint8_t &field, uint32_t &mask, uint32_t bit) {
    const uint32_t value = toUnsigned(text);
    if (value >= 2) {
        return false;
    }
    field = static_cast<uint8_t>(value);
    mask |= bit;
    return true;
}

// The code is read only after the look-up has run: the two must not be
// arguments of one call, whose evaluation order is unspecified.
bool storeKeyword(bool found, const uint32_t &code, uint32_t &field, uint8_t &flag) {
    if (!found) {
        return false;
    }
    field = code;
    flag = 1;
    return true;
}

// Both ends are included, which makes 73 accepted values. This test is what keeps the table index
// in gainOf within 0 to 72.
bool volumeInRange(int32_t decibels) {
    return decibels >= -48 && decibels <= 24;
}

// Requires a value that volumeInRange accepted, as there is no check here. The offset moves -48 to
// index 0, so -6 dB reads entry 42 and 0 dB reads entry 48.
uint32_t gainOf(int32_t decibels) {
    return outports_audio::volumeGainTable[decibels + 48];
}

// The second value of a two-value option, from the argument after the first.
const char *secondValue(int argc, char **argv) {
    // After getopt has taken the first value, optind stands on the argument behind it. Stepping
    // over that argument makes getopt resume at the next option. The text is taken whatever it
    // starts with, which lets "-ChannelVolume 3 -12" pass a negative number. A line that ends too
    // early gives null, which callers must test.
    return optind < argc ? argv[optind++] : nullptr;
}

// Only the first character decides. An empty argument counts as a value, since its first character
// is the ending zero.
bool looksLikeValue(const char *text) {
    const char c = text[0];
    return c != '-' && c != '.' && c != '/' && c != '\\' && c != '_';
}

bool storeOutputFormat(int id, const char *value, OutportsAudioOptions &o) {
    uint32_t code = 0;
    switch (id) {
    case Spdif:
        return storeKeyword(lookUp(spdifModes, value, code), code, o.outputMode, o.outputModeSet);
    case MutePcm: {
        const uint32_t on = toUnsigned(value);
        if (on >= 2) {
            return false;
        }
        // Changes the 0x80 bit alone and keeps the mode chosen earlier: 0x21 from "-SPDIF c"
        // becomes 0xA1 with 1 and returns to 0x21 with 0.
        o.outputMode = on != 0 ? (o.outputMode | 0x80u) : (o.outputMode & ~0x80u);
        o.outputModeSet = 1;
        return true;
    }
    case AudioCodecOutMode: {
        // Only the low three bits count, so 12 is treated as 4 and 9 as 1.
        const uint32_t mode = toUnsigned(value) & 7;
        if (mode == 4) {
            // Mode 4 overwrites the whole field, including a 0x80 bit set by an earlier -MutePCM.
            o.outputMode = 0x61;
        } else if (mode <= 1) {
            // Modes 0 and 1 replace bits 4 to 6 and keep the rest. With mode 1, 0xA1 is first cut
            // to 0x81 and then becomes 0x91.
            o.outputMode = (o.outputMode & ~0x70u) | (mode << 4);
        } else {
            return false;
        }
        o.outputModeSet = 1;
        return true;
    }
    case DualMode:
        return storeKeyword(lookUp(dualModes, value, code), code, o.dualMode, o.dualModeSet);
    case BassMode:
        // No range test: whatever number the conversion gives is stored.
        o.bassMode = toUnsigned(value);
        o.bassModeSet = 1;
        return true;
    case Lfe:
        return storeSwitch(value, o.lfe, o.lfeSet);
    case Ltrt:
    case Loro:
        // -ltrt, -loro and -SurroundAsStream write the same field, so the last one on the line
        // wins.
        o.downmixMode = id == Ltrt ? 5 : 4;
        o.downmixModeSet = 1;
        return true;
    case SurroundAsStream: {
        const uint32_t asStream = toUnsigned(value);
        if (asStream >= 2) {
            return false;
        }
        // A value of 0 stores 4, the same mode as -loro, while 1 stores 0.
        o.downmixMode = asStream == 1 ? 0 : 4;
        o.downmixModeSet = 1;
        return true;
    }
    case SpeakerConfig:
        return storeKeyword(lookUpSpeakers(value, code), code, o.speakerConfig, o.speakerConfigSet);
    default:
        return false;
    }
}

bool storeClocks(int id, const char *value, int argc, char **argv, OutportsAudioOptions &o) {
    switch (id) {
    case SampleFrequency: {
        // Read as signed so that a negative number is refused instead of turning into a huge
        // frequency; 0 is refused too. No flag is set for this option.
        const int32_t frequency = toSigned(value);
        if (frequency <= 0) {
            return false;
        }
        o.sampleFrequency = static_cast<uint32_t>(frequency);
        return true;
    }
    case ExtClk:
        // The value is null unless it was written as "-ExtClk=27000000". In "-ExtClk 27000000" the
        // number is taken here and optind moves past it; otherwise getopt would stop at the number
        // and the parse would fail. In "-ExtClk -sf 48000" the next argument starts with '-', so
        // it is left for getopt.
        if (value == nullptr && optind < argc && looksLikeValue(argv[optind])) {
            value = argv[optind++];
        }
        // The clock is marked external even without a value, and the frequency is then 0.
        o.externalClock = 1;
        o.externalClockFrequency = value != nullptr ? toUnsigned(value) : 0;
        return true;
    case MasterClockFactor: {
        const uint32_t factor = toUnsigned(value);
        if (factor != 128 && factor != 256) {
            return false;
        }
        // The record holds a code and not the factor: 256 is stored as 1 and 128 as 0.
        o.masterClockFactor = factor == 256 ? 1 : 0;
        o.masterClockFactorSet = 1;
        return true;
    }
    case AudioSpeed: {
        // Fetched before any store, so a missing second value leaves the record unchanged.
        // "-AudioSpeed 1001 1000" gives N 1001 and M 1000.
        const char *m = secondValue(argc, argv);
        if (m == nullptr) {
            return false;
        }
        o.audioSpeedN = toUnsigned(value);
        o.audioSpeedM = toUnsigned(m);
        o.audioSpeedSet = 1;
        return true;
    }
    case MclkOnRclk:
        // Stored with an offset of 3, so "-MClkOnRClk 2" puts 5 in the record.
        o.mclkOnRclk = toUnsigned(value) + 3;
        o.mclkOnRclkSet = 1;
        return true;
    default:
        return false;
    }
}

bool storeSpdif(int id, const char *value, int argc, char **argv, OutportsAudioOptions &o) {
    uint32_t code = 0;
    switch (id) {
    case SubcodeBit: {
        const uint32_t bit = toUnsigned(value);
        if (bit >= 2) {
            return false;
        }
        o.subcodeBit = bit;
        o.subcodeBitSet = 1;
        return true;
    }
    case CenterUp:
        return storeSwitch(value, o.centerUp, o.centerUpSet);
    case Spdif16BitDownsample:
        return storeSwitch(value, o.spdif16BitDownsample, o.spdif16BitDownsampleSet);
    case I2sToSpdif: {
        const uint32_t pair = toUnsigned(value);
        // One unsigned comparison accepts 1 to 3: 0 wraps round to the largest value and 4 becomes
        // 3, so both are refused.
        if (pair - 1 >= 3) {
            return false;
        }
        o.i2sToSpdif = pair;
        o.i2sToSpdifSet = 1;
        return true;
    }
    case SerialOut:
        return storeSwitch(value, o.serialOut, o.serialOutSet);
    case KaraokeMode:
        return storeKeyword(lookUp(karaokeModes, value, code), code, o.karaokeMode,
                            o.karaokeModeSet);
    case ChannelStatus: {
        // The mask comes first on the line and the bits second; both must be there before either
        // is stored.
        const char *bits = secondValue(argc, argv);
        if (bits == nullptr) {
            return false;
        }
        o.channelStatusMask = toUnsigned(value);
        o.channelStatusValue = toUnsigned(bits);
        o.channelStatusSet = 1;
        return true;
    }
    default:
        return false;
    }
}

bool storeI2sAndHdmi(int id, const char *value, OutportsAudioOptions &o) {
    I2sFormat &f = o.i2sFormat;
    switch (id) {
    case I2sAlign:
        // Stored without a range test, unlike the four switches below. Its bit 0x01 completes the
        // group's mask, which is 0x1F when all five options were given.
        f.align = toUnsigned(value);
        o.i2sGivenMask |= 0x01;
        return true;
    case I2sClockInvert:
        return storeSwitchBit(value, f.sclkInvert, o.i2sGivenMask, 0x02);
    case I2sFrameInvert:
        return storeSwitchBit(value, f.frameInvert, o.i2sGivenMask, 0x04);
    case I2sMsbFirst:
        return storeSwitchBit(value, f.msbFirst, o.i2sGivenMask, 0x08);
    case I2s16Bit:
        return storeSwitchBit(value, f.sample16Bit, o.i2sGivenMask, 0x10);
    case HdmiSelect:
        // Has the same effect as giving -HDMISelectI2S and -HDMISelectSPDIF together. These three
        // options take no value, so value is null here and must not be read.
        o.hdmiSelectI2s = 1;
        o.hdmiSelectSpdif = 1;
        return true;
    case HdmiSelectI2s:
        o.hdmiSelectI2s = 1;
        return true;
    case HdmiSelectSpdif:
        o.hdmiSelectSpdif = 1;
        return true;
    default:
        return false;
    }
}

// Shared by -Mute and -RouteAudio. The null test covers a line that ends after the gpio number.
// The level is not limited to 0 or 1, and its low 8 bits are kept.
bool storeGpio(const char *gpio, const char *level, GpioSetting &setting, uint8_t &flag) {
    if (level == nullptr) {
        return false;
    }
    setting.gpio = toUnsigned(gpio);
    setting.level = static_cast<uint8_t>(toUnsigned(level));
    flag = 1;
    return true;
}

bool storeBoard(int id, const char *value, int argc, char **argv, OutportsAudioOptions &o) {
    switch (id) {
    case AltOutI2s:
        return storeSwitch(value, o.altOutI2s, o.altOutI2sSet);
    case AltOutSpdif:
        return storeSwitch(value, o.altOutSpdif, o.altOutSpdifSet);
    case AltInI2s:
        return storeSwitch(value, o.altInI2s, o.altInI2sSet);
    case AltInSpdif:
        return storeSwitch(value, o.altInSpdif, o.altInSpdifSet);
    case ChannelDelay: {
        const char *delay = secondValue(argc, argv);
        const uint32_t channel = toUnsigned(value);
        // The channel indexes the delay array below, so 8 and above must be refused before the
        // store. "-ChannelDelay 1 23" sets delay[1] to 23; repeating the option for another
        // channel adds to the same record under one flag.
        if (delay == nullptr || channel >= 8) {
            return false;
        }
        o.channelDelay.delay[channel] = toUnsigned(delay);
        o.channelDelaySet = 1;
        return true;
    }
    case Mute:
        // The first value was already taken by getopt, so fetching the second inside the call
        // cannot swap the two. "-Mute 12 1" gives gpio 12 and level 1.
        return storeGpio(value, secondValue(argc, argv), o.muteGpio, o.muteGpioSet);
    case RouteAudio:
        return storeGpio(value, secondValue(argc, argv), o.routeAudioGpio, o.routeAudioGpioSet);
    case BypassI2s:
        return storeSwitch(value, o.bypassI2s, o.bypassI2sSet);
    case BypassSpdif:
        return storeSwitch(value, o.bypassSpdif, o.bypassSpdifSet);
    case DataPads:
        return storeSwitch(value, o.dataPads, o.dataPadsSet);
    case SpdifPad:
        return storeSwitch(value, o.spdifPad, o.spdifPadSet);
    default:
        return false;
    }
}

bool storePl2x(int id, const char *value, OutportsAudioOptions &o) {
    Pl2xSettings &p = o.pl2x;
    // A reference, so that the bits reach the record. The eleven options have one bit each and
    // together make 0x7FF, the complete mask that the benchmark checks for; the bits do not follow
    // the order of the cases, so a changed one can easily collide.
    uint32_t &mask = o.pl2xGivenMask;
    switch (id) {
    case Pl2xOn:
        return storeSwitchBit(value, p.on, mask, 0x200);
    case Pl2xAutoEx:
        return storeSwitchBit(value, p.autoEx, mask, 0x400);
    case Pl2xAutoBalance:
        return storeSwitchBit(value, p.autoBalance, mask, 0x002);
    case Pl2xShelfFilter:
        return storeSwitchBit(value, p.shelfFilter, mask, 0x008);
    case Pl2xRsPolarity:
        return storeSwitchBit(value, p.rsPolarity, mask, 0x020);
    case Pl2xPanorama:
        return storeSwitchBit(value, p.panorama, mask, 0x040);
    case Pl2xInvertedMatrix:
        return storeSwitchBit(value, p.invertedMatrix, mask, 0x100);
    case Pl2xCenterWidth:
        // This and the three numeric settings below are stored without a range test; only the
        // switches above refuse values.
        p.centerWidth = toUnsigned(value);
        mask |= 0x080;
        return true;
    case Pl2xDimension:
        p.dimension = toUnsigned(value);
        mask |= 0x004;
        return true;
    case Pl2xMode:
        p.mode = toUnsigned(value);
        mask |= 0x001;
        return true;
    case Pl2xPcmScaleFactor:
        p.pcmScaleFactor = toUnsigned(value);
        mask |= 0x010;
        return true;
    default:
        return false;
    }
}

bool storePostProcessing(int id, const char *value, int argc, char **argv,
                         OutportsAudioOptions &o) {
    switch (id) {
    case CustomDownmix:
        // Not restricted to 0 and 1 as storeSwitch would do; the low 8 bits are stored.
        o.customDownmixEnable = static_cast<uint8_t>(toUnsigned(value));
        o.customDownmixSet = 1;
        return true;
    case PpMixModeOn:
        return storeSwitchBit(value, o.ppMix.mixModeOn, o.ppMixGivenMask, 0x1);
    case PpMixModeRedirect:
        return storeSwitchBit(value, o.ppMix.redirect, o.ppMixGivenMask, 0x2);
    case PpDownMix:
        return storeSwitch(value, o.ppDownMix, o.ppDownMixSet);
    case ChannelVolume: {
        const char *volume = secondValue(argc, argv);
        if (volume == nullptr) {
            return false;
        }
        const uint32_t channel = toUnsigned(value);
        const int32_t decibels = toSigned(volume);
        // Both tests have to come before the store: the channel is used as an index into 12
        // entries, and the decibels become an index inside gainOf. "-ChannelVolume 3 -12" fills
        // entry 3 with channel 3 and table entry 36.
        if (channel >= 12 || !volumeInRange(decibels)) {
            return false;
        }
        o.channelVolume[channel] = ChannelVolumeEntry{channel, gainOf(decibels)};
        o.volumeSet = 1;
        return true;
    }
    case Volume: {
        const int32_t decibels = toSigned(value);
        if (!volumeInRange(decibels)) {
            return false;
        }
        // Overwrites all 12 entries, including any set by an earlier -ChannelVolume. A single
        // channel can differ only if its own option comes later on the line.
        for (uint32_t channel = 0; channel < 12; ++channel) {
            o.channelVolume[channel] = ChannelVolumeEntry{channel, gainOf(decibels)};
        }
        o.volumeSet = 1;
        return true;
    }
    default:
        // Ids that are not handled above are passed on, and storePl2x returns false for those it
        // does not know either.
        return storePl2x(id, value, o);
    }
}

// The switch a host writes, split by group to keep each part readable.
bool store(int id, const char *value, int argc, char **argv, OutportsAudioOptions &o) {
    if (id <= SpeakerConfig) {
        return storeOutputFormat(id, value, o);
    }
    // The clock ids are scattered through the enum, so they are named one by one. This test must
    // stay ahead of the next one, which would otherwise send SampleFrequency (11) and ExtClk (12)
    // to storeSpdif, where they are refused.
    if (id == SampleFrequency || id == ExtClk || id == MasterClockFactor || id == AudioSpeed ||
        id == MclkOnRclk) {
        return storeClocks(id, value, argc, argv, o);
    }
    if (id <= ChannelStatus) {
        return storeSpdif(id, value, argc, argv, o);
    }
    if (id >= I2sAlign && id <= HdmiSelectSpdif) {
        return storeI2sAndHdmi(id, value, o);
    }
    // The board options lie in two ranges, 30 to 36 and 55 to 58. The second has no upper bound,
    // so an id added at the end of the enum would arrive here as well.
    if ((id >= AltOutI2s && id <= RouteAudio) || id >= BypassI2s) {
        return storeBoard(id, value, argc, argv, o);
    }
    // What remains is 37 to 51 plus ChannelVolume and Volume.
    return storePostProcessing(id, value, argc, argv, o);
}

} // namespace

// Each turn lets getopt find one option and store() convert and save it. A failure returns at
// once, and options stored before it stay in the record. The position lives in getopt's global
// optind, which secondValue and -ExtClk also move, so two parses must not run at the same time.
Status parseWithGetopt(int argc, char **argv, OutportsAudioOptions *options) {
    optind = 0; // glibc: start again from argv[1] with fresh state
    opterr = 0; // the host reports errors itself
    for (;;) {
        // The "+" makes getopt stop at the first argument that is not an option instead of
        // reordering argv. Without it, the argument after the first value might no longer be the
        // second value that secondValue expects.
        const int id = getopt_long_only(argc, argv, "+", longOptions, nullptr);
        if (id == -1) {
            // The end of the options is not yet success: a stray word also gives -1, but leaves
            // optind short of argc.
            return optind == argc ? StatusOk : StatusUnknownOption;
        }
        // An unknown name, an ambiguous abbreviation and a missing required value all arrive as
        // '?', so they share one status.
        if (id == '?') {
            return StatusUnknownOption;
        }
        if (!store(id, optarg, argc, argv, *options)) {
            return StatusBadValue;
        }
    }
}
