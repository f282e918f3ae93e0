// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply: the entry checks, the stage table and the walk over it.
#include <stddef.h>

#include "apply/stage_table.h"

namespace outports_audio {
namespace {

const uint8_t *bytesOf(const OutportsAudioOptions &options) {
    return reinterpret_cast<const uint8_t *>(&options);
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
    if (maskAt(options, row.gate.offset) != row.completeMask) {
        return StatusBadState;
    }
    return writeRecordMember(engine, options, row);
}

using Options = OutportsAudioOptions;

constexpr RecordSpan noPayload{0, 0};
constexpr GivenMark always = noMark;
constexpr Module engineModule = Module::Engine;
constexpr Module gpioModule = Module::Gpio;
constexpr Module clockModule = Module::Clock;

// A stage with a function of its own, which writes the row's property (the
// rules table names its options of this kind the same way).
constexpr StageRow ownFunction(uint8_t number, GivenMark gate, uint32_t property, StageRun run,
                               Module module = engineModule) {
    return StageRow{number, gate, module, property, noPayload, 0, run};
}
constexpr StageRow member(uint8_t number, GivenMark flag, Module module, uint32_t property,
                          RecordSpan payload) {
    return StageRow{number, flag, module, property, payload, 0, writeRecordMember};
}
constexpr StageRow group(uint8_t number, GivenMark mask, uint32_t property, RecordSpan payload,
                         uint32_t completeMask) {
    return StageRow{number,  mask,         engineModule,      property,
                    payload, completeMask, writeCompleteGroup};
}

} // namespace

#define FLAG OUTPORTS_AUDIO_GIVEN_FLAG
#define BITS OUTPORTS_AUDIO_GIVEN_BITS
#define SPAN(m) (RecordSpan{offsetof(Options, m), sizeof(Options::m)})
// Two adjacent members that travel as one payload; the record layout pins
// both pairs next to each other.
#define PAIR(first, second) (RecordSpan{offsetof(Options, first), 2 * sizeof(Options::first)})

constexpr StageRow stages[] = {
    ownFunction(1, always, 4200, writeOpening),
    ownFunction(2, always, 4217, writeOutputConfiguration), // read, merge, write
    ownFunction(3, always, 4178, writeSampleFrequencyClock),
    ownFunction(4, FLAG(subcodeBitSet), 4203, writeSubcode),
    member(5, FLAG(centerUpSet), engineModule, 1102, SPAN(centerUp)),
    member(6, FLAG(spdif16BitDownsampleSet), engineModule, 1100, SPAN(spdif16BitDownsample)),
    member(7, FLAG(i2sToSpdifSet), engineModule, 1103, SPAN(i2sToSpdif)),
    ownFunction(8, FLAG(serialOutSet), 4198, writeSerialOut),
    member(9, FLAG(karaokeModeSet), engineModule, 4212, SPAN(karaokeMode)),
    member(10, FLAG(channelStatusSet), engineModule, 4202,
           PAIR(channelStatusMask, channelStatusValue)),
    member(11, FLAG(audioSpeedSet), engineModule, 4180, PAIR(audioSpeedN, audioSpeedM)),
    member(12, FLAG(masterClockFactorSet), engineModule, masterClockFactorProperty,
           SPAN(masterClockFactor)),
    ownFunction(13, BITS(i2sGivenMask, anyBit), 4199, writeI2sFormat), // read, merge, write
    ownFunction(14, always, 4184, writeHdmiSelection), // each HDMI member is its own mark
    member(15, FLAG(altOutI2sSet), engineModule, 4188, SPAN(altOutI2s)),
    member(16, FLAG(altOutSpdifSet), engineModule, 4189, SPAN(altOutSpdif)),
    member(17, FLAG(altInI2sSet), engineModule, 4190, SPAN(altInI2s)),
    member(18, FLAG(altInSpdifSet), engineModule, 4191, SPAN(altInSpdif)),
    ownFunction(19, FLAG(channelDelaySet), 4194, writeChannelDelay),
    member(20, FLAG(muteGpioSet), gpioModule, gpioSettingProperty, SPAN(muteGpio)),
    member(21, FLAG(routeAudioGpioSet), gpioModule, gpioSettingProperty, SPAN(routeAudioGpio)),
    member(22, FLAG(customDownmixSet), engineModule, 4211, SPAN(customDownmix)),
    member(22, FLAG(customDownmixSet), engineModule, 1105, SPAN(customDownmixEnable)),
    group(23, BITS(pl2xGivenMask, anyBit), 4195, SPAN(pl2x), 0x7FF),
    group(24, BITS(ppMixGivenMask, anyBit), 4213, SPAN(ppMix), 0x3),
    member(25, FLAG(ppDownMixSet), engineModule, 1101, SPAN(ppDownMix)),
    ownFunction(26, FLAG(mclkOnRclkSet), 4389, writeMasterClockOnRclk, clockModule),
    ownFunction(27, FLAG(volumeSet), 4193, writeChannelVolumes), // once per entry
    member(28, FLAG(bypassI2sSet), engineModule, 4182, SPAN(bypassI2s)),
    member(29, FLAG(bypassSpdifSet), engineModule, 4183, SPAN(bypassSpdif)),
    ownFunction(30, always, 4181, writeOutputPads), // read, modify, write, when a pad is given
};

#undef FLAG
#undef BITS
#undef SPAN
#undef PAIR

namespace {

constexpr uint32_t stageCount = sizeof stages / sizeof stages[0];

// The stages are numbered from 1 without a gap, in order; a stage may take
// more than one row.
constexpr bool stagesRunInOrder() {
    uint32_t expected = 0;
    for (uint32_t k = 0; k < stageCount; ++k) {
        if (stages[k].number == expected + 1) {
            ++expected;
        } else if (stages[k].number != expected || expected == 0) {
            return false;
        }
    }
    return true;
}

// The output pads' write gives Apply's result, so theirs is the last row and
// the only one of its stage.
constexpr bool outputPadsComeLast() {
    for (uint32_t k = 0; k + 1 < stageCount; ++k) {
        if (stages[k].run == writeOutputPads || stages[k].number == stages[stageCount - 1].number) {
            return false;
        }
    }
    return stages[stageCount - 1].run == writeOutputPads;
}

constexpr bool spansLieInRecord() {
    for (uint32_t k = 0; k < stageCount; ++k) {
        if (stages[k].payload.offset + stages[k].payload.size > sizeof(OutportsAudioOptions)) {
            return false;
        }
    }
    return true;
}

static_assert(stagesRunInOrder(), "the stages run in the order of their numbers");
static_assert(outputPadsComeLast(), "the output pads are the last stage");
static_assert(spansLieInRecord(), "every payload lies inside the record");

Status runStages(const Engine &engine, OutportsAudioOptions &options) {
    for (const StageRow &row : stages) {
        if (!isGiven(options, row.gate)) {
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
