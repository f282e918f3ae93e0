// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "simulated_engine.h"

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

SimulatedEngine::SimulatedEngine(uint32_t engineModuleId) {
    auto &engine = store_[engineModuleId];
    engine[sampleFrequencyProperty] = wordBytes(48000);
    engine[masterClockFactorProperty] = wordBytes(1);
    engine[i2sFormatProperty] = resetI2sFormat();
    engine[outputPadsProperty] = resetOutputPads();
}

void SimulatedEngine::load(const PropertyStore &values) {
    for (const auto &[module, properties] : values) {
        for (const auto &[property, bytes] : properties) {
            store_[module][property] = bytes;
        }
    }
}

bool SimulatedEngine::failure(uint32_t property, Status *status) const {
    const auto found = failures_.find(property);
    if (found == failures_.end()) {
        return false;
    }
    *status = found->second;
    return true;
}

Status SimulatedEngine::set(uint32_t module, uint32_t property, const uint8_t *value,
                            uint32_t size) {
    Status injected = StatusOk;
    if (failure(property, &injected)) {
        return injected;
    }
    store_[module][property].assign(value, value + size);
    // The clock set-up carries the new sample frequency in its second word.
    if (property == clockSetupProperty && size >= 8) {
        store_[module][sampleFrequencyProperty].assign(value + 4, value + 8);
    }
    return StatusOk;
}

Status SimulatedEngine::get(uint32_t module, uint32_t property, uint8_t *value,
                            uint32_t size) const {
    Status injected = StatusOk;
    if (failure(property, &injected)) {
        return injected;
    }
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
