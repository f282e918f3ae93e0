// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --record, which runs a host under the recorder, and --compare, which audits
// recordings and --json traces against a golden trace: the docs' example host
// (tests/recorder) recorded on the simulated engine compares the same as the
// tool's own trace of its line, and one changed option shows as exactly that.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "backend_files.h"
#include "harness/output_lines.h"
#include "harness/run_tool.h"
#include "record_paths.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

const Args line = {"-SPDIF", "c", "-ltrt", "-Volume", "-6"};
const Args withMute = {"-SPDIF", "c", "-ltrt", "-Volume", "-6", "-Mute", "5", "1"};
const Args louder = {"-SPDIF", "c", "-ltrt", "-Volume", "-5"};

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Whether SIGPIPE and SIGXFSZ, which the tool ignores for itself, are
// ignored in a /proc/PID/status text.
std::string outputSignalsIgnored(const std::string &status) {
    const size_t at = status.find("SigIgn:");
    if (at == std::string::npos) {
        return "no SigIgn line";
    }
    const unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
    const auto ignored = [mask](int signal) { return (mask >> (signal - 1) & 1) != 0; };
    return std::string("SIGPIPE ") + (ignored(SIGPIPE) ? "ignored" : "default") + ", SIGXFSZ " +
           (ignored(SIGXFSZ) ? "ignored" : "default");
}

// Every line of a trace with its "apply" member set, as a recording names
// the Apply of each line; the result line dropped when incomplete.
std::string asApply(const std::string &trace, const std::string &name, bool complete = true) {
    std::string text;
    for (json object : jsonLines(trace)) {
        if (object["type"] == "result" && !complete) {
            continue;
        }
        object["apply"] = name;
        text += object.dump() + "\n";
    }
    return text;
}

class RecordCompare : public testing::Test {
  protected:
    // The tool's --json trace of a line.
    std::string traceOf(const Args &args, const Args &more = {}) {
        const ToolRun run = runTool(joined(joined({"--json"}, more), args));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return run.out;
    }
    std::string saved(const std::string &name, const std::string &text) {
        writeFile(folder.path(name), text);
        return folder.path(name);
    }
    // The example host's run of a line under --record, into recording.
    ToolRun recordHost(const Args &args, const Args &environment = {}) {
        return runTestSeamsTool(
            joined({"--record", recording, "--", exampleHost, "--module", simulatedBackend}, args),
            environment);
    }
    ToolRun compare(const Args &files, bool json = false) {
        return runTool(
            joined(json ? Args{"--json", "--compare", golden} : Args{"--compare", golden}, files));
    }
    void SetUp() override { writeFile(golden, traceOf(line)); }

    ScratchFolder folder;
    const std::string golden = folder.path("golden.jsonl");
    const std::string recording = folder.path("r.jsonl");
};

// Refused before anything runs: exit 2 and the reason. The shipped tool
// preloads the installed recorder, which a build tree does not have.
TEST_F(RecordCompare, RecordRefusesWhatItCannotRun) {
    struct Case {
        Args args;
        bool shippedTool;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--record", recording}, false, "--record: no \"--\" before the command"},
        {{"--record", recording, "--"}, false, "--record: no command after \"--\""},
        {{"--record", "", "--", "true"}, false, "--record: value \"\" refused"},
        {{"--record", recording, "--engine", "1", "--", "true"},
         false,
         "--engine cannot be used with --record"},
        {{"--json", "--record", recording, "--", "true"},
         false,
         "--json cannot be used with --record"},
        {{"--record", recording, "--", "true"}, true, "is missing"},
    };
    for (const Case &each : cases) {
        const ToolRun run = each.shippedTool ? runTool(each.args) : runTestSeamsTool(each.args, {});
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        ASSERT_FALSE(run.errLines().empty());
        EXPECT_TRUE(contains(run.errLines()[0], each.message)) << run.errLines()[0];
    }
}

// The command becomes the process: its status, its output, its arguments as
// given (an "@" is not an option file, a "--" not the tool's), env(1)'s 126
// and 127 when it cannot be run, the recorder ahead of a preload that was
// there, and the signals that the tool ignores for itself (SIGPIPE) as the
// caller left them.
TEST_F(RecordCompare, RecordRunsTheCommandAsGiven) {
    if (toolRunsUnderAnEmulator()) {
        GTEST_SKIP() << "the command is the build machine's, the tool the target's";
    }
    if (recorderNeedsSanitizedHost) {
        GTEST_SKIP() << "the sanitized recorder cannot be preloaded into a system program";
    }
    const std::string notExecutable = saved("plain", "not a program\n");
    struct Case {
        Args command;
        Args environment;
        int exitStatus;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"sh", "-c", "exit 7"}, {}, 7, ""},
        {{"echo", "@" + golden, "--", "--json"}, {}, 0, "@" + golden + " -- --json\n"},
        {{"printenv", "OUTPORTS_AUDIO_RECORD"}, {}, 0, recording + "\n"},
        {{"printenv", "LD_PRELOAD"}, {"LD_PRELOAD="}, 0, std::string(testRecorder) + "\n"},
        {{"printenv", "LD_PRELOAD"},
         {"LD_PRELOAD=" + std::string(simulatedBackend)},
         0,
         std::string(testRecorder) + " " + simulatedBackend + "\n"},
        {{folder.path("no-such-program")}, {}, 127, ""},
        {{notExecutable}, {}, 126, ""},
    };
    for (const Case &each : cases) {
        const ToolRun run =
            runTestSeamsTool(joined({"--record", recording, "--"}, each.command), each.environment);
        EXPECT_EQ(run.exitStatus, each.exitStatus) << each.command[0] << "\n" << run.err;
        EXPECT_EQ(run.out, each.out) << each.command[0];
        EXPECT_EQ(run.err.empty(), each.exitStatus < 126) << run.err;
    }
    // The host may change its folder before it applies: the file stays
    // where the caller named it.
    const ToolRun relative =
        runTestSeamsTool({"--record", "r%p.jsonl", "--", "printenv", "OUTPORTS_AUDIO_RECORD"}, {});
    EXPECT_EQ(relative.out, std::filesystem::current_path().string() + "/r%p.jsonl\n");
    const ToolRun signals =
        runTestSeamsTool({"--record", recording, "--", "cat", "/proc/self/status"}, {});
    EXPECT_EQ(outputSignalsIgnored(signals.out),
              outputSignalsIgnored(readFile("/proc/self/status")));
}

// What the example host sends is what the tool's trace of the same line
// holds; one option added to the host is one inserted call, one changed
// value one changed call.
TEST_F(RecordCompare, ARecordedHostComparesWithTheToolsTrace) {
    if (toolRunsUnderAnEmulator()) {
        GTEST_SKIP() << "--record execs the host natively";
    }
    struct Case {
        Args host;
        int exitStatus;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {line, 0, "same as \"" + golden + "\": 16 calls, result StatusOk (6)"},
        {withMute, 1, "1 inserted, 0 removed, 0 moved, 0 changed of 17 calls"},
        {louder, 1, "0 inserted, 0 removed, 0 moved, 12 changed of 16 calls"},
    };
    for (const Case &each : cases) {
        std::remove(recording.c_str());
        const ToolRun host = recordHost(joined({"--quiet"}, each.host));
        ASSERT_EQ(host.exitStatus, 0) << host.err;
        const ToolRun run = compare({recording});
        EXPECT_EQ(run.exitStatus, each.exitStatus) << run.out << run.err;
        ASSERT_FALSE(run.outLines().empty()) << run.err;
        EXPECT_EQ(run.outLines().back(), each.summary) << run.out;
    }
    std::remove(recording.c_str());
    ASSERT_EQ(recordHost(joined({"--quiet"}, withMute)).exitStatus, 0);
    const std::vector<std::string> shown = wordLines(compare({recording}).out);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "call 5 inserted, not in \"" + golden + "\":");
    // The recording says nothing of stages: they follow from its options.
    EXPECT_EQ(shown[1], " actual: set GPIO module 2 4001 GPIO [8] 05000000 01000000 gpio=5 "
                        "level=1 -> StatusOk stage 20 by -Mute");
}

// The host's exit status is the command's, and a host that applies twice
// leaves two Applies, each compared.
TEST_F(RecordCompare, EachApplyOfARecordedHostIsCompared) {
    if (toolRunsUnderAnEmulator()) {
        GTEST_SKIP() << "--record execs the host natively";
    }
    const ToolRun failing = recordHost({"--quiet", "-Volume", "x"});
    EXPECT_EQ(failing.exitStatus, 1);
    std::remove(recording.c_str());
    ASSERT_EQ(recordHost(joined({"--quiet", "--rounds", "2"}, line)).exitStatus, 0);
    const ToolRun run = compare({recording, recording});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.outLines(), (std::vector<std::string>{"\"" + recording + "\": same, 2 Applies",
                                                        "\"" + recording + "\": same, 2 Applies"}));
}

// Two threads that apply at once, one to engine 0 and one to engine 1: their
// lines interleave in one file, each whole, and each Apply compares with the
// golden trace of its own engine.
TEST_F(RecordCompare, TheAppliesOfTwoThreadsCompareEachWithItsEngine) {
    if (toolRunsUnderAnEmulator()) {
        GTEST_SKIP() << "--record execs the host natively";
    }
    ASSERT_EQ(recordHost(joined({"--quiet", "--threads"}, line)).exitStatus, 0);
    const std::string engine1 = saved("engine1.jsonl", traceOf(line, {"--engine", "1"}));
    for (const std::string &each : {golden, engine1}) {
        const ToolRun run = runTool({"--compare", each, recording, recording});
        EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
        ASSERT_FALSE(run.outLines().empty()) << run.err;
        EXPECT_TRUE(contains(run.outLines()[0], "differs in 1 of 2 Applies: Apply "))
            << run.outLines()[0];
    }
}

// Files made by hand from the tool's traces, as a fleet sends them in.
TEST_F(RecordCompare, CompareTellsEachFileAndApplyApart) {
    const std::string same = saved("same.jsonl", traceOf(line));
    const std::string inserted = saved("inserted.jsonl", traceOf(withMute));
    const std::string verified = saved("verified.jsonl", traceOf(line, {"--verify"}));
    const std::string applies =
        saved("applies.jsonl", asApply(traceOf(line), "9-1") + asApply(traceOf(withMute), "9-2") +
                                   asApply(traceOf(line), "9-3", false));
    struct Case {
        Args files;
        int exitStatus;
        std::vector<std::string> firstLines;
    };
    const std::string s = "1 inserted, 0 removed, 0 moved, 0 changed of 17 calls";
    const std::vector<Case> cases = {
        {{same}, 0, {"same as \"" + golden + "\": 16 calls, result StatusOk (6)"}},
        {{verified}, 0, {"same as \"" + golden + "\": 16 calls, result StatusOk (6)"}},
        {{inserted}, 1, {"call 5 inserted, not in \"" + golden + "\":"}},
        {{same, inserted, verified},
         1,
         {"\"" + same + "\": same", "\"" + inserted + "\": differs: " + s,
          "\"" + verified + "\": same", ""}},
        {{applies, same},
         1,
         {"\"" + applies + "\": differs in 2 of 3 Applies: Apply 9-2: " + s +
              "; Apply 9-3: incomplete, no result line after 16 calls",
          "\"" + same + "\": same", "", "\"" + applies + "\", Apply 9-2:"}},
    };
    for (const Case &each : cases) {
        const ToolRun run = compare(each.files);
        EXPECT_EQ(run.exitStatus, each.exitStatus) << run.out << run.err;
        const std::vector<std::string> lines = run.outLines();
        ASSERT_GE(lines.size(), each.firstLines.size()) << run.out;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + each.firstLines.size()),
                  each.firstLines)
            << run.out;
    }
}

// A file that cannot be read is named with its line, and the others are
// compared all the same; a golden file that cannot be read is a refusal.
TEST_F(RecordCompare, AnUnreadableFileIsNamedWithItsLine) {
    const std::string trace = traceOf(line);
    const std::string damaged =
        saved("damaged.jsonl", trace.substr(0, trace.find('\n') + 1) + "{\"type\":\n");
    const std::string missing = folder.path("missing.jsonl");
    const ToolRun run = compare({damaged, golden, missing});
    EXPECT_EQ(run.exitStatus, 2);
    const std::vector<std::string> lines = run.outLines();
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0].rfind("\"" + damaged + "\": cannot be read: " + damaged + ":2: ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "\"" + golden + "\": same");
    EXPECT_TRUE(contains(lines[2], "cannot be read: ") && contains(lines[2], missing)) << lines[2];
    ASSERT_EQ(run.errLines().size(), 2u) << run.err;
    EXPECT_TRUE(contains(run.errLines()[0], damaged + ":2:")) << run.err;
    EXPECT_TRUE(contains(run.errLines()[1], missing)) << run.err;
    const json unreadable = json::parse(compare({damaged}, true).out);
    EXPECT_EQ(unreadable["readable"], false);
    EXPECT_TRUE(contains(unreadable["error"].get<std::string>(), damaged + ":2:"));

    const ToolRun noGolden = runTool({"--compare", missing, golden});
    EXPECT_EQ(noGolden.exitStatus, 2);
    EXPECT_EQ(noGolden.out, "");
    EXPECT_EQ(runTool({"--compare", golden}).exitStatus, 2);
}

// A golden file of the first format, without stages, reasons, injection or
// madeBy, compares with today's traces and recordings.
TEST_F(RecordCompare, AnOldGoldenFileCompares) {
    std::string old;
    for (json object : jsonLines(traceOf(line))) {
        for (const char *newer : {"stage", "everyApply", "givenBy", "injected", "madeBy"}) {
            object.erase(newer);
        }
        old += object.dump() + "\n";
    }
    writeFile(golden, old);
    const std::string file = saved("r.jsonl", asApply(traceOf(line), "4-1"));
    const ToolRun run = compare({file});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(compare({saved("m.jsonl", traceOf(withMute))}).exitStatus, 1);
}

// One JSON line per file, then the comparison's lines, each naming its file
// and Apply.
TEST_F(RecordCompare, JsonGivesALinePerFileAndPerDifference) {
    const std::string same = saved("same.jsonl", traceOf(line));
    const std::string inserted = saved("inserted.jsonl", asApply(traceOf(withMute), "7-1"));
    const std::vector<json> lines = jsonLines(compare({same, inserted}, true).out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["type"], "file");
    EXPECT_EQ(lines[0]["path"], same);
    EXPECT_EQ(lines[0]["same"], true);
    EXPECT_EQ(lines[1]["path"], inserted);
    EXPECT_EQ(lines[1]["differing"], 1);
    EXPECT_EQ(lines[2]["type"], "callDiffers");
    EXPECT_EQ(lines[2]["kind"], "inserted");
    EXPECT_EQ(lines[2]["file"], inserted);
    EXPECT_EQ(lines[2]["apply"], "7-1");
    EXPECT_EQ(lines[3]["type"], "madeByDiffers");
    EXPECT_EQ(lines[4]["type"], "comparison");
    EXPECT_EQ(lines[4]["apply"], "7-1");
    EXPECT_EQ(lines[4]["inserted"], 1);
    EXPECT_EQ(lines[4]["same"], false);
}

} // namespace

namespace {

// --timing adds a duration to each call and to the result, in text and
// JSON; without it no trace holds a time, and comparisons leave the times
// out.
TEST_F(RecordCompare, TimingIsShownOnlyWhenAskedAndNeverCompared) {
    const ToolRun text = runTool(joined({"--timing"}, line));
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    for (const std::string &each : text.outLines()) {
        EXPECT_TRUE(std::regex_search(each, std::regex("  [0-9]+ us$"))) << each;
    }
    const std::vector<json> timed = jsonLines(traceOf(line, {"--timing"}));
    for (const json &object : timed) {
        EXPECT_TRUE(object.contains("microseconds") && object["microseconds"].is_number_unsigned())
            << object.dump();
    }
    EXPECT_EQ(runTool(line).out, runTool(line).out);
    EXPECT_FALSE(contains(traceOf(line), "microseconds"));
    EXPECT_FALSE(contains(runTool(line).out, " us"));

    const std::string file = saved("timed.jsonl", traceOf(line, {"--timing"}));
    EXPECT_EQ(compare({file}).exitStatus, 0);
    EXPECT_EQ(runTool(joined({"--timing", "--expect", file}, line)).exitStatus, 0);
}

} // namespace
