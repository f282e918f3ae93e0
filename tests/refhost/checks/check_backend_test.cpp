// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --check-backend: the simulated engine module passes it, and each check
// fails a backend broken in the way that check looks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

// Matches a prefix, so a caller can leave out the part of a line that varies, such as counts or
// paths.
bool hasLineStarting(const std::vector<std::string> &lines, const std::string &start) {
    for (const std::string &line : lines) {
        if (line.compare(0, start.size(), start) == 0) {
            return true;
        }
    }
    return false;
}

size_t linesStarting(const std::vector<std::string> &lines, const std::string &start) {
    size_t count = 0;
    for (const std::string &line : lines) {
        // The comparison yields 0 or 1, which is added directly.
        count += line.compare(0, start.size(), start) == 0;
    }
    return count;
}

// The last line counts the lines before it.
void expectSummaryCounts(const std::vector<std::string> &lines) {
    // A fatal assertion leaves only this helper, not the calling test; it keeps back() below from
    // running on an empty vector.
    ASSERT_FALSE(lines.empty());
    // The one space after "ok" also matches the padded "ok   " lines. The summary starts with a
    // digit, so it never counts itself.
    const std::string summary = std::to_string(linesStarting(lines, "ok ")) + " passed, " +
                                std::to_string(linesStarting(lines, "FAIL ")) + " failed, " +
                                std::to_string(linesStarting(lines, "warn ")) + " warnings";
    EXPECT_EQ(lines.back(), summary);
}

TEST(CheckBackend, TheSimulatedEngineModulePassesEveryCheck) {
    const ToolRun run = runTool({"--check-backend", simulatedBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = run.outLines();
    expectSummaryCounts(lines);
    EXPECT_EQ(linesStarting(lines, "FAIL "), 0u) << run.out;
    EXPECT_EQ(linesStarting(lines, "warn "), 0u) << run.out;
    // One passing line per check is required by name, since an absence of FAIL lines would also
    // hold if a check were skipped.
    for (const char *check : {"open and close", "reads from boot", "writes accepted", "read back",
                              "engines independent", "reference lines"}) {
        // Three spaces pad "ok" to the five columns that "FAIL " and "warn " take.
        EXPECT_TRUE(hasLineStarting(lines, std::string("ok   ") + check + ": ")) << check;
    }
    // This check runs only with --probe-sizes, which this run does not give.
    EXPECT_FALSE(hasLineStarting(lines, "ok   wrong sizes refused")) << "probed unasked";
}

// Through the example backend, which passes each call on to the module.
TEST(CheckBackend, TheExampleBackendInFrontOfTheSimulatedEnginePasses) {
    // The text after the first backend's colon is its argument, here the module it passes calls on
    // to.
    const ToolRun run =
        runTool({"--check-backend", std::string(exampleBackend) + ":" + simulatedBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
}

// One row of the table below: a backend with one defect and the line that has to report it. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BrokenBackend {
    std::string name;
    std::string backend;
    std::string failingLine; // the start of a line the check must print
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// contents when a test fails.
void PrintTo(const BrokenBackend &row, std::ostream *out) {
    *out << row.name;
}

class FailingCheck : public testing::TestWithParam<BrokenBackend> {};

// A failed check exits with 1, while a refused command line exits with 2. The summary must still
// add up after a failure, whatever other checks report for the same backend.
TEST_P(FailingCheck, FailsWithItsReasonAndExits1) {
    const ToolRun run = runTool({"--check-backend", GetParam().backend});
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, GetParam().failingLine)) << run.out;
    expectSummaryCounts(lines);
}

// The expected values follow from each defect. With one value per property, writes to channels 0
// to 11 share a slot and the last one stays, so channel 0 reads back 11. With shared engines,
// engine 1's module 0x11B maps to 0x1B, so its write shows on engine 0. The backend that refuses
// volume has two rows, because the direct writes and the Apply run must each notice it.
INSTANTIATE_TEST_SUITE_P(
    Checks, FailingCheck,
    testing::Values(
        BrokenBackend{"refusedOpen", refusingOpenBackend,
                      "FAIL open and close: backend \"" + std::string(refusingOpenBackend) +
                          "\": open refused with status 1234: no board answers"},
        BrokenBackend{"failingClose", failingCloseBackend, "FAIL open and close: backend "},
        BrokenBackend{"emptyAtBoot", checkEmptyAtBootBackend,
                      "FAIL reads from boot: 4176 sample frequency on engine 0 at 4 bytes answers "
                      "StatusNoCurrentValue (103): Apply stops here"},
        BrokenBackend{"refusedVolume", checkRefusingVolumeBackend,
                      "FAIL writes accepted: 4193 volume on engine 0: 12 of 12 writes refused"},
        BrokenBackend{"refusedVolumeApply", checkRefusingVolumeBackend,
                      "FAIL reference lines: example on engine 0: Apply ends with StatusBadValue "
                      "(9) at the write of 4193 volume"},
        BrokenBackend{"forgetfulReads", checkForgetfulReadsBackend,
                      "FAIL read back: 4217 output configuration on engine 0 reads back other "
                      "bytes: outputMode written 0x91, read 0x00"},
        BrokenBackend{"oneValueEach", checkOneValueEachBackend,
                      "FAIL read back: 4193 volume on engine 0, channel 0 reads back other bytes: "
                      "channel written 0, read 11"},
        BrokenBackend{"sharedEngines", checkSharedEnginesBackend,
                      "FAIL engines independent: 4217 output configuration on engine 0 holds what "
                      "engine 1 was given"}),
    [](const testing::TestParamInfo<BrokenBackend> &info) { return info.param.name; });

// An engine 1 that refuses its calls gives warnings and still exit status 0, so a board with a
// single engine can pass. The complete backend must not give the independence warning, which shows
// that the warning depends on engine 1's answers.
TEST(CheckBackend, ABackendOfItsOwnPassesAndAMissingEngineOneOnlyWarns) {
    const ToolRun whole = runTool({"--check-backend", checkBackend});
    EXPECT_EQ(whole.exitStatus, 0) << whole.out;
    EXPECT_FALSE(hasLineStarting(whole.outLines(), "warn engines independent")) << whole.out;
    const ToolRun oneEngine = runTool({"--check-backend", checkOneEngineBackend});
    EXPECT_EQ(oneEngine.exitStatus, 0) << oneEngine.out;
    const std::vector<std::string> lines = oneEngine.outLines();
    EXPECT_TRUE(hasLineStarting(lines, "warn engines independent: engine 1 does not answer"))
        << oneEngine.out;
    EXPECT_TRUE(hasLineStarting(lines, "warn reference lines: every-option-engine-1 on engine 1"))
        << oneEngine.out;
}

// Covers the probing of sizes that the plain run leaves out. Both a write and a read are tried at
// 5 bytes; the sample frequency, for one, is a 4-byte value, so 5 is one byte too many.
TEST(CheckBackend, WrongSizesAreProbedOnlyWhenAskedAndOnlyWarn) {
    const ToolRun run = runTool({"--check-backend", simulatedBackend, "--probe-sizes"});
    // The simulated engine refuses writes and reads of a known property at
    // any size but its own.
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, "ok   wrong sizes refused: 4200 opening write on engine 0: "
                                       "a write of 5 bytes is refused"))
        << run.out;
    EXPECT_TRUE(hasLineStarting(lines, "ok   wrong sizes refused: 4176 sample frequency on engine "
                                       "0: a read of 5 bytes is refused"))
        << run.out;
    expectSummaryCounts(lines);
    // The option only modifies --check-backend; with another action the command line is refused.
    EXPECT_EQ(runTool({"--probe-sizes", "-ltrt"}).exitStatus, 2);
}

// Combined with a second action the line is refused with 2, and the form with an equals sign must
// reach the same check as the two-word form.
TEST(CheckBackend, IsAnActionOfItsOwnAndTakesTheEqualsForm) {
    EXPECT_EQ(runTool({"--check-backend", simulatedBackend, "-ltrt"}).exitStatus, 2);
    EXPECT_EQ(runTool({std::string("--check-backend=") + simulatedBackend}).exitStatus, 0);
}

// The backend's name and the argument the user gave reach the terminal only
// escaped: the test engine's name carries a control sequence of its own.
TEST(CheckBackend, TheBackendsNameAndArgumentAreShownEscaped) {
    // The argument after the colon is a real escape byte followed by "[31m".
    const ToolRun run = runTool({"--check-backend", std::string(checkBackend) + ":\x1b[31m"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    // Searches the whole output for the raw byte, so a leak in any line fails, not just in the one
    // checked next.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    // The doubled backslashes expect the four visible characters \x1b where the escape byte stood,
    // once from the backend's name and once from the argument.
    EXPECT_TRUE(hasLineStarting(run.outLines(),
                                "ok   open and close: \"check test engine\\x1b[2J\" "
                                "opens with \"\\x1b[31m\""))
        << run.out;
}

} // namespace
