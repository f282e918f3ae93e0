// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Stages 1 to 3: the opening write, the output configuration and the sample
// frequency with its clock set-up.
#include <stddef.h>
#include <string.h>

#include "apply/stage_payloads.h"
#include "apply/stage_table.h"

namespace outports_audio {
namespace {

constexpr uint32_t openingValue = 3;

// The internal crystal's set-up is fixed.
constexpr uint32_t crystalClockFrequency = 27000000;
constexpr uint32_t crystalScaledClock = 148500000;
constexpr uint32_t crystalSource = 1;
constexpr uint32_t externalClockSource = 4; // RClkIn0

// One of the six members of the output configuration and its given mark.
struct ConfigurationField {
    GivenMark mark;
    uint16_t recordOffset;
    uint16_t payloadOffset;
    uint16_t size;
};

#define FIELD(m)                                                                                   \
    (ConfigurationField{OUTPORTS_AUDIO_GIVEN_FLAG(m##Set), offsetof(OutportsAudioOptions, m),      \
                        offsetof(OutputConfiguration, m), sizeof(OutputConfiguration::m)})

constexpr ConfigurationField configurationFields[] = {
    FIELD(outputMode), FIELD(dualMode),    FIELD(bassMode),
    FIELD(lfe),        FIELD(downmixMode), FIELD(speakerConfig),
};

#undef FIELD

static_assert(sizeof(OutportsAudioOptions::outputMode) == sizeof(OutputConfiguration::outputMode) &&
                  sizeof(OutportsAudioOptions::dualMode) == sizeof(OutputConfiguration::dualMode) &&
                  sizeof(OutportsAudioOptions::bassMode) == sizeof(OutputConfiguration::bassMode) &&
                  sizeof(OutportsAudioOptions::lfe) == sizeof(OutputConfiguration::lfe) &&
                  sizeof(OutportsAudioOptions::downmixMode) ==
                      sizeof(OutputConfiguration::downmixMode) &&
                  sizeof(OutportsAudioOptions::speakerConfig) ==
                      sizeof(OutputConfiguration::speakerConfig),
              "each field of 4217 has the size of its record member");

void copyField(OutputConfiguration &configuration, const OutportsAudioOptions &options,
               const ConfigurationField &field) {
    memcpy(reinterpret_cast<uint8_t *>(&configuration) + field.payloadOffset,
           reinterpret_cast<const uint8_t *>(&options) + field.recordOffset, field.size);
}

// Replaces the given fields of what the engine holds; true when any was given.
bool mergeGivenFields(OutputConfiguration &configuration, const OutportsAudioOptions &options) {
    bool anyGiven = false;
    for (const ConfigurationField &field : configurationFields) {
        if (isGiven(options, field.mark)) {
            copyField(configuration, options, field);
            anyGiven = true;
        }
    }
    return anyGiven;
}

uint32_t externalClockFrequencyOf(const OutportsAudioOptions &options) {
    if (options.externalClockFrequency != 0) {
        return options.externalClockFrequency;
    }
    return options.sampleFrequency * (options.masterClockFactor == 1 ? 256u : 128u);
}

ClockSetup clockSetupOf(const OutportsAudioOptions &options) {
    ClockSetup setup{};
    setup.sampleFrequency = options.sampleFrequency;
    if (options.externalClock == 1) {
        setup.clockFrequency = externalClockFrequencyOf(options);
        setup.scaledClock = 8 * setup.clockFrequency;
        setup.clockSource = externalClockSource;
    } else {
        setup.clockFrequency = crystalClockFrequency;
        setup.scaledClock = crystalScaledClock;
        setup.clockSource = crystalSource;
    }
    return setup;
}

} // namespace

Status writeOpening(const Engine &engine, OutportsAudioOptions &, const StageRow &row) {
    return engine.write(row.property, openingValue);
}

// Read, merge, write. An engine without a configuration yet answers
// StatusNoCurrentValue and gets every field, given or not; otherwise only the
// given fields change, and with none given there is nothing to write.
Status writeOutputConfiguration(const Engine &engine, OutportsAudioOptions &options,
                                const StageRow &row) {
    OutputConfiguration configuration{};
    const Status status = engine.read(row.property, configuration);
    if (status == StatusNoCurrentValue) {
        for (const ConfigurationField &field : configurationFields) {
            copyField(configuration, options, field);
        }
        return engine.write(row.property, configuration);
    }
    if (status != StatusOk) {
        return status;
    }
    if (!mergeGivenFields(configuration, options)) {
        return StatusOk;
    }
    return engine.write(row.property, configuration);
}

// The frequency is read whether or not one was given; the value is not used
// here. A nonzero sampleFrequency is its own given mark. The engine's answer
// to the clock set-up, the row's property, is not looked at.
Status writeSampleFrequencyClock(const Engine &engine, OutportsAudioOptions &options,
                                 const StageRow &row) {
    uint32_t currentFrequency = 0;
    const Status status = engine.read(sampleFrequencyProperty, currentFrequency);
    if (status != StatusOk) {
        return status;
    }
    if (options.sampleFrequency == 0) {
        return StatusOk;
    }
    engine.writeIgnoringStatus(row.property, clockSetupOf(options));
    return StatusOk;
}

} // namespace outports_audio
