// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Records for Apply, built the way a host builds them, and the expected call
// traces they are compared with.
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_COMMAND_LINE_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_COMMAND_LINE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "outports_audio.h"

namespace outports_audio_test {

// Init on zeroed storage (so that padding goes out as 0), engineIndex, then
// Parse over the arguments; any refused argument fails the calling test.
OutportsAudioOptions parsedOptions(const std::vector<const char *> &args, int32_t engine = 0);

// Expected calls as tables write them, turned into FakeEngine::trace() form.
// Payload bytes may be grouped with spaces. The 4211 payload holds an
// address, so tables write it as "{customDownmix}": channel assignment 35,
// zero padding, then the record's own coefficient address.
std::vector<std::string> expectedTrace(const std::vector<std::string> &rows,
                                       const OutportsAudioOptions &options);

// The three calls every Apply opens with when no option of stages 2 and 3 is
// given and the engine answers its reads with StatusOk. A function, so that
// the tables built from it at start-up find it built.
const std::vector<std::string> &openingCalls();

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string> &then);

} // namespace outports_audio_test

#endif
