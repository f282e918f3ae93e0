// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool's name and version, as its messages, its usage lines, --version
// and a trace's "madeBy" give them.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_PROGRAM_NAME_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_PROGRAM_NAME_H

#include <string>

namespace refhost {

inline constexpr char programName[] = "outports-audio";

// "1.0.0": the version of the library's header, which the tool shares, since
// both are built from one source tree.
std::string versionText();

} // namespace refhost

#endif
