// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/invocation.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "actions/default_backend.h"
#include "command_line/usage_messages.h"

namespace refhost {
namespace {

// The chaining loop: the library sees every argument first; what it does not
// know may be one of the host's own options.
std::vector<TakenOption> parseCommandLine(const CommandLine &line, OutportsAudioOptions *options,
                                          HostSettings *host) {
    const std::vector<std::string> &args = line.args;
    std::vector<std::string> texts = args; // the library takes char *argv[]
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    const uint32_t argc = static_cast<uint32_t>(args.size());
    std::vector<TakenOption> taken;
    for (uint32_t i = 1; i < argc;) {
        const uint32_t at = i;
        const Status status = OutportsAudioParseOptions(argc, argv.data(), &i, options);
        if (status == StatusOk) {
            taken.push_back({at, i - at - 1});
            continue;
        }
        // A refused value is reported where it stands, which in an option file
        // may be a line after its option's.
        uint32_t about = i;
        try {
            // After a lone "--" every argument belongs to the library alone.
            if (status == StatusUnknownOption && !line.afterDoubleDash[i] &&
                takeHostOption(args, &i, host)) {
                continue;
            }
            throw status == StatusUnknownOption ? unknownOption(args[i])
                                                : badValue(args, i, &about);
        } catch (const Refusal &error) {
            throw located(error, line.origins[about]);
        }
    }
    return taken;
}

} // namespace

Invocation parseInvocation(uint32_t argc, char *argv[]) {
    Invocation invocation;
    if (OutportsAudioInitOptions(&invocation.options) != StatusOk) {
        throw std::runtime_error("the library could not set up its options");
    }
    // --record's command is the argument vector's tail, which is not expanded.
    const uint32_t toolArguments = endOfToolArguments(argc, argv);
    if (toolArguments < argc) {
        invocation.command = std::vector<std::string>(argv + toolArguments + 1, argv + argc);
    }
    invocation.line = expandCommandLine(toolArguments, argv);
    invocation.taken = parseCommandLine(invocation.line, &invocation.options, &invocation.host);
    refuseAllButOneAction(invocation.host, invocation.line, invocation.taken);
    takeDefaultBackendFrom(std::getenv(defaultBackendVariable), &invocation.host);
    invocation.options.engineIndex = invocation.host.engine;
    return invocation;
}

std::vector<std::string> libraryOptionsOf(const Invocation &invocation) {
    std::vector<std::string> options;
    for (const TakenOption &option : invocation.taken) {
        for (uint32_t k = 0; k <= option.values; ++k) {
            options.push_back(invocation.line.args[option.index + k]);
        }
    }
    return options;
}

EngineRequest engineRequestOf(const HostSettings &host) {
    return {host.backendPath, host.backendArgument, host.statePath, host.engine};
}

} // namespace refhost
