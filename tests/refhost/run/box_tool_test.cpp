// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool at the box: --set writing one property raw, properties named by
// their catalogue names, --fail of one channel, and the default backend
// that OUTPORTS_AUDIO_BACKEND names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_files.h"
#include "harness/every_option.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// A volume entry for channel 3 at -5 dB: channel word, then the Q4.28 gain.
const std::string channel3Volume = "0300000062cdfa08";

// A property by name and by number, as one user and another would type it.
struct Naming {
    std::string name;
    std::string number;
};
const Naming namings[] = {
    {"master-clock-factor", "4179"}, {"MASTER-Clock-Factor", "4179"}, {"volume:3", "4193:3"},
    {"gpio:12", "4001:12"},          {"I2S-format", "4199"},          {"output-pads", "4181"},
    {"mclk-on-rclkout:9", "4389:9"},
};

// A fresh state file with Apply's defaults, so that every read is answered.
class BoxTool : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(runTool({"--state", state, "-ltrt"}).exitStatus, 0); }

    ScratchFolder folder;
    const std::string state = folder.path("s.json");
};

TEST_F(BoxTool, GetAndFailTakeANameWhereTheyTakeANumber) {
    for (const Naming &naming : namings) {
        const ToolRun byName = runTool({"--state", state, "--get", naming.name});
        const ToolRun byNumber = runTool({"--state", state, "--get", naming.number});
        // 1: an index that Apply's defaults did not write is not answered.
        EXPECT_NE(byName.exitStatus, 2) << naming.name << "\n" << byName.err;
        EXPECT_EQ(byName.exitStatus, byNumber.exitStatus) << naming.name;
        EXPECT_EQ(byName.out, byNumber.out) << naming.name;
        const ToolRun failed =
            runTool({"--state", state, "--fail", naming.name + ":get", "--get", naming.number});
        EXPECT_EQ(failed.exitStatus, 1) << naming.name << "\n" << failed.err;
        EXPECT_TRUE(contains(failed.out, "(injected)")) << naming.name << "\n" << failed.out;
    }
}

TEST_F(BoxTool, SetTakesANameWhereItTakesANumber) {
    const std::vector<std::pair<std::string, std::string>> writes = {
        {"master-clock-factor=00010000", "4179=00010000"},
        {"Volume=" + channel3Volume, "4193=" + channel3Volume},
        {"volume:3=" + channel3Volume, "4193:3=" + channel3Volume},
    };
    for (const auto &[name, number] : writes) {
        const ToolRun byName = runTool({"--set", name});
        const ToolRun byNumber = runTool({"--set", number});
        EXPECT_EQ(byName.exitStatus, 0) << name << "\n" << byName.err;
        EXPECT_EQ(byName.out, byNumber.out) << name;
    }
}

// A name near one of the catalogue's is offered, as for a mistyped option.
TEST_F(BoxTool, AMistypedNameIsOfferedTheNearest) {
    for (const Args &args :
         {Args{"--get", "master-clock-facter"}, Args{"--set", "master-clock-facter=00010000"},
          Args{"--fail", "master-clock-facter:set"}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 2) << args[0];
        ASSERT_GE(run.errLines().size(), 2u) << args[0];
        EXPECT_EQ(run.errLines()[1], "did you mean \"master-clock-factor\"?") << args[0];
    }
}

// What the engine is given is traced and decoded; it lands in the state
// file, and --verify reads it back.
TEST_F(BoxTool, SetWritesThePayloadAsGivenAndSavesIt) {
    const ToolRun set =
        runTool({"--state", state, "--verify", "--set", "volume:3=" + channel3Volume});
    ASSERT_EQ(set.exitStatus, 0) << set.err;
    ASSERT_EQ(set.outLines().size(), 3u) << set.out;
    EXPECT_TRUE(contains(set.outLines()[0], "set  engine 0         4193  volume"));
    EXPECT_TRUE(contains(set.outLines()[0], "channel=3 gain=0x08FACD62"));
    EXPECT_TRUE(contains(set.outLines()[1], "(verify)"));
    EXPECT_EQ(set.outLines()[2], "verify: 1 read back the same, 0 differing, 0 not answered");
    const ToolRun get = runTool({"--state", state, "--get", "4193:3"});
    EXPECT_TRUE(contains(get.out, "62cdfa08")) << get.out;
    // A backend's call is traced as it is made, and once.
    const ToolRun onBackend =
        runTool({"--backend", checkBackend, "--set", "volume:3=" + channel3Volume});
    EXPECT_EQ(onBackend.exitStatus, 0) << onBackend.err;
    ASSERT_EQ(onBackend.outLines().size(), 1u) << onBackend.out;
    EXPECT_TRUE(contains(onBackend.outLines()[0], "channel=3 gain=0x08FACD62")) << onBackend.out;
}

// As --get: a write that the engine refuses is exit status 1.
TEST_F(BoxTool, ARefusedWriteFailsTheRun) {
    const ToolRun run = runTool({"--fail", "4179:set", "--set", "4179=00010000"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.out, "-> StatusBadValue (injected)")) << run.out;
}

// Each refusal comes before the engine sees a call: exit status 2, nothing
// printed, and the state file as it was.
TEST_F(BoxTool, SetRefusesAPayloadThatTheEngineWouldMisfile) {
    const std::string before = readFile(state);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"4179=000100", "property 4179 (master-clock factor) takes 4 bytes, not 3"},
        {"4179=0001000000", "property 4179 (master-clock factor) takes 4 bytes, not 5"},
        {"4193:2=" + channel3Volume, "the payload's channel is 3, not 2"},
        {"4179:0=00010000", "property 4179 (master-clock factor) has one value, and no index"},
        {"4179=0001000g", "the payload is two hex digits a byte"},
        {"4179", "the payload follows \"=\", two hex digits a byte"},
        // The payload of 4211 is as wide as two addresses of the target.
        {"4211=" + std::string(4 * sizeof(void *), '0'),
         "property 4211 (custom downmix) holds an address, which cannot be typed"},
    };
    for (const auto &[value, why] : cases) {
        const ToolRun run = runTool({"--state", state, "--set", value, "--set", "4176=80bb0000"});
        EXPECT_EQ(run.exitStatus, 2) << value;
        EXPECT_EQ(run.out, "") << value;
        ASSERT_FALSE(run.errLines().empty()) << value;
        EXPECT_EQ(run.errLines()[0],
                  "outports-audio: --set: value \"" + value + "\" refused: " + why);
        EXPECT_EQ(readFile(state), before) << value;
    }
}

// INDEX is the one --get takes; the other channels' writes reach the engine.
TEST_F(BoxTool, FailOfOneChannelHitsThatChannelOnly) {
    const ToolRun run = runTool({"--json", "--fail", "volume:3:set", "-Volume", "-5"});
    EXPECT_EQ(run.exitStatus, 1);
    std::vector<std::string> injected;
    for (const std::string &line : run.outLines()) {
        if (contains(line, "\"property\":4193") && contains(line, "\"injected\":true")) {
            injected.push_back(line);
        }
    }
    ASSERT_EQ(injected.size(), 1u) << run.out;
    EXPECT_TRUE(contains(injected[0], "\"channel\":3"));
    EXPECT_TRUE(contains(run.outLines().back(), "\"fail\":[\"4193:3:set=StatusBadValue\"]"))
        << run.outLines().back();
    const ToolRun read = runTool({"--state", state, "--fail", "4001:12", "--get", "4001"});
    EXPECT_EQ(read.exitStatus, 1);
    size_t failedReads = 0;
    for (const std::string &line : read.outLines()) {
        failedReads += contains(line, "(injected)") ? 1 : 0;
    }
    EXPECT_EQ(failedReads, 1u) << read.out;
    EXPECT_TRUE(contains(read.out, "gpio=12  -> StatusBadValue (injected)")) << read.out;
}

// A board that answers every read of the sample frequency with zeros, where
// the built-in engine answers 48000: each run below shows by that whether it
// took the default backend.
const std::string writeOnly = std::string("OUTPORTS_AUDIO_BACKEND=") + writeOnlyBackend;

bool ranOnTheBoard(const ToolRun &run) {
    return contains(run.out + " ", "sampleFrequency=0 ") ||
           contains(run.out, "sampleFrequency=0\n");
}

TEST_F(BoxTool, TheDefaultBackendServesTheActionsThatReachAnEngine) {
    struct Case {
        Args args;
        bool onTheBoard;
    };
    const std::vector<Case> cases = {
        {{"--get", "4176"}, true},
        {{"--dump"}, true},
        {{"-ltrt"}, true},
        {{"--set", "4176=44ac0000", "--verify"}, true},
        {{"--backend", "", "--get", "4176"}, false},
        {{"--get", "4176", "--backend="}, false},
        {{"--state", state, "--get", "4176"}, false},
        {{"--backend", simulatedBackend, "--get", "4176"}, false},
    };
    for (const Case &c : cases) {
        const ToolRun run = runTool(c.args, {writeOnly});
        EXPECT_EQ(ranOnTheBoard(run), c.onTheBoard) << c.args[0] << "\n" << run.out << run.err;
        EXPECT_TRUE(contains(run.out, "sampleFrequency=")) << c.args[0] << "\n" << run.out;
    }
    for (const Args &args : {Args{"--list-properties"}, Args{"--check-backend", checkBackend}}) {
        EXPECT_EQ(runTool(args, {writeOnly}).exitStatus, 0) << args[0];
    }
}

// Its file goes through the loader that --backend's goes through.
TEST_F(BoxTool, TheDefaultBackendIsRefusedAsBackendIs) {
    const std::vector<std::string> refused = {
        "OUTPORTS_AUDIO_BACKEND=" + folder.path("none.so"), "OUTPORTS_AUDIO_BACKEND=-ltrt",
        std::string("OUTPORTS_AUDIO_BACKEND=") + noDescriptorBackend};
    for (const std::string &variable : refused) {
        const ToolRun run = runTool({"--get", "4176"}, {variable});
        EXPECT_EQ(run.exitStatus, 2) << variable << "\n" << run.err;
        EXPECT_EQ(run.out, "") << variable;
        EXPECT_EQ(runTool({"--speakers"}, {variable}).exitStatus, 0) << variable;
    }
    EXPECT_EQ(runTool({"--get", "4176"}, {"OUTPORTS_AUDIO_BACKEND="}).exitStatus, 0);
}

} // namespace

// A register of 16 bits: each difference comes with its amount, in dB and
// in raw units, so that a rounding does not read as no difference.
TEST(BoxVerify, ADifferingGainShowsByHowMuch) {
    const Args line = {"--backend", roundingGainsBackend, "--verify", "-Volume", "-5"};
    const ToolRun run = runTool(line);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.out, "verify: engine 0 4193 volume channel=3 differs: gain written "
                                  "0x08FACD62(-5.0172dB), read 0x08FB0000(-5.0164dB), off by "
                                  "+0.0007 dB (+0x329E)\n"))
        << run.out;
    const ToolRun json = runTool(joined({"--json"}, line));
    EXPECT_TRUE(contains(json.out, "{\"name\":\"gain\",\"written\":150654306,\"read\":150667264,"))
        << json.out;
    EXPECT_TRUE(contains(json.out, "\"difference\":12958,\"offBy\":\"+0.0007 dB (+0x329E)\","
                                   "\"differenceDb\":0.0007"))
        << json.out;
}

// What --fail answers came from no engine: it is not compared, even when it
// answers StatusOk.
TEST(BoxVerify, AReadThatFailAnsweredIsNotCompared) {
    const ToolRun run = runTool({"--verify", "--fail", "4193:0:get=StatusOk", "-Volume", "-5"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "verify: engine 0 4193 volume channel=0 not read back: --fail "
                                  "answered StatusOk\n"))
        << run.out;
    EXPECT_EQ(run.outLines().back(), "verify: 13 read back the same, 0 differing, 1 not answered");
}

// The verify reads are left out of the comparison on either side; the exit
// status is the higher of the two.
TEST(BoxVerify, GoesWithExpect) {
    const ScratchFolder folder;
    const std::string withReads = folder.path("with.jsonl");
    const std::string without = folder.path("without.jsonl");
    const std::string board = std::string("--backend=") + roundingGainsBackend;
    ASSERT_EQ(runTool({"--json", "--verify", "-ltrt"}, {}, withReads).exitStatus, 0);
    ASSERT_EQ(runTool({"--json", board, "-Volume", "-5"}, {}, without).exitStatus, 0);
    struct Case {
        Args args;
        int exitStatus;
    };
    const std::vector<Case> cases = {
        {{"--expect", withReads, "-ltrt"}, 0},
        {{"--expect", withReads, "--verify", "-ltrt"}, 0},
        {{"--verify", "--expect", withReads, "-loro"}, 1}, // differs from the golden trace
        {{"--expect", without, board, "-Volume", "-5"}, 0},
        {{"--expect", without, board, "--verify", "-Volume", "-5"}, 1}, // rounds
    };
    for (const Case &c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args[0] << " " << c.args[1] << "\n"
                                                << run.out << run.err;
    }
    const ToolRun both = runTool({"--expect", without, board, "--verify", "-Volume", "-5"});
    EXPECT_TRUE(contains(both.out, "off by +0.0007 dB")) << both.out;
}

// Every line that Apply with every option, its read-back from a board that
// answers zeros, --dump and --set print fits a serial console.
TEST(BoxCompact, EveryLineFitsEightyColumns) {
    const Args compact = {"--format", "compact"};
    const std::vector<Args> lines = {
        joined(joined(compact, {"--backend", forgetfulBackend, "--verify"}), everyOption()),
        joined(compact, {"--engine", "255", "--dump"}),
        joined(compact, {"--verify", "--set", "4194=" + std::string(72, 'f')}),
    };
    for (const Args &args : lines) {
        const ToolRun run = runTool(args);
        EXPECT_NE(run.exitStatus, 2) << run.err;
        EXPECT_GT(run.outLines().size(), 2u);
        for (const std::string &line : run.outLines()) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
    const ToolRun refused = runTool({"--format", "narrow", "-ltrt"});
    EXPECT_EQ(refused.exitStatus, 2);
    ASSERT_FALSE(refused.errLines().empty());
    EXPECT_EQ(refused.errLines()[0],
              "outports-audio: --format: value \"narrow\" refused: a format is full or compact");
}
