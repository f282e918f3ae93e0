// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the host options promise a user, one row each, through the tool: what
// each takes, refuses and does with what it took.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

struct HostOptionCase {
    std::string name;
    Args args; // "{dir}" in an argument is the test's scratch folder
    int status;
    std::string errHas; // a text that standard error holds, when given
    std::string outHas; // a text that standard output holds, when given
};

void PrintTo(const HostOptionCase &row, std::ostream *out) {
    *out << row.name;
}

class HostOptionPromise : public testing::TestWithParam<HostOptionCase> {};

TEST_P(HostOptionPromise, IsKept) {
    const HostOptionCase &row = GetParam();
    const ScratchFolder folder;
    Args args = row.args;
    for (std::string &arg : args) {
        const size_t mark = arg.find("{dir}");
        if (mark != std::string::npos) {
            arg.replace(mark, 5, folder.path(""));
        }
    }
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitStatus, row.status) << run.out << run.err;
    EXPECT_NE(run.err.find(row.errHas), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(row.outHas), std::string::npos) << run.out;
    if (row.status == 2) {
        EXPECT_EQ(run.out, "");
    }
}

const std::string looksLikeAnOption =
    "\"-x\" looks like an option; write ./-x for a file of that name";
const std::string notInApply = "refused: no property that Apply uses";

const HostOptionCase hostOptionCases[] = {
    // "After a lone -- every argument goes to the library only."
    {"afterDoubleDashNoHostOption",
     {"--", "--json", "-ltrt"},
     2,
     "unknown option \"--json\"\nhost options go before \"--\"",
     ""},
    {"afterDoubleDashNoJoinedHostOption",
     {"--", "--engine=1"},
     2,
     "host options go before \"--\"",
     ""},
    // "--fail is repeatable ... where two --fail hit the same call, the later one wins."
    {"failLaterWins",
     {"--fail", "4200:set=BadState", "--fail", "4200:set=BadParameter", "-ltrt"},
     1,
     "answered status 38, injected by --fail",
     "result: StatusBadParameter (38)"},
    {"failRepeatedOnTwoProperties",
     {"--fail", "4200:set=Ok", "--fail", "4176:get=BadState", "-ltrt"},
     1,
     "",
     "result: StatusBadState (15)"},
    // "Its STATUS is a number or a status name, with or without its Status
    // prefix and in any case."
    {"failStatusNameAnyCase",
     {"--fail", "4200:set=statusbadstate", "-ltrt"},
     1,
     "",
     "result: StatusBadState (15)"},
    {"failStatusWithoutPrefix",
     {"--fail", "4200:set=BADSTATE", "-ltrt"},
     1,
     "",
     "result: StatusBadState (15)"},
    {"failStatusNumber", {"--fail", "4200:set=1234", "-ltrt"}, 1, "", "result: status 1234 (1234)"},
    {"failStatusLargestNumber",
     {"--fail", "4200:set=4294967295", "-ltrt"},
     1,
     "",
     "result: status 4294967295"},
    {"failStatusPastLargestNumber",
     {"--fail", "4200:set=4294967296", "-ltrt"},
     2,
     "a status is a number or one of StatusOk, StatusUnknownOption, StatusBadValue, "
     "StatusBadState, StatusBadParameter, StatusNoCurrentValue",
     ""},
    {"failStatusDefaultBadValue", {"--fail", "4200", "-ltrt"}, 1, "", "result: StatusBadValue (9)"},
    // "It answers the reads (:get), the writes (:set) or, without either,
    // every call of PROPERTY."
    {"failGetAnswersReads",
     {"--fail", "4176:get", "-ltrt"},
     1,
     "",
     "4176  sample frequency         [4]  -> StatusBadValue (injected)"},
    {"failSetLeavesReads", {"--fail", "4176:set", "-ltrt"}, 0, "", "result: StatusOk (6)"},
    {"failGetLeavesWrites", {"--fail", "4200:get", "-ltrt"}, 0, "", "result: StatusOk (6)"},
    {"failBothAnswersReads", {"--fail", "4176", "-ltrt"}, 1, "", "result: StatusBadValue (9)"},
    {"failNoOtherDirection",
     {"--fail", "4176:put", "-ltrt"},
     2,
     "after \":\" comes get or set",
     ""},
    // "An injected StatusOk sends nothing and reads nothing."
    {"failStatusOkSendsNothing",
     {"--fail", "4193=Ok", "-Volume", "-6"},
     0,
     "",
     "-> StatusOk (injected)"},
    // "its PROPERTY must be one that Apply can touch, whichever engine runs"
    {"failPropertyApplyNeverTouches", {"--fail", "4", "-ltrt"}, 2, notInApply, ""},
    {"failPropertyOfAnotherModule",
     {"--fail", "4001:set", "-Mute", "3", "1"},
     1,
     "",
     "GPIO module 2"},
    // "Numbers for --engine and --fail are decimal digits only."
    {"failPropertyInHex", {"--fail", "0x1068", "-ltrt"}, 2, notInApply, ""},
    {"failStatusInHex", {"--fail", "4200=0x9", "-ltrt"}, 2, "a status is a number", ""},
    {"failNegativeStatus", {"--fail", "4200=-9", "-ltrt"}, 2, "a status is a number", ""},
    {"engineHighest", {"--engine", "255", "--get", "4176"}, 0, "", "engine 255"},
    // "A file name that begins with - is refused for --state, --expect,
    // --show-state and --backend ...; write ./-name for such a file."
    {"stateNamedLikeAnOption", {"--state", "-x", "-ltrt"}, 2, "--state: " + looksLikeAnOption, ""},
    {"expectNamedLikeAnOption",
     {"--expect", "-x", "-ltrt"},
     2,
     "--expect: " + looksLikeAnOption,
     ""},
    {"showStateNamedLikeAnOption",
     {"--show-state", "-x"},
     2,
     "--show-state: " + looksLikeAnOption,
     ""},
    {"backendNamedLikeAnOption",
     {"--backend", "-x:argument", "-ltrt"},
     2,
     "--backend: " + looksLikeAnOption,
     ""},
    {"checkBackendNamedLikeAnOption",
     {"--check-backend", "-x"},
     2,
     "--check-backend: " + looksLikeAnOption,
     ""},
    {"optionLikeNameCutAt64",
     {"--state", "-" + std::string(70, 'x'), "-ltrt"},
     2,
     "write ./-" + std::string(63, 'x') + "... for a file of that name",
     ""},
    {"optionLikeNameEscaped", {"--state", "-\x1b[2J", "-ltrt"}, 2, "write ./-\\x1b[2J for", ""},
    {"stateNamedDash",
     {"--state", "-", "-ltrt"},
     2,
     "--state: \"-\" looks like an option; write ./- for a file of that name",
     ""},
    {"dashInsideAPathIsAFile", {"--state", "{dir}-x", "-ltrt"}, 0, "", "result: StatusOk (6)"},
    {"stateNameEmpty", {"--state", "", "-ltrt"}, 2, "--state: value \"\" refused", ""},
    // "INDEX chooses the one to read" for 4193, 4001, 4389 and 4397 only.
    {"getIndexOfAnIndexedProperty", {"--get", "4193:3"}, 1, "", "channel=3"},
    {"getIndexLargest", {"--get", "4001:4294967295"}, 1, "", "gpio=4294967295"},
    {"getIndexPastLargest", {"--get", "4001:4294967296"}, 2, "the index is a gpio number", ""},
    {"getIndexOfAPropertyWithOneValue",
     {"--get", "4176:1"},
     2,
     "property 4176 (sample frequency) has one value, and no index",
     ""},
    {"getIndexNoNumber", {"--get", "4193:x"}, 2, "the index is a channel number", ""},
    {"getWithoutIndexReadsEachIndex", {"--get", "4389"}, 1, "", "selector=11"},
    {"getPropertyApplyNeverTouches", {"--get", "4"}, 2, notInApply, ""},
    {"getRepeatable", {"--get", "4176", "--get", "4179"}, 0, "", "masterClockFactor="},
    // A host option is its whole name, or its name and "=" and the value.
    {"nameWithMoreLettersIsNoOption",
     {"--jsonl", "-ltrt"},
     2,
     "unknown option \"--jsonl\"\ndid you mean \"--json\"?",
     ""},
    {"nameWithMoreLettersTakesNoValue",
     {"--engines", "1", "-ltrt"},
     2,
     "unknown option \"--engines\"",
     ""},
    // "Two actions are a usage error too, naming both, and so are library
    // options given to an action that does not take them."
    {"libraryOptionsOfAReadNamedByTheFirst",
     {"--get", "4176", "-ltrt", "-loro"},
     2,
     "--get and -ltrt are two actions; give one",
     ""},
    // "--help, then --version, win over any other action and option,
    // wherever it stands, in a command line that parses."
    {"versionAfterAnAction", {"--dump", "--version"}, 0, "", "outports-audio"},
    {"helpBeforeVersion", {"--version", "--help"}, 0, "", "Host options:"},
    {"helpWithJson", {"--json", "--help"}, 0, "", "Host options:"},
};

INSTANTIATE_TEST_SUITE_P(ManPage, HostOptionPromise, testing::ValuesIn(hostOptionCases),
                         [](const testing::TestParamInfo<HostOptionCase> &info) {
                             return info.param.name;
                         });

// "COLUMNS: the width that --help wraps to, when set; otherwise the
// terminal's width, or 80" (the tests run without a terminal).
TEST(HelpWidth, ComesFromColumnsWhenItIsAWidthAndIs80Otherwise) {
    const auto widest = [](const ToolRun &run) {
        size_t width = 0;
        for (const std::string &line : run.outLines()) {
            width = std::max(width, line.size());
        }
        return width;
    };
    const size_t wide = widest(runTool({"--help"}, {"COLUMNS=160"}));
    EXPECT_GT(wide, 80u);
    EXPECT_LE(wide, 160u);
    for (const char *columns : {"COLUMNS=160x", "COLUMNS=0", "COLUMNS=-5", "COLUMNS="}) {
        SCOPED_TRACE(columns);
        const size_t width = widest(runTool({"--help"}, {columns}));
        EXPECT_LE(width, 80u);
        EXPECT_GT(width, 60u);
    }
}

} // namespace
