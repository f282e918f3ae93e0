// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A command line that gives each option once, complete ProLogic
// IIx and mix-mode groups included, the engine that answers it, and the calls
// it produces: every stage from 1 to 30 in order.
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_FULL_COMMAND_LINE_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_FULL_COMMAND_LINE_H

#include <string>
#include <vector>

#include "support/fake_engine.h"

namespace outports_audio_test {

extern const std::vector<const char *> fullCommandLine;
extern const std::vector<std::string> fullCommandLineCalls;

// The write of 4217 when its read writes nothing (it answered
// StatusNoCurrentValue): every field from the record, bytes 13 to 15 zero.
extern const std::string unreadConfigurationWrite;

void answerFullCommandLine(FakeEngine &engine);

} // namespace outports_audio_test

#endif
