// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/property_read.h"

namespace refhost {

// Turns a catalogue description into getProperty calls: indexesToRead lists the indexes, and
// readProperty makes one call for each index it is given, with one buffer carrying the index in
// and the value out.
PropertyRead readProperty(const OutportsAudioPropertyAccess &access, uint32_t module,
                          const PropertyDescription &description, uint32_t index) {
    Bytes buffer(description.size, 0);
    if (isIndexed(description)) {
        placeIndex(description, index, buffer.data());
    }
    const Status status = access.getProperty(access.context, module, description.property,
                                             buffer.data(), description.size);
    return {status, status == StatusOk ? buffer : Bytes()};
}

std::vector<uint32_t> indexesToRead(const PropertyDescription &description) {
    if (!isIndexed(description)) {
        return {0};
    }
    std::vector<uint32_t> indexes;
    // With first 1 and count 3 this gives 1, 2, 3; a count of 0 gives an empty list.
    for (uint32_t i = 0; i < description.index.count; ++i) {
        indexes.push_back(description.index.first + i);
    }
    return indexes;
}

} // namespace refhost
