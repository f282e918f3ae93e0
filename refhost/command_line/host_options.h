// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference host's own options. They begin with "--", so that they never
// clash with the library's, which begin with a single "-".
#ifndef OUTPORTS_AUDIO_REFHOST_HOST_OPTIONS_H
#define OUTPORTS_AUDIO_REFHOST_HOST_OPTIONS_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "command_line/action_table.h"
#include "common/bytes.h"
#include "common/injected_failure.h"
#include "common/refusal.h"
#include "outports_audio.h"

namespace refhost {

// One --get: a property of the catalogue, and for an indexed one the index
// to read, or every index of its catalogue row when none is given.
struct PropertyRequest {
    uint32_t property;
    bool hasIndex;
    uint32_t index;
};

// One --set: a property of the catalogue and the payload to write, at its
// catalogue size; an indexed one names its own index in the payload.
struct PropertyWrite {
    const PropertyDescription *description;
    Bytes payload;
};

// A host option as the command line gave it: which one, and the index of its
// argument (the option's own, not its value's).
struct GivenHostOption {
    HostOption option;
    uint32_t at;
};

// One --refused: a property the board does not support, in its reads, its
// writes or both; --check-backend skips the checks of those calls.
struct RefusedProperty {
    uint32_t property;
    FailedCalls calls;
};

struct HostSettings {
    int32_t engine = 0;
    bool json = false;
    bool compact = false; // --format compact: text lines of at most compactWidth columns
    HostAction action = HostAction::Apply;
    std::string actionOption; // the option that chose action
    // The first option that asked for another action than action; for a
    // command line that asked for Apply (or one of its modes) and then for
    // an action without the library options, the option that asked for Apply.
    std::string otherAction;
    std::vector<GivenHostOption> given;    // every host option, in command-line order
    std::vector<InjectedFailure> failures; // --fail, in command-line order
    std::string statePath;
    std::string backendPath;   // empty: the built-in simulated engine
    bool backendGiven = false; // --backend, also with '' for the built-in engine
    std::string backendArgument;
    std::string expectPath;             // --expect: the golden trace to compare with
    std::string showStatePath;          // --show-state
    std::vector<PropertyRequest> reads; // --get, in command-line order
    std::vector<PropertyWrite> writes;  // --set, in command-line order
    bool verify = false;                // --verify: read back what Apply wrote
    std::string checkBackendPath;       // --check-backend FILE[:ARGUMENT]
    std::string checkBackendArgument;
    bool probeSizes = false; // --probe-sizes: --check-backend sends payloads of wrong sizes
    std::vector<RefusedProperty> refused; // --refused, in command-line order
    bool verbose = false;                 // --verbose: every finding and call of --check-backend
    // --compare GOLDEN FILE...: the golden trace first, then each file in
    // command-line order.
    std::vector<std::string> comparePaths;
    std::string recordPath; // --record FILE: the recording the command's Applies go to
    bool timing = false;    // --timing: each call and the run with its duration
};

// Where the tool's own arguments end for --record FILE -- COMMAND [ARG...]:
// the index of that "--" in argv, or argc when the command line asks for no
// recording. Only a --record before the first "--" counts, since what follows
// a "--" is the library's; the command after it is neither parsed nor
// expanded, and must not be, since its options are another program's.
uint32_t endOfToolArguments(uint32_t argc, char *const argv[]);

// Takes the host option at args[*index] and moves *index past it and its value
// (the next argument, or the text after "=" in "--engine=1");
// a lone "--" is taken as well (what follows it is the caller's to know).
// After --compare, an argument that is no option is one of its files.
// False, with *index unchanged, when it is none of the host's options; throws
// Refusal when its value is missing or refused.
bool takeHostOption(const std::vector<std::string> &args, uint32_t *index, HostSettings *settings);

// FILE[:ARGUMENT] of the environment's default backend, named by variable in
// messages and checked as --backend's value is; throws Refusal.
void takeDefaultBackend(HostSettings *settings, const std::string &variable,
                        const std::string &value);

// The help of each host option, in the order of its table.
struct HostOptionHelp {
    std::string name;
    std::string usage; // empty: the option takes no value
    std::string description;
};
std::vector<HostOptionHelp> hostOptionHelp();

std::vector<std::string> hostOptionNames();
// The host options whose value is a file: "--state", "--expect", "--compare"
// (its golden file), ...
std::vector<std::string> hostFileOptionNames();
// The host options whose value begins with a property number: "--fail", "--get".
std::vector<std::string> hostPropertyOptionNames();
// The calls of a property that --fail and --refused may name after it:
// "get", "set".
std::vector<std::string> failedCallNames();

// The host options whose value is one of a few words, with the words:
// "--format" with "full" and "compact".
struct HostOptionWords {
    std::string name;
    std::vector<std::string> words;
};
std::vector<HostOptionWords> hostKeywordOptions();

} // namespace refhost

#endif
