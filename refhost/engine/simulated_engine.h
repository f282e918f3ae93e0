// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The simulated audio system behind the reference host: an in-memory property
// store per module that answers the library's property calls the way a freshly
// booted engine would, so that a command line can be rehearsed without a board.
#ifndef OUTPORTS_AUDIO_REFHOST_SIMULATED_ENGINE_H
#define OUTPORTS_AUDIO_REFHOST_SIMULATED_ENGINE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "catalog/property_catalog.h"
#include "common/bytes.h"
#include "outports_audio.h"

namespace refhost {

// Payloads by module id, then property id.
using ModuleValues = std::map<uint32_t, std::map<uint32_t, Bytes>>;
// Payloads by module id, property id, then the index that the payload names.
using IndexedValues = std::map<uint32_t, std::map<uint32_t, std::map<uint32_t, Bytes>>>;

// What the engine holds: the last write of each property, and for a property
// whose payload names its own index (isIndexed) also one value per index, as
// an engine keeps one volume per channel.
struct PropertyStore {
    ModuleValues lastWrites;
    IndexedValues perIndex;

    bool operator==(const PropertyStore &other) const {
        return lastWrites == other.lastWrites && perIndex == other.perIndex;
    }
};

// A board has so many channels, GPIOs and pins: the engine keeps at most this
// many indexes of one property, so that its state file has a bound.
constexpr size_t mostIndexesKept = 256;

class SimulatedEngine {
  public:
    // Every engine starts freshly booted when it is first addressed: no output
    // configuration yet (4217 answers StatusNoCurrentValue), 48000 Hz,
    // master-clock factor 1 (256 x fs), the I2S format and output pads of a
    // board after reset.
    SimulatedEngine() = default;

    // Stored values replace those of the start state, property by property.
    // The last write of an indexed property is its index's value too, so a
    // store that holds only last writes loads as the engine that made them.
    void load(const PropertyStore &values);
    const PropertyStore &values() const { return store_; }

    // A write stores the payload, for an indexed property also as the value of
    // the index it names. A property the host knows takes only its own size,
    // and an indexed one no index beyond mostIndexesKept others: anything else
    // is refused with StatusBadParameter and nothing is stored.
    // Writing the clock set-up also changes the current sample frequency, as
    // the real engine does, so that later reads of 4176 see the new rate.
    Status set(uint32_t module, uint32_t property, const uint8_t *value, uint32_t size);
    // A read copies the stored payload; a read of an indexed property at its
    // size copies the value of the index that the buffer names on entry.
    // Nothing stored: StatusNoCurrentValue; a size other than the stored one:
    // StatusBadParameter; nothing is written into the buffer in either case.
    Status get(uint32_t module, uint32_t property, uint8_t *value, uint32_t size);

  private:
    void bootOnFirstUse(uint32_t module);
    void storeIndexed(uint32_t module, uint32_t property, const Bytes &payload);
    // False when value names a new index of a property that holds mostIndexesKept.
    bool hasRoomFor(uint32_t module, const uint8_t *value,
                    const PropertyDescription &description) const;
    // What a read of size bytes into value finds; null when nothing.
    const Bytes *stored(uint32_t module, uint32_t property, const uint8_t *value,
                        uint32_t size) const;

    PropertyStore store_;
    std::set<uint32_t> booted_;
};

} // namespace refhost

#endif
