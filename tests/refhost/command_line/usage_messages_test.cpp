// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What a board engineer tripped on: each refusal says what to type instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/run_tool.h"

namespace {

struct TripCase {
    std::string name;
    // An argument that is exactly "@SCRATCH" is swapped for the option file's real path; any other
    // text is passed as it stands.
    std::vector<std::string> args;
    std::string optionFile; // written to SCRATCH/options, named by "@SCRATCH"
    // The whole of standard error, in order; "SCRATCH" in a line stands for the option file's
    // path.
    std::vector<std::string> errLines;
};

void PrintTo(const TripCase &row, std::ostream *out) {
    *out << row.name;
}

class Trip : public testing::TestWithParam<TripCase> {};

TEST_P(Trip, IsRefusedWithAHint) {
    ScratchFolder scratch;
    // A copy, since GetParam() gives a const row while the loop below rewrites arguments in place.
    std::vector<std::string> args = GetParam().args;
    for (std::string &arg : args) {
        if (arg == "@SCRATCH") {
            // Written only for a row that names it; the other rows leave optionFile empty and it
            // is not used.
            writeFile(scratch.path("options"), GetParam().optionFile);
            arg = "@" + scratch.path("options");
        }
    }
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    std::vector<std::string> expected;
    // Taken by value because replace changes the line. The 7 below is the length of "SCRATCH", and
    // only its first occurrence in a line is replaced, so a message may name the file once.
    for (std::string line : GetParam().errLines) {
        const size_t mark = line.find("SCRATCH");
        expected.push_back(
            mark == std::string::npos ? line : line.replace(mark, 7, scratch.path("options")));
    }
    // The lists are compared as a whole, so a missing hint, an extra one or a changed order fails
    // the row.
    EXPECT_EQ(run.errLines(), expected) << run.err;
}

const std::string channelVolumeUsage = "usage: -ChannelVolume <int_channel> <int_volume>";

INSTANTIATE_TEST_SUITE_P(
    TrialRun, Trip,
    testing::Values(
        TripCase{"shortHelp",
                 {"-h"},
                 "",
                 {"outports-audio: unknown option \"-h\"",
                  "host options begin with \"--\": did you mean \"--help\"?"}},
        TripCase{"wordHelp",
                 {"-help"},
                 "",
                 {"outports-audio: unknown option \"-help\"",
                  "host options begin with \"--\": did you mean \"--help\"?"}},
        TripCase{"shortVersion",
                 {"-V"},
                 "",
                 {"outports-audio: unknown option \"-V\"",
                  "host options begin with \"--\": did you mean \"--version\"?"}},
        TripCase{"optionAndValueOnOneLine",
                 {"@SCRATCH"},
                 "-SPDIF\nc\n-sf 48000\n",
                 {"outports-audio: SCRATCH:3: unknown option \"-sf 48000\"",
                  "an option and each of its values are arguments of their own; in an option "
                  "file, put each on a line of its own",
                  "try \"outports-audio --help\""}},
        TripCase{"valueOnTheLineAfterItsOption",
                 {"@SCRATCH"},
                 "-SPDIF\nc\n-ChannelVolume\n3\n99\n",
                 {"outports-audio: SCRATCH:5: -ChannelVolume: second value \"99\" refused",
                  channelVolumeUsage,
                  "       Set the volume in dB(range -48...24) for a given channel(range 0...11)"}},
        TripCase{"noNumberOnItsOwnLine",
                 {"@SCRATCH"},
                 "-Mute\n3\nx\n",
                 {"outports-audio: SCRATCH:3: -Mute: value \"x\" is not a number",
                  "usage: -Mute <int_gpio> <0 1>",
                  "       GPIO number of the audio mute and polarity when muted"}},
        TripCase{"keywordInTheWrongCase",
                 {"-DualMode", "Mix"},
                 "",
                 {"outports-audio: -DualMode: value \"Mix\" refused", "did you mean \"mix\"?",
                  "usage: -DualMode <[stereo] left right mix>", "       Set dual mode"}},
        TripCase{"channelOutOfRange",
                 {"-ChannelVolume", "12", "0"},
                 "",
                 {"outports-audio: -ChannelVolume: first value \"12\" refused", channelVolumeUsage,
                  "       Set the volume in dB(range -48...24) for a given channel(range 0...11)"}},
        // A signed value: "-1" is a number, and the library's range refuses it.
        TripCase{"negativeFrequency",
                 {"-sf", "-1"},
                 "",
                 {"outports-audio: -sf: value \"-1\" refused", "usage: -sf <freq>",
                  "       Sets the output audio frequency"}},
        // Neither value alone puts the option right: both are named, quoted.
        TripCase{"bothValuesOutOfRange",
                 {"-ChannelVolume", "99", "-99"},
                 "",
                 {"outports-audio: -ChannelVolume: values \"99\" \"-99\" refused",
                  channelVolumeUsage,
                  "       Set the volume in dB(range -48...24) for a given channel(range 0...11)"}},
        // A blank in an unknown word hints at a split only after an option's name.
        TripCase{
            "blankAfterNoOption",
            {"-Loudness 1"},
            "",
            {"outports-audio: unknown option \"-Loudness 1\"", "try \"outports-audio --help\""}},
        TripCase{"valueOfAFlag",
                 {"--json=1", "-ltrt"},
                 "",
                 {"outports-audio: --json takes no value", "usage: --json"}}),
    [](const testing::TestParamInfo<TripCase> &info) { return info.param.name; });

TEST(HostOptions, EveryValueTakesTheEqualsForm) {
    // --fail asks for a failing call, so success is not what is expected here; the spaced form
    // supplies the status and output that the joined form must repeat.
    const ToolRun spaced = runTool({"--engine", "1", "--fail", "4200=1234", "-ltrt"});
    // The option's name ends at the first "=", so the value of --fail is "4200=1234" with the
    // second "=" kept in it.
    const ToolRun joined = runTool({"--engine=1", "--fail=4200=1234", "-ltrt"});
    EXPECT_EQ(joined.exitStatus, spaced.exitStatus);
    EXPECT_EQ(joined.out, spaced.out);
    // Two runs that both dropped the value would also agree, so the output has to name engine 1 as
    // well.
    EXPECT_NE(joined.out.find("engine 1"), std::string::npos) << joined.out;
    // An "=" with nothing after it is a usage error, not a request for some default engine.
    EXPECT_EQ(runTool({"--engine=", "-ltrt"}).exitStatus, 2);
}

} // namespace
