// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/state_view.h"

#include "engine/read_only_state.h"
#include "trace/property_trace.h"

namespace refhost {
namespace {

// Prints the contents of a state file, one entry per stored payload. printStateFile reads the
// whole file into a store, walks its last writes by module and property, and hands each payload to
// printStoredValue, which formats it as text or as a JSON object.
void printStoredValue(std::ostream &out, uint32_t module, uint32_t property, const Bytes &payload,
                      bool json) {
    const uint32_t size = static_cast<uint32_t>(payload.size());
    if (json) {
        nlohmann::ordered_json entry = {{"type", "state"}};
        // Added after "type", which therefore stays the first member of the ordered object.
        entry.update(propertyValueObject(module, property, size, payload));
        out << entry.dump() << '\n';
    } else {
        out << propertyValueText(module, property, size, payload) << '\n';
    }
}

} // namespace

void printStateFile(std::ostream &out, const std::string &path, bool json) {
    const PropertyStore store = readStateFile(path);
    for (const auto &[module, properties] : store.lastWrites) {
        for (const auto &[property, lastWrite] : properties) {
            // A property kept per index shows every index; its last write is one of them.
            const auto indexed = store.perIndex.find(module);
            // The count test guards the at() below, which throws for a property without per-index
            // values.
            if (indexed != store.perIndex.end() && indexed->second.count(property) != 0) {
                for (const auto &[index, payload] : indexed->second.at(property)) {
                    printStoredValue(out, module, property, payload, json);
                }
            } else {
                printStoredValue(out, module, property, lastWrite, json);
            }
        }
    }
}

} // namespace refhost
