// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply: the entry checks, the stage table and the walk over it.
#include <stddef.h>
#include <string.h>

#include "apply/stage_table.h"

namespace outports_audio {
namespace {

const uint8_t *bytesOf(const OutportsAudioOptions &options) {
    return reinterpret_cast<const uint8_t *>(&options);
}

bool gateIsOpen(const OutportsAudioOptions &options, Gate gate) {
    if (gate.kind == GateKind::Always) {
        return true;
    }
    if (gate.kind == GateKind::Flag) {
        return bytesOf(options)[gate.offset] != 0;
    }
    uint32_t mask = 0;
    memcpy(&mask, bytesOf(options) + gate.offset, sizeof mask);
    return mask != 0;
}

// The recurring stage: the row's record member goes out as it lies.
Status writeRecordMember(const Engine &engine, OutportsAudioOptions &options, const StageRow &row) {
    return engine.write(row.module, row.property, bytesOf(options) + row.payload.offset,
                        row.payload.size);
}

// An all-or-nothing group: a given-mask other than the complete one (the gate
// has ruled out 0) ends Apply at this stage.
Status writeCompleteGroup(const Engine &engine, OutportsAudioOptions &options,
                          const StageRow &row) {
    uint32_t mask = 0;
    memcpy(&mask, bytesOf(options) + row.gate.offset, sizeof mask);
    if (mask != row.completeMask) {
        return StatusBadState;
    }
    return writeRecordMember(engine, options, row);
}

using Options = OutportsAudioOptions;

constexpr Gate always{GateKind::Always, 0};
constexpr RecordSpan noPayload{0, 0};
constexpr Module engineModule = Module::Engine;
constexpr Module gpioModule = Module::Gpio;

constexpr StageRow stage(uint8_t number, Gate gate, StageRun run) {
    return StageRow{number, gate, engineModule, 0, noPayload, 0, run};
}
constexpr StageRow member(uint8_t number, Gate flag, Module module, uint32_t property,
                          RecordSpan payload) {
    return StageRow{number, flag, module, property, payload, 0, writeRecordMember};
}
constexpr StageRow group(uint8_t number, Gate mask, uint32_t property, RecordSpan payload,
                         uint32_t completeMask) {
    return StageRow{number,  mask,         engineModule,      property,
                    payload, completeMask, writeCompleteGroup};
}

} // namespace

#define FLAG(flag) (Gate{GateKind::Flag, offsetof(Options, flag)})
#define MASK(mask) (Gate{GateKind::Mask, offsetof(Options, mask)})
#define SPAN(m) (RecordSpan{offsetof(Options, m), sizeof(Options::m)})
// Two adjacent members that travel as one payload; the record layout pins
// both pairs next to each other.
#define PAIR(first, second) (RecordSpan{offsetof(Options, first), 2 * sizeof(Options::first)})

constexpr StageRow stages[] = {
    stage(1, always, writeOpening),              // 4200
    stage(2, always, writeOutputConfiguration),  // 4217 read, merge, write
    stage(3, always, writeSampleFrequencyClock), // 4176 read, 4178
    stage(4, FLAG(subcodeBitSet), writeSubcode), // 4203
    member(5, FLAG(centerUpSet), engineModule, 1102, SPAN(centerUp)),
    member(6, FLAG(spdif16BitDownsampleSet), engineModule, 1100, SPAN(spdif16BitDownsample)),
    member(7, FLAG(i2sToSpdifSet), engineModule, 1103, SPAN(i2sToSpdif)),
    stage(8, FLAG(serialOutSet), writeSerialOut), // 4198
    member(9, FLAG(karaokeModeSet), engineModule, 4212, SPAN(karaokeMode)),
    member(10, FLAG(channelStatusSet), engineModule, 4202,
           PAIR(channelStatusMask, channelStatusValue)),
    member(11, FLAG(audioSpeedSet), engineModule, 4180, PAIR(audioSpeedN, audioSpeedM)),
    member(12, FLAG(masterClockFactorSet), engineModule, 4179, SPAN(masterClockFactor)),
    stage(13, MASK(i2sGivenMask), writeI2sFormat), // 4199 read, merge, write
    stage(14, always, writeHdmiSelection),         // 4184, 4185: each member is its own mark
    member(15, FLAG(altOutI2sSet), engineModule, 4188, SPAN(altOutI2s)),
    member(16, FLAG(altOutSpdifSet), engineModule, 4189, SPAN(altOutSpdif)),
    member(17, FLAG(altInI2sSet), engineModule, 4190, SPAN(altInI2s)),
    member(18, FLAG(altInSpdifSet), engineModule, 4191, SPAN(altInSpdif)),
    stage(19, FLAG(channelDelaySet), writeChannelDelay), // 4176 read, 4194
    member(20, FLAG(muteGpioSet), gpioModule, 4001, SPAN(muteGpio)),
    member(21, FLAG(routeAudioGpioSet), gpioModule, 4001, SPAN(routeAudioGpio)),
    member(22, FLAG(customDownmixSet), engineModule, 4211, SPAN(customDownmix)),
    member(22, FLAG(customDownmixSet), engineModule, 1105, SPAN(customDownmixEnable)),
    group(23, MASK(pl2xGivenMask), 4195, SPAN(pl2x), 0x7FF),
    group(24, MASK(ppMixGivenMask), 4213, SPAN(ppMix), 0x3),
    member(25, FLAG(ppDownMixSet), engineModule, 1101, SPAN(ppDownMix)),
    stage(26, FLAG(mclkOnRclkSet), writeMasterClockOnRclk), // 4176, 4179 reads; 4389, 4397
    stage(27, FLAG(volumeSet), writeChannelVolumes),        // 4193 per entry
    member(28, FLAG(bypassI2sSet), engineModule, 4182, SPAN(bypassI2s)),
    member(29, FLAG(bypassSpdifSet), engineModule, 4183, SPAN(bypassSpdif)),
    stage(30, always, writeOutputPads), // 4181 read, modify, write, when a pad is given
};

#undef FLAG
#undef MASK
#undef SPAN
#undef PAIR

namespace {

constexpr uint32_t stageCount = sizeof stages / sizeof stages[0];

// Every stage from 1 to 30 is present, in order; a stage may take more
// than one row. The output pads come last because their write is the result.
constexpr bool stagesRunInOrder() {
    uint32_t expected = 0;
    for (uint32_t k = 0; k < stageCount; ++k) {
        if (stages[k].number == expected + 1) {
            ++expected;
        } else if (stages[k].number != expected || expected == 0) {
            return false;
        }
    }
    return expected == 30;
}

constexpr bool spansLieInRecord() {
    for (uint32_t k = 0; k < stageCount; ++k) {
        if (stages[k].payload.offset + stages[k].payload.size > sizeof(OutportsAudioOptions)) {
            return false;
        }
    }
    return true;
}

static_assert(stagesRunInOrder(), "stages 1 to 30, in order");
static_assert(spansLieInRecord(), "every payload lies inside the record");

Status runStages(const Engine &engine, OutportsAudioOptions &options) {
    for (const StageRow &row : stages) {
        if (!gateIsOpen(options, row.gate)) {
            continue;
        }
        const Status status = row.run(engine, options, row);
        if (status != StatusOk) {
            return status;
        }
    }
    return StatusOk;
}

} // namespace
} // namespace outports_audio

// The refusals come before any call, and in this order: a null record, no
// engine chosen, then an access record that could not be called.
extern "C" OUTPORTS_AUDIO_API Status OutportsAudioApplyOptions(
    const OutportsAudioPropertyAccess *access, OutportsAudioOptions *options) {
    if (options == nullptr) {
        return StatusBadParameter;
    }
    if (options->engineIndex == -1) {
        return StatusBadState;
    }
    if (!outports_audio::accessIsUsable(access)) {
        return StatusBadParameter;
    }
    const outports_audio::Engine engine{*access,
                                        outports_audio::engineModuleIdOf(options->engineIndex)};
    return outports_audio::runStages(engine, *options);
}
