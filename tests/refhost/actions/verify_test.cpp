// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --verify: what Apply wrote is read back, marked in the trace, and each value
// that differs is named field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

const Args applied = {"--verify", "-SPDIF", "c", "-Mute", "5", "1", "-Volume", "-6"};

size_t countOf(const std::vector<std::string> &lines, const std::string &part) {
    size_t count = 0;
    for (const std::string &line : lines) {
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(Verify, ReadsBackEveryValueWrittenOnEitherEngine) {
    const ScratchFolder folder;
    for (const Args &engine :
         {Args{}, Args{"--backend", std::string(simulatedBackend) + ":" + folder.path("s.json")}}) {
        SCOPED_TRACE(engine.empty() ? "built-in" : "backend");
        const ToolRun text = runTool(joined(engine, applied));
        EXPECT_EQ(text.exitStatus, 0) << text.err;
        // 4200, 4217, GPIO 5 and the twelve channels, each read once.
        const std::vector<std::string> lines = text.outLines();
        EXPECT_EQ(countOf(lines, "-> StatusOk  (verify)"), 15u) << text.out;
        EXPECT_EQ(countOf(lines, "channel=7 gain=0x08000000(-6.0206dB)  -> StatusOk  (verify)"),
                  1u);
        EXPECT_EQ(lines.back(), "verify: 15 read back the same, 0 differing, 0 not answered");

        const ToolRun jsonRun = runTool(joined(engine, joined({"--json"}, applied)));
        EXPECT_EQ(jsonRun.exitStatus, 0);
        size_t verifyReads = 0;
        for (const std::string &line : jsonRun.outLines()) {
            const json object = json::parse(line);
            verifyReads += object.value("verify", false) ? 1 : 0;
        }
        EXPECT_EQ(verifyReads, 15u);
        EXPECT_EQ(json::parse(jsonRun.outLines().back()),
                  json::parse(R"({"type":"verify","same":15,"differing":0,"notAnswered":0})"));
    }
}

// The forgetful backend answers every read but 4217's with zeros.
TEST(Verify, NamesEachFieldThatReadsBackOtherwise) {
    const Args forgetful = {"--backend", forgetfulBackend, "--verify", "-KaraokeMode",
                            "mix",       "-Mute",          "5",        "0"};
    const ToolRun text = runTool(forgetful);
    EXPECT_EQ(text.exitStatus, 1);
    const std::vector<std::string> lines = text.outLines();
    EXPECT_EQ(countOf(lines, "verify: engine 0 4212 karaoke mode differs: karaokeMode written mix, "
                             "read novocal"),
              1u)
        << text.out;
    // Only the GPIO number differs; the level was 0 anyway.
    EXPECT_EQ(
        countOf(lines, "verify: GPIO module 2 4001 GPIO gpio=5 differs: gpio written 5, read 0"),
        1u)
        << text.out;
    // It answers 4217 with StatusNoCurrentValue, always.
    EXPECT_EQ(lines.back(), "verify: 0 read back the same, 3 differing, 1 not answered");

    const ToolRun jsonRun = runTool(joined({"--json"}, forgetful));
    EXPECT_EQ(jsonRun.exitStatus, 1);
    bool found = false;
    for (const std::string &line : jsonRun.outLines()) {
        const json object = json::parse(line);
        if (object["type"] == "verifyDifference" && object["property"] == 4212) {
            found = true;
            EXPECT_EQ(object["written"], "03000000");
            EXPECT_EQ(object["read"], "00000000");
            EXPECT_EQ(object["fields"], json::parse(R"([{"name":"karaokeMode","written":3,"read":0,
                          "expectedValue":3,"actualValue":0,"expectedText":"mix",
                          "actualText":"novocal","withinTolerance":false,"difference":-3,
                          "offBy":"-3"}])"));
        }
    }
    EXPECT_TRUE(found) << jsonRun.out;
}

// A difference in bytes that no field holds is the whole payload, in hex;
// an indexed value names its index in JSON.
TEST(Verify, BytesOutsideEveryFieldDifferAsTheWholePayload) {
    const Args marking = {"--backend", checkMarkingReservedBackend, "--verify", "-ltrt"};
    const ToolRun text = runTool(marking);
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(countOf(text.outLines(),
                      "verify: engine 0 4217 output configuration differs: payload written "
                      "030000000000000000000000000000000500000002000000, read "
                      "030000000000000000000000000000800500000002000000"),
              1u)
        << text.out;

    const ToolRun jsonRun =
        runTool({"--json", "--backend", forgetfulBackend, "--verify", "-Mute", "5", "0"});
    size_t gpioDifferences = 0;
    for (const std::string &line : jsonRun.outLines()) {
        const json object = json::parse(line);
        if (object["type"] == "verifyDifference" && object["property"] == 4001) {
            ++gpioDifferences;
            EXPECT_EQ(object["index"], 5) << line;
        }
    }
    EXPECT_EQ(gpioDifferences, 1u) << jsonRun.out;
}

// A read that the engine does not answer is listed, and no failure.
TEST(Verify, AReadNotAnsweredIsListedButNoFailure) {
    const ToolRun run = runTool({"--backend", writeOnlyBackend, "--verify", "-Mute", "5", "1"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_EQ(countOf(lines, "verify: GPIO module 2 4001 GPIO gpio=5 not read back: "
                             "StatusBadParameter"),
              1u)
        << run.out;
    EXPECT_EQ(lines.back(), "verify: 0 read back the same, 0 differing, 3 not answered");
}

// What the engine holds is what it took last: a GPIO that -Mute and then
// -RouteAudio set is compared with -RouteAudio's level, and read back once.
// A write that the engine refused is not read back: the check test engine
// refuses every volume, and Apply stops at the first.
TEST(Verify, ComparesWithTheLastWriteTheEngineTook) {
    const ToolRun twice = runTool({"--verify", "-Mute", "5", "1", "-RouteAudio", "5", "0"});
    EXPECT_EQ(twice.exitStatus, 0) << twice.out;
    EXPECT_EQ(countOf(twice.outLines(), "gpio=5 level=0  -> StatusOk  (verify)"), 1u) << twice.out;
    EXPECT_EQ(twice.outLines().back(), "verify: 3 read back the same, 0 differing, 0 not answered");

    const ToolRun refused = runTool(
        {"--backend", checkRefusingVolumeBackend, "--verify", "-Mute", "5", "1", "-Volume", "-6"});
    EXPECT_EQ(refused.exitStatus, 1) << refused.out;
    EXPECT_EQ(countOf(refused.outLines(), "4193  volume"), 1u) << refused.out; // the refused write
    // The failure is Apply's last call, not a read of --verify after it.
    EXPECT_EQ(refused.errLines(), std::vector<std::string>{
                                      "outports-audio: apply failed: property 4193 (volume) "
                                      "answered status 9 (backend \"check test engine\\x1b[2J\")"});
    EXPECT_EQ(refused.outLines().back(),
              "verify: 3 read back the same, 0 differing, 0 not answered");
}

// A write that --fail answered never reached the engine: it is not read
// back, so the engine's older value is no difference.
TEST(Verify, AWriteThatFailAnsweredIsNotReadBack) {
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    ASSERT_EQ(runTool({"--state", state, "-ChannelVolume", "3", "-12"}).exitStatus, 0);
    const ToolRun run = runTool(
        {"--state", state, "--fail", "4193:set=Ok", "--verify", "-ChannelVolume", "3", "-6"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_EQ(countOf(lines, "4193  volume"), 1u) << run.out; // the injected write only
    // 4200 alone: the engine holds an output configuration already.
    EXPECT_EQ(lines.back(), "verify: 1 read back the same, 0 differing, 0 not answered");
}

} // namespace
