// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/read_only_state.h"

#include "common/text_escape.h"
#include "engine/engine_state_file.h"
#include "files/file_reader.h"

namespace refhost {

PropertyStore readStateFile(const std::string &path) {
    // The whole text is read before parsing starts; path goes to the parser too, so that its
    // errors can name the file.
    return engineStateFromJson(readWholeFile(path, "state file " + quoted(path)), path,
                               StateUse::Read);
}

} // namespace refhost
