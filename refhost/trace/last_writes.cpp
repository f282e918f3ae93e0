// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/last_writes.h"

#include <algorithm>

#include "catalog/property_catalog.h"

namespace refhost {
namespace {

// Reduces a recorded list of calls to one write per value, with sameValue deciding which writes
// count as the same. Module and property must match, and with EachIndex so must the index that
// writtenValueOf takes from each payload.
bool sameValue(const PropertyCall &one, const PropertyCall &other, ValuesOf values) {
    if (one.module != other.module || one.property != other.property) {
        return false;
    }
    return values == ValuesOf::EachProperty ||
           writtenValueOf(one).index == writtenValueOf(other).index;
}

} // namespace

WrittenValue writtenValueOf(const PropertyCall &write) {
    const PropertyDescription *description = findProperty(write.module, write.property);
    // The size is compared before indexOfPayload gets the bare pointer, which carries no length of
    // its own.
    const bool indexed = description != nullptr && isIndexed(*description) &&
                         write.payload.size() == description->size;
    return {write.module, write.property,
            indexed ? indexOfPayload(*description, write.payload.data()) : 0};
}

std::vector<PropertyCall> lastWrites(const std::vector<PropertyCall> &calls, ValuesOf values) {
    std::vector<PropertyCall> writes;
    for (const PropertyCall &call : calls) {
        if (!call.isWrite) {
            continue;
        }
        const auto kept =
            std::find_if(writes.begin(), writes.end(),
                         [&](const PropertyCall &write) { return sameValue(write, call, values); });
        // A later write replaces the kept one in its slot: writes A=1, B=2, A=3 give A=3, B=2.
        if (kept == writes.end()) {
            writes.push_back(call);
        } else {
            *kept = call;
        }
    }
    return writes;
}

} // namespace refhost
