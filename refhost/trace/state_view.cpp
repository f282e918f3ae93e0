// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/state_view.h"

#include "common/text_escape.h"
#include "engine/engine_state_file.h"
#include "files/file_reader.h"
#include "trace/property_trace.h"

namespace refhost {
namespace {

// Read only: no lock and no check that the file could be written, as a run
// that applies needs (StateFileSession); a file asked to be shown must exist.
PropertyStore readStateFile(const std::string &path) {
    return engineStateFromJson(readWholeFile(path, "state file " + quoted(path)), path);
}

} // namespace

void printStateFile(std::ostream &out, const std::string &path, bool json) {
    for (const auto &[module, properties] : readStateFile(path)) {
        for (const auto &[property, payload] : properties) {
            const uint32_t size = static_cast<uint32_t>(payload.size());
            if (json) {
                nlohmann::ordered_json entry = {{"type", "state"}};
                entry.update(propertyValueObject(module, property, size, payload));
                out << entry.dump() << '\n';
            } else {
                out << propertyValueText(module, property, size, payload) << '\n';
            }
        }
    }
}

} // namespace refhost
