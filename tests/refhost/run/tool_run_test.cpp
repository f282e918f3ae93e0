// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio run as a user runs it: what it prints and how it exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "harness/every_option.h"
#include "harness/output_lines.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// Counts lines, not occurrences: a line holding the part twice adds 1. Callers pass a number with
// a blank on both sides, such as " 4193 ", so that the digits cannot match inside a longer number
// or a run of payload bytes.
size_t countContaining(const std::vector<std::string> &lines, const std::string &part) {
    size_t count = 0;
    for (const std::string &line : lines) {
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The whole trace is compared in order, so an extra, missing or moved call fails here, where the
// other tests pick out single lines.
TEST(Trace, TypicalRoadWritesTheOutputConfigurationAndReadsTheSampleFrequency) {
    const ToolRun run = runTool({"-SPDIF", "c", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    // The payload shows each 32-bit word low byte first. In the set of 4217, 21000000 is 0x21
    // (outputMode), the next three words are zero (dualMode, bassMode, lfe), 05000000 is ltrt and
    // 02000000 is LR. In 4176, 80bb0000 is 0x0000BB80, which is 48000.
    const std::vector<std::string> expected = {
        "set engine 0 4200 opening write [4] 03000000 value=3 -> StatusOk stage 1 on every Apply",
        "get engine 0 4217 output configuration [24] -> StatusNoCurrentValue stage 2 on every "
        "Apply",
        "set engine 0 4217 output configuration [24] 21000000 00000000 00000000 00000000 05000000 "
        "02000000 outputMode=0x21 dualMode=stereo bassMode=0 lfe=0 downmixMode=ltrt "
        "speakerConfig=LR -> StatusOk stage 2 by -SPDIF -ltrt",
        "get engine 0 4176 sample frequency [4] 80bb0000 sampleFrequency=48000 -> StatusOk stage 3 "
        "on every Apply",
        "result: StatusOk (6)"};
    EXPECT_EQ(wordLines(run.out), expected);
}

// The engine number sits above the low byte of the module id: engine 1 gives 0x100 + 0x1B = 283,
// where engine 0 gives 27. Modules 2 (GPIO) and 43 (clock) carry no engine number, so they must
// stay the same for every engine.
TEST(Trace, EngineOneAddressesModule283AndTheSharedModulesStayPut) {
    const ToolRun run =
        runTool({"--engine", "1", "--json", "-Mute", "12", "1", "-MClkOnRClk", "0"});
    // The exit status is asserted before any line is parsed, so that a refused command line shows
    // its stderr text and not a parse error.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::vector<uint32_t> modules;
    for (const std::string &line : run.outLines()) {
        const json call = json::parse(line);
        // The trace also ends with a result line, which is no call and would have no module to
        // collect.
        if (call["type"] == "call") {
            modules.push_back(call["module"]);
        }
    }
    // 4200, 4217 twice, 4176, the mute GPIO, 4176 and 4179, then the two clock writes.
    EXPECT_EQ(modules, (std::vector<uint32_t>{283, 283, 283, 283, 2, 283, 283, 43, 43}));
}

// The two ends of the range stand for it. Engine 0 gives 0x001B and engine 255 gives 0xFF1B, the
// engine number being the high byte. The numbers just outside, -1 and 256, are rows of the
// UsageError table.
TEST(Trace, EnginesZeroTo255AreAcceptedAndEachAddressesItsOwnModule) {
    for (const auto &[engine, module] :
         {std::pair<std::string, uint32_t>{"0", 0x1B}, {"255", 0xFF1B}}) {
        const ToolRun run = runTool({"--engine", engine, "--json", "-ltrt"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // The first line is enough, because Apply begins with the opening write, which goes to the
        // engine's own module.
        const json first = json::parse(run.outLines().front());
        EXPECT_EQ(first["module"], module);
        EXPECT_EQ(first["moduleName"], "engine " + engine);
    }
}

// The names and the decoding are checked by the absence of a lone question mark, so a new property
// that the trace cannot name fails here as soon as everyOption() makes a call to it.
TEST(Trace, EveryPropertyOfAFullCommandLineHasANameAndDecodedFields) {
    const ToolRun run = runTool(everyOption());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = wordLines(run.out);
    EXPECT_EQ(countContaining(lines, " ? "), 0u) << run.out;
    // The ProLogic IIx options are given as a group and travel together in one 32-byte write, so
    // several options must leave a single line.
    EXPECT_EQ(countContaining(lines, " 4195 ProLogic IIx [32]"), 1u);
    // One 8-byte write goes out for each of the 12 channels, numbered 0 to 11.
    EXPECT_EQ(countContaining(lines, " 4193 volume [8]"), 12u);
    EXPECT_EQ(lines.back(), "result: StatusOk (6)");
}

// One refused command line and the stderr lines it must give. The lines are compared as a whole
// and in order, so a hint or usage line that is added to a message must be added to its row as
// well.
struct UsageCase {
    Args args;
    std::vector<std::string> err;
};

// Named by its command line, so that a failing row says which one it was.
void PrintTo(const UsageCase &row, std::ostream *os) {
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same
    // namespace as UsageCase; otherwise a failing row is dumped as raw bytes. The row for a
    // missing engine number prints as "-ltrt" "--engine", each argument in quotes.
    for (const auto &text : row.args) {
        *os << '"' << text << "\" ";
    }
}

// Closes the messages that have no usage text to offer. It is a line of its own in the expected
// output, after any "did you mean" line.
const std::string tryHelp = "try \"outports-audio --help\"";
// Follows the quoted value on the same line, so a row needs a blank between the closing quote and
// this text. Out of range, signed, hexadecimal and non-numeric engines all get the same words.
const std::string engineRange = "refused; engines are numbered 0 to 255";

// A refused command line: its messages on stderr, exit status 2, and nothing
// applied, since no trace is printed.
class UsageError : public testing::TestWithParam<UsageCase> {};

// Exit status 2 sets a refused command line apart from a failed Apply or lost output, which give
// 1. The empty standard output is the proof that nothing was sent, because each call made would
// have left a trace line.
TEST_P(UsageError, IsReportedAndNothingIsApplied) {
    const ToolRun run = runTool(GetParam().args);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errLines(), GetParam().err);
}

// Length rows sit on both sides of the limit: "-" and 63 letters are 64 bytes and shown whole, one
// letter more is cut and followed by "... (65 bytes)". Escaping goes by character: the bytes c3 a9
// are a printable UTF-8 letter and stay, c2 9b encode a control character and become \x9b after
// \xc2, and ff is no UTF-8 at all. When adding a row, remember that a C++ hex escape swallows
// every hex digit after it, so split the literal if the next character is one.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    testing::Values(
        UsageCase{{"-SPDIF", "c", "-DataPads", "2"},
                  {"outports-audio: -DataPads: value \"2\" refused", "usage: -DataPads <0 1>",
                   "       Force Enable/Disable of I2S output pads"}},
        UsageCase{
            {"-ChannelVolume", "12", "0"},
            {"outports-audio: -ChannelVolume: first value \"12\" refused",
             "usage: -ChannelVolume <int_channel> <int_volume>",
             "       Set the volume in dB(range -48...24) for a given channel(range 0...11)"}},
        UsageCase{
            {"-ChannelDelay", "1"},
            {"outports-audio: -ChannelDelay: needs 2 values",
             "usage: -ChannelDelay <int_channel> <int_delay>",
             "       int_channel=[0...7] int_delay[0...33]. ie: '-ChannelDelay 1 23' means put "
             "2.3 ms delay for channel 1"}},
        UsageCase{{"-ltrt", "-sf"},
                  {"outports-audio: -sf: needs 1 value", "usage: -sf <freq>",
                   "       Sets the output audio frequency"}},
        UsageCase{{"-SPDIFPAD", "1"},
                  {"outports-audio: unknown option \"-SPDIFPAD\"", "did you mean \"-SPDIFPad\"?",
                   tryHelp}},
        UsageCase{{"-AltInI2s", "1"},
                  {"outports-audio: unknown option \"-AltInI2s\"", "did you mean \"-AltInI2S\"?",
                   tryHelp}},
        UsageCase{{"-Loudness", "1"}, {"outports-audio: unknown option \"-Loudness\"", tryHelp}},
        // "-HDMISelect" takes no value, so the "0" after it is an argument of its own.
        UsageCase{{"-HDMISelect", "0"}, {"outports-audio: unknown option \"0\"", tryHelp}},
        UsageCase{{"-h"},
                  {"outports-audio: unknown option \"-h\"",
                   "host options begin with \"--\": did you mean \"--help\"?"}},
        UsageCase{{"-help"},
                  {"outports-audio: unknown option \"-help\"",
                   "host options begin with \"--\": did you mean \"--help\"?"}},
        UsageCase{{"help"}, {"outports-audio: unknown option \"help\"", tryHelp}},
        // An argument cannot write to the terminal through a message.
        UsageCase{{"-Vol\x1b[31mume\n", "1"},
                  {"outports-audio: unknown option \"-Vol\\x1b[31mume\\n\"", tryHelp}},
        UsageCase{{"-Volume", "\x9b\xc2\x9b\xff\"\\\t\xc3\xa9"},
                  {"outports-audio: -Volume: value \"\\x9b\\xc2\\x9b\\xff\\\"\\\\\\t\xc3\xa9\" is "
                   "not a number",
                   "usage: -Volume <value>",
                   "       Sets the volume in dB (range -48...24) for all channels"}},
        // A long argument is shown by its first 64 bytes and its length.
        UsageCase{{"-" + std::string(63, 'A')},
                  {"outports-audio: unknown option \"-" + std::string(63, 'A') + "\"", tryHelp}},
        UsageCase{{"-" + std::string(64, 'A')},
                  {"outports-audio: unknown option \"-" + std::string(63, 'A') + "\"... (65 bytes)",
                   tryHelp}},
        UsageCase{
            {"-" + std::string(299, 'A')},
            {"outports-audio: unknown option \"-" + std::string(63, 'A') + "\"... (300 bytes)",
             tryHelp}},
        UsageCase{{"-Volume", std::string(65, '9') + "x"},
                  {"outports-audio: -Volume: value \"" + std::string(64, '9') +
                       "\"... (66 bytes) is not a number",
                   "usage: -Volume <value>",
                   "       Sets the volume in dB (range -48...24) for all channels"}},
        // A value the library takes without a usage text still shows in the usage line.
        UsageCase{{"-MutePCM"},
                  {"outports-audio: -MutePCM: needs 1 value", "usage: -MutePCM <value>",
                   "       To mute decoded pcm (analog)"}},
        UsageCase{
            {"--engin", "1"},
            {"outports-audio: unknown option \"--engin\"", "did you mean \"--engine\"?", tryHelp}},
        UsageCase{{"-ltrt", "--engine"},
                  {"outports-audio: --engine: needs 1 value", "usage: --engine <N>"}},
        // The module id keeps the low byte of the engine number alone.
        UsageCase{{"--engine", "0x1"}, {"outports-audio: --engine: value \"0x1\" " + engineRange}},
        UsageCase{{"--engine", "256"}, {"outports-audio: --engine: value \"256\" " + engineRange}},
        UsageCase{{"--engine", "-1"}, {"outports-audio: --engine: value \"-1\" " + engineRange}},
        UsageCase{{"--engine", "-2"}, {"outports-audio: --engine: value \"-2\" " + engineRange}},
        UsageCase{{"--engine", "-2147483648"},
                  {"outports-audio: --engine: value \"-2147483648\" " + engineRange}},
        UsageCase{{"--engine", "99999999999999999999"},
                  {"outports-audio: --engine: value \"99999999999999999999\" " + engineRange}},
        // Digits only: strtoll would skip the space and take the "+".
        UsageCase{{"--engine", " 1"}, {"outports-audio: --engine: value \" 1\" " + engineRange}},
        UsageCase{{"--engine", "+1"}, {"outports-audio: --engine: value \"+1\" " + engineRange}},
        UsageCase{{"--engine", "-"}, {"outports-audio: --engine: value \"-\" " + engineRange}},
        UsageCase{{"--fail", "4193=+9"},
                  {"outports-audio: --fail: value \"4193=+9\" refused: a status is a number or "
                   "one of StatusOk, StatusUnknownOption, StatusBadValue, StatusBadState, "
                   "StatusBadParameter, StatusNoCurrentValue"}},
        UsageCase{{"--fail", "4193:put"},
                  {"outports-audio: --fail: value \"4193:put\" refused: after \":\" comes a "
                   "channel number, get or set"}},
        UsageCase{{"--fail", " 4193"},
                  {"outports-audio: --fail: value \" 4193\" refused: no property that Apply uses",
                   "the properties that Apply can touch: outports-audio --list-properties"}},
        UsageCase{{"--engine", "one"}, {"outports-audio: --engine: value \"one\" " + engineRange}},
        // Values the SDK's conversion reports as no number are refused before
        // anything is sent, even where the library would take them.
        UsageCase{{"-SPDIF", "c", "-Mute", "abc", "1"},
                  {"outports-audio: -Mute: value \"abc\" is not a number",
                   "usage: -Mute <int_gpio> <0 1>",
                   "       GPIO number of the audio mute and polarity when muted"}},
        UsageCase{
            {"-ChannelDelay", "1", "abc"},
            {"outports-audio: -ChannelDelay: value \"abc\" is not a number",
             "usage: -ChannelDelay <int_channel> <int_delay>",
             "       int_channel=[0...7] int_delay[0...33]. ie: '-ChannelDelay 1 23' means put "
             "2.3 ms delay for channel 1"}},
        UsageCase{{"-ExtClk", "27MHz"},
                  {"outports-audio: -ExtClk: value \"27MHz\" is not a number",
                   "usage: -ExtClk [<freq>]",
                   "       Use external clock from RClkIn0 instead of internal XTal based clock. "
                   "Optional: specify frequency of external clock. Default: same frequency as "
                   "output MClk."}},
        // -BassMode converts unsigned; -sf signed, so "-1" is a number there.
        UsageCase{{"-BassMode", "-1"},
                  {"outports-audio: -BassMode: value \"-1\" is not an unsigned number",
                   "usage: -BassMode <[0] 0 1 2 3 4 5 6 7>", "       Set bass mode"}},
        UsageCase{{"-BassMode", "-one"},
                  {"outports-audio: -BassMode: value \"-one\" is not a number",
                   "usage: -BassMode <[0] 0 1 2 3 4 5 6 7>", "       Set bass mode"}},
        UsageCase{
            {"-ChannelStatus", "1", "-4294967295"},
            {"outports-audio: -ChannelStatus: value \"-4294967295\" is not an unsigned number",
             "usage: -ChannelStatus <int_mask> <int_value>",
             "       Used to set all bits, including 'C' bit in SPDIF and HDMI audio header"}},
        UsageCase{{"-sf", "44k"},
                  {"outports-audio: -sf: value \"44k\" is not a number", "usage: -sf <freq>",
                   "       Sets the output audio frequency"}},
        // A partly given group is refused before the first write, not by Apply.
        UsageCase{{"-SPDIF", "c", "-PL2XOn", "1", "-PL2XMode", "2", "-Volume", "-6"},
                  {"outports-audio: the ProLogic IIx options go together; missing "
                   "-PL2XAutoBalance -PL2XDimension -PL2XShelfFilter -PL2XPCMScaleFactor "
                   "-PL2XRsPolarity -PL2XPanorama -PL2XCenterWidth -PL2XInvertedMatrix "
                   "-PL2XAutoEX"}},
        UsageCase{{"-PPMixModeRedirect", "1"},
                  {"outports-audio: the mix-mode options go together; missing -PPMixModeOn"}},
        UsageCase{{"--fail", "4193=bad"},
                  {"outports-audio: --fail: value \"4193=bad\" refused: a status is a number or "
                   "one of StatusOk, StatusUnknownOption, StatusBadValue, StatusBadState, "
                   "StatusBadParameter, StatusNoCurrentValue"}},
        UsageCase{{"--fail", "1234"},
                  {"outports-audio: --fail: value \"1234\" refused: no property that Apply uses",
                   "the properties that Apply can touch: outports-audio --list-properties"}},
        // File names and --fail values are echoed escaped as well.
        UsageCase{{"--fail", "\x1b"},
                  {"outports-audio: --fail: value \"\\x1b\" refused: no property that Apply uses",
                   "the properties that Apply can touch: outports-audio --list-properties"}},
        UsageCase{{"--backend", "/x\x1b"}, {"outports-audio: backend \"/x\\x1b\": no such file"}},
        UsageCase{{"--expect", "x\x1b", "-ltrt"},
                  {"outports-audio: golden file \"x\\x1b\": no such file"}},
        UsageCase{{"--show-state", "x\x1b"},
                  {"outports-audio: state file \"x\\x1b\": no such file"}},
        // A file name forgotten before an option does not make the option a file.
        UsageCase{{"--state", "-ltrt"},
                  {"outports-audio: --state: \"-ltrt\" looks like an option; write ./-ltrt for a "
                   "file of that name"}},
        UsageCase{
            {"--expect", "-SPDIF", "c"},
            {"outports-audio: --expect: \"-SPDIF\" looks like an option; write ./-SPDIF for a "
             "file of that name"}},
        UsageCase{{"--show-state", "--json"},
                  {"outports-audio: --show-state: \"--json\" looks like an option; write ./--json "
                   "for a file of that name"}},
        UsageCase{{"--backend", "-x.so:arg"},
                  {"outports-audio: --backend: \"-x.so\" looks like an option; write ./-x.so for a "
                   "file of that name"}},
        // One action per command line.
        UsageCase{{"--show-state", "s.json", "--list-properties"},
                  {"outports-audio: --show-state and --list-properties are two actions; give one"}},
        UsageCase{{"--speakers", "-ltrt"},
                  {"outports-audio: --speakers and -ltrt are two actions; give one"}},
        UsageCase{{"--expect", "g.jsonl", "--list-properties"},
                  {"outports-audio: --list-properties and --expect are two actions; give one"}},
        // After "--" every argument belongs to the library.
        UsageCase{{"--", "--json"},
                  {"outports-audio: unknown option \"--json\"", "host options go before \"--\""}},
        // The simulated engine's file goes with that engine alone, before a
        // backend is looked for.
        UsageCase{{"--backend", "/none.so", "--state", "s.json", "-ltrt"},
                  {"outports-audio: --state is the simulated engine's file; with --backend, give "
                   "the backend its argument after \":\""}}),
    [](const testing::TestParamInfo<UsageCase> &info) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must be
        // unique, so the command line itself cannot serve. The index starts at 0, so a row
        // inserted in the middle renames all the rows after it; filters that name a case then pick
        // another one.
        return "Case" + std::to_string(info.index);
    });

// A --fail without a status answers 9, StatusBadValue, to both gets and sets of the property.
// -Volume would otherwise write 4193 once per channel, so a count of 1 shows that Apply stopped at
// the first refused write.
TEST(ApplyFailure, ACheckedCallEndsTheTraceAndTheRunWithItsStatus) {
    const ToolRun run = runTool({"--fail", "4193", "-Volume", "0", "-SPDIFPad", "1"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errLines(),
              std::vector<std::string>{"outports-audio: apply failed: property 4193 (volume) "
                                       "answered status 9, injected by --fail"});
    const std::vector<std::string> lines = wordLines(run.out);
    // Guards the indexing from the end below: with fewer than three lines, size() - 3 would wrap
    // round to a huge index.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(countContaining(lines, " 4193 "), 1u);
    // The trace must end with exactly these three lines: the failed call, the options that made no
    // call, then the result.
    EXPECT_NE(lines[lines.size() - 3].find(" 4193 volume [8] "), std::string::npos);
    EXPECT_EQ(countContaining(lines, " 4181 "), 0u);
    // Apply stopped before the pads' stage.
    EXPECT_EQ(lines[lines.size() - 2], "no call made by: -SPDIFPad");
    EXPECT_EQ(lines.back(), "result: StatusBadValue (9)");
}

// 1234 has no status name, so the result shows the number where a name would stand. The process
// still exits with 1: an exit status keeps only the low 8 bits, and 1234 would come out as 210.
TEST(ApplyFailure, TheChosenStatusIsPassedBackUnchanged) {
    const ToolRun run = runTool({"--fail", "4200=1234", "-ltrt"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errLines(), std::vector<std::string>{
                                  "outports-audio: apply failed: property "
                                  "4200 (opening write) answered status 1234, injected by --fail"});
    EXPECT_EQ(wordLines(run.out).back(), "result: status 1234 (1234)");
}

// --fail PROPERTY[:get|:set][=STATUS]: only the calls it names are answered,
// by the layer and not the engine, and the trace says so.
TEST(ApplyFailure, InjectedAnswersAreMarkedAndHitOnlyTheNamedCalls) {
    // A row's marked calls are listed in trace order, and its result is the text after "result: ".
    struct Case {
        Args args;
        std::vector<std::string> injected; // the calls marked, by their line's start
        std::string result;
    };
    // The rows also cover the ways to write a status: a number (6), a name without its "Status"
    // prefix, and a name in lower case. The second row still ends in StatusOk because a get
    // answered StatusNoCurrentValue is what a fresh engine gives too, and Apply carries on. In the
    // last row the second --fail turns the get into StatusOk, so Apply reaches the set, which the
    // first --fail still answers with 9.
    const std::vector<Case> cases = {
        // An injected StatusOk sends nothing, and says so.
        {{"--fail", "4212=6", "-KaraokeMode", "mix"}, {"set engine 0 4212 "}, "StatusOk (6)"},
        {{"--fail", "4217:get=NoCurrentValue", "-ltrt"}, {"get engine 0 4217 "}, "StatusOk (6)"},
        {{"--fail", "4217:set=statusbadstate", "-ltrt"},
         {"set engine 0 4217 "},
         "StatusBadState (15)"},
        // The later of two that hit a call wins.
        {{"--fail", "4199", "--fail", "4199:get=StatusOk", "-I2SAlign", "1"},
         {"get engine 0 4199 ", "set engine 0 4199 "},
         "StatusBadValue (9)"},
    };
    for (const Case &test : cases) {
        const ToolRun run = runTool(test.args);
        std::vector<std::string> injected;
        for (const std::string &line : wordLines(run.out)) {
            if (line.find(" (injected) ") != std::string::npos) {
                // Each line is cut to the length of the row's first prefix, so all prefixes of a
                // row must be equally long, as "get engine 0 4199 " and "set engine 0 4199 " are,
                // and a row needs at least one.
                injected.push_back(line.substr(0, test.injected.front().size()));
            }
        }
        EXPECT_EQ(injected, test.injected) << run.out;
        EXPECT_EQ(wordLines(run.out).back(), "result: " + test.result) << run.out;
    }
    // Second half: the state file gives evidence from outside the trace. Apply is told that the
    // write succeeded, yet the simulated engine never received it and so has nothing to store.
    ScratchFolder folder;
    const std::string state = folder.path("engine.json");
    const ToolRun traced =
        runTool({"--json", "--state", state, "--fail", "4212:set=StatusOk", "-KaraokeMode", "mix"});
    ASSERT_EQ(traced.exitStatus, 0) << traced.err;
    // The quotes around the number match it as a JSON key only, and not as digits inside a stored
    // payload.
    EXPECT_EQ(readFile(state).find("\"4212\""), std::string::npos) << "nothing was sent";
    size_t marked = 0;
    for (const std::string &line : traced.outLines()) {
        const json call = json::parse(line);
        if (call["type"] == "call") {
            // Checks both directions at once: the 4212 call must be marked, and no other call may
            // be.
            EXPECT_EQ(call["injected"], call["property"] == 4212) << line;
            marked += call["injected"].get<bool>() ? 1 : 0;
        } else {
            // A line that is not a call repeats the --fail value as it was typed, so a saved trace
            // tells that it was made with injected answers.
            EXPECT_EQ(call["madeBy"]["fail"], json::array({"4212:set=StatusOk"}));
        }
    }
    // The loop above would also pass if 4212 were never called; the count rules that out.
    EXPECT_EQ(marked, 1u);
}

// Apply ignores the answer to the clock set-up, unlike that of a checked call such as 4193. The
// refused write therefore shows in the trace, while the run ends with StatusOk and exit status 0.
TEST(ApplyFailure, TheUncheckedClockWriteFailsWithoutEndingApply) {
    // -BypassI2S is there to cause a write after the clock set-up; its 4182 line shows that Apply
    // went on.
    const ToolRun run = runTool({"--fail", "4178", "-sf", "44100", "-BypassI2S", "1"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = wordLines(run.out);
    EXPECT_EQ(countContaining(lines, " 4178 clock set-up [20] "), 1u);
    EXPECT_EQ(countContaining(lines, "-> StatusBadValue"), 1u);
    EXPECT_EQ(countContaining(lines, " 4182 bypass I2S [1] 01 bypassI2s=1 -> StatusOk"), 1u);
    EXPECT_EQ(lines.back(), "result: StatusOk (6)");
}

// The JSON Lines carry the same calls as the text trace, field for field.
TEST(Json, LinesParseAndMatchTheTextTrace) {
    // The options are picked to reach every part of a line: decoded fields, calls by several
    // options, calls on every Apply and, through --fail 4001 on the mute GPIO, an injected answer.
    // That failure also leaves -SPDIFPad without a call, which both formats must report.
    const Args args = {"-SPDIF", "c", "-ltrt",     "-I2SAlign", "0",      "-Mute",
                       "12",     "1", "-SPDIFPad", "0",         "--fail", "4001"};
    const ToolRun text = runTool(args);
    Args jsonArgs = args;
    jsonArgs.insert(jsonArgs.begin(), "--json");
    const ToolRun lines = runTool(jsonArgs);
    // Only --json differs between the two runs, so the exit status and the messages on stderr must
    // not change with the output format.
    EXPECT_EQ(lines.exitStatus, text.exitStatus);
    EXPECT_EQ(lines.err, text.err);
    const std::vector<std::string> textLines = wordLines(text.out);
    const std::vector<std::string> jsonLines = lines.outLines();
    // The text names the options that made no call on a line of its own.
    ASSERT_EQ(jsonLines.size() + 1, textLines.size());
    // Line i is the same call in both outputs, since the extra text line comes after the last
    // call. The loop leaves out the closing result line; writing i + 1 < size() instead of i <
    // size() - 1 avoids wrapping round when there are no lines.
    for (size_t i = 0; i + 1 < jsonLines.size(); ++i) {
        const json call = json::parse(jsonLines[i]);
        EXPECT_EQ(call["type"], "call");
        // Calls are numbered from 1, so the first line, i = 0, carries call 1.
        EXPECT_EQ(call["call"], i + 1);
        // Builds the start of the text line from the JSON values, for example "set engine 0 4217
        // output configuration [24]".
        const std::string head = call["direction"].get<std::string>() + " " +
                                 call["moduleName"].get<std::string>() + " " +
                                 std::to_string(call["property"].get<uint32_t>()) + " " +
                                 call["propertyName"].get<std::string>() + " [" +
                                 std::to_string(call["size"].get<uint32_t>()) + "]";
        // rfind with position 0 looks at the start of the line only, so this is a test for a
        // prefix.
        EXPECT_EQ(textLines[i].rfind(head, 0), 0u) << textLines[i];
        // JSON holds the payload as one run of hex digits, while the text puts a blank after every
        // four bytes. Taking all blanks out of the text line makes the two comparable: "21000000
        // 00000000" becomes "2100000000000000".
        EXPECT_NE(std::regex_replace(textLines[i], std::regex(" "), "")
                      .find(call["payload"].get<std::string>()),
                  std::string::npos);
        // Builds the end of the text line in the order in which the text prints it, such as " ->
        // StatusOk stage 2 by -SPDIF -ltrt". The mark for an injected answer belongs between the
        // status and the stage.
        std::string tail = " -> " + call["statusName"].get<std::string>() +
                           (call["injected"].get<bool>() ? " (injected)" : "") + " stage " +
                           std::to_string(call["stage"].get<uint32_t>());
        if (call["everyApply"].get<bool>()) {
            tail += " on every Apply";
        }
        for (size_t k = 0; k < call["givenBy"].size(); ++k) {
            // " by " goes before the first option and a single blank before each further one; a
            // call that no option asked for gets neither.
            tail += (k == 0 ? " by " : " ") + call["givenBy"][k].get<std::string>();
        }
        EXPECT_EQ(textLines[i].substr(textLines[i].size() - tail.size()), tail);
        // An enumerated field's name stands beside its number, and is what the text shows.
        const json &fields = call["fields"];
        for (const auto &[name, value] : fields.items()) {
            // A key counts as a name only if the key without "Name" exists as well: dualModeName
            // beside dualMode is one, a lone field that happens to end in "Name" is not. The
            // length test keeps the substr offsets from wrapping round on short keys.
            const bool isName = name.size() > 4 && name.substr(name.size() - 4) == "Name" &&
                                fields.contains(name.substr(0, name.size() - 4));
            // With dualModeName "stereo" the text must hold " dualMode=stereo". For other keys
            // only the key and "=" are looked for, because the text may write the value
            // differently, as in outputMode=0x21. The leading blank stops a key from matching the
            // tail of a longer one.
            const std::string shown =
                isName ? " " + name.substr(0, name.size() - 4) + "=" + value.get<std::string>()
                       : " " + name + "=";
            EXPECT_NE(textLines[i].find(shown), std::string::npos) << name;
        }
    }
    const json result = json::parse(jsonLines.back());
    EXPECT_EQ(result["type"], "result");
    EXPECT_EQ(result["status"], 9);
    // The same message as on stderr, but without the "outports-audio: " in front, so that a reader
    // of the JSON Lines does not need stderr.
    EXPECT_EQ(result["message"],
              "apply failed: property 4001 (GPIO) answered status 9, injected by --fail");
    EXPECT_EQ(result["optionsWithoutCalls"], json::array({"-SPDIFPad"}));
    EXPECT_EQ(textLines[textLines.size() - 2], "no call made by: -SPDIFPad");
    EXPECT_EQ(textLines.back(), "result: StatusBadValue (9)");
}

// The first run fills the file, and the second gives one option only. What the second run did not
// name must then come from the file and not from a fresh engine.
TEST(State, RoundTripsAndASecondRunMergesWithWhatTheFirstStored) {
    ScratchFolder folder;
    const std::string state = folder.path("engine.json");
    const ToolRun first = runTool({"--state", state, "-SPDIF", "c", "-ltrt", "-sf", "44100"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const json stored = json::parse(readFile(state));
    EXPECT_EQ(stored["modules"]["27"]["4217"], "210000000000000000000000000000000500000002000000");
    EXPECT_EQ(stored["modules"]["27"]["4176"], "44ac0000"); // the clock set-up's new rate
    // The lock file stays: removing it could let two runs hold different locks.
    std::vector<std::string> entries = folder.entries();
    // A folder lists its entries in no fixed order, so they are sorted before the comparison.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"engine.json", "engine.json.lock"}));

    const ToolRun second = runTool({"--state", state, "-SpeakerConfig", "LCR"});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    const std::vector<std::string> lines = wordLines(second.out);
    // A fresh engine answers this get with StatusNoCurrentValue; here it returns the bytes of the
    // first run, which begin with output mode 0x21.
    EXPECT_EQ(countContaining(lines, "get engine 0 4217 output configuration [24] 21000000"), 1u);
    // Apply changes the stored configuration and does not build a new one: speakerConfig becomes
    // LCR, while outputMode and downmixMode keep what -SPDIF and -ltrt set in the first run.
    EXPECT_EQ(countContaining(lines, "outputMode=0x21 dualMode=stereo bassMode=0 lfe=0 "
                                     "downmixMode=ltrt speakerConfig=LCR -> StatusOk"),
              1u);
    // The second run has no -sf, so 44100 can only come from the file; a fresh engine reports
    // 48000.
    EXPECT_EQ(countContaining(lines, "sampleFrequency=44100 -> StatusOk"), 1u);
}

TEST(State, ADamagedFileIsReportedWithItsLineAndNotOverwritten) {
    ScratchFolder folder;
    const std::string state = folder.path("engine.json");
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"{\n  \"modules\": {\n    \"27\": {\"4176\": 80bb0000}\n", "3: not valid JSON"},
        {"{\"modules\": {\n  \"27\": {\"4176\": \"80bb0000\",\n         \"4179\": \"1\"}}}",
         "3: /modules/27/4179: expected a text of hex byte pairs"},
    };
    for (const auto &[text, reason] : damaged) {
        writeFile(state, text);
        const ToolRun run = runTool({"--state", state, "-ltrt"});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errLines(),
                  std::vector<std::string>{"outports-audio: " + state + ":" + reason});
        // The user may want to repair the file by hand, so a refused run has to leave every byte
        // of it in place.
        EXPECT_EQ(readFile(state), text);
    }
}

// An empty name makes the path that of the scratch folder itself. It exists, so the message has to
// differ from the "no such file" that a wrong name gets.
TEST(State, AFolderIsNoStateFile) {
    ScratchFolder folder;
    const std::string state = folder.path("");
    const ToolRun run = runTool({"--state", state, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errLines(), std::vector<std::string>{"outports-audio: state file \"" + state +
                                                       "\": not a regular file"});
}

// Wide terminals get aligned columns, narrow ones name and usage above an
// indented description; no line is wider than the terminal either way.
TEST(Help, ListsEveryOptionWithinTheTerminalWidth) {
    // The width is passed in COLUMNS because the output is captured and there is no terminal to
    // ask.
    for (size_t width : {100u, 60u, 40u}) {
        SCOPED_TRACE("COLUMNS=" + std::to_string(width));
        const ToolRun run = runTool({"--help"}, {"COLUMNS=" + std::to_string(width)});
        EXPECT_EQ(run.exitStatus, 0);
        for (const std::string &line : run.outLines()) {
            // size() counts bytes, which equals columns as long as the help text is plain ASCII.
            EXPECT_LE(line.size(), width) << line;
        }
        for (const char *name : {"--engine", "--fail", "--state", "--json", "-SPDIF", "-ExtClk",
                                 "-PL2XPCMScaleFactor", "-ltrt", "-SPDIFPad"}) {
            // An option's row starts with two blanks. After the name comes a blank, or a line end
            // where the layout is narrow; demanding one of them keeps "-SPDIF" from being
            // satisfied by the row of "-SPDIFPad".
            const std::regex row("\n  " + std::string(name) + "[ \n]");
            EXPECT_TRUE(std::regex_search(run.out, row)) << name;
        }
        // Line breaks fall in different places at each width, so every run of white space becomes
        // one blank before the sentence is looked for.
        const std::string folded = std::regex_replace(run.out, std::regex("\\s+"), " ");
        EXPECT_NE(folded.find("-SPDIF <[n] u c cnd> Set the spdif mode"), std::string::npos);
    }
}

// Elsewhere two actions on one command line are a usage error with status 2; --help and --version
// are exempt. The second row shows that --help beats --version, and the third that --version beats
// --show-state, whose file is then not needed.
TEST(Help, HelpThenVersionWinOverAnyOtherActionWhereverTheyStand) {
    const ToolRun help = runTool({"--help"});
    const ToolRun version = runTool({"--version"});
    // The rows point at the two runs made above, so help and version must outlive the loop.
    for (const auto &[args, expected] :
         {std::pair<Args, const ToolRun *>{{"--speakers", "--list-properties", "--help"}, &help},
          {{"--help", "--version", "-ltrt"}, &help},
          {{"--show-state", "s.json", "--version", "--speakers"}, &version}}) {
        SCOPED_TRACE(args.back());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, expected->out);
    }
}

// All ten lines are speakers: a listing has no closing result line, unlike a run of Apply.
TEST(Help, SpeakersListsTheConfigurationsAsJsonLinesWithJson) {
    const ToolRun run = runTool({"--speakers", "--json"});
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> lines = run.outLines();
    ASSERT_EQ(lines.size(), 10u);
    // Parsed objects are compared, so the order of the keys in the line does not matter. In the
    // last row 163 is the 0xA3 of the plain listing.
    EXPECT_EQ(json::parse(lines[0]), (json{{"type", "speaker"}, {"name", "C"}, {"code", 1}}));
    EXPECT_EQ(json::parse(lines[9]),
              (json{{"type", "speaker"}, {"name", "LCRLsRsLssRss"}, {"code", 163}}));
}

// As coreutils do: output lost to a full disk is an error, not silence.
TEST(Output, AWriteErrorOnStandardOutputIsReportedWithExitStatus1) {
    // /dev/full is a Linux device on which every write fails with "No space left on device";
    // systems without it skip the test.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    // Each row goes through a different kind of output: text trace, JSON Lines, help, speaker list
    // and version. The short ones matter because buffered output may fail only when it is flushed
    // at the end.
    for (const Args &args : {Args{"-SPDIF", "c"}, Args{"--json", "-SPDIF", "c"}, Args{"--help"},
                             Args{"--speakers"}, Args{"--version"}}) {
        SCOPED_TRACE(args[0]);
        const ToolRun run = runTool(args, {}, "/dev/full");
        // The calls themselves succeeded, so 1 comes from the lost output alone.
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.errLines(),
                  std::vector<std::string>{"outports-audio: write error: No space left on device"});
    }
    // A usage error keeps its own status; its message went to stderr.
    EXPECT_EQ(runTool({"-Loudness"}, {}, "/dev/full").exitStatus, 2);
}

TEST(Help, SpeakersListsTheTenConfigurationsWithTheirCodes) {
    const ToolRun run = runTool({"--speakers"});
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> lines = wordLines(run.out);
    // Asserted, not just expected, because the lines below index up to 9.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "C 0x01 (1)");
    // The code is given in both bases: 0x63 is 6 * 16 + 3 = 99.
    EXPECT_EQ(lines[7], "LCRLsRsSs 0x63 (99)");
    EXPECT_EQ(lines[9], "LCRLsRsLssRss 0xA3 (163)");
}

} // namespace
