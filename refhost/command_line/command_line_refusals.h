// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the host refuses once the whole command line has parsed and before
// Apply, so that a mistake the library would only find while sending, or
// would let through, leaves the engine untouched.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMAND_LINE_REFUSALS_H
#define OUTPORTS_AUDIO_REFHOST_COMMAND_LINE_REFUSALS_H

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/host_options.h"
#include "command_line/option_files.h"
#include "outports_audio.h"

namespace refhost {

// A library option the parser accepted: its position and the values it took.
struct TakenOption {
    uint32_t index;
    uint32_t values;
};

// "-Mute: value "abc" is not a number" for the first of the values after the
// option at args[index] that its conversion reports as no number ("-BassMode:
// value "-1" is not an unsigned number" for a negative one where the value is
// unsigned); empty when every value converts. *at, when given, becomes the
// index of that value in args.
std::string notANumber(const std::vector<std::string> &args, uint32_t index, uint32_t values,
                       uint32_t *at = nullptr);

// One action per command line, and only the host options it takes (the
// action table's row): "--help", then "--version", win over any other option
// wherever they stand; any two other actions are refused, naming both, and so
// is an action without the library options that is given one (its first,
// taken[0]). Then the first host option that the action does not take is
// refused, naming both ("--fail cannot be used with --check-backend"), after
// the origin of that option ("FILE:LINE: " in an option file). Throws Refusal.
void refuseAllButOneAction(const HostSettings &host, const CommandLine &line,
                           const std::vector<TakenOption> &taken);

// Throws Refusal for the first value that is no number (after the origin
// of that value, "FILE:LINE: " for a line of an option file), else for a
// partly given group.
void refuseBeforeApply(const CommandLine &line, const std::vector<TakenOption> &taken,
                       const OutportsAudioOptions &options);

} // namespace refhost

#endif
