// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The simulated audio system behind the reference host: an in-memory property
// store per module that answers the library's property calls the way a freshly
// booted engine would, so that a command line can be rehearsed without a board.
#ifndef OUTPORTS_AUDIO_REFHOST_SIMULATED_ENGINE_H
#define OUTPORTS_AUDIO_REFHOST_SIMULATED_ENGINE_H

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "catalog/property_catalog.h"
#include "common/bytes.h"
#include "outports_audio.h"

namespace refhost {

// Stored values: module id, then property id, then the payload as it was written.
using PropertyStore = std::map<uint32_t, std::map<uint32_t, Bytes>>;

class SimulatedEngine {
  public:
    // Every engine starts freshly booted when it is first addressed: no output
    // configuration yet (4217 answers StatusNoCurrentValue), 48000 Hz,
    // master-clock factor 1 (256 x fs), the I2S format and output pads of a
    // board after reset.
    SimulatedEngine() = default;

    // Stored values replace those of the start state, property by property.
    void load(const PropertyStore &values);
    const PropertyStore &values() const { return store_; }

    // A write stores the payload. Writing the clock set-up also changes the
    // current sample frequency, as the real engine does, so that later reads of
    // 4176 see the new rate.
    Status set(uint32_t module, uint32_t property, const uint8_t *value, uint32_t size);
    // A read copies the stored payload. Nothing stored: StatusNoCurrentValue;
    // a size other than the stored one: StatusBadParameter; nothing is written
    // into the buffer in either case.
    Status get(uint32_t module, uint32_t property, uint8_t *value, uint32_t size);

  private:
    void bootOnFirstUse(uint32_t module);

    PropertyStore store_;
    std::set<uint32_t> booted_;
};

} // namespace refhost

#endif
