// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the trace and --expect show of a call beside its traffic: an injected
// read carries no payload, and a changed call that moved names its place in
// the golden file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/run_tool.h"

namespace {

using nlohmann::json;

// A read that --fail answered read nothing, whatever the status: the trace
// shows no bytes, as for a failed read.
TEST(InjectedRead, CarriesNoPayloadInTheTrace) {
    const ToolRun run = runTool({"--json", "--fail", "4176:get=StatusOk", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    size_t reads = 0;
    for (const std::string &line : run.outLines()) {
        const json call = json::parse(line);
        if (call["type"] == "call" && call["property"] == 4176) {
            ++reads;
            EXPECT_EQ(call["injected"], true) << line;
            EXPECT_EQ(call["payload"], "") << line;
            EXPECT_EQ(call["fields"], json::object()) << line;
        }
    }
    EXPECT_GE(reads, 1u) << run.out;
}

// A changed call whose place differs from the golden file's says both.
TEST(ChangedCall, NamesItsPlaceInTheGoldenFileWhenItMoved) {
    ScratchFolder scratch;
    const std::string path = scratch.path("golden.jsonl");
    const ToolRun golden = runTool({"--json", "-ltrt", "-Volume", "-6"});
    ASSERT_EQ(golden.exitStatus, 0) << golden.err;
    writeFile(path, golden.out);
    const ToolRun run =
        runTool({"--expect", path, "-ltrt", "-MasterClockFactor", "128", "-Volume", "-7"});
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    size_t moved = 0;
    for (const std::string &line : run.outLines()) {
        const size_t from = line.find(" changed from call ");
        if (line.rfind("call ", 0) == 0 && from != std::string::npos) {
            const size_t actual = std::stoul(line.substr(5));
            const size_t expected = std::stoul(line.substr(from + 19));
            EXPECT_EQ(actual, expected + 1) << line;
            EXPECT_NE(line.find(" of \"" + path + "\":"), std::string::npos) << line;
            ++moved;
        }
    }
    EXPECT_GE(moved, 1u) << run.out;
}

} // namespace
