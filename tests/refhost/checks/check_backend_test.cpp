// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --check-backend: the simulated engine module passes it, each check fails a
// backend broken in the way that check looks for, declared refusals are
// skipped, a rounding register is a warning, and a board that keeps its
// registers holds afterwards what it held before.
//
// What a user sees of it, and where each is held:
// - one row per check, its verdict and counts; findings that are not ok
//   under it; a last line of totals; exit 0 only with no failure
//   ....... TheSimulatedEngineModulePassesEveryCheckOnOneLineEach, expectTotalsAddUp
// - --verbose shows every finding and the calls of each check ... VerboseShows...
// - --json gives the same as JSON Lines ........ JsonGivesTheSameAsJsonLines
// - a backend that does not open gives one finding and ends the check
//   ...................... ABackendThatDoesNotOpenFailsOnceAndEndsTheCheck
// - a failing close fails each check it ended; the others still run
//   ...................... AFailingCloseFailsTheCheckItEndedAndTheOthersStillRun
// - the reads Apply makes answer from boot, and a read that answers StatusOk
//   fills its buffer (zeros pass) ......... FailingCheck emptyAtBoot, unfilledBootRead
// - every write of the line with every option is accepted ... FailingCheck refusedVolume
// - what was written reads back the same; within a field's tolerance a
//   warning naming the field ... FailingCheck forgetfulReads, oneValueEach,
//   ARoundingRegisterIsAWarningThatNamesTheField, read_comparison_test.cpp
// - writing another engine leaves engine 0 alone, naming what was compared;
//   with nothing to compare, a warning; one engine only, a warning
//   ... FailingCheck sharedEngines, forgetfulEngines,
//       EnginesThatAnswerNoReadBackAreNotComparedAndOnlyWarn, ABoardWithOneEngineOnlyWarns
// - the board's own line (on the engine --engine names) is applied, read back
//   and compared with another engine ... TheBoardsOwnLineIsAppliedReadBack...,
//   TheBoardsLineOnEngine1IsComparedWithEngine0, FailingCheck boardLineReadBack
// - --refused skips with its reason and Apply goes on
//   ... ADeclaredRefusalIsSkippedAndTheRestPasses, RefusedTakesAPropertyOfTheCatalogue...
// - --probe-sizes only, and only warns ....... WrongSizesAreProbedOnlyWhenAskedAndOnlyWarn
// - the board ends holding what it held before, and each value not given
//   back is named ... ABoardThatKeepsItsRegistersHoldsAfterwardsWhatItHeldBefore,
//   TheRestoreNamesEachValueItCannotGiveBack, AWriteBackTheBoardRefusesIsAWarningThatNamesTheValue
// - the backend's name and argument are shown escaped ... TheBackendsNameAndArgumentAreShownEscaped
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "backend_files.h"
#include "harness/every_option.h"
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

// A check's row, "ok   read back: 59 findings, ..."; the findings under it
// stand indented.
std::string rowStart(const char *verdict, const std::string &check) {
    return std::string(verdict) + std::string(5 - std::string(verdict).size(), ' ') + check + ": ";
}
std::string findingStart(const char *verdict, const std::string &text) {
    return std::string("     ") + verdict + " " + text;
}

// The last line totals the rows above it, each of which counts its findings.
void expectTotalsAddUp(const std::vector<std::string> &lines) {
    ASSERT_FALSE(lines.empty());
    const std::regex row("^(ok  |FAIL|warn|skip) [^:]+: ([0-9]+) findings?(, ([0-9]+) failed)?"
                         "(, ([0-9]+) warnings?)?(, ([0-9]+) skipped)?$");
    size_t counts[4] = {0, 0, 0, 0}; // all, failed, warnings, skipped
    for (const std::string &line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, row)) {
            for (int i = 0; i < 4; ++i) {
                const std::string number = match[i == 0 ? 2 : 2 * i + 2].str();
                counts[i] += number.empty() ? 0 : std::stoul(number);
            }
        }
    }
    const size_t passed = counts[0] - counts[1] - counts[2] - counts[3];
    EXPECT_EQ(lines.back(), std::to_string(passed) + " passed, " + std::to_string(counts[1]) +
                                " failed, " + std::to_string(counts[2]) + " warnings, " +
                                std::to_string(counts[3]) + " skipped");
}

const char *const everyRow[] = {"open and close", "reads from boot",     "writes accepted",
                                "read back",      "engines independent", "reference lines",
                                "board restored"};

TEST(CheckBackend, TheSimulatedEngineModulePassesEveryCheckOnOneLineEach) {
    const ToolRun run = runTool({"--check-backend", simulatedBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = run.outLines();
    expectTotalsAddUp(lines);
    for (const char *check : everyRow) {
        EXPECT_TRUE(hasLineStarting(lines, rowStart("ok", check))) << check << '\n' << run.out;
    }
    // One row per check and the totals: an "ok" finding is shown only with --verbose.
    EXPECT_EQ(lines.size(), std::size(everyRow) + 1) << run.out;
    EXPECT_FALSE(hasLineStarting(lines, rowStart("ok", "wrong sizes refused"))) << "probed unasked";
}

TEST(CheckBackend, VerboseShowsEveryFindingAndTheCallsBehindEachCheck) {
    const ToolRun run = runTool({"--check-backend", simulatedBackend, "--verbose"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    expectTotalsAddUp(lines);
    EXPECT_TRUE(hasLineStarting(
        lines, findingStart("ok", "every-option: 4193 volume on engine 0, channel 11 reads back "
                                  "what was written")))
        << run.out;
    EXPECT_TRUE(hasLineStarting(lines, "       set  engine 0         4193  volume")) << run.out;
    // The restore reads before the first write, and writes back at the end.
    EXPECT_TRUE(hasLineStarting(lines, findingStart("ok", "4179 master-clock factor on engine 0: "
                                                          "restored, masterClockFactor=1")))
        << run.out;
    // Engine independence names what it compared.
    EXPECT_TRUE(
        hasLineStarting(lines, findingStart("ok", "example: 15 values of engine 0 read back "
                                                  "unchanged after another engine was "
                                                  "written: 4200 opening write, 4217 "
                                                  "output configuration, 4178 clock "
                                                  "set-up, 4193 volume (12 channels)")))
        << run.out;
}

// Through the example backend, which passes each call on to the module.
TEST(CheckBackend, TheExampleBackendInFrontOfTheSimulatedEnginePasses) {
    // The text after the first backend's colon is its argument, here the module it passes calls on
    // to.
    const ToolRun run =
        runTool({"--check-backend", std::string(exampleBackend) + ":" + simulatedBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
}

struct BrokenBackend {
    std::string name;
    std::vector<std::string> args;
    std::string row;     // the start of the row of the check that fails
    std::string finding; // the start of a finding under it
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// contents when a test fails.
void PrintTo(const BrokenBackend &row, std::ostream *out) {
    *out << row.name;
}

class FailingCheck : public testing::TestWithParam<BrokenBackend> {};

TEST_P(FailingCheck, FailsWithItsFindingAndExits1) {
    const ToolRun run = runTool(joined({"--check-backend"}, GetParam().args));
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, GetParam().row)) << run.out;
    EXPECT_TRUE(hasLineStarting(lines, GetParam().finding)) << run.out;
    expectTotalsAddUp(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, FailingCheck,
    testing::Values(
        BrokenBackend{"emptyAtBoot",
                      {checkEmptyAtBootBackend},
                      "FAIL reads from boot: ",
                      findingStart("FAIL", "4176 sample frequency on engine 0 at 4 bytes answers "
                                           "StatusNoCurrentValue (103): Apply stops here")},
        // A read that answers StatusOk must fill the buffer; one that fills it
        // with zeros passes.
        BrokenBackend{"unfilledBootRead",
                      {checkUnfilledReadsBackend},
                      "FAIL reads from boot: 5 findings, 1 failed",
                      findingStart("FAIL", "4199 I2S format on engine 0 at 8 bytes answers "
                                           "StatusOk but writes nothing into the buffer")},
        BrokenBackend{"refusedVolume",
                      {checkRefusingVolumeBackend},
                      "FAIL writes accepted: ",
                      findingStart("FAIL", "4193 volume on engine 0: 12 of 12 writes refused")},
        BrokenBackend{"refusedVolumeApply",
                      {checkRefusingVolumeBackend},
                      "FAIL reference lines: ",
                      findingStart("FAIL", "example on engine 0: Apply ends with StatusBadValue "
                                           "(9) at the write of 4193 volume")},
        BrokenBackend{"forgetfulReads",
                      {checkForgetfulReadsBackend},
                      "FAIL read back: ",
                      findingStart("FAIL", "every-option: 4217 output configuration on engine 0 "
                                           "reads back other bytes: outputMode written 0x91, "
                                           "read 0x00")},
        BrokenBackend{"oneValueEach",
                      {checkOneValueEachBackend},
                      "FAIL read back: ",
                      findingStart("FAIL", "every-option: 4193 volume on engine 0, channel 0 reads "
                                           "back other bytes: channel written 0, read 11")},
        BrokenBackend{"sharedEngines",
                      {checkSharedEnginesBackend},
                      "FAIL engines independent: ",
                      findingStart("FAIL", "example: 4217 output configuration on engine 0 holds "
                                           "what engine 1 was given")},
        // A value of engine 0 that reads back otherwise changed, unless the
        // other engine was given those bytes for that property.
        BrokenBackend{"forgetfulEngines",
                      {forgetfulBackend},
                      "FAIL engines independent: ",
                      findingStart("FAIL", "example: 4200 opening write on engine 0 changed: "
                                           "value written 3, read 0, off by -3")},
        // A gain read as 0 has no difference in dB: the raw one, in hex.
        BrokenBackend{"forgetfulGain",
                      {forgetfulBackend},
                      "FAIL engines independent: ",
                      findingStart("FAIL", "example: 4193 volume on engine 0, channel 0 changed: "
                                           "gain written 0x08000000(-6.0206dB), read 0, off by "
                                           "-0x8000000")},
        // One value changed is one finding, and no pass beside it.
        BrokenBackend{"forgetfulReadsIndependence",
                      {checkForgetfulReadsBackend},
                      "FAIL engines independent: 1 finding, 1 failed",
                      findingStart("FAIL", "example: 4217 output configuration on engine 0 "
                                           "changed: outputMode written 0x21, read 0x00")},
        // A read-back that answers StatusOk must fill the buffer, as at boot.
        BrokenBackend{"unfilledReadBack",
                      {checkUnfilledReadsBackend},
                      "FAIL read back: 59 findings, 1 failed",
                      findingStart("FAIL", "every-option: 4199 I2S format on engine 0: its read "
                                           "answers StatusOk but writes nothing into the buffer")},
        // Engine 1 may be absent; engine 0 may not.
        BrokenBackend{"noEngine0",
                      {checkNoEngine0Backend},
                      "FAIL reference lines: ",
                      findingStart("FAIL", "example on engine 0: Apply ends with ")},
        // The board's own line is checked as the reference lines are.
        BrokenBackend{"boardLineReadBack",
                      {checkOneValueEachBackend, "-Mute", "5", "1", "-RouteAudio", "7", "0"},
                      "FAIL read back: ",
                      findingStart("FAIL", "board: 4001 GPIO on GPIO module 2, gpio 5 reads back "
                                           "other bytes: gpio written 5, read 7")}),
    [](const testing::TestParamInfo<BrokenBackend> &info) { return info.param.name; });

// A backend that does not open gives one finding, and no check after it runs.
TEST(CheckBackend, ABackendThatDoesNotOpenFailsOnceAndEndsTheCheck) {
    const ToolRun run = runTool({"--check-backend", refusingOpenBackend});
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const std::vector<std::string> lines = run.outLines();
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0], "FAIL open and close: 1 finding, 1 failed");
    EXPECT_TRUE(hasLineStarting(
        {lines[1]},
        findingStart("FAIL", "backend \"" + std::string(refusingOpenBackend) +
                                 "\": open refused with status 1234: no board answers")))
        << lines[1];
    EXPECT_EQ(lines[2], "0 passed, 1 failed, 0 warnings, 0 skipped");
}

// A read that fills nothing is the read-back check's to report: independence
// does not take the untouched buffer for a change.
TEST(CheckBackend, AnUnfilledReadIsNoChangeOfIndependence) {
    const ToolRun run = runTool({"--check-backend", checkUnfilledReadsBackend, "-I2S16bit", "1"});
    EXPECT_TRUE(hasLineStarting(run.outLines(), rowStart("ok", "engines independent"))) << run.out;
}

// A read declared refused is not made from boot; a write declared refused
// does not skip it.
TEST(CheckBackend, ABootReadDeclaredRefusedIsSkipped) {
    const ToolRun read = runTool({"--check-backend", checkBackend, "--refused", "4199:get"});
    EXPECT_TRUE(hasLineStarting(read.outLines(),
                                findingStart("skip", "4199 I2S format on engine 0: not read, "
                                                     "declared refused (--refused 4199:get)")))
        << read.out;
    const ToolRun write = runTool({"--check-backend", checkBackend, "--refused", "4199:set"});
    EXPECT_FALSE(hasLineStarting(write.outLines(), findingStart("skip", "4199 I2S format on "
                                                                        "engine 0: not read")))
        << write.out;
}

// Independence is never passed on no values: an engine that answers no read
// of what it was given is not compared, a warning.
TEST(CheckBackend, EnginesThatAnswerNoReadBackAreNotComparedAndOnlyWarn) {
    const ToolRun run = runTool({"--check-backend", writeOnlyBackend});
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, "warn engines independent: 1 finding, 1 warning"))
        << run.out;
    EXPECT_TRUE(hasLineStarting(
        lines,
        findingStart("warn", "example: not compared: engine 0 answers no read of what it was "
                             "given")))
        << run.out;
    expectTotalsAddUp(lines);
}

// A failing close is a finding of each check whose session it ended; the
// checks after it still run, the restore too.
TEST(CheckBackend, AFailingCloseFailsTheCheckItEndedAndTheOthersStillRun) {
    const ToolRun run = runTool({"--check-backend", checkFailingCloseBackend});
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const std::vector<std::string> lines = run.outLines();
    for (const char *check : everyRow) {
        EXPECT_TRUE(hasLineStarting(lines, rowStart("FAIL", check))) << check << '\n' << run.out;
    }
    EXPECT_TRUE(hasLineStarting(
        lines, findingStart("FAIL", "4 of the check's 4 sessions ended with a failing close: "
                                    "backend \"" +
                                        std::string(checkFailingCloseBackend) +
                                        "\": close failed with status 9 (StatusBadValue)")))
        << run.out;
    EXPECT_EQ(linesStarting(lines, "     FAIL "), std::size(everyRow)) << run.out;
    expectTotalsAddUp(lines);
}

// A 16-bit gain register keeps -5 dB as 0x08FB0000: within the gain's
// tolerance, a warning that names the field, both values and the difference.
TEST(CheckBackend, ARoundingRegisterIsAWarningThatNamesTheField) {
    const ToolRun run = runTool({"--check-backend", checkRoundingGainsBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, "warn read back: 59 findings, 12 warnings")) << run.out;
    EXPECT_TRUE(hasLineStarting(
        lines,
        findingStart("warn", "off-grid: 4193 volume on engine 0, channel 3 reads back "
                             "within its tolerance: gain written 0x07208F82(-7.0240dB), read "
                             "0x07210000(-7.0219dB), off by +0.0021 dB (+0x707E)")))
        << run.out;
    // Engine 0 still holds its value within tolerance: no failure of independence.
    EXPECT_TRUE(hasLineStarting(lines, rowStart("ok", "engines independent"))) << run.out;
    expectTotalsAddUp(lines);
}

// Declared refusals are skipped with their reason, and Apply goes on past
// them, so that the rest of the board is checked.
TEST(CheckBackend, ADeclaredRefusalIsSkippedAndTheRestPasses) {
    const ToolRun run =
        runTool({"--check-backend", checkRefusingVolumeBackend, "--refused", "4193:set"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(
        lines, findingStart("skip", "4193 volume on engine 0: 12 of 12 writes refused, not "
                                    "checked: declared refused (--refused 4193:set)")))
        << run.out;
    EXPECT_TRUE(hasLineStarting(
        lines, findingStart("skip", "off-grid: 4193 volume on engine 0: not read back, declared "
                                    "refused (--refused 4193:set)")))
        << run.out;
    EXPECT_EQ(linesStarting(lines, "     FAIL "), 0u) << run.out;
    EXPECT_EQ(lines.back().substr(lines.back().find(", 3 skipped")), ", 3 skipped") << run.out;
    expectTotalsAddUp(lines);
    const ToolRun verbose = runTool(
        {"--check-backend", checkRefusingVolumeBackend, "--refused", "4193:set", "--verbose"});
    EXPECT_TRUE(hasLineStarting(verbose.outLines(),
                                findingStart("ok", "example on engine 0: Apply ends with StatusOk "
                                                   "after 17 calls, passing over 12 writes "
                                                   "declared refused")))
        << verbose.out;
    // Without the declaration the same board fails, and a write it refused is
    // the writes check's to report: it is not read back.
    const ToolRun undeclared = runTool({"--check-backend", checkRefusingVolumeBackend});
    EXPECT_EQ(undeclared.exitStatus, 1);
    const std::vector<std::string> undeclaredLines = undeclared.outLines();
    EXPECT_NE(
        std::find(undeclaredLines.begin(), undeclaredLines.end(), "ok   read back: 35 findings"),
        undeclaredLines.end())
        << undeclared.out;
}

TEST(CheckBackend, RefusedTakesAPropertyOfTheCatalogueAndGoesWithTheCheckOnly) {
    for (const char *refused : {"9999", "4193:put", "volum"}) {
        const ToolRun run = runTool({"--check-backend", checkBackend, "--refused", refused});
        EXPECT_EQ(run.exitStatus, 2) << refused << ": " << run.err;
    }
    EXPECT_EQ(runTool({"--check-backend", checkBackend, "--refused", "4193"}).exitStatus, 0);
    for (const char *option : {"--refused=4193", "--verbose", "--probe-sizes"}) {
        const ToolRun run = runTool({option, "-ltrt"});
        EXPECT_EQ(run.exitStatus, 2) << option;
        EXPECT_NE(run.err.find("goes with --check-backend"), std::string::npos) << run.err;
    }
}

// A board that keeps its registers between runs, every value given once:
// after the check it holds what it held before, value for value.
TEST(CheckBackend, ABoardThatKeepsItsRegistersHoldsAfterwardsWhatItHeldBefore) {
    const ScratchFolder folder;
    const std::string board =
        std::string(checkKeepingRegistersBackend) + ":" + folder.path("registers");
    const auto dumped = [&] {
        std::string text;
        for (const char *engine : {"0", "1"}) {
            text += runTool({"--backend", board, "--engine", engine, "--dump"}).out;
        }
        return text;
    };
    for (const char *engine : {"0", "1"}) {
        ASSERT_EQ(
            runTool(joined({"--backend", board, "--engine", engine}, everyOption())).exitStatus, 0);
    }
    // Values that none of the check's lines leaves behind.
    ASSERT_EQ(runTool({"--backend", board, "-sf", "48000", "-Volume", "-3", "-Mute", "12", "0",
                       "-ChannelDelay", "6", "4", "-BypassI2S", "0", "-SPDIFPad", "1"})
                  .exitStatus,
              0);
    const std::string before = dumped();
    ASSERT_NE(before.find("channel=6 gain=0x0B504F34(-3.0103dB)"), std::string::npos) << before;
    const ToolRun check = runTool({"--check-backend", board, "--verbose"});
    EXPECT_EQ(check.exitStatus, 0) << check.out;
    EXPECT_TRUE(hasLineStarting(check.outLines(), "ok   board restored: ")) << check.out;
    EXPECT_TRUE(hasLineStarting(check.outLines(),
                                findingStart("ok", "4193 volume on engine 0, channel 6: restored, "
                                                   "channel=6 gain=0x0B504F34(-3.0103dB)")))
        << check.out;
    EXPECT_EQ(dumped(), before);
}

// What the board held no value of before the check keeps what the check
// wrote: the restore says so for each.
TEST(CheckBackend, TheRestoreNamesEachValueItCannotGiveBack) {
    const ToolRun run = runTool({"--check-backend", checkBackend, "--verbose"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_TRUE(hasLineStarting(
        run.outLines(),
        findingStart("ok", "4001 GPIO on GPIO module 2, gpio 12: held no value before the check "
                           "(StatusNoCurrentValue), so there is none to write back; it keeps what "
                           "the check wrote last")))
        << run.out;
}

// A write-back that the board refuses is no restore: a warning that names the
// value, its status and what it keeps, beside the values given back. A warning
// fails no run.
TEST(CheckBackend, AWriteBackTheBoardRefusesIsAWarningThatNamesTheValue) {
    const ToolRun run = runTool({"--check-backend", checkRefusingRestoreBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, "warn board restored: 84 findings, 1 warning")) << run.out;
    EXPECT_TRUE(hasLineStarting(
        lines, findingStart("warn", "4179 master-clock factor on engine 1: not restored, writing "
                                    "back masterClockFactor=1 answers StatusBadValue (9); it "
                                    "keeps what the check wrote last")))
        << run.out;
    expectTotalsAddUp(lines);
    const ToolRun verbose = runTool({"--check-backend", checkRefusingRestoreBackend, "--verbose"});
    EXPECT_TRUE(hasLineStarting(
        verbose.outLines(), findingStart("ok", "4179 master-clock factor on engine 0: restored, "
                                               "masterClockFactor=1")))
        << verbose.out;
}

TEST(CheckBackend, TheBoardsOwnLineIsAppliedReadBackAndCheckedForIndependence) {
    const ToolRun run = runTool({"--check-backend", checkRoundingGainsBackend, "--verbose",
                                 "-Volume", "-5", "-Mute", "5", "1"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, findingStart("ok", "board on engine 0: Apply ends with "
                                                          "StatusOk after")))
        << run.out;
    EXPECT_TRUE(hasLineStarting(lines, findingStart("warn", "board: 4193 volume on engine 0, "
                                                            "channel 0 reads back within its "
                                                            "tolerance: gain written")))
        << run.out;
    EXPECT_TRUE(hasLineStarting(lines, findingStart("ok", "board: 14 values of engine 0 read back "
                                                          "unchanged after another engine was "
                                                          "written: 4200 opening write, 4217 "
                                                          "output configuration, 4193 volume (12 "
                                                          "channels)")))
        << run.out;
    // What the library would refuse before Apply is refused before the check.
    EXPECT_EQ(runTool({"--check-backend", checkBackend, "-PL2XOn", "1"}).exitStatus, 2);
    EXPECT_EQ(runTool({"--check-backend", checkBackend, "-Mute", "x", "1"}).exitStatus, 2);
}

// Engine 1's values were never changed: the restore has nothing to give back.
// The board's own line on engine 1 is checked against the line with every
// option on engine 0, never on its own engine; what was compared is named,
// one channel as one.
TEST(CheckBackend, TheBoardsLineOnEngine1IsComparedWithEngine0) {
    const std::vector<std::string> args = {"--check-backend", checkBackend, "--engine", "1",
                                           "-ChannelVolume",  "3",          "-10"};
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, rowStart("ok", "engines independent"))) << run.out;
    EXPECT_TRUE(hasLineStarting(lines, rowStart("ok", "board restored"))) << run.out;
    const ToolRun verbose = runTool(joined(args, {"--verbose"}));
    EXPECT_TRUE(hasLineStarting(verbose.outLines(),
                                findingStart("ok", "board: 3 values of engine 1 read back "
                                                   "unchanged after another engine was written: "
                                                   "4200 opening write, 4217 output "
                                                   "configuration, 4193 volume (1 channel)")))
        << verbose.out;
}

TEST(CheckBackend, ABoardWithOneEngineOnlyWarns) {
    const ToolRun run = runTool({"--check-backend", checkOneEngineBackend});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, rowStart("ok", "board restored"))) << run.out;
    EXPECT_TRUE(hasLineStarting(lines, findingStart("warn", "example: engine 1 does not answer")))
        << run.out;
    EXPECT_TRUE(
        hasLineStarting(lines, findingStart("warn", "every-option-engine-1 on engine 1: engine 1 "
                                                    "does not answer")))
        << run.out;
}

// Every line is one JSON object; rows, findings and totals agree, and every
// enumeration carries its name.
TEST(CheckBackend, JsonGivesTheSameAsJsonLines) {
    for (const bool verbose : {false, true}) {
        std::vector<std::string> args = {"--check-backend", checkRoundingGainsBackend, "--json"};
        if (verbose) {
            args.push_back("--verbose");
        }
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 0) << run.out;
        size_t findings = 0;
        size_t shownFindings = 0;
        size_t calls = 0;
        nlohmann::json last;
        nlohmann::json rounding;
        for (const std::string &line : run.outLines()) {
            const nlohmann::json object = nlohmann::json::parse(line);
            ASSERT_TRUE(object.is_object()) << line;
            const std::string type = object.at("type");
            if (type == "check") {
                findings += object.at("findings").get<size_t>();
                EXPECT_TRUE(object.at("verdict").is_number()) << line;
                EXPECT_TRUE(object.at("verdictName").is_string()) << line;
            } else if (type == "finding") {
                ++shownFindings;
                EXPECT_TRUE(verbose || object.at("verdictName") != "ok") << line;
                if (object.at("text").get<std::string>().rfind("off-grid: 4193 volume on engine 0, "
                                                               "channel 3 ",
                                                               0) == 0) {
                    rounding = object;
                }
            } else if (type == "call") {
                ++calls;
                EXPECT_TRUE(object.at("status").is_number()) << line;
                EXPECT_TRUE(object.contains("check")) << line;
            }
            last = object;
        }
        EXPECT_EQ(last.at("type"), "checkTotals");
        EXPECT_EQ(last.at("passed").get<size_t>() + last.at("failed").get<size_t>() +
                      last.at("warnings").get<size_t>() + last.at("skipped").get<size_t>(),
                  findings);
        EXPECT_EQ(verbose, shownFindings == findings) << shownFindings << " of " << findings;
        EXPECT_EQ(verbose, calls > 0);
        ASSERT_TRUE(rounding.is_object()) << run.out;
        EXPECT_EQ(rounding.at("verdictName"), "warn");
        EXPECT_EQ(rounding.at("property"), 4193);
        EXPECT_EQ(rounding.at("index"), 3);
        const nlohmann::json field = rounding.at("fields").at(0);
        EXPECT_EQ(field.at("name"), "gain");
        EXPECT_EQ(field.at("written"), 0x07208F82);
        EXPECT_EQ(field.at("read"), 0x07210000);
        EXPECT_EQ(field.at("withinTolerance"), true);
        EXPECT_EQ(field.at("difference"), 0x707E);
        EXPECT_NEAR(field.at("differenceDb").get<double>(), 0.0021, 0.00005);
    }
}

TEST(CheckBackend, WrongSizesAreProbedOnlyWhenAskedAndOnlyWarn) {
    const ToolRun run =
        runTool({"--check-backend", simulatedBackend, "--probe-sizes", "--verbose"});
    // The simulated engine refuses writes and reads of a known property at
    // any size but its own.
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_TRUE(hasLineStarting(lines, rowStart("ok", "wrong sizes refused"))) << run.out;
    EXPECT_TRUE(hasLineStarting(lines, findingStart("ok", "4200 opening write on engine 0: a write "
                                                          "of 5 bytes is refused")))
        << run.out;
    EXPECT_TRUE(hasLineStarting(lines, findingStart("ok", "4176 sample frequency on engine 0: a "
                                                          "read of 5 bytes is refused")))
        << run.out;
    expectTotalsAddUp(lines);
    // Apply's own payloads go again after the probes: the check's last call is
    // the last of the line with every option, as in the writes check.
    const auto lastCallOf = [&](const std::string &check) {
        std::string last;
        bool inRow = false;
        for (const std::string &line : lines) {
            if (line.compare(0, 5, "     ") != 0) {
                inRow = line.find(" " + check + ": ") == 4;
            } else if (inRow && line.compare(0, 7, "       ") == 0) {
                last = line;
            }
        }
        return last;
    };
    EXPECT_NE(lastCallOf("writes accepted"), "");
    EXPECT_EQ(lastCallOf("wrong sizes refused"), lastCallOf("writes accepted")) << run.out;
}

TEST(CheckBackend, TakesTheEqualsFormAndNoOtherAction) {
    EXPECT_EQ(runTool({std::string("--check-backend=") + simulatedBackend}).exitStatus, 0);
    EXPECT_EQ(runTool({"--check-backend", simulatedBackend, "--dump"}).exitStatus, 2);
    EXPECT_EQ(runTool({"--check-backend", simulatedBackend, "--expect", "golden.jsonl"}).exitStatus,
              2);
}

// The backend's name and the argument the user gave reach the terminal only
// escaped: the test engine's name carries a control sequence of its own.
TEST(CheckBackend, TheBackendsNameAndArgumentAreShownEscaped) {
    const ToolRun run =
        runTool({"--check-backend", std::string(checkBackend) + ":\x1b[31m", "--verbose"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_TRUE(hasLineStarting(run.outLines(),
                                findingStart("ok", "\"check test engine\\x1b[2J\" opens with "
                                                   "\"\\x1b[31m\"")))
        << run.out;
}

} // namespace
