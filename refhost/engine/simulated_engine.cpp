// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/simulated_engine.h"

#include <cstring>

namespace refhost {
namespace {

// Answers property reads and writes from maps in memory, with set and get as the entry points.
// Both first run bootOnFirstUse, which fills in a module's start values, and then work on store_.
// A write goes to lastWrites and, for an indexed property, also to perIndex; a read picks one of
// the two maps by property and size. load merges saved values into the same store without booting
// a module, so it can run before the first set or get.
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

// The description of an indexed property, for a payload of its size; else null.
const PropertyDescription *indexedAt(uint32_t module, uint32_t property, size_t size) {
    const PropertyDescription *description = findProperty(module, property);
    return description != nullptr && isIndexed(*description) && description->size == size
               ? description
               : nullptr;
}

} // namespace

// Loaded values stand for what the engine held before this run, so the start
// state fills in only what they leave out.
void SimulatedEngine::bootOnFirstUse(uint32_t module) {
    // The insert doubles as the test: its second is false for a module already booted. Modules
    // that fail isEngineModule get no start values and are not recorded.
    if (!isEngineModule(module) || !booted_.insert(module).second) {
        return;
    }
    auto &engine = store_.lastWrites[module];
    // emplace leaves an existing key alone, so a sample frequency put there by load survives. On a
    // little-endian host 48000 (0xBB80) is stored as 80 bb 00 00.
    engine.emplace(sampleFrequencyProperty, wordBytes(48000));
    engine.emplace(masterClockFactorProperty, wordBytes(1));
    engine.emplace(i2sFormatProperty, resetI2sFormat());
    engine.emplace(outputPadsProperty, resetOutputPads());
}

bool SimulatedEngine::hasRoomFor(uint32_t module, const uint8_t *value,
                                 const PropertyDescription &description) const {
    if (!isIndexed(description)) {
        return true;
    }
    const auto values = store_.perIndex.find(module);
    if (values == store_.perIndex.end() || values->second.count(description.property) == 0) {
        return true;
    }
    const auto &indexes = values->second.at(description.property);
    // At 256 kept indexes, a write to one of them still passes, since it replaces a value; a 257th
    // index is refused.
    return indexes.size() < mostIndexesKept ||
           indexes.count(indexOfPayload(description, value)) != 0;
}

void SimulatedEngine::storeIndexed(uint32_t module, uint32_t property, const Bytes &payload) {
    if (const PropertyDescription *description = indexedAt(module, property, payload.size())) {
        store_.perIndex[module][property][indexOfPayload(*description, payload.data())] = payload;
    }
}

void SimulatedEngine::load(const PropertyStore &values) {
    for (const auto &[module, properties] : values.perIndex) {
        for (const auto &[property, indexes] : properties) {
            for (const auto &[index, bytes] : indexes) {
                store_.perIndex[module][property][index] = bytes;
            }
        }
    }
    // Last writes go in after the per-index values, so where both name the same index, the last
    // write wins.
    for (const auto &[module, properties] : values.lastWrites) {
        for (const auto &[property, bytes] : properties) {
            store_.lastWrites[module][property] = bytes;
            storeIndexed(module, property, bytes);
        }
    }
}

Status SimulatedEngine::set(uint32_t module, uint32_t property, const uint8_t *value,
                            uint32_t size) {
    bootOnFirstUse(module);
    const PropertyDescription *description = findProperty(module, property);
    // The size is compared first because hasRoomFor reads the index out of value, which must have
    // the full catalogue size. A property without a description is stored at whatever size it
    // comes.
    if (description != nullptr &&
        (description->size != size || !hasRoomFor(module, value, *description))) {
        return StatusBadParameter;
    }
    const Bytes payload(value, value + size);
    store_.lastWrites[module][property] = payload;
    storeIndexed(module, property, payload);
    // The clock set-up carries the new sample frequency in its second word.
    if (property == clockSetupProperty && size >= 8) {
        // Bytes 4 to 7 are copied unchanged, so the rate keeps the byte order of the payload.
        store_.lastWrites[module][sampleFrequencyProperty].assign(value + 4, value + 8);
    }
    return StatusOk;
}

const Bytes *SimulatedEngine::stored(uint32_t module, uint32_t property, const uint8_t *value,
                                     uint32_t size) const {
    // An indexed property asked for at another size falls through to its last write, whose length
    // then lets get answer StatusBadParameter.
    if (const PropertyDescription *description = indexedAt(module, property, size)) {
        const auto values = store_.perIndex.find(module);
        if (values == store_.perIndex.end() || values->second.count(property) == 0) {
            return nullptr;
        }
        const auto &indexes = values->second.at(property);
        const auto found = indexes.find(indexOfPayload(*description, value));
        return found == indexes.end() ? nullptr : &found->second;
    }
    const auto values = store_.lastWrites.find(module);
    if (values == store_.lastWrites.end() || values->second.count(property) == 0) {
        return nullptr;
    }
    return &values->second.at(property);
}

Status SimulatedEngine::get(uint32_t module, uint32_t property, uint8_t *value, uint32_t size) {
    bootOnFirstUse(module);
    const Bytes *payload = stored(module, property, value, size);
    if (payload == nullptr) {
        return StatusNoCurrentValue;
    }
    if (payload->size() != size) {
        return StatusBadParameter;
    }
    // The copy comes last because stored reads the wanted index from this same buffer.
    std::memcpy(value, payload->data(), size);
    return StatusOk;
}

} // namespace refhost
