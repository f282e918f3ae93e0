// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --expect on a command line that adds, drops or reorders a call: the
// comparison shows exactly that call, with the stage and options behind it,
// never every call after it as differing.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/output_lines.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

const Args line = {"-SPDIF", "c", "-ltrt", "-Volume", "-6"};
// Same words as the line above plus one option at the end, so the two runs differ by the single
// call that -Mute adds.
const Args withMute = {"-SPDIF", "c", "-ltrt", "-Volume", "-6", "-Mute", "5", "1"};
// The payload is two 32-bit little-endian words: 05000000 decodes to gpio=5 and 01000000 to
// level=1.
const std::string muteCall = "set GPIO module 2 4001 GPIO [8] 05000000 01000000 gpio=5 level=1 "
                             "-> StatusOk stage 20 by -Mute";

// Each test first calls record(), which writes the golden file, then expect(), which runs the tool
// against it. Both share path, so a test may rewrite the file between the two calls.
class AlignedExpect : public testing::Test {
  protected:
    // The golden file is the unedited --json output of a successful run. A failed ASSERT here
    // returns from this helper only; the test body still goes on.
    void record(const Args &args) {
        Args json = args;
        json.insert(json.begin(), "--json");
        const ToolRun run = runTool(json);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        writeFile(path, run.out);
    }
    ToolRun expect(const Args &args, bool json = false) {
        Args all = args;
        all.insert(all.begin(), {"--expect", path});
        if (json) {
            all.insert(all.begin(), "--json");
        }
        return runTool(all);
    }
    ScratchFolder scratch;
    // Initialised from scratch, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::string path = scratch.path("golden.jsonl");
};

TEST_F(AlignedExpect, AnAddedOptionShowsExactlyTheInsertedCall) {
    record(line);
    const ToolRun run = expect(withMute);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const std::vector<std::string> expected = {
        "call 5 inserted, not in \"" + path + "\":", " actual: " + muteCall,
        "what made the run differs from \"" + path + "\" (not counted as a difference):",
        " libraryOptions: expected -SPDIF c -ltrt -Volume -6, actual -SPDIF c -ltrt -Volume -6 "
        "-Mute 5 1",
        "1 inserted, 0 removed, 0 moved, 0 changed of 17 calls"};
    EXPECT_EQ(wordLines(run.out), expected);
}

TEST_F(AlignedExpect, ADroppedOptionShowsExactlyTheRemovedCall) {
    record(withMute);
    const ToolRun run = expect(line);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const std::vector<std::string> lines = wordLines(run.out);
    // ASSERT rather than EXPECT, because the indexing below would read past the end of a shorter
    // vector.
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], "call 5 of \"" + path + "\" removed:");
    EXPECT_EQ(lines[1], " expected: " + muteCall);
    // The run itself makes only 16 calls; the total of 17 includes the removed one.
    EXPECT_EQ(lines[4], "0 inserted, 1 removed, 0 moved, 0 changed of 17 calls");
}

TEST_F(AlignedExpect, WithJsonEachDifferingCallHasItsKind) {
    record(line);
    const std::vector<json> lines = jsonLines(expect(withMute, true).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "callDiffers");
    EXPECT_EQ(lines[0]["kind"], "inserted");
    EXPECT_EQ(lines[0]["call"], 5);
    // An inserted call has no counterpart in the golden file, so its expected side is null.
    EXPECT_EQ(lines[0]["expected"], nullptr);
    EXPECT_EQ(lines[0]["actual"]["property"], 4001);
    EXPECT_EQ(lines[0]["actual"]["stage"], 20);
    EXPECT_EQ(lines[0]["actual"]["givenBy"], json::parse(R"(["-Mute"])"));
    EXPECT_EQ(lines[1]["type"], "madeByDiffers");
    const json summary = lines[2];
    EXPECT_EQ(summary["type"], "comparison");
    EXPECT_EQ(summary["same"], false);
    EXPECT_EQ(summary["calls"], 17);
    // The differing command line is reported through madeByDiffers and does not add to this count.
    EXPECT_EQ(summary["differingCalls"], 1);
    EXPECT_EQ(summary["inserted"], 1);
    EXPECT_EQ(summary["removed"], 0);
    EXPECT_EQ(summary["moved"], 0);
    EXPECT_EQ(summary["changed"], 0);
    EXPECT_EQ(summary["resultDiffers"], false);
    EXPECT_EQ(summary["madeByDiffers"], true);
}

// A golden file whose calls a hand reordered: the call is moved, and the
// calls between its two places are the same.
TEST_F(AlignedExpect, AReorderedCallIsMoved) {
    record(line);
    // Wraps the file's text as a run's output, only to reuse outLines() for splitting it.
    std::vector<std::string> lines = ToolRun{0, readFile(path), ""}.outLines();
    // 16 calls and the closing result line. Index 3 is therefore call 4, counted from 1.
    ASSERT_EQ(lines.size(), 17u);
    ASSERT_NE(lines[3].find("\"property\":4176"), std::string::npos) << lines[3];
    const std::string sampleFrequency = lines[3];
    lines.erase(lines.begin() + 3);
    // After the erase 16 lines remain; inserting before the last puts the call at index 15, which
    // is call 16, and keeps the result line at the end.
    lines.insert(lines.end() - 1, sampleFrequency);
    std::string text;
    for (const std::string &each : lines) {
        text += each + '\n';
    }
    writeFile(path, text);
    const ToolRun run = expect(line);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const std::vector<std::string> shown = wordLines(run.out);
    ASSERT_EQ(shown.size(), 4u) << run.out;
    // The first number is the call's place in the run, the second its place in the golden file.
    EXPECT_EQ(shown[0], "call 4 moved from call 16 of \"" + path + "\":");
    EXPECT_NE(shown[1].find(" 4176 sample frequency [4] "), std::string::npos) << shown[1];
    // The searched text is 22 characters long, so finding it at size - 22 means that the line ends
    // with it.
    EXPECT_EQ(shown[1].find("stage 3 on every Apply"), shown[1].size() - 22) << shown[1];
    EXPECT_EQ(shown[3], "0 inserted, 0 removed, 1 moved, 0 changed of 16 calls");
}

// The summary's members are never the reassuring ones when a part differs.
TEST_F(AlignedExpect, OnlyAResultOrOnlyWhatMadeTheFileDiffering) {
    record(line);
    const std::string recorded = readFile(path);
    // The pattern needs the result type right before the status, so the calls' own statuses stay
    // as recorded.
    writeFile(path, std::regex_replace(recorded, std::regex("\"type\":\"result\",\"status\":6"),
                                       "\"type\":\"result\",\"status\":9"));
    const ToolRun result = expect(line, true);
    EXPECT_EQ(result.exitStatus, 1);
    const json resultSummary = jsonLines(result.out).back();
    EXPECT_EQ(resultSummary["same"], false);
    EXPECT_EQ(resultSummary["differingCalls"], 0);
    EXPECT_EQ(resultSummary["resultDiffers"], true);

    // Undoes the edited result, so that the next run differs from the file by its command line
    // alone.
    writeFile(path, recorded);
    const ToolRun madeBy =
        expect({"--fail", "4178=StatusOk", "-SPDIF", "c", "-ltrt", "-Volume", "-6"}, true);
    // A different command line with equal calls and result still counts as a match: exit status 0
    // and same is true.
    EXPECT_EQ(madeBy.exitStatus, 0) << madeBy.out;
    const std::vector<json> lines = jsonLines(madeBy.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["differences"][0]["name"], "fail");
    EXPECT_EQ(lines[0]["differences"][0]["actualValue"], json::parse(R"(["4178=StatusOk"])"));
    EXPECT_EQ(lines[1]["same"], true);
    EXPECT_EQ(lines[1]["madeByDiffers"], true);
}

} // namespace
