// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --expect: a run checked against a trace saved earlier with --json.
//
// What a user sees of it, and where each is held:
// - the same run prints one line, "same as FILE: N calls, result ..." and
//   exits 0 .......................................... TheSameRunGivesOneSummaryLine
// - every call that is not the same is shown, expected above actual, with
//   the fields that differ, and the summary counts each kind; exit 1
//   ....... AChangedOptionShowsTheDifferingCallWithTheFieldThatDiffers,
//           EveryDifferingCallIsShown, ADifferenceInThePadsNamesTheField,
//           AMissingCallIsRemoved, aligned_expect_test.cpp
// - calls are compared by direction, module, property, size, payload and
//   status, in text and in JSON ...... EveryComparedMemberOfACallDecidesTheComparison,
//                                      EachCallsStatusAndSizeAreCompared
// - a result that differs is shown and counted ....... ADifferentResultLineDiffers,
//   aligned_expect_test.cpp (OnlyAResultOrOnlyWhatMadeTheFileDiffering)
// - what made the run is shown when it differs, and is no difference
//   ...................... WhatMadeTheFileIsShownWhenItDiffersButIsNoDifference
// - injected and interrupted are compared only where the file says them
//   .......... InjectedIsComparedOnlyWhenTheFileHasIt, InterruptedIsComparedOnlyWhenTheFileHasIt
// - names, decoded fields and the coefficient table's address are not compared
//   ..... NamesAndDecodedFieldsAreNotCompared, TheAddressOfTheCoefficientTableIsNotCompared
// - with --json the comparison is JSON Lines ........ WithJsonTheComparisonIsJsonLines
// - a damaged file is a usage error naming its line, exit 2
//   ...................... GoldenDamage, input_schema_test.cpp (GoldenSchema)
// - a failed save is exit 3, also with standard output full
//   ...................... AFailedSaveIsExitStatus3AlsoWhenStandardOutputIsFull
// - texts from the file reach the output escaped ..... escaping_test.cpp
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "backend_files.h"
#include "harness/output_lines.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// args comes by value, so the caller's list stays as it was. {"-ltrt"} becomes --expect, the
// golden path, -ltrt.
Args withExpect(const std::string &golden, Args args) {
    args.insert(args.begin(), {"--expect", golden});
    return args;
}

// gtest builds a new fixture for each test, so no test sees another's golden file. scratch must
// stay declared before path: members are initialised in order of declaration, and path is computed
// from scratch.
class Golden : public testing::Test {
  protected:
    // Records the golden trace of args, as a user would: --json into a file.
    void record(const Args &args) {
        Args json = args;
        json.insert(json.begin(), "--json");
        const ToolRun run = runTool(json);
        // Exit status 2 is a usage error, which leaves no trace worth saving. The assertion
        // returns from record before the file is written, but does not end the calling test.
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
    // A backend's trace, which goes out call by call, gives way to the comparison too.
    const Args onBackend = {"--backend", checkBackend, "-ltrt"};
    record(onBackend);
    const ToolRun backendRun = runTool(withExpect(path, onBackend));
    EXPECT_EQ(backendRun.outLines(),
              std::vector<std::string>{"same as \"" + path + "\": 4 calls, result StatusOk (6)"});
}

TEST_F(Golden, AChangedOptionShowsTheDifferingCallWithTheFieldThatDiffers) {
    record({"-SPDIF", "c", "-ltrt"});
    const ToolRun run = runTool(withExpect(path, {"-SPDIF", "c", "-loro"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> expected = {
        "call 3 changed from \"" + path + "\":",
        " expected: set engine 0 4217 output configuration [24] 21000000 00000000 00000000 "
        "00000000 05000000 02000000 outputMode=0x21 dualMode=stereo bassMode=0 lfe=0 "
        "downmixMode=ltrt speakerConfig=LR -> StatusOk stage 2 by -SPDIF -ltrt",
        " actual: set engine 0 4217 output configuration [24] 21000000 00000000 00000000 "
        "00000000 04000000 02000000 outputMode=0x21 dualMode=stereo bassMode=0 lfe=0 "
        "downmixMode=loro speakerConfig=LR -> StatusOk stage 2 by -SPDIF -loro",
        " downmixMode: expected ltrt, actual loro",
        "what made the run differs from \"" + path + "\" (not counted as a difference):",
        " libraryOptions: expected -SPDIF c -ltrt, actual -SPDIF c -loro",
        "0 inserted, 0 removed, 0 moved, 1 changed of 4 calls"};
    EXPECT_EQ(wordLines(run.out), expected);
}

TEST_F(Golden, EveryDifferingCallIsShown) {
    record({"-Volume", "-6"});
    const ToolRun run = runTool(withExpect(path, {"-Volume", "-7"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = wordLines(run.out);
    size_t calls = 0;
    size_t gains = 0;
    for (const std::string &line : lines) {
        calls += std::regex_match(line, std::regex("call [0-9]+ changed from .*")) ? 1 : 0;
        gains +=
            line == " gain: expected 0x08000000(-6.0206dB), actual 0x07208F82(-7.0240dB)" ? 1 : 0;
    }
    EXPECT_EQ(calls, 12u) << run.out;
    EXPECT_EQ(gains, 12u) << run.out;
    EXPECT_EQ(lines.back(), "0 inserted, 0 removed, 0 moved, 12 changed of 16 calls");
}

TEST_F(Golden, ADifferenceInThePadsNamesTheField) {
    // The nine bytes of 4181 group badly by four; the field says which pads.
    record({"-DataPads", "1"});
    const ToolRun run = runTool(withExpect(path, {"-DataPads", "0"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = wordLines(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[3], " i2sPads: expected 0101010101, actual 0000000000");
}

TEST_F(Golden, AMissingCallIsRemoved) {
    record({"-ltrt", "-MasterClockFactor", "128"});
    const ToolRun run = runTool(withExpect(path, {"-ltrt"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = wordLines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], "call 5 of \"" + path + "\" removed:");
    EXPECT_EQ(lines[1], " expected: set engine 0 4179 master-clock factor [4] 00000000 "
                        "masterClockFactor=0 -> StatusOk stage 12 by -MasterClockFactor");
    EXPECT_EQ(lines[4], "0 inserted, 1 removed, 0 moved, 0 changed of 5 calls");
}

TEST_F(Golden, ADifferentResultLineDiffers) {
    record({"-ltrt"});
    std::string text = readFile(path);
    text = std::regex_replace(text, std::regex("\"status\":6,\"statusName\":\"StatusOk\",\"opt"),
                              "\"status\":9,\"statusName\":\"StatusBadValue\",\"opt");
    writeFile(path, text);
    const ToolRun run = runTool(withExpect(path, {"-ltrt"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> expected = {
        "result differs from \"" + path + "\":", " expected: StatusBadValue (9)",
        " actual: StatusOk (6)",
        "0 inserted, 0 removed, 0 moved, 0 changed of 4 calls; the result differs"};
    EXPECT_EQ(wordLines(run.out), expected);
}

TEST_F(Golden, WhatMadeTheFileIsShownWhenItDiffersButIsNoDifference) {
    record({"--engine", "0", "-ltrt"});
    // The options as they reached Parse: an option file gives the same ones.
    writeFile(scratch.path("options"), "-ltrt\n");
    const ToolRun same = runTool(withExpect(path, {"@" + scratch.path("options")}));
    EXPECT_EQ(same.exitStatus, 0) << same.out;
    EXPECT_EQ(wordLines(same.out).size(), 1u) << same.out;

    std::string text = readFile(path);
    // A member that only the file has, as a later version may add, is shown too.
    text = std::regex_replace(text, std::regex("\"tool\":\"[^\"]*\""),
                              "\"tool\":\"older\",\"board\":\"box-7\"");
    writeFile(path, text);
    const ToolRun other = runTool(withExpect(path, {"--fail", "4178=StatusOk", "-ltrt"}));
    EXPECT_EQ(other.exitStatus, 0) << other.out;
    const std::vector<std::string> lines = wordLines(other.out);
    ASSERT_EQ(lines.size(), 5u) << other.out;
    EXPECT_EQ(lines[1], " fail: expected (none), actual 4178=StatusOk");
    EXPECT_EQ(lines[2].rfind(" tool: expected older, actual outports-audio ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], " board: expected box-7, actual (none)");
    EXPECT_EQ(lines[4].rfind("same as ", 0), 0u);
}

TEST_F(Golden, InjectedIsComparedOnlyWhenTheFileHasIt) {
    // An injected StatusOk looks like the engine's answer but sent nothing.
    record({"--fail", "4212:set=StatusOk", "-KaraokeMode", "mix"});
    const ToolRun run = runTool(withExpect(path, {"-KaraokeMode", "mix"}));
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = wordLines(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[3], " injected: expected injected, actual not injected");
    // A file made before answers were marked says nothing of injection.
    writeFile(path,
              std::regex_replace(readFile(path), std::regex(",\"injected\":(true|false)"), ""));
    EXPECT_EQ(runTool(withExpect(path, {"-KaraokeMode", "mix"})).exitStatus, 0);
}

// A trace marks "interrupted" only on a call that the tool answered after a
// signal; a golden file that has the member is compared on it, true or false.
TEST_F(Golden, InterruptedIsComparedOnlyWhenTheFileHasIt) {
    const Args volume = {"-Volume", "-6"};
    record(volume);
    const std::string recorded = readFile(path);
    ASSERT_EQ(recorded.find("\"interrupted\""), std::string::npos) << recorded;
    const auto marked = [&recorded](const std::string &call, bool interrupted) {
        std::string text;
        for (const std::string &line : ToolRun{0, recorded, ""}.outLines()) {
            json object = json::parse(line);
            if (object["type"] == "call" && object["call"] == json::parse(call)) {
                object["interrupted"] = interrupted;
            }
            text += object.dump() + "\n";
        }
        return text;
    };
    writeFile(path, marked("16", true));
    const ToolRun differing = runTool(withExpect(path, volume));
    EXPECT_EQ(differing.exitStatus, 1) << differing.out;
    const std::vector<std::string> lines = wordLines(differing.out);
    ASSERT_GE(lines.size(), 4u) << differing.out;
    EXPECT_EQ(lines[0], "call 16 changed from \"" + path + "\":");
    EXPECT_EQ(lines[3], " interrupted: expected interrupted, actual not interrupted");
    writeFile(path, marked("16", false));
    EXPECT_EQ(runTool(withExpect(path, volume)).exitStatus, 0);
}

TEST_F(Golden, AFileMadeBeforeItsProvenanceStillCompares) {
    record({"-SPDIF", "c", "-Volume", "-6"});
    std::string text = readFile(path);
    for (const char *added :
         {",\"injected\":(true|false)", ",\"stage\":[0-9]+", ",\"everyApply\":(true|false)",
          ",\"givenBy\":\\[[^\\]]*\\]", ",\"optionsWithoutCalls\":\\[[^\\]]*\\]",
          ",\"madeBy\":\\{[^}]*\\}"}) {
        text = std::regex_replace(text, std::regex(added), "");
    }
    writeFile(path, text);
    const ToolRun run = runTool(withExpect(path, {"-SPDIF", "c", "-Volume", "-6"}));
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(wordLines(run.out).size(), 1u) << run.out;
}

TEST_F(Golden, WithJsonTheComparisonIsJsonLines) {
    record({"-SPDIF", "c", "-ltrt"});
    const ToolRun run = runTool({"--json", "--expect", path, "-SPDIF", "c", "-loro"});
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = run.outLines();
    ASSERT_EQ(lines.size(), 3u) << run.out;
    const json call = json::parse(lines[0]);
    EXPECT_EQ(call["type"], "callDiffers");
    EXPECT_EQ(call["kind"], "changed");
    EXPECT_EQ(call["call"], 3);
    EXPECT_EQ(call["expected"]["givenBy"], json::parse(R"(["-SPDIF","-ltrt"])"));
    EXPECT_EQ(call["actual"]["givenBy"], json::parse(R"(["-SPDIF","-loro"])"));
    EXPECT_EQ(call["expected"]["fields"]["downmixMode"], 5);
    EXPECT_EQ(call["actual"]["fields"]["downmixMode"], 4);
    EXPECT_EQ(call["actual"]["fields"]["downmixModeName"], "loro");
    EXPECT_EQ(call["differences"], json::parse(R"([{"name":"downmixMode","expected":"ltrt",
        "actual":"loro","expectedValue":5,"actualValue":4,"expectedText":"ltrt",
        "actualText":"loro","withinTolerance":false,"difference":-1,"offBy":"-1"}])"));
    EXPECT_EQ(json::parse(lines[1])["type"], "madeByDiffers");
    const json summary = json::parse(lines[2]);
    EXPECT_EQ(summary["type"], "comparison");
    EXPECT_EQ(summary["same"], false);
    EXPECT_EQ(summary["calls"], 4);
    EXPECT_EQ(summary["differingCalls"], 1);
    EXPECT_EQ(summary["changed"], 1);
    EXPECT_EQ(summary["resultDiffers"], false);
    EXPECT_EQ(summary["madeByDiffers"], true);
}

// The payload, not its decoding, decides whether calls are equal. Renaming a property or changing
// how its fields are decoded therefore leaves saved golden files usable.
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
    // The library's table lies wherever the loader put it, a new place each
    // run; the JSON trace does not show it, so two runs are the same text.
    record({"-CustomDownmix", "1"});
    EXPECT_EQ(runTool({"--json", "-CustomDownmix", "1"}).out, readFile(path));
    const ToolRun run = runTool(withExpect(path, {"-CustomDownmix", "1"}));
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    // Leaving the address out must not hide a real change: another value for the option still has
    // to differ.
    const ToolRun other = runTool(withExpect(path, {"-CustomDownmix", "0"}));
    EXPECT_EQ(other.exitStatus, 1) << other.out;
}

// The exit status tells whether the run matched the file, not whether Apply succeeded. A failure
// that was recorded and happens again gives 0.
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
         "call 1 changed"},
        {"\"size\":24,\"payload\":\"\"", "\"size\":23,\"payload\":\"\"", "call 2 changed"},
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

// Every member of a call that the comparison reads decides it: a golden call
// of another direction, engine, property, payload or status is never the same
// call, in text or in JSON.
TEST_F(Golden, EveryComparedMemberOfACallDecidesTheComparison) {
    const Args args = {"-SPDIF", "c", "-ltrt"};
    record(args);
    const std::vector<std::string> recorded = linesOf(readFile(path));
    ASSERT_GE(recorded.size(), 3u);
    ASSERT_EQ(json::parse(recorded[2])["property"], 4217) << recorded[2];
    const struct {
        const char *member;
        json value;
    } cases[] = {
        {"direction", "get"}, {"module", 0x11B}, // engine 1
        {"property", 4199},   {"payload", "220000000000000000000000000000000500000002000000"},
        {"status", 9},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.member);
        json call = json::parse(recorded[2]);
        call[row.member] = row.value;
        std::string text;
        for (size_t i = 0; i < recorded.size(); ++i) {
            text += (i == 2 ? call.dump() : recorded[i]) + "\n";
        }
        writeFile(path, text);
        const ToolRun run = runTool(withExpect(path, args));
        EXPECT_EQ(run.exitStatus, 1) << run.out;
        EXPECT_EQ(run.out.find("same as "), std::string::npos) << run.out;
        Args withJson = withExpect(path, args);
        withJson.insert(withJson.begin(), "--json");
        const ToolRun jsonRun = runTool(withJson);
        EXPECT_EQ(jsonRun.exitStatus, 1) << jsonRun.out;
        ASSERT_FALSE(jsonRun.outLines().empty());
        const json summary = json::parse(jsonRun.outLines().back());
        EXPECT_EQ(summary["same"], false) << jsonRun.out;
        EXPECT_GE(summary["differingCalls"], 1) << jsonRun.out;
    }
}

// A state that may be lost matters more than the comparison, and more than
// output lost to a full disk.
TEST_F(Golden, AFailedSaveIsExitStatus3AlsoWhenStandardOutputIsFull) {
    const Args args = {"--backend", failingCloseBackend, "-ltrt"};
    // This run itself exits with 3, which record accepts since it refuses only 2.
    record(args);
    const ToolRun run = runTool(withExpect(path, args));
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    EXPECT_NE(run.out.find("same as "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("close failed with status 9"), std::string::npos) << run.err;
    // The checks above have already run by now, so skipping gives up only the part that needs a
    // full device.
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
         "2: /payload: 3 bytes, where /size is 4"},
        {std::regex_replace(call, std::regex("03000000"), "0x000000") + result,
         "1: /payload: expected a text of hex byte pairs"},
        {std::regex_replace(call, std::regex("\"set\""), "\"put\"") + result,
         "1: /direction: expected \"set\" or \"get\""},
        {std::regex_replace(call, std::regex("27"), "-27") + result,
         "1: /module: expected a whole number from 0 to 4294967295"},
        {call + "{\"type\":\"note\"}\n" + result, "2: /type: expected \"call\" or \"result\""},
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
