// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/simulated_engine.h"

#include <cstring>

namespace refhost {
namespace {

Bytes wordBytes(uint32_t word) {
    Bytes bytes(sizeof word);
    std::memcpy(bytes.data(), &word, sizeof word);
    return bytes;
}

// The I2S format after reset: 24-bit alignment, SClk and frame inverted, MSB
// first, 32-bit samples (the layout of I2sFormat).
Bytes resetI2sFormat() {
    I2sFormat format{};
    format.align = 1;
    format.sclkInvert = 1;
    format.frameInvert = 1;
    format.msbFirst = 1;
    Bytes bytes(sizeof format);
    std::memcpy(bytes.data(), &format, sizeof format);
    return bytes;
}

// Output pads after reset: I2S pads (bytes 0 to 7) and SPDIF pad (byte 8) enabled.
Bytes resetOutputPads() {
    return Bytes(9, 1);
}

} // namespace

// Loaded values stand for what the engine held before this run, so the start
// state fills in only what they leave out.
void SimulatedEngine::bootOnFirstUse(uint32_t module) {
    if (!isEngineModule(module) || !booted_.insert(module).second) {
        return;
    }
    auto &engine = store_[module];
    engine.emplace(sampleFrequencyProperty, wordBytes(48000));
    engine.emplace(masterClockFactorProperty, wordBytes(1));
    engine.emplace(i2sFormatProperty, resetI2sFormat());
    engine.emplace(outputPadsProperty, resetOutputPads());
}

void SimulatedEngine::load(const PropertyStore &values) {
    for (const auto &[module, properties] : values) {
        for (const auto &[property, bytes] : properties) {
            store_[module][property] = bytes;
        }
    }
}

Status SimulatedEngine::set(uint32_t module, uint32_t property, const uint8_t *value,
                            uint32_t size) {
    bootOnFirstUse(module);
    store_[module][property].assign(value, value + size);
    // The clock set-up carries the new sample frequency in its second word.
    if (property == clockSetupProperty && size >= 8) {
        store_[module][sampleFrequencyProperty].assign(value + 4, value + 8);
    }
    return StatusOk;
}

Status SimulatedEngine::get(uint32_t module, uint32_t property, uint8_t *value, uint32_t size) {
    bootOnFirstUse(module);
    const auto moduleValues = store_.find(module);
    if (moduleValues == store_.end() || moduleValues->second.count(property) == 0) {
        return StatusNoCurrentValue;
    }
    const Bytes &stored = moduleValues->second.at(property);
    if (stored.size() != size) {
        return StatusBadParameter;
    }
    std::memcpy(value, stored.data(), size);
    return StatusOk;
}

} // namespace refhost
