// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --backend: the example backend, delegating to the simulated engine built as
// a backend module, gives the built-in engine's trace, and a backend that
// cannot be used is refused before anything is applied.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include "backend_files.h"
#include "harness/every_option.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

Args withOptions(Args args, const Args &options) {
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// The coefficient table's address in property 4211 differs from run to run,
// so traces are compared as --expect compares them, and states without it.
std::string withoutCoefficientAddress(const std::string &state) {
    return std::regex_replace(state, std::regex("\"4211\": \"[0-9a-f]*\""), "\"4211\": \"\"");
}

// The example backend in front of the simulated engine's module, with ARGUMENT
// for the engine (its state file).
std::string exampleInFrontOfSimulated(const std::string &argument = "") {
    return std::string(exampleBackend) + ":" + simulatedBackend +
           (argument.empty() ? "" : ":" + argument);
}

TEST(Backend, TheExampleBackendGivesTheBuiltInEnginesTraceAndState) {
    ScratchFolder scratch;
    const std::string builtInState = scratch.path("builtin.json");
    const std::string exampleState = scratch.path("example.json");
    const std::string golden = scratch.path("golden.jsonl");
    for (int run = 0; run < 2; ++run) { // the second run reads what the first one wrote
        const ToolRun builtIn =
            runTool(withOptions({"--json", "--state", builtInState}, everyOption()));
        ASSERT_EQ(builtIn.exitStatus, 0) << builtIn.err;
        writeFile(golden, builtIn.out);
        const ToolRun example = runTool(
            withOptions({"--expect", golden, "--backend", exampleInFrontOfSimulated(exampleState)},
                        everyOption()));
        EXPECT_EQ(example.exitStatus, 0) << example.out;
        // The example logs each call: one line per call, between open and close.
        EXPECT_EQ(example.errLines().size(), builtIn.outLines().size() - 1 + 2);
    }
    EXPECT_EQ(withoutCoefficientAddress(readFile(exampleState)),
              withoutCoefficientAddress(readFile(builtInState)));
}

TEST(Backend, FailWrapsTheBackend) {
    const ToolRun run =
        runTool({"--backend", exampleInFrontOfSimulated(), "--fail", "4200=1234", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 1);
    // The failing call, the option that made no call, and the result.
    EXPECT_EQ(run.outLines().size(), 3u) << run.out;
    // The failing call never reached the backend: it logged only open and close.
    EXPECT_EQ(run.errLines().size(), 3u) << run.err;
}

struct LoadErrorCase {
    std::string name;
    std::string backend;
    std::string message;
};

void PrintTo(const LoadErrorCase &row, std::ostream *out) {
    *out << row.name;
}

class LoadError : public testing::TestWithParam<LoadErrorCase> {};

TEST_P(LoadError, IsAUsageErrorNamingTheFileAndNothingIsApplied) {
    ScratchFolder scratch;
    writeFile(scratch.path("plain.so"), "not an object\n");
    std::string backend = GetParam().backend;
    const std::string scratchMark = "SCRATCH/";
    if (backend.compare(0, scratchMark.size(), scratchMark) == 0) {
        backend = scratch.path(backend.substr(scratchMark.size()));
    }
    const ToolRun run = runTool({"--backend", backend, "-SPDIF", "c"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_EQ(run.errLines()[0].find("outports-audio: backend \"" + backend + "\": "), 0u)
        << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Backends, LoadError,
    testing::Values(
        LoadErrorCase{"missing", "SCRATCH/missing.so", "\": no such file"},
        LoadErrorCase{"plainFile", "SCRATCH/plain.so", "\": not a shared object that loads here ("},
        LoadErrorCase{"noDescriptor", noDescriptorBackend,
                      "\": no symbol \"outports_audio_backend\""},
        LoadErrorCase{"wrongVersion", wrongVersionBackend,
                      "\": backend interface version 2, this tool speaks version 1"},
        LoadErrorCase{"noSetProperty", noSetPropertyBackend,
                      "\": the descriptor has no setProperty function"},
        LoadErrorCase{"noClose", noCloseBackend, "\": the descriptor has no close function"},
        LoadErrorCase{"noGetProperty", noGetPropertyBackend,
                      "\": the descriptor has no getProperty function"},
        // Bound at load, not in the middle of Apply; the loader's words, which name
        // the symbol, are escaped as any text from outside.
        LoadErrorCase{"unresolvedSymbol", unresolvedSymbolBackend,
                      "undefined symbol: boardSdkReset\\x1b[2J"},
        LoadErrorCase{"absoluteDescriptor", absoluteDescriptorBackend,
                      "\": the symbol \"outports_audio_backend\" is no descriptor "
                      "within the backend's loaded segments"},
        LoadErrorCase{"misalignedDescriptor", misalignedDescriptorBackend,
                      "\": the symbol \"outports_audio_backend\" is no descriptor "
                      "within the backend's loaded segments"},
        // The backend's own words are escaped like everything echoed.
        LoadErrorCase{"openRefused", refusingOpenBackend,
                      "\": open refused with status 1234: no board "
                      "answers\\x1b[2J\\xf5\\x9b\\x9b\n"}),
    [](const testing::TestParamInfo<LoadErrorCase> &info) { return info.param.name; });

TEST(Backend, TheExampleNamesWhyItsInnerBackendCannotBeUsed) {
    const struct {
        std::string argument;
        std::string reason;
    } cases[] = {
        {"", "the argument names no inner backend"},
        {"libc.so.6", "inner backend not loaded: ./libc.so.6: "},
        {noDescriptorBackend, "no inner backend of this interface in"},
        {refusingOpenBackend, "inner backend refused to open: no board answers"},
    };
    for (const auto &row : cases) {
        const std::string backend = std::string(exampleBackend) + ":" + row.argument;
        const ToolRun run = runTool({"--backend", backend, "-ltrt"});
        EXPECT_EQ(run.exitStatus, 2) << row.argument;
        EXPECT_EQ(run.out, "") << row.argument;
        EXPECT_NE(run.err.find("open refused with status "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << run.err;
    }
}

TEST(Backend, ABareNameIsAFileInTheCurrentFolderNotALibrarySearch) {
    // libc is on every library path; as a bare name it must not be found there.
    const ToolRun run = runTool({"--backend", "libc.so.6", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "outports-audio: backend \"libc.so.6\": no such file\n");
}

TEST(Backend, AFailedCloseIsReportedAfterTheTrace) {
    const ToolRun run = runTool({"--backend", failingCloseBackend, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 3); // what the engine holds may not have been kept
    EXPECT_EQ(run.outLines().back(), "result: StatusOk (6)");
    EXPECT_EQ(run.err, "outports-audio: backend \"" + std::string(failingCloseBackend) +
                           "\": close failed with status 9 (StatusBadValue): no board answers\n");
}

// A backend whose failure text is empty has no words of its own to add.
TEST(Backend, AFailureWithoutWordsEndsWithItsStatus) {
    const ToolRun run = runTool({"--backend", std::string(escapingBackend) + ":refuse:", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "outports-audio: backend \"" + std::string(escapingBackend) +
                           "\": open refused with status 9 (StatusBadValue)\n");
}

TEST(Backend, WithJsonAFailedCloseIsNotSaved) {
    const ToolRun run = runTool({"--json", "--backend", failingCloseBackend, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 3);
    ASSERT_FALSE(run.outLines().empty());
    const nlohmann::json result = nlohmann::json::parse(run.outLines().back());
    EXPECT_EQ(result["saved"], false) << run.out;
    EXPECT_NE(result["message"].get<std::string>().find("close failed with status 9"),
              std::string::npos);
}

// The trace goes out call by call: a backend that crashes in its third call
// leaves the two before it, as text and as JSON.
TEST(Backend, ACrashLeavesEveryCallBeforeItOnStandardOutput) {
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0; // the crash is expected: no core file
    setrlimit(RLIMIT_CORE, &core);
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        Args args = {"--backend", crashingCallBackend, "-SPDIF", "c", "-ltrt"};
        if (json) {
            args.insert(args.begin(), "--json");
        }
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 128 + SIGSEGV);
        const std::vector<std::string> lines = run.outLines();
        ASSERT_EQ(lines.size(), 2u) << run.out;
        if (json) {
            EXPECT_EQ(nlohmann::json::parse(lines[0])["property"], 4200);
            EXPECT_EQ(nlohmann::json::parse(lines[1])["property"], 4217);
            EXPECT_EQ(nlohmann::json::parse(lines[1])["call"], 2);
        } else {
            const std::regex padding(" +");
            EXPECT_EQ(std::regex_replace(lines[0], padding, " ").find("set engine 0 4200 "), 0u)
                << lines[0];
            EXPECT_EQ(std::regex_replace(lines[1], padding, " ").find("get engine 0 4217 "), 0u)
                << lines[1];
        }
    }
}

TEST(Backend, StateBelongsToTheBuiltInEngine) {
    const ToolRun run = runTool({"--backend", exampleBackend, "--state", "s.json", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
}

} // namespace
