// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Every exit status of every action, through the tool: 0 done, 1 failed
// (Apply, a read, a comparison, a check, the output), 2 refused before the
// engine saw anything, 3 applied but not kept; when several apply, the
// highest.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

// Runs the command-line tool as a separate program and compares its exit status, and often a piece
// of its output, with a table of expected outcomes. A row may have a setup run, which leaves a
// golden file or a saved state in the row's scratch folder; the run under test then finds it there
// through the "{dir}" placeholder. One parameterized test body serves the whole table, so a new
// case normally needs just a new row. Two separate tests cover what does not fit a row: standard
// output that cannot be written, and the wording of the help text.
struct ExitCase {
    std::string name;
    // Run first, when given: its standard output becomes {dir}/golden.jsonl.
    Args setup;
    Args args; // "{dir}" in an argument is the test's scratch folder
    // A 2 here also demands an empty standard output and some text on standard error, so such a
    // row has to leave outHas empty.
    int status;
    std::string outHas;       // a text that standard output holds, when given
    // Has to stay the last field: rows are filled by position, and those that stop before it get
    // false.
    bool failingSave = false; // the test-seams tool, every save failing as on a full disk
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ExitCase. Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const ExitCase &row, std::ostream *out) {
    *out << row.name;
}

// Only the first "{dir}" in an argument is replaced. No slash follows the placeholder in the
// table, so this relies on path("") ending in a separator: "{dir}golden.jsonl" has to name the
// same file as folder.path("golden.jsonl").
std::string inFolder(std::string arg, const ScratchFolder &folder) {
    const size_t mark = arg.find("{dir}");
    // 5 is the length of "{dir}"; an argument without the placeholder comes back unchanged.
    return mark == std::string::npos ? arg : arg.replace(mark, 5, folder.path(""));
}

// Takes the list by value, so the row in the shared table keeps its placeholders.
Args inFolder(Args args, const ScratchFolder &folder) {
    for (std::string &arg : args) {
        arg = inFolder(arg, folder);
    }
    return args;
}

class ExitStatus : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatus, IsTheOneItsOutcomeMeans) {
    const ExitCase &row = GetParam();
    // Both runs of a row use this one folder, which is how a state file written by the setup
    // reaches the run under test.
    const ScratchFolder folder;
    if (!row.setup.empty()) {
        // The setup goes through the ordinary tool even when failingSave is set. In
        // getSavesNothing it can therefore store 44100 first, and the read that follows still ends
        // with 0 although any save would fail.
        const ToolRun golden = runTool(inFolder(row.setup, folder));
        // Only the output is required, not a status of 0: the setup of expectSameButCloseFailed
        // uses the backend whose close fails. The check is fatal because an empty golden file
        // would make the second run meaningless.
        ASSERT_NE(golden.out, "") << golden.err;
        writeFile(folder.path("golden.jsonl"), golden.out);
    }
    const Args args = inFolder(row.args, folder);
    // The environment variable is what makes saves fail, and it is given only to the test-seams
    // tool.
    const ToolRun run =
        row.failingSave ? runTestSeamsTool(args, {"OUTPORTS_AUDIO_TEST_SAVE=full"}) : runTool(args);
    EXPECT_EQ(run.exitStatus, row.status) << run.out << run.err;
    if (!row.outHas.empty()) {
        EXPECT_NE(run.out.find(row.outHas), std::string::npos) << run.out;
    }
    if (row.status == 2) {
        EXPECT_EQ(run.out, ""); // refused before anything ran: no trace
        EXPECT_NE(run.err, "");
    }
}

// Must stay above exitCases: objects at namespace scope in one file are initialized from top to
// bottom, and the rows copy this string.
const std::string failingClose = failingCloseBackend;
const std::string simulated = simulatedBackend;

// Fields are positional: name, setup, args, status, outHas, failingSave. Many rows come in
// families that add one fault at a time, which shows the ranking: applyFailed gives 1, and the
// same failing set on a backend whose close also fails gives 3. A failed close does not mean 3
// everywhere: under --check-backend it is one more failed check, so checkCloseFailed expects 1.
// Where a row expects a text, it tells apart outcomes that share a status, as in
// getReadsEngineOne.
const ExitCase exitCases[] = {
    // Apply
    {"applyDone", {}, {"-ltrt"}, 0, "result: StatusOk (6)"},
    {"applyFailed", {}, {"--fail", "4200:set", "-ltrt"}, 1, "result: StatusBadValue (9)"},
    {"applyFailedOnEngineOne",
     {},
     {"--engine", "1", "--fail", "4217:set", "-ltrt"},
     1,
     "set  engine 1"},
    {"applyRefusedValue", {}, {"-DataPads", "2"}, 2, ""},
    {"applyNoNumber", {}, {"-Mute", "x", "1"}, 2, ""},
    {"applyPartialGroup", {}, {"-PPMixModeOn", "1"}, 2, ""},
    {"applyBadEngine", {}, {"--engine", "256", "-ltrt"}, 2, ""},
    {"applyCloseFailed", {}, {"--backend", failingClose, "-ltrt"}, 3, "result: StatusOk (6)"},
    {"applyFailedAndCloseFailed",
     {},
     {"--backend", failingClose, "--fail", "4200:set", "-ltrt"},
     3,
     "result: StatusBadValue (9)"},
    {"applyNotSaved", {}, {"--state", "{dir}state.json", "-ltrt"}, 3, "", true},
    {"applyFailedAndNotSaved",
     {},
     {"--state", "{dir}s.json", "--fail", "4200:set", "-ltrt"},
     3,
     "",
     true},
    // --expect
    {"expectSame", {"--json", "-ltrt"}, {"--expect", "{dir}golden.jsonl", "-ltrt"}, 0, ""},
    {"expectCallsDiffer", {"--json", "-ltrt"}, {"--expect", "{dir}golden.jsonl", "-loro"}, 1, ""},
    {"expectResultDiffers",
     {"--json", "-ltrt"},
     {"--expect", "{dir}golden.jsonl", "--fail", "4176:get=6", "-ltrt"},
     1,
     ""},
    {"expectEngineDiffers",
     {"--json", "-ltrt"},
     {"--engine", "1", "--expect", "{dir}golden.jsonl", "-ltrt"},
     1,
     ""},
    {"expectGoldenMissing", {}, {"--expect", "{dir}none.jsonl", "-ltrt"}, 2, ""},
    {"expectGoldenDamaged", {"--engine", "0"}, {"--expect", "{dir}golden.jsonl", "-ltrt"}, 2, ""},
    {"expectSameButCloseFailed",
     {"--json", "--backend", failingClose, "-ltrt"},
     {"--expect", "{dir}golden.jsonl", "--backend", failingClose, "-ltrt"},
     3,
     ""},
    {"expectSameButNotSaved",
     {"--json", "-ltrt"},
     {"--expect", "{dir}golden.jsonl", "--state", "{dir}s.json", "-ltrt"},
     3,
     "",
     true},
    // --verify
    {"verifySame", {}, {"--verify", "-ltrt"}, 0, "0 differing"},
    {"verifyDiffers",
     {},
     {"--backend", forgetfulBackend, "--verify", "-Mute", "5", "0"},
     1,
     "2 differing"},
    {"verifyHidesNoFailedApply",
     {},
     {"--verify", "--fail", "4200:set", "-ltrt"},
     1,
     "result: StatusBadValue (9)"},
    {"verifyHidesNoFailedApplyWithJson",
     {},
     {"--json", "--verify", "--fail", "4200:set", "-ltrt"},
     1,
     "\"type\":\"verify\""},
    {"verifyNotAnsweredIsNoFailure",
     {},
     {"--verify", "--fail", "4200:get", "-ltrt"},
     0,
     "1 not answered"},
    {"verifyRefused", {}, {"--verify", "-DataPads", "2"}, 2, ""},
    {"verifyCloseFailed", {}, {"--backend", failingClose, "--verify", "-ltrt"}, 3, ""},
    {"verifyNotSaved", {}, {"--verify", "--state", "{dir}s.json", "-ltrt"}, 3, "", true},
    // --get
    {"getAnswered", {}, {"--get", "4176"}, 0, "engine 0 "},
    // Engine 1 alone was set to 44100 Hz: a read of engine 0 would show 48000.
    {"getReadsEngineOne",
     {"--state", "{dir}s.json", "--engine", "1", "-sf", "44100"},
     {"--state", "{dir}s.json", "--engine", "1", "--get", "4176"},
     0,
     "sampleFrequency=44100"},
    {"getNotAnswered", {}, {"--get", "4176", "--fail", "4176:get"}, 1, "StatusBadValue"},
    {"getOneOfTwoNotAnswered", {}, {"--get", "4176", "--get", "4179", "--fail", "4179:get"}, 1, ""},
    {"getNotAnsweredByTheBackend",
     {},
     {"--backend", writeOnlyBackend, "--get", "4193:0"},
     1,
     "StatusBadParameter"},
    {"getUnknownProperty", {}, {"--get", "4"}, 2, ""},
    {"getWithLibraryOptions", {}, {"--get", "4176", "-ltrt"}, 2, ""},
    {"getCloseFailed", {}, {"--backend", failingClose, "--get", "4176"}, 3, "sampleFrequency=0"},
    {"getNotAnsweredAndCloseFailed",
     {},
     {"--backend", failingClose, "--get", "4176", "--fail", "4176:get"},
     3,
     ""},
    {"getSavesNothing",
     {"--state", "{dir}s.json", "-sf", "44100"},
     {"--get", "4176", "--state", "{dir}s.json"},
     0,
     "sampleFrequency=44100",
     true},
    // --set
    {"setTaken", {}, {"--set", "4179=00010000"}, 0, "masterClockFactor=256  -> StatusOk"},
    {"setCloseFailed", {}, {"--backend", failingClose, "--set", "4179=00010000"}, 3, "StatusOk"},
    {"setRefusedAndCloseFailed",
     {},
     {"--backend", failingClose, "--set", "4179=00010000", "--fail", "4179:set"},
     3,
     "(injected)"},
    {"setVerifyDiffers",
     {},
     {"--backend", forgetfulBackend, "--verify", "--set", "4001=0500000001000000"},
     1,
     "differing"},
    {"setNotSaved", {}, {"--state", "{dir}s.json", "--set", "4179=00010000"}, 3, "", true},
    // --dump
    {"dumpDone", {}, {"--dump"}, 0, "engine 0 "},
    {"dumpReadsEngineOne",
     {"--state", "{dir}s.json", "--engine", "1", "-sf", "44100"},
     {"--state", "{dir}s.json", "--engine", "1", "--dump"},
     0,
     "sampleFrequency=44100"},
    {"dumpOnlyShowsAReadNotAnswered", {}, {"--dump", "--fail", "4176:get"}, 0, "StatusBadValue"},
    {"dumpWithLibraryOptions", {}, {"--dump", "-ltrt"}, 2, ""},
    {"dumpCloseFailed", {}, {"--backend", failingClose, "--dump"}, 3, ""},
    // --show-state
    {"showState",
     {"--state", "{dir}s.json", "-sf", "44100"},
     {"--show-state", "{dir}s.json"},
     0,
     "44100"},
    {"showStateDamaged", {"--engine", "0"}, {"--show-state", "{dir}golden.jsonl"}, 2, ""},
    {"showStateWithAnEngine", {}, {"--show-state", "{dir}s.json", "--engine", "1"}, 2, ""},
    // --list-properties, --speakers
    {"listProperties", {}, {"--list-properties"}, 0, "4193"},
    {"listPropertiesWithFail", {}, {"--list-properties", "--fail", "4176"}, 2, ""},
    {"speakers", {}, {"--speakers"}, 0, "LR"},
    {"speakersWithAnEngine", {}, {"--speakers", "--engine", "1"}, 2, ""},
    // --check-backend
    {"checkPassed", {}, {"--check-backend", checkBackend}, 0, "0 failed"},
    {"checkFailed", {}, {"--check-backend", checkRefusingVolumeBackend}, 1, "FAIL"},
    {"checkCloseFailed", {}, {"--check-backend", checkFailingCloseBackend}, 1, "FAIL"},
    {"checkBackendMissing", {}, {"--check-backend", "{dir}none.so"}, 1, "FAIL open and close"},
    {"checkWithState", {}, {"--check-backend", checkBackend, "--state", "{dir}s.json"}, 2, ""},
    // --help, --version
    {"help", {}, {"--help"}, 0, "--engine"},
    {"helpWinsOverAFailure", {}, {"--fail", "4200:set", "-ltrt", "--help"}, 0, "--engine"},
    {"helpInALineThatDoesNotParse", {}, {"--help", "-DataPads", "2"}, 2, ""},
    {"version", {}, {"--version"}, 0, "outports-audio"},
    {"versionWinsOverAnUnsavedState",
     {},
     {"--state", "{dir}s.json", "-ltrt", "--version"},
     0,
     "outports-audio",
     true},
    // Two actions, or none that parses
    {"twoActions", {}, {"--dump", "--speakers"}, 2, ""},
    {"unknownHostOption", {}, {"--frobnicate"}, 2, ""},
};

INSTANTIATE_TEST_SUITE_P(EveryAction, ExitStatus, testing::ValuesIn(exitCases),
                         [](const testing::TestParamInfo<ExitCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so a row name can hold no spaces or dashes. A
                             // row can be run alone by its full name, such as
                             // EveryAction/ExitStatus.IsTheOneItsOutcomeMeans/applyDone.
                             return info.param.name;
                         });

// Standard output that cannot be written fails every action that prints,
// whatever it did besides; a save that failed too still says 3.
TEST(ExitStatusOfOutput, AnUnwrittenOutputIsAFailureOfEveryAction) {
    // On Linux this device opens normally and fails each write as a full disk would; systems
    // without it skip the test.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    for (const Args &args :
         {Args{"-ltrt"}, Args{"--verify", "-ltrt"}, Args{"--get", "4176"}, Args{"--dump"},
          Args{"--list-properties"}, Args{"--speakers"}, Args{"--help"}, Args{"--version"},
          Args{"--state", state, "-ltrt"}, Args{"--check-backend", checkBackend}}) {
        // The first argument differs in each list, so it is enough to tell which action failed.
        SCOPED_TRACE(args.front());
        // The empty braces add nothing to the environment; the last argument is where standard
        // output goes.
        EXPECT_EQ(runTool(args, {}, "/dev/full").exitStatus, 1);
    }
    // On a writable output this command is the row applyCloseFailed, also 3: the lost output
    // counts as 1 and must not lower the higher status.
    EXPECT_EQ(runTool({"--backend", failingClose, "-ltrt"}, {}, "/dev/full").exitStatus, 3);
}

// --help names each status with its meaning, in order, one meaning each.
TEST(ExitStatusOfOutput, TheHelpGivesEachStatusItsMeaning) {
    // Help is wrapped to the terminal width, and a line break inside the sentence would defeat the
    // search below. 1000 columns is far more than the sentence needs.
    const ToolRun run = runTool({"--help"}, {"COLUMNS=1000"});
    // The pieces join into one string, so the space that ends a piece is part of the match.
    // Statuses 126 and 127 are checked here as wording only; no row of the table produces them.
    EXPECT_NE(run.out.find("Exit status: 0 applied, 1 apply, --get, --set, --verify, --expect, "
                           "--compare or --check-backend failed, or output not written, 2 usage "
                           "error (nothing applied), 3 applied but the state not saved, 126 "
                           "--record: the command could not be run, 127 --record: the command "
                           "was not found."),
              std::string::npos)
        << run.out;
}

} // namespace
