// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The value that a write goes to, and the last write to each value: what
// --verify reads back after Apply, and what the checks of --check-backend
// read back and restore.
#ifndef OUTPORTS_AUDIO_REFHOST_LAST_WRITES_H
#define OUTPORTS_AUDIO_REFHOST_LAST_WRITES_H

#include <cstdint>
#include <vector>

#include "trace/property_trace.h"

namespace refhost {

// One value that an engine keeps: a property of one module, and for a
// property whose payload names its own index (a channel, a GPIO, a pin), the
// index.
struct WrittenValue {
    uint32_t module;
    uint32_t property;
    uint32_t index; // 0 for a property with one value
};

// The value write goes to. A payload of another size than the catalogue's,
// or of a property that the catalogue does not know, names no index.
WrittenValue writtenValueOf(const PropertyCall &write);

// What tells two writes to one property apart: nothing, or the index that
// their payloads name.
enum class ValuesOf { EachProperty, EachIndex };

// The last write to each value, whatever the engine answered it, in the
// order of the first write to each; reads are left out.
std::vector<PropertyCall> lastWrites(const std::vector<PropertyCall> &calls, ValuesOf values);

} // namespace refhost

#endif
