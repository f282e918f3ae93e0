// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The full command line: its calls in stage order, and a fault injected at
// every one of them.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/command_line.h"
#include "support/fake_engine.h"
#include "support/full_command_line.h"

namespace outports_audio_test {
namespace {

TEST(ApplyFullCommandLine, SendsEveryStageInOrder) {
    OutportsAudioOptions options = parsedOptions(fullCommandLine);
    FakeEngine engine;
    answerFullCommandLine(engine);

    EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), StatusOk);
    EXPECT_EQ(engine.trace(), expectedTrace(fullCommandLineCalls, options));
}

enum class FaultMode { OnlyThisCall, ThisCallOnwards };

struct Outcome {
    std::vector<std::string> calls;
    Status result;
};

bool startsWith(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The calls whose failure does not end Apply. The record gives all five I2S
// members, so the fallback after a failed read of 4199 sends what the merge
// would have sent; the pads' write overwrites all nine bytes, so the failed
// read of 4181 changes nothing either.
bool failureGoesOn(const std::string &call, Status injected) {
    return startsWith(call, "set 0x1B 4178 ") || call == "get 0x1B 4199 8" ||
           call == "get 0x1B 4181 9" ||
           (call == "get 0x1B 4217 24" && injected == StatusNoCurrentValue);
}

// What call k failing does to the full command line's Apply.
Outcome expectedOutcome(size_t k, FaultMode mode, Status injected) {
    std::vector<std::string> calls = fullCommandLineCalls;
    if (k > calls.size()) {
        return Outcome{calls, StatusOk};
    }
    const std::string failing = calls[k - 1];
    if (!failureGoesOn(failing, injected)) {
        calls.resize(k);
        return Outcome{calls, injected};
    }
    if (failing == "get 0x1B 4217 24") {
        calls[k] = unreadConfigurationWrite; // an engine without configuration gets it all
    }
    if (mode == FaultMode::OnlyThisCall) {
        return Outcome{calls, StatusOk};
    }
    calls.resize(k + 1); // the next call fails too, and every call is checked or the result
    return Outcome{calls, injected};
}

TEST(ApplyFullCommandLine, FaultAtEveryCallEndsApplyOrTakesItsDocumentedPath) {
    const Status injectedStatuses[] = {StatusBadValue, StatusNoCurrentValue, 0x80000001u};
    const FaultMode modes[] = {FaultMode::OnlyThisCall, FaultMode::ThisCallOnwards};
    for (const Status injected : injectedStatuses) {
        for (const FaultMode mode : modes) {
            for (size_t k = 1; k <= fullCommandLineCalls.size() + 1; ++k) {
                SCOPED_TRACE(testing::Message()
                             << "status " << injected << ", call " << k
                             << (mode == FaultMode::OnlyThisCall ? " alone" : " onwards"));
                OutportsAudioOptions options = parsedOptions(fullCommandLine);
                FakeEngine engine;
                answerFullCommandLine(engine);
                if (mode == FaultMode::OnlyThisCall) {
                    engine.failCall(k, injected);
                } else {
                    engine.failFromCall(k, injected);
                }
                const Outcome expected = expectedOutcome(k, mode, injected);

                EXPECT_EQ(OutportsAudioApplyOptions(&engine.access(), &options), expected.result);
                EXPECT_EQ(engine.trace(), expectedTrace(expected.calls, options));
            }
        }
    }
}

} // namespace
} // namespace outports_audio_test
