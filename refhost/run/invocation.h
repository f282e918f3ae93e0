// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One run's command line, parsed: the library's options, the host's, and
// which arguments the library took. Every action starts from it.
#ifndef OUTPORTS_AUDIO_REFHOST_INVOCATION_H
#define OUTPORTS_AUDIO_REFHOST_INVOCATION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line_refusals.h"
#include "command_line/host_options.h"
#include "command_line/option_files.h"
#include "engine/engine_choice.h"
#include "outports_audio.h"

namespace refhost {

struct Invocation {
    CommandLine line; // after @FILE expansion
    OutportsAudioOptions options;
    HostSettings host;
    // The library options taken, for the refusals before Apply (refuseBeforeApply).
    std::vector<TakenOption> taken;
    // --record FILE -- COMMAND [ARG...]: the words after the "--" that ends
    // the tool's own arguments, as given; none without such a "--".
    std::optional<std::vector<std::string>> command;
};

// Expands the option files, gives the library every argument first and the
// host what the library does not know (the chaining loop), and checks that
// one action is asked for. Throws Refusal, located in its option file.
Invocation parseInvocation(uint32_t argc, char *argv[]);

// The library options as they reached Parse, each name with its values.
std::vector<std::string> libraryOptionsOf(const Invocation &invocation);

// The engine that host's --backend, --state and --engine ask for.
EngineRequest engineRequestOf(const HostSettings &host);

} // namespace refhost

#endif
