// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The messages of a refused command line, as the reference host prints them
// on standard error.
#ifndef OUTPORTS_AUDIO_REFHOST_USAGE_MESSAGES_H
#define OUTPORTS_AUDIO_REFHOST_USAGE_MESSAGES_H

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/host_options.h"

namespace refhost {

// text is neither the library's option nor the host's (or a host option after
// "--"): the names it may have meant, and where to look; for "-h" and "-V",
// the host options they stand for elsewhere; for an option and its values in
// one argument ("-sf 48000", one line of an option file), a hint to split it.
Refusal unknownOption(const std::string &text);

// "did you mean "a"?" or, for several, one line each; nothing for none.
std::vector<std::string> didYouMean(const std::vector<std::string> &nearest);

// The library refused the option at args[index]: a value is missing, is no
// number, or was refused; with the option's usage lines, the value it was
// when the option takes several, and the nearest keywords for a keyword.
// *about becomes the index of the argument the message is about: the
// refused value, or the option itself when its values are missing or the
// value at fault cannot be told.
Refusal badValue(const std::vector<std::string> &args, uint32_t index, uint32_t *about);

} // namespace refhost

#endif
