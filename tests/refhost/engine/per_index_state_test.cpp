// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The simulated engine keeps one value per channel, GPIO and RClkOut pin, and
// its --state file carries them in a member that a tool without per-index
// values ignores: files of either kind load in the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/run_tool.h"

namespace {

using nlohmann::json;

const std::vector<std::string> volumeAndGpios = {"-Volume", "-6",          "-Mute", "5",
                                                 "1",       "-RouteAudio", "3",     "0"};

// What the tool wrote for volumeAndGpios before it kept per-index values: the
// last write of each property, the only member such a tool reads.
const char *const stateWithLastWritesOnly = R"({
  "modules": {
    "2": {
      "4001": "0300000000000000"
    },
    "27": {
      "4176": "80bb0000",
      "4179": "01000000",
      "4181": "010101010101010101",
      "4193": "0b00000000000008",
      "4199": "0100000001010100",
      "4200": "03000000",
      "4217": "030000000000000000000000000000000000000002000000"
    }
  }
}
)";

// The --show-state --json lines of a file, as "property:index" -> payload for
// the indexed properties, the index taken from the decoded field.
std::map<std::string, std::string> shownIndexes(const std::string &path) {
    const ToolRun shown = runTool({"--show-state", path, "--json"});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    std::map<std::string, std::string> values;
    for (const std::string &line : shown.outLines()) {
        const json entry = json::parse(line);
        const json &fields = entry["fields"];
        for (const char *index : {"channel", "gpio", "selector"}) {
            if (fields.contains(index)) {
                values[entry["property"].dump() + ":" + fields[index].dump()] = entry["payload"];
            }
        }
    }
    return values;
}

TEST(PerIndexState, EveryChannelAndGpioIsKeptAndShown) {
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    std::vector<std::string> args = {"--state", state};
    args.insert(args.end(), volumeAndGpios.begin(), volumeAndGpios.end());
    ASSERT_EQ(runTool(args).exitStatus, 0);
    // A later run adds the RClkOut pin and changes one channel, keeping the rest.
    ASSERT_EQ(
        runTool({"--state", state, "-ChannelVolume", "3", "0", "-MClkOnRClk", "2"}).exitStatus, 0);
    const std::map<std::string, std::string> shown = shownIndexes(state);
    for (int channel = 0; channel < 12; ++channel) {
        const std::string gain = channel == 3 ? "00000010" : "00000008"; // 0 dB, -6 dB
        char index[9];
        std::snprintf(index, sizeof index, "%02x000000", channel);
        EXPECT_EQ(shown.at("4193:" + std::to_string(channel)), index + gain) << channel;
    }
    EXPECT_EQ(shown.at("4001:5"), "0500000001000000");
    EXPECT_EQ(shown.at("4001:3"), "0300000000000000");
    EXPECT_EQ(shown.at("4389:10").substr(0, 8), "0a000000");
    EXPECT_EQ(shown.at("4397:10"), "0a0000000100000005000000");
    EXPECT_EQ(shown.size(), 12u + 2 + 2);
}

// A downgrade must not lock the user out: the new file keeps under "modules"
// exactly what the tool wrote before, and puts the rest beside it.
TEST(PerIndexState, KeepsTheLastWritesWhereAToolWithoutIndexesReadsThem) {
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    std::vector<std::string> args = {"--state", state};
    args.insert(args.end(), volumeAndGpios.begin(), volumeAndGpios.end());
    ASSERT_EQ(runTool(args).exitStatus, 0);
    const json written = json::parse(readFile(state));
    EXPECT_EQ(written["modules"], json::parse(stateWithLastWritesOnly)["modules"]);
    std::vector<std::string> members;
    for (const auto &[member, value] : written.items()) {
        members.push_back(member);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"modules", "perIndex"}));
    // A run that writes no indexed property leaves the file as it was before.
    const std::string plain = folder.path("plain.json");
    ASSERT_EQ(runTool({"--state", plain, "-KaraokeMode", "mix"}).exitStatus, 0);
    EXPECT_FALSE(json::parse(readFile(plain)).contains("perIndex"));
}

// A file of the tool before per-index values loads: its last writes stand for
// their own index, and later runs add the others.
TEST(PerIndexState, AFileWithLastWritesOnlyLoads) {
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    writeFile(state, stateWithLastWritesOnly);
    std::map<std::string, std::string> shown = shownIndexes(state);
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"4001:3", "0300000000000000"},
                                                         {"4193:11", "0b00000000000008"}}));
    ASSERT_EQ(runTool({"--state", state, "-Mute", "7", "1"}).exitStatus, 0);
    shown = shownIndexes(state);
    EXPECT_EQ(shown.at("4001:3"), "0300000000000000");
    EXPECT_EQ(shown.at("4001:7"), "0700000001000000");
    EXPECT_EQ(shown.at("4193:11"), "0b00000000000008");
}

// The largest state the tool loads still takes the most per-index values one
// Apply can add, and loads again after that save.
TEST(PerIndexState, TheLargestStateTakesOneMoreApplyOfNewIndexes) {
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    // The tool's own form, padded by one entry of an unknown module.
    const auto padded = [](size_t size) {
        const std::string head = "{\n  \"modules\": {\n    \"99\": {\n      \"1\": \"";
        const std::string tail = "\"\n    }\n  }\n}\n";
        return head + std::string((size - head.size() - tail.size()) & ~size_t{1}, '0') + tail;
    };
    size_t largest = 1 << 20;
    for (; largest > 0; largest -= 256) {
        writeFile(state, padded(largest));
        if (runTool({"--show-state", state}).exitStatus == 0) {
            break;
        }
    }
    ASSERT_GT(largest, 1000000u);
    const ToolRun saved = runTool({"--state", state, "-Volume", "-6", "-Mute", "4294967295", "1",
                                   "-RouteAudio", "4294967294", "0", "-MClkOnRClk", "4294967290"});
    EXPECT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(json::parse(readFile(state))["perIndex"]["2"]["4001"].size(), 2u);
    EXPECT_EQ(runTool({"--state", state, "-ltrt"}).exitStatus, 0);
}

// The state that a save from it can only keep as large: every property that
// Apply can touch, and each indexed one at the most indexes the engine keeps
// (256) with the longest keys. A run saves it again, at the very size its
// save was prepared for.
TEST(PerIndexState, TheLargestStateASaveCanMakeIsSavedAgain) {
    const std::set<std::string> indexed = {"4193", "4001", "4389", "4397"};
    const auto hexOf = [](uint32_t word) {
        char text[9];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x", word & 0xFF, (word >> 8) & 0xFF,
                      (word >> 16) & 0xFF, word >> 24);
        return std::string(text);
    };
    json modules = json::object();
    json perIndex = json::object();
    for (const std::string &line : runTool({"--list-properties", "--json"}).outLines()) {
        const json property = json::parse(line);
        const std::string module = std::to_string(property["module"].get<unsigned>());
        const std::string number = std::to_string(property["property"].get<unsigned>());
        const std::string zeros(2 * property["size"].get<size_t>(), '0');
        modules[module][number] = zeros;
        if (indexed.count(number) == 0) {
            continue;
        }
        for (uint32_t key = UINT32_MAX; key > UINT32_MAX - 256; --key) {
            // Each payload names the index it is under.
            perIndex[module][number][std::to_string(key)] = hexOf(key) + zeros.substr(8);
        }
        modules[module][number] = perIndex[module][number][std::to_string(UINT32_MAX - 255)];
    }
    ASSERT_EQ(modules.size(), 3u); // engine 0, the GPIO and the clock modules
    const ScratchFolder folder;
    const std::string state = folder.path("s.json");
    writeFile(state, json{{"modules", modules}, {"perIndex", perIndex}}.dump());
    const ToolRun run = runTool({"--state", state, "-KaraokeMode", "mix"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(json::parse(readFile(state))["modules"]["27"]["4212"], "03000000");
}

} // namespace
