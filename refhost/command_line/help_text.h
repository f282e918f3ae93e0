// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference host's help: its own options and the library's 58, in aligned
// columns wrapped to the terminal width, and the list of speaker configurations.
#ifndef OUTPORTS_AUDIO_REFHOST_HELP_TEXT_H
#define OUTPORTS_AUDIO_REFHOST_HELP_TEXT_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "outports_audio.h"

namespace refhost {

// The width of help when neither $COLUMNS nor the terminal gives one.
constexpr size_t fallbackWidth = 80;

// The width help is wrapped to: $COLUMNS, else the terminal's, else
// fallbackWidth.
size_t outputWidth();

// The option's usage text; for an option that takes values but has no usage
// text ("-MutePCM"), one "<value>" per value.
std::string usageOf(const OptionDescription &option);

// "usage: NAME USAGE" and the indented description of a library option, to
// follow a message about it; empty for a name the library does not have.
std::vector<std::string> usageLines(const std::string &name);

void printHelp(std::ostream &out, size_t width);
// One line per configuration; as JSON Lines, {"name": ..., "code": ...}.
void printSpeakers(std::ostream &out, bool json);

} // namespace refhost

#endif
