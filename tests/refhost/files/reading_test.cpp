// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Every file the tool reads, named as a user or an attacker names it: FIFOs,
// devices, /proc files, files at the size limit and JSON that a plain parse
// would take without a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

// Every way a file reaches the tool, each with the file to read as FILE.
const std::vector<Args> everyReader = {
    {"--expect", "FILE", "-ltrt"},
    {"--state", "FILE", "-ltrt"},
    {"--show-state", "FILE"},
    {"@FILE"},
};

Args naming(const Args &form, const std::string &file) {
    Args args;
    for (const std::string &arg : form) {
        args.push_back(arg == "FILE" ? file : arg == "@FILE" ? "@" + file : arg);
    }
    return args;
}

// A FIFO with no writer would hold the tool for ever, /dev/zero would be read
// without end: both are refused before anything is read.
TEST(Reading, EveryReaderRefusesAFifoAndADeviceAtOnce) {
    ScratchFolder scratch;
    const std::string fifo = scratch.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &file : {fifo, std::string("/dev/zero")}) {
        for (const Args &form : everyReader) {
            const ToolRun run = runTool(naming(form, file));
            SCOPED_TRACE(form[0] + " " + file);
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(" \"" + file + "\": "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
        }
    }
}

// Files under /proc report size 0: a reader that trusts the size reads nothing.
TEST(Reading, AProcFileIsReadThoughItReportsNoSize) {
    const ToolRun options = runTool({"@/proc/self/status"});
    EXPECT_EQ(options.exitStatus, 2);
    EXPECT_NE(options.err.find("/proc/self/status:1: unknown option \"Name:"), std::string::npos)
        << options.err;
    const ToolRun golden = runTool({"--expect", "/proc/self/status", "-ltrt"});
    EXPECT_EQ(golden.exitStatus, 2);
    EXPECT_EQ(golden.err, "outports-audio: /proc/self/status:1: not valid JSON\n");
}

const std::string issueExample =
    R"({"modules": {"27": {"4176": "44ac0000"}, "27": {"4179": "02000000"}}})";

// Damage that a plain parse takes without a word: the run is refused before
// Apply and the file is left as it was, with no entry dropped.
TEST(Reading, AStateFileWithSilentDamageIsRefusedAndKept) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {issueExample, ":1: the key \"27\" is given twice"},
        {std::string("{\"modules\": {}}\0garbage", 23), ":1: a NUL byte, which no JSON text holds"},
        {"{\"modules\": {}}\n{}\n", ":2: not valid JSON"},
        {"{\"modules\": {\"27\": {\"4176\": 1" + std::string(400, '0') + "}}}",
         ":1: the number 10000000000000000000... (401 digits) is out of range"},
    };
    ScratchFolder scratch;
    const std::string state = scratch.path("engine.json");
    for (const auto &[text, reason] : cases) {
        writeFile(state, text);
        for (const Args &args : {Args{"--state", state, "-ltrt"}, Args{"--show-state", state}}) {
            const ToolRun run = runTool(args);
            EXPECT_EQ(run.exitStatus, 2) << text;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "outports-audio: " + state + reason + "\n");
        }
        EXPECT_EQ(readFile(state), text);
    }
}

// The tool's own form of a state, padded by one unknown entry to size bytes.
std::string savedStateOfSize(size_t size) {
    const std::string head = "{\n  \"modules\": {\n    \"99\": {\n      \"1\": \"";
    const std::string tail = "\"\n    }\n  }\n}\n";
    const size_t hex = (size - head.size() - tail.size()) & ~size_t{1};
    std::string text = head + std::string(hex, '0') + tail;
    return text.size() == size ? text : head + std::string(hex - 2, '0') + tail + "\n\n";
}

// One size rule serves reading and writing: a state that could not be saved
// again is refused when it is loaded, so that a save never fails for its size.
TEST(Reading, AStateIsLoadedOnlyWhenItCanBeSavedAgain) {
    ScratchFolder scratch;
    const std::string state = scratch.path("engine.json");
    // Saved, the entries this run adds would take it over the limit.
    const std::string nearlyFull = savedStateOfSize(1048427);
    ASSERT_EQ(nearlyFull.size(), 1048427u);
    writeFile(state, nearlyFull);
    const ToolRun refused = runTool({"--state", state, "-ltrt"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("saved again it could take"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(state), nearlyFull);
    // Exactly at the limit, but mostly white space: it loads, and what is
    // saved loads again.
    const std::string small = R"({"modules": {"99": {"1": "00"}}})";
    const std::string atTheLimit = small + std::string((1 << 20) - small.size(), ' ');
    writeFile(state, atTheLimit);
    for (int run = 0; run < 2; ++run) {
        const ToolRun taken = runTool({"--state", state, "-ltrt"});
        EXPECT_EQ(taken.exitStatus, 0) << taken.err;
    }
    // The largest state the tool takes is saved and loaded again.
    size_t largest = 1 << 20;
    for (; largest > 0; largest -= 256) {
        writeFile(state, savedStateOfSize(largest));
        if (runTool({"--show-state", state}).exitStatus == 0) {
            break;
        }
    }
    ASSERT_GT(largest, 1000000u);
    const ToolRun saved = runTool({"--state", state, "-ltrt", "-SPDIF", "c"});
    EXPECT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(runTool({"--state", state, "-ltrt"}).exitStatus, 0);
}

} // namespace
