// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "state_view.h"

#include <cerrno>

#include <sys/stat.h>

#include "engine_state_file.h"
#include "property_trace.h"

namespace refhost {

void printStateFile(std::ostream &out, const std::string &path, bool json) {
    // Loading treats a missing file as a fresh engine; a file asked to be
    // shown must be there.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        throw StateFileError("state file \"" + path + "\": no such file");
    }
    for (const auto &[module, properties] : loadEngineState(path)) {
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
