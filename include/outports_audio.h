/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * outports_audio: audio-output options for the DSP audio engines of a set-top box.
 *
 * The library describes 58 command-line options, fills a settings record with
 * their defaults, parses a host's argument vector into that record one option at
 * a time, and applies the record to one audio engine as a fixed sequence of
 * property reads and writes through two functions that the host supplies.
 *
 * It keeps no state between calls, allocates nothing, starts no thread and
 * prints nothing. Everything lives in the record, which the host owns.
 *
 * Typical use, a host function that configures one engine from its command
 * line. hostOption stands for the host's own parser: it takes the option at
 * argv[*i], moves *i past it and returns nonzero, or returns 0 for an argument
 * it does not know either. A test compiles this example as it stands here.
 *
 *     Status configureAudio(uint32_t argc, char *argv[], int32_t engine,
 *                           const OutportsAudioPropertyAccess *access) {
 *         OutportsAudioOptions options;
 *         uint32_t i = 1;
 *         Status status = OutportsAudioInitOptions(&options);
 *         if (status != StatusOk) {
 *             return status;
 *         }
 *         options.engineIndex = engine; // after Init, which sets -1
 *         while (i < argc) {
 *             status = OutportsAudioParseOptions(argc, argv, &i, &options);
 *             if (status == StatusUnknownOption && hostOption(argc, argv, &i)) {
 *                 continue;
 *             }
 *             if (status != StatusOk) {
 *                 return status; // a usage error: print the help table
 *             }
 *         }
 *         return OutportsAudioApplyOptions(access, &options);
 *     }
 *
 * The library needs four routines of the host's SDK (ZKCompareAscii,
 * ZKasciiToUInt32, ZKasciiToInt32, ZKMemset), which the host process provides
 * when it loads the library.
 *
 * Names: Status, its values and the record and table types (GpioSetting,
 * Pl2xSettings, ChannelDelaySettings, PpMixSettings, I2sFormat,
 * CustomDownmixSettings, ChannelVolumeEntry, OptionDescription,
 * SpeakerConfigEntry) are the SDK's own names, without a prefix. A host that
 * also includes a header which defines Status as a macro (Xlib's does) must
 * include this header first, or #undef Status before including it.
 *
 * The record layout below is part of the ABI: every payload sub-record is sent to
 * the engine byte for byte, so its offsets are fixed. Any change of layout
 * changes the major version, and with it the SONAME.
 */
#ifndef OUTPORTS_AUDIO_H
#define OUTPORTS_AUDIO_H

#include <stddef.h>
#include <stdint.h>

#define OUTPORTS_AUDIO_VERSION_MAJOR 1
#define OUTPORTS_AUDIO_VERSION_MINOR 0
#define OUTPORTS_AUDIO_VERSION_PATCH 0
/* 0xMMmmpp: major, minor and patch in one comparable number. */
#define OUTPORTS_AUDIO_VERSION                                                                     \
    ((OUTPORTS_AUDIO_VERSION_MAJOR << 16) | (OUTPORTS_AUDIO_VERSION_MINOR << 8) |                  \
     OUTPORTS_AUDIO_VERSION_PATCH)

#if defined(OUTPORTS_AUDIO_BUILDING_LIBRARY) && (defined(__GNUC__) || defined(__clang__))
#define OUTPORTS_AUDIO_API __attribute__((visibility("default")))
#else
#define OUTPORTS_AUDIO_API
#endif

#if defined(__GNUC__) || defined(__clang__)
#define OUTPORTS_AUDIO_CHECK_RESULT __attribute__((warn_unused_result))
#else
#define OUTPORTS_AUDIO_CHECK_RESULT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The result of every exported function and of the host's property functions.
 * A plain 32-bit word, not an enumeration: the host's property functions may
 * return any value, and Apply passes such a value back unchanged.
 */
typedef uint32_t Status;

enum {
    StatusOk = 6,              /* success */
    StatusUnknownOption = 7,   /* Parse: the argument is none of the 58 options */
    StatusBadValue = 9,        /* Parse: a value missing or refused, or a null address */
    StatusBadState = 15,       /* Apply: no engine chosen, or a partly given group */
    StatusBadParameter = 38,   /* Init, Apply, GetOptionsDescription: a null address */
    StatusNoCurrentValue = 103 /* from the host: the engine has no output configuration yet */
};

/* ------------------------------------------------------------------------- */
/* Payload sub-records. Each is sent to the engine as it lies in memory.     */
/* ------------------------------------------------------------------------- */

/* Property 4001 of module 2, 8 bytes. */
typedef struct GpioSetting {
    uint32_t gpio;       /* GPIO number */
    uint8_t level;       /* polarity when muted, or the audio DAC switch selection */
    uint8_t reserved[3]; /* always 0 */
} GpioSetting;

/*
 * Property 4195, 32 bytes: the ProLogic IIx upmixer. Each member has one bit in
 * pl2xGivenMask, in member order: 0x001 for mode up to 0x400 for autoEx.
 */
typedef struct Pl2xSettings {
    uint32_t mode;       /* 0x001: 0=PLE 1=VC 2=Music 3=Movie 4=Matrix */
    uint8_t autoBalance; /* 0x002 */
    uint8_t reserved1[3];
    uint32_t dimension;  /* 0x004 */
    uint8_t shelfFilter; /* 0x008: surround channel shelf filter */
    uint8_t reserved2[3];
    uint32_t pcmScaleFactor; /* 0x010 */
    uint8_t rsPolarity;      /* 0x020: Rs polarity inversion */
    uint8_t panorama;        /* 0x040 */
    uint8_t reserved3[2];
    uint32_t centerWidth;   /* 0x080 */
    uint8_t invertedMatrix; /* 0x100 */
    uint8_t on;             /* 0x200: ProLogic IIx on/off */
    uint8_t autoEx;         /* 0x400: autodetection of the EX flag */
    uint8_t reserved4;
} Pl2xSettings;

/* Property 4194, 36 bytes. */
typedef struct ChannelDelaySettings {
    uint32_t delay[8];        /* per output channel, in tenths of a millisecond */
    uint32_t sampleFrequency; /* filled by Apply from property 4176 just before sending */
} ChannelDelaySettings;

/* Property 4213, 3 bytes. Given bits: 0x1 mixModeOn, 0x2 redirect. */
typedef struct PpMixSettings {
    uint8_t mixModeOn; /* post-processing (pcmx karaoke) mix mode */
    uint8_t redirect;  /* post-processing redirect */
    uint8_t reserved;  /* always 0 */
} PpMixSettings;

/* Property 4199, 8 bytes. Given bits: 0x01 align ... 0x10 sample16Bit. */
typedef struct I2sFormat {
    uint32_t align;      /* 0x01: 1 for 24-bit, 0 for 32-bit alignment */
    uint8_t sclkInvert;  /* 0x02 */
    uint8_t frameInvert; /* 0x04 */
    uint8_t msbFirst;    /* 0x08: MSB first instead of LSB first */
    uint8_t sample16Bit; /* 0x10: 16-bit instead of 32-bit sample width */
} I2sFormat;

/*
 * Property 4211: 8 bytes on the 32-bit target. The engine reads the 64
 * coefficients through the address; where addresses are wider the payload
 * grows with them.
 */
typedef struct CustomDownmixSettings {
    uint32_t channelAssignment; /* a speaker-configuration code; 35 = "LCRLsRs" */
#if UINTPTR_MAX > 0xFFFFFFFFu
    uint32_t reserved; /* 64-bit hosts only: the bytes before the address; 0 */
#endif
    const int32_t *coefficients; /* 64 Q4.28 coefficients; the library's default table */
} CustomDownmixSettings;

/* Property 4193, 8 bytes; channelVolume holds twelve, sent in index order. */
typedef struct ChannelVolumeEntry {
    uint32_t channel; /* the entry's index once an option wrote it, 0 before */
    uint32_t gain;    /* unsigned Q4.28, 0x10000000 = 0 dB; 0 before an option wrote it */
} ChannelVolumeEntry;

/* ------------------------------------------------------------------------- */
/* The settings record.                                                      */
/* ------------------------------------------------------------------------- */

/*
 * Every setting carries a given mark: a u8 flag named after it with "Set"
 * (0 or 1), a bit of one of the three given-masks, or, for sampleFrequency,
 * externalClock and the two HDMI members, the value itself. Only Init clears
 * marks, Parse only sets them, Apply reads them. Apply writes one member:
 * channelDelay.sampleFrequency.
 */
typedef struct OutportsAudioOptions {
    /*
     * The engine to configure, set by the host after Init; -1 (Init's value)
     * means none, and Apply refuses it. Apply addresses the engine's module
     * ((engineIndex << 8) & 0xFFFF) | 0x1B: only the low byte selects the
     * engine, so 0 gives 0x1B, 1 gives 0x11B, 256 addresses engine 0 again
     * and -2 the module 0xFE1B.
     */
    int32_t engineIndex;

    uint32_t outputMode; /* bits 0-3 SPDIF mode, 4-6 codec-out mode, 7 PCM mute */
    uint8_t outputModeSet;
    uint32_t dualMode; /* 0 stereo, 1 left, 2 right, 3 mix */
    uint8_t dualModeSet;
    uint32_t bassMode;
    uint8_t bassModeSet;
    uint8_t lfe; /* LFE channel on/off */
    uint8_t lfeSet;
    uint32_t downmixMode; /* 5 LtRt, 4 LoRo, 0 auto */
    uint8_t downmixModeSet;
    uint32_t speakerConfig; /* a code of zkoutports_audio_channels; 2 = "LR" */
    uint8_t speakerConfigSet;

    uint32_t sampleFrequency;        /* Hz; 0 = not given */
    uint8_t externalClock;           /* 1 = external clock input; also its given mark */
    uint32_t externalClockFrequency; /* Hz; 0 = the output master clock */
    uint32_t masterClockFactor;      /* 0 = 128 x fs, 1 = 256 x fs */
    uint8_t masterClockFactorSet;
    uint32_t audioSpeedN; /* with audioSpeedM: the 8-byte payload of property 4180 */
    uint32_t audioSpeedM;
    uint8_t audioSpeedSet;

    uint32_t subcodeBit; /* forced SPDIF subcode data bit, 0 or 1 */
    uint8_t subcodeBitSet;
    uint8_t centerUp; /* boost the centre channel by 6 dB */
    uint8_t centerUpSet;
    uint8_t spdif16BitDownsample; /* convert 24-bit PCM to 16-bit */
    uint8_t spdif16BitDownsampleSet;
    uint32_t channelStatusMask; /* with channelStatusValue: the 8-byte payload of 4202 */
    uint32_t channelStatusValue;
    uint8_t channelStatusSet;
    uint32_t i2sToSpdif; /* I2S pair copied to SPDIF: 1 LR, 2 CLfe, 3 LsRs */
    uint8_t i2sToSpdifSet;
    uint8_t serialOut; /* 1 = serial output enabled; the engine takes the inverse */
    uint8_t serialOutSet;

    GpioSetting muteGpio;
    uint8_t muteGpioSet;
    GpioSetting routeAudioGpio;
    uint8_t routeAudioGpioSet;
    uint32_t karaokeMode; /* 3 mix, 1 left, 2 right, 0 novocal */
    uint8_t karaokeModeSet;

    Pl2xSettings pl2x;
    uint32_t pl2xGivenMask; /* Apply accepts only 0 or 0x7FF */
    ChannelDelaySettings channelDelay;
    uint8_t channelDelaySet;
    PpMixSettings ppMix;
    uint32_t ppMixGivenMask; /* Apply accepts only 0 or 3 */
    I2sFormat i2sFormat;
    uint32_t i2sGivenMask; /* any combination of its five bits */

    uint8_t hdmiSelectI2s;   /* 1 = route I2S audio to the HDMI chip (property 4184) */
    uint8_t hdmiSelectSpdif; /* 1 = route SPDIF audio to the HDMI chip (property 4185) */
    uint8_t altOutI2s;       /* the other engine's I2S output drives this engine's pads */
    uint8_t altOutI2sSet;
    uint8_t altOutSpdif;
    uint8_t altOutSpdifSet;
    uint8_t altInI2s; /* this engine's I2S input comes from the other engine's pads */
    uint8_t altInI2sSet;
    uint8_t altInSpdif;
    uint8_t altInSpdifSet;
    uint8_t bypassI2s; /* I2S input pads connected to the output pads */
    uint8_t bypassI2sSet;
    uint8_t bypassSpdif;
    uint8_t bypassSpdifSet;
    uint8_t dataPads; /* forced state of the I2S output pads */
    uint8_t dataPadsSet;
    uint8_t spdifPad; /* forced state of the SPDIF output pad */
    uint8_t spdifPadSet;

    CustomDownmixSettings customDownmix; /* written by Init only */
    uint8_t customDownmixEnable;
    uint8_t customDownmixSet; /* gates properties 4211 and 1105 */
    uint8_t ppDownMix;        /* the post-processing module does the downmix */
    uint8_t ppDownMixSet;
    uint32_t mclkOnRclk; /* RClkOut pin n carrying MClk, stored as n + 3 */
    uint8_t mclkOnRclkSet;
    ChannelVolumeEntry channelVolume[12]; /* entry i belongs to channel i */
    uint8_t volumeSet;

    uint8_t reservedByte;  /* 0, never read */
    uint32_t reservedWord; /* 0, never read */
} OutportsAudioOptions;

/* ------------------------------------------------------------------------- */
/* Constant tables.                                                          */
/* ------------------------------------------------------------------------- */

/* One row of the help table. All three are constant texts, never null. */
typedef struct OptionDescription {
    const char *name;        /* as typed, with its leading "-" */
    const char *description; /* one line of help */
    const char *usage;       /* the values the option takes; may be "" */
} OptionDescription;

/* One speaker configuration that "-SpeakerConfig" accepts. */
typedef struct SpeakerConfigEntry {
    const char *name; /* e.g. "LCRLsRs" */
    uint32_t code;    /* one bit per speaker group: 0x01 C, 0x02 L+R, 0x10 S, ... */
} SpeakerConfigEntry;

/* The ten speaker configurations, in the order "-SpeakerConfig" compares them. */
extern OUTPORTS_AUDIO_API const SpeakerConfigEntry zkoutports_audio_channels[10];

/* ------------------------------------------------------------------------- */
/* The host's property functions.                                            */
/* ------------------------------------------------------------------------- */

/*
 * Filled by the host. Apply passes context unchanged as the first argument of
 * every call and never interprets it. Both functions return StatusOk on
 * success; a read that succeeds has filled all size bytes. Neither may keep
 * the address after returning, nor change the bytes a write is given.
 */
typedef struct OutportsAudioPropertyAccess {
    uintptr_t context;
    Status (*setProperty)(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size);
    Status (*getProperty)(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size);
} OutportsAudioPropertyAccess;

/* ------------------------------------------------------------------------- */
/* Functions.                                                                */
/* ------------------------------------------------------------------------- */

/*
 * Fills every member of the record with its default, clears every given mark
 * and sets engineIndex to -1. It never reads the record.
 *   StatusOk           always, for a non-null record;
 *   StatusBadParameter options is null; nothing written.
 */
OUTPORTS_AUDIO_API OUTPORTS_AUDIO_CHECK_RESULT Status
OutportsAudioInitOptions(OutportsAudioOptions *options);

/*
 * Hands out the help table: *table receives the address of its first row,
 * *count the number of rows (58). The table is constant and lives as long as
 * the library is loaded; every call hands out the same address.
 *   StatusOk           both stored;
 *   StatusBadParameter table or count is null; nothing stored.
 */
OUTPORTS_AUDIO_API OUTPORTS_AUDIO_CHECK_RESULT Status
OutportsAudioGetOptionsDescription(const OptionDescription **table, uint32_t *count);

/*
 * Parses the one option at argv[*index]. The record must have been filled by
 * OutportsAudioInitOptions.
 *   StatusOk            the option and its values were accepted and stored with
 *                       their given mark; *index points past them (+1, +2 or +3);
 *   StatusUnknownOption argv[*index] is none of the 58 options; *index and the
 *                       record unchanged (options may be null);
 *   StatusBadValue      a recognised option whose value is missing or refused, or
 *                       a null record; also a null argv or index, *index not below
 *                       argc, or a null text at *index. *index and every byte of
 *                       the record unchanged.
 */
OUTPORTS_AUDIO_API OUTPORTS_AUDIO_CHECK_RESULT Status OutportsAudioParseOptions(
    uint32_t argc, char *const argv[], uint32_t *index, OutportsAudioOptions *options);

/*
 * Sends every marked setting of the record to engine options->engineIndex, in
 * a fixed order, through the host's property functions, and stops at the first
 * checked call that fails. What was written before a failure stays written.
 * The refusals come before any call, in this order:
 *   StatusBadParameter options is null (access is not looked at);
 *   StatusBadState     engineIndex is -1 (access is not looked at);
 *   StatusBadParameter access, its setProperty or its getProperty is null.
 * Then the stages run:
 *   StatusBadState     a partly given ProLogic IIx or mix-mode group; the
 *                      stages before it have been sent;
 *   any other value    the status of the first failing checked call, unchanged,
 *                      or the status of the final write of the output pads;
 *   StatusOk           everything sent.
 * What Apply reads from the engine module, and when:
 *   4217 output configuration   always. An engine that has none yet must
 *                               answer StatusNoCurrentValue: Apply then
 *                               writes all six fields (outputMode, dualMode,
 *                               bassMode, lfe, downmixMode, speakerConfig)
 *                               from the record, given or not, and bytes 13
 *                               to 15 as the read left them (0 unless it
 *                               wrote there). After StatusOk only the given
 *                               fields replace what was read; any other
 *                               status ends Apply.
 *   4176 sample frequency       always, and again for channelDelaySet and
 *                               mclkOnRclkSet;
 *   4199 I2S format             when a bit of i2sGivenMask is set;
 *   4179 master-clock factor    for mclkOnRclkSet (1 means 256 x fs, any
 *                               other value 128 x fs);
 *   4181 output pads            for dataPadsSet or spdifPadSet.
 * The write of the clock set-up (4178) and the read of the output pads (4181)
 * are not checked; a failed read of the I2S format (4199) sends the record's
 * whole format instead. Apply writes one member of the record,
 * channelDelay.sampleFrequency, and only after a good read of 4176.
 */
OUTPORTS_AUDIO_API OUTPORTS_AUDIO_CHECK_RESULT Status
OutportsAudioApplyOptions(const OutportsAudioPropertyAccess *access, OutportsAudioOptions *options);

#ifdef __cplusplus
}
#endif

#endif /* OUTPORTS_AUDIO_H */
