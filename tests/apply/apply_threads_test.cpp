// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Different records are independent: several threads, each with its own
// record and its own engine, run Init, Parse of the full command line and
// Apply at the same time, and each ends exactly as a run on its own does.
// Built with ThreadSanitizer (the tsan preset), a shared write would show.
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_engine.h"
#include "support/full_command_line.h"

namespace outports_audio_test {
namespace {

// A few threads keep the test cheap under qemu-user and ThreadSanitizer; the
// rounds give the runs many chances to overlap.
constexpr unsigned threadCount = 4;
constexpr unsigned roundCount = 25;

struct RunResult {
    Status init = 0;
    Status parse = 0; // StatusOk, or the first refusal
    Status apply = 0;
    OutportsAudioOptions record;
    std::vector<std::string> trace;
};

// A host's whole road for one engine, through the public API alone.
void runOnce(int32_t engineIndex, RunResult &result) {
    memset(&result.record, 0, sizeof result.record); // padding compares as 0
    result.init = OutportsAudioInitOptions(&result.record);
    result.record.engineIndex = engineIndex;
    std::vector<char *> argv;
    for (const char *arg : fullCommandLine) {
        argv.push_back(const_cast<char *>(arg));
    }
    const auto argc = static_cast<uint32_t>(argv.size());
    result.parse = StatusOk;
    for (uint32_t index = 0; index < argc && result.parse == StatusOk;) {
        result.parse = OutportsAudioParseOptions(argc, argv.data(), &index, &result.record);
    }
    FakeEngine engine;
    answerFullCommandLine(engine);
    result.apply = OutportsAudioApplyOptions(&engine.access(), &result.record);
    result.trace = engine.trace();
}

int32_t engineOf(unsigned thread) {
    return static_cast<int32_t>(thread % 2); // two engines, as on a typical board
}

void expectSameRun(const RunResult &expected, const RunResult &actual) {
    EXPECT_EQ(actual.init, expected.init);
    EXPECT_EQ(actual.parse, expected.parse);
    EXPECT_EQ(actual.apply, expected.apply);
    EXPECT_EQ(memcmp(&actual.record, &expected.record, sizeof actual.record), 0);
    EXPECT_EQ(actual.trace, expected.trace);
}

TEST(ApplyThreads, RecordsOfDifferentThreadsAreIndependent) {
    RunResult alone[2];
    for (int32_t engine = 0; engine < 2; ++engine) {
        runOnce(engine, alone[engine]);
        ASSERT_EQ(alone[engine].parse, StatusOk);
        ASSERT_EQ(alone[engine].apply, StatusOk);
    }

    std::vector<std::vector<RunResult>> results(threadCount, std::vector<RunResult>(roundCount));
    std::atomic<unsigned> ready{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &ready, &results] {
            ready.fetch_add(1);
            while (ready.load() < threadCount) {
                std::this_thread::yield(); // start together
            }
            for (RunResult &result : results[t]) {
                runOnce(engineOf(t), result);
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }

    for (unsigned t = 0; t < threadCount; ++t) {
        for (unsigned round = 0; round < roundCount; ++round) {
            SCOPED_TRACE("thread " + std::to_string(t) + ", round " + std::to_string(round));
            expectSameRun(alone[engineOf(t)], results[t][round]);
        }
    }
}

} // namespace
} // namespace outports_audio_test
