// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference host's help: its own options and the library's 58, in aligned
// columns wrapped to the terminal width, and the list of speaker configurations.
#ifndef OUTPORTS_AUDIO_REFHOST_HELP_TEXT_H
#define OUTPORTS_AUDIO_REFHOST_HELP_TEXT_H

#include <cstddef>
#include <ostream>

namespace refhost {

// The width help is wrapped to: the terminal's, else $COLUMNS, else 80.
size_t outputWidth();

void printHelp(std::ostream &out, size_t width);
void printSpeakers(std::ostream &out);

} // namespace refhost

#endif
