// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool's own reads of an engine (--get, --dump, --verify): a property of
// the catalogue at its catalogue size, with the index of an indexed one placed
// in the buffer before the read, as outports_audio_backend.h tells backends.
#ifndef OUTPORTS_AUDIO_REFHOST_PROPERTY_READ_H
#define OUTPORTS_AUDIO_REFHOST_PROPERTY_READ_H

#include <cstdint>
#include <vector>

#include "catalog/property_catalog.h"
#include "common/bytes.h"
#include "outports_audio.h"

namespace refhost {

struct PropertyRead {
    Status status;
    Bytes payload; // what the engine filled in; empty unless StatusOk
};

// Reads description's property on module. The buffer holds zeros on entry,
// and for an indexed property index in its index field; index is not looked
// at for any other.
PropertyRead readProperty(const OutportsAudioPropertyAccess &access, uint32_t module,
                          const PropertyDescription &description, uint32_t index = 0);

// The indexes a read of every value of description's property goes through:
// those of its catalogue row for an indexed property, else the one read.
std::vector<uint32_t> indexesToRead(const PropertyDescription &description);

} // namespace refhost

#endif
