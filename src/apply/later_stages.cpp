// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The stages from 4 on that build a payload, read before they write, or make
// several calls.
#include <stddef.h>
#include <string.h>

#include "apply/stage_payloads.h"
#include "apply/stage_table.h"

namespace outports_audio {
namespace {

// The second property of the two stages that write two; the first is their row's.
constexpr uint32_t hdmiSpdifProperty = 4185;
constexpr uint32_t rclkOutRouteProperty = 4397;

// mclkOnRclk holds pin n as n + 3; the clock module takes RClkOut pin n as
// n + 8, which is mclkOnRclk + 5.
constexpr uint32_t rclkOutOffset = 5;

// One member of I2sFormat and its given mark, a bit of i2sGivenMask.
struct I2sField {
    GivenMark mark;
    uint16_t offset;
    uint16_t size;
};

#define I2S_FIELD(bit, m)                                                                          \
    (I2sField{OUTPORTS_AUDIO_GIVEN_BITS(i2sGivenMask, bit), offsetof(I2sFormat, m),                \
              sizeof(I2sFormat::m)})

constexpr I2sField i2sFields[] = {
    I2S_FIELD(0x01, align),    I2S_FIELD(0x02, sclkInvert),  I2S_FIELD(0x04, frameInvert),
    I2S_FIELD(0x08, msbFirst), I2S_FIELD(0x10, sample16Bit),
};

#undef I2S_FIELD

void mergeGivenI2sFields(I2sFormat &format, const OutportsAudioOptions &options) {
    for (const I2sField &field : i2sFields) {
        if (isGiven(options, field.mark)) {
            memcpy(reinterpret_cast<uint8_t *>(&format) + field.offset,
                   reinterpret_cast<const uint8_t *>(&options.i2sFormat) + field.offset,
                   field.size);
        }
    }
}

// Twice the master clock: the factor the engine reports is 1 for 256 times
// the sample frequency and anything else for 128 times.
uint32_t doubleMasterClockOf(uint32_t sampleFrequency, uint32_t masterClockFactor) {
    return 2 * sampleFrequency * (masterClockFactor == 1 ? 256u : 128u);
}

} // namespace

Status writeSubcode(const Engine &engine, OutportsAudioOptions &options, const StageRow &row) {
    SubcodeSetting setting{};
    setting.forced = 1;
    setting.value = static_cast<uint8_t>(options.subcodeBit & 0xFF);
    return engine.write(row.property, setting);
}

// The property takes the inverse sense of the record member.
Status writeSerialOut(const Engine &engine, OutportsAudioOptions &options, const StageRow &row) {
    const uint32_t serialOutOff = options.serialOut == 0 ? 1 : 0;
    return engine.write(row.property, serialOutOff);
}

// Read, merge, write. A failed read is no failure: the record's whole format
// goes out instead, defaults included.
Status writeI2sFormat(const Engine &engine, OutportsAudioOptions &options, const StageRow &row) {
    I2sFormat format{};
    if (engine.read(row.property, format) == StatusOk) {
        mergeGivenI2sFields(format, options);
    } else {
        format = options.i2sFormat;
    }
    return engine.write(row.property, format);
}

// The flags only choose the writes; the payload names the engine whose audio
// the HDMI chip is to take. One word serves both writes, since a write leaves
// its bytes as they were.
Status writeHdmiSelection(const Engine &engine, OutportsAudioOptions &options,
                          const StageRow &row) {
    const uint32_t engineNumber = static_cast<uint32_t>(options.engineIndex) & 0xFF;
    if (options.hdmiSelectI2s != 0) {
        const Status status = engine.write(row.property, engineNumber);
        if (status != StatusOk) {
            return status;
        }
    }
    if (options.hdmiSelectSpdif != 0) {
        return engine.write(hdmiSpdifProperty, engineNumber);
    }
    return StatusOk;
}

// The delays go out with the engine's current frequency, which is kept in
// the record: the one member Apply writes, and only after a good read.
Status writeChannelDelay(const Engine &engine, OutportsAudioOptions &options, const StageRow &row) {
    uint32_t frequency = 0;
    const Status status = engine.read(sampleFrequencyProperty, frequency);
    if (status != StatusOk) {
        return status;
    }
    options.channelDelay.sampleFrequency = frequency;
    return engine.write(row.property, options.channelDelay);
}

// Both clock values come from the engine, not from the record: a "-sf" or
// "-MasterClockFactor" of the same command line has reached it by now. The
// two writes go to the row's module.
Status writeMasterClockOnRclk(const Engine &engine, OutportsAudioOptions &options,
                              const StageRow &row) {
    uint32_t frequency = 0;
    uint32_t factor = 0;
    Status status = engine.read(sampleFrequencyProperty, frequency);
    if (status == StatusOk) {
        status = engine.read(masterClockFactorProperty, factor);
    }
    if (status != StatusOk) {
        return status;
    }
    const uint32_t rclkOut = options.mclkOnRclk + rclkOutOffset;
    const RclkOutClock clock{rclkOut, doubleMasterClockOf(frequency, factor)};
    status = engine.write(row.property, clock, row.module);
    if (status != StatusOk) {
        return status;
    }
    const RclkOutRoute route{rclkOut, 1, options.mclkOnRclk};
    return engine.write(rclkOutRouteProperty, route, row.module);
}

// Only the entries an option wrote go out, in index order. Every gain an
// option can store is nonzero, so a zero gain marks an entry no option
// wrote; sending it would mute channel 0.
Status writeChannelVolumes(const Engine &engine, OutportsAudioOptions &options,
                           const StageRow &row) {
    for (const ChannelVolumeEntry &entry : options.channelVolume) {
        if (entry.gain == 0) {
            continue;
        }
        const Status status = engine.write(row.property, entry);
        if (status != StatusOk) {
            return status;
        }
    }
    return StatusOk;
}

// The last stage. The read's status is not looked at: the buffer starts at
// zero, so bytes a failed read left alone go out as 0. The write's status is
// Apply's result, whatever it is.
Status writeOutputPads(const Engine &engine, OutportsAudioOptions &options, const StageRow &row) {
    if (options.dataPadsSet == 0 && options.spdifPadSet == 0) {
        return StatusOk;
    }
    OutputPads pads{};
    engine.readIgnoringStatus(row.property, pads);
    if (options.dataPadsSet != 0) {
        memset(pads.dataPadsEnable, 1, sizeof pads.dataPadsEnable);
        memset(pads.dataPads, options.dataPads, sizeof pads.dataPads);
    }
    if (options.spdifPadSet != 0) {
        pads.spdifPad = options.spdifPad;
    }
    return engine.write(row.property, pads);
}

} // namespace outports_audio
