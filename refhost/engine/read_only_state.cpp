// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/read_only_state.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "common/text_escape.h"
#include "engine/engine_state_file.h"
#include "engine/state_file_session.h"
#include "files/regular_file.h"

namespace refhost {

PropertyStore readStateFile(const std::string &path) {
    const std::string name = "state file " + quoted(path);
    struct stat status {};
    if (const auto problem = regularFileProblem(path, &status)) {
        throw Refusal(name + ": " + *problem);
    }
    if (status.st_size > largestStateFile) {
        throw Refusal(name + ": larger than any state");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        throw Refusal(name + ": read failed");
    }
    return engineStateFromJson(text.str(), path);
}

} // namespace refhost
