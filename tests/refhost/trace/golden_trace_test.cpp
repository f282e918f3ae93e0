// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --expect: a run checked against a trace saved earlier with --json.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

// The trace's columns are padded for reading; the tests compare words.
std::vector<std::string> wordLines(const ToolRun &run) {
    std::vector<std::string> lines;
    for (const std::string &line : run.outLines()) {
        lines.push_back(std::regex_replace(line, std::regex(" +"), " "));
    }
    return lines;
}

Args withExpect(const std::string &golden, Args args) {
    args.insert(args.begin(), {"--expect", golden});
    return args;
}

class Golden : public testing::Test {
  protected:
    // Records the golden trace of args, as a user would: --json into a file.
    void record(const Args &args) {
        Args json = args;
        json.insert(json.begin(), "--json");
        const ToolRun run = runTool(json);
        ASSERT_NE(run.exitStatus, 2) << run.err; // a failed Apply makes a golden file too
        writeFile(path, run.out);
    }
    ScratchFolder scratch;
    const std::string path = scratch.path("golden.jsonl");
};

TEST_F(Golden, TheSameRunGivesOneSummaryLine) {
    record({"-SPDIF", "c", "-ltrt", "-Volume", "-6"});
    const ToolRun run = runTool(withExpect(path, {"-SPDIF", "c", "-ltrt", "-Volume", "-6"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.outLines(),
              std::vector<std::string>{"same as \"" + path + "\": 16 calls, result StatusOk (6)"});
    EXPECT_EQ(run.err, "");
}

TEST_F(Golden, AChangedOptionShowsTheFirstDifferingCallAndTheCount) {
    record({"-SPDIF", "c", "-ltrt", "-Volume", "-6"});
    const ToolRun run = runTool(withExpect(path, {"-SPDIF", "c", "-loro", "-Volume", "-5"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> expected = {
        "call 3 differs from \"" + path + "\":",
        " expected: set engine 0 4217 output configuration [24] 21000000 00000000 00000000 "
        "00000000 05000000 02000000 outputMode=0x21 dualMode=stereo bassMode=0 lfe=0 "
        "downmixMode=ltrt speakerConfig=LR -> StatusOk",
        " actual: set engine 0 4217 output configuration [24] 21000000 00000000 00000000 "
        "00000000 04000000 02000000 outputMode=0x21 dualMode=stereo bassMode=0 lfe=0 "
        "downmixMode=loro speakerConfig=LR -> StatusOk",
        "13 of 16 calls differ"};
    EXPECT_EQ(wordLines(run), expected);
}

TEST_F(Golden, AMissingCallCountsAsDiffering) {
    record({"-ltrt", "-MasterClockFactor", "128"});
    const ToolRun run = runTool(withExpect(path, {"-ltrt"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = wordLines(run);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[2], " actual: (no call)");
    EXPECT_EQ(lines[3], "1 of 5 calls differ");
}

TEST_F(Golden, ADifferentResultLineDiffers) {
    record({"-ltrt"});
    std::string text = readFile(path);
    text.replace(text.rfind("\"status\":6,\"statusName\":\"StatusOk\"}\n"), 35,
                 "\"status\":9,\"statusName\":\"StatusBadValue\"}\n");
    writeFile(path, text);
    const ToolRun run = runTool(withExpect(path, {"-ltrt"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> expected = {
        "result differs from \"" + path + "\":", " expected: StatusBadValue (9)",
        " actual: StatusOk (6)", "0 of 4 calls differ, and the result"};
    EXPECT_EQ(wordLines(run), expected);
}

TEST_F(Golden, NamesAndDecodedFieldsAreNotCompared) {
    record({"-SPDIF", "c", "-ltrt"});
    std::string text = readFile(path);
    text = std::regex_replace(text, std::regex("\"propertyName\":\"[^\"]*\""),
                              "\"propertyName\":\"renamed\"");
    text = std::regex_replace(text, std::regex("\"fields\":\\{[^}]*\\}"), "\"fields\":{}");
    writeFile(path, text);
    const ToolRun run = runTool(withExpect(path, {"-SPDIF", "c", "-ltrt"}));
    EXPECT_EQ(run.exitStatus, 0) << run.out;
}

TEST_F(Golden, TheAddressOfTheCoefficientTableIsNotCompared) {
    // The library's table lies wherever the loader put it, a new place each run.
    record({"-CustomDownmix", "1"});
    const ToolRun run = runTool(withExpect(path, {"-CustomDownmix", "1"}));
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const ToolRun other = runTool(withExpect(path, {"-CustomDownmix", "0"}));
    EXPECT_EQ(other.exitStatus, 1) << other.out;
}

TEST_F(Golden, AnApplyFailureThatTheGoldenFileExpectedMatches) {
    record({"--fail", "4193", "-Volume", "0"});
    const ToolRun run = runTool(withExpect(path, {"--fail", "4193", "-Volume", "0"}));
    EXPECT_EQ(run.exitStatus, 0) << run.out;
}

// A call differs by its status alone, and by its size alone: the failed read
// of 4217 (call 2) carries no payload that would differ too.
TEST_F(Golden, EachCallsStatusAndSizeAreCompared) {
    record({"-SPDIF", "c", "-ltrt"});
    const std::string recorded = readFile(path);
    const struct {
        std::string from;
        std::string to;
        std::string differs;
    } cases[] = {
        {"\"status\":6,\"statusName\":\"StatusOk\"", "\"status\":9,\"statusName\":\"StatusOk\"",
         "call 1 differs"},
        {"\"size\":24,\"payload\":\"\"", "\"size\":23,\"payload\":\"\"", "call 2 differs"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.to);
        std::string text = recorded;
        ASSERT_NE(text.find(row.from), std::string::npos) << text;
        text.replace(text.find(row.from), row.from.size(), row.to);
        writeFile(path, text);
        const ToolRun run = runTool(withExpect(path, {"-SPDIF", "c", "-ltrt"}));
        EXPECT_EQ(run.exitStatus, 1) << run.out;
        EXPECT_NE(run.out.find(row.differs), std::string::npos) << run.out;
    }
}

// A state that may be lost matters more than the comparison, and more than
// output lost to a full disk.
TEST_F(Golden, AFailedSaveIsExitStatus3AlsoWhenStandardOutputIsFull) {
    const Args args = {"--backend", failingCloseBackend, "-ltrt"};
    record(args);
    const ToolRun run = runTool(withExpect(path, args));
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    EXPECT_NE(run.out.find("same as "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("close failed with status 9"), std::string::npos) << run.err;
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    const ToolRun full = runTool(withExpect(path, args), {}, "/dev/full");
    EXPECT_EQ(full.exitStatus, 3) << full.err;
    EXPECT_NE(full.err.find("write error"), std::string::npos) << full.err;
}

TEST(GoldenDamage, IsAUsageErrorNamingTheLine) {
    const std::string call =
        "{\"type\":\"call\",\"direction\":\"set\",\"module\":27,\"property\":4200,\"size\":4,"
        "\"payload\":\"03000000\",\"status\":6}\n";
    const std::string result = "{\"type\":\"result\",\"status\":6}\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {call + "{\"type\":\n" + result, "2: not valid JSON"},
        {call + "[1]\n" + result, "2: not a JSON object"},
        {"\n" + std::regex_replace(call, std::regex("03000000"), "030000") + result,
         "2: \"payload\" does not hold \"size\" bytes"},
        {std::regex_replace(call, std::regex("03000000"), "0x000000") + result,
         "1: \"payload\" is not a text of hex byte pairs"},
        {std::regex_replace(call, std::regex("\"set\""), "\"put\"") + result,
         "1: \"direction\" is neither \"set\" nor \"get\""},
        {std::regex_replace(call, std::regex("27"), "-27") + result,
         "1: \"module\" is not a 32-bit unsigned number"},
        {call + "{\"type\":\"note\"}\n" + result, "2: \"type\" is neither \"call\" nor \"result\""},
        {call, "2: no result line"},
        {result + call, "2: nothing may follow the result line"},
        // A plain parse takes these without a word, or fails as if the run differed.
        {call + "{\"type\":\"result\",\"status\":" + std::string(401, '6') + "}\n",
         "2: the number 66666666666666666666... (401 digits) is out of range"},
        {call + "{\"type\":\"result\",\"status\":6,\"status\":0}\n",
         "2: the key \"status\" is given twice"},
        {call + std::string("{\"type\":\"result\",\"status\":6}\0garbage\n", 34),
         "2: a NUL byte, which no JSON text holds"},
    };
    ScratchFolder scratch;
    const std::string path = scratch.path("golden.jsonl");
    for (const auto &[text, where] : cases) {
        writeFile(path, text);
        const ToolRun run = runTool({"--expect", path, "-ltrt"});
        EXPECT_EQ(run.exitStatus, 2) << text;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "outports-audio: " + path + ":" + where + "\n");
    }
    const ToolRun missing = runTool({"--expect", scratch.path("none.jsonl"), "-ltrt"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.out, "");
}

} // namespace
