// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply as data: one row per step of the thirty stages, walked in order. A
// row names its gate (the given mark that lets it run), the module and
// property it writes and, for the many stages that send one record member as
// it lies, where that member sits in the record. The stages that build a
// payload, read before they write or make several calls have a small
// function of their own, which writes the property its row names.
#ifndef OUTPORTS_AUDIO_APPLY_STAGE_TABLE_H
#define OUTPORTS_AUDIO_APPLY_STAGE_TABLE_H

#include <stdint.h>

#include "host/property_access.h"
#include "options/given_mark.h"
#include "outports_audio.h"

namespace outports_audio {

// The properties that more than one row or stage names.
constexpr uint32_t sampleFrequencyProperty = 4176;   // read by stages 3, 19 and 26
constexpr uint32_t masterClockFactorProperty = 4179; // written by stage 12, read by 26
constexpr uint32_t gpioSettingProperty = 4001;       // of the GPIO module, stages 20 and 21

// A range of bytes of OutportsAudioOptions.
struct RecordSpan {
    uint16_t offset;
    uint16_t size;
};

struct StageRow;
using StageRun = Status (*)(const Engine &engine, OutportsAudioOptions &options,
                            const StageRow &row);

// gate: the mark that lets the stage run; noMark for the stages that always
// run. property: the property the stage writes (for a stage that writes
// several, the first); a stage function takes it from here.
struct StageRow {
    uint8_t number;
    GivenMark gate;
    Module module;
    uint32_t property;
    RecordSpan payload;
    uint32_t completeMask; // the group stages: the given-mask of a complete group
    StageRun run;
};

// The stages with a function of their own (ownFunction rows), in stage order.
Status writeOpening(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);
Status writeOutputConfiguration(const Engine &engine, OutportsAudioOptions &options,
                                const StageRow &row);
Status writeSampleFrequencyClock(const Engine &engine, OutportsAudioOptions &options,
                                 const StageRow &row);
Status writeSubcode(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);
Status writeSerialOut(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);
Status writeI2sFormat(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);
Status writeHdmiSelection(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);
Status writeChannelDelay(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);
Status writeMasterClockOnRclk(const Engine &engine, OutportsAudioOptions &options,
                              const StageRow &row);
Status writeChannelVolumes(const Engine &engine, OutportsAudioOptions &options,
                           const StageRow &row);
Status writeOutputPads(const Engine &engine, OutportsAudioOptions &options, const StageRow &row);

} // namespace outports_audio

#endif
