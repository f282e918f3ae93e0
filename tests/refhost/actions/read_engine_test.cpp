// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --get and --dump on the simulated engine and through a backend: what they
// print, that they leave the state file alone, and what they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// The host options that choose the engine with the state file at path: the
// built-in engine, or the simulated engine's module as a board's backend.
struct EngineCase {
    const char *what;
    Args (*options)(const std::string &path);
};
const EngineCase engines[] = {
    {"built-in",
     [](const std::string &path) {
         return Args{"--state", path};
     }},
    {"backend",
     [](const std::string &path) {
         return Args{"--backend", std::string(simulatedBackend) + ":" + path};
     }},
};

// A state with every channel at -6 dB but channel 3 at 0 dB, and GPIO 5 at 1,
// written by a run whose lock file is then removed.
std::string preparedState(const ScratchFolder &folder) {
    const std::string path = folder.path("s.json");
    const ToolRun run =
        runTool({"--state", path, "-Volume", "-6", "-ChannelVolume", "3", "0", "-Mute", "5", "1"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::remove((path + ".lock").c_str());
    return path;
}

TEST(GetProperty, ReadsOneValuePerIndexFromEitherEngine) {
    for (const EngineCase &engine : engines) {
        SCOPED_TRACE(engine.what);
        const ScratchFolder folder;
        const std::string state = preparedState(folder);
        const Args options = engine.options(state);

        ToolRun run = runTool(joined(options, {"--get", "4193:3", "--get", "4193:4"}));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        ASSERT_EQ(run.outLines().size(), 2u) << run.out;
        EXPECT_NE(run.outLines()[0].find("4193  volume                   [8]  03000000 00000010  "
                                         "channel=3 gain=0x10000000(0.0000dB)"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.outLines()[1].find("channel=4 gain=0x08000000(-6.0206dB)"),
                  std::string::npos);

        // Without an index, each one --dump reads; one not answered fails --get.
        run = runTool(joined(options, {"--get", "4001", "--json"}));
        EXPECT_EQ(run.exitStatus, 1);
        ASSERT_EQ(run.outLines().size(), 32u);
        const json gpio5 = json::parse(run.outLines()[5]);
        EXPECT_EQ(gpio5["type"], "read");
        EXPECT_EQ(gpio5["index"], 5);
        EXPECT_EQ(gpio5["fields"]["level"], 1);
        EXPECT_EQ(gpio5["statusName"], "StatusOk");
        const json gpio6 = json::parse(run.outLines()[6]);
        EXPECT_EQ(gpio6["status"], 103);
        EXPECT_EQ(gpio6["payload"], "");

        run = runTool(joined(options, {"--get", "4001:6"}));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.out.find("gpio=6  -> StatusNoCurrentValue"), std::string::npos) << run.out;
    }
}

// Read-only: the built-in engine takes no lock and makes no lock file, and
// neither engine changes the file.
TEST(GetProperty, LeavesTheStateFileAsItIs) {
    const ScratchFolder folder;
    const std::string state = preparedState(folder);
    const std::string before = readFile(state);
    for (const Args &read : {Args{"--get", "4193:3"}, Args{"--dump"}, Args{"--dump", "--json"}}) {
        EXPECT_EQ(runTool(joined({"--state", state}, read)).exitStatus, 0);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"s.json"});
    }
    EXPECT_EQ(
        runTool({"--backend", std::string(simulatedBackend) + ":" + state, "--dump"}).exitStatus,
        0);
    EXPECT_EQ(readFile(state), before);
}

TEST(Dump, ReadsEveryPropertyAndIndexTheSameFromEitherEngine) {
    const ScratchFolder folder;
    const std::string state = preparedState(folder);
    std::vector<std::string> outputs;
    for (const EngineCase &engine : engines) {
        const ToolRun run = runTool(joined(engine.options(state), {"--dump", "--json"}));
        EXPECT_EQ(run.exitStatus, 0) << engine.what << ": " << run.err;
        outputs.push_back(run.out);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    std::vector<std::string> lines = ToolRun{0, outputs[0], ""}.outLines();
    // One read per property of --list-properties, one per index of an indexed one.
    size_t reads = 0;
    for (const std::string &line : runTool({"--list-properties", "--json"}).outLines()) {
        const json property = json::parse(line);
        reads += property.contains("index") ? property["index"]["count"].get<size_t>() : 1;
    }
    EXPECT_EQ(reads, 29u + 12 + 32 + 4 + 4) << "channels, GPIOs, selectors of 4389 and 4397";
    EXPECT_EQ(lines.size(), reads);
    size_t answered = 0;
    for (const std::string &line : lines) {
        const json read = json::parse(line);
        answered += read["status"] == 6 ? 1 : 0;
        if (read["property"] == 4178) {
            EXPECT_EQ(read["statusName"], "StatusNoCurrentValue") << "never written";
        }
    }
    // What the engine boots with (4176, 4179, 4199, 4181) and what Apply
    // wrote: 4200, 4217, the twelve channels and GPIO 5.
    EXPECT_EQ(answered, 4u + 2 + 12 + 1) << outputs[0];
}

TEST(GetProperty, RefusesWhatNoEngineHas) {
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--get", "9999"}, "--get: value \"9999\" refused: no property that Apply uses"},
        {{"--get", "4176:1"},
         "--get: value \"4176:1\" refused: property 4176 (sample frequency) has one value, and "
         "no index"},
        {{"--get", "4193:x"}, "--get: value \"4193:x\" refused: the index is a channel number"},
        {{"--get", "4193:3", "-ltrt"}, "--get and -ltrt are two actions; give one"},
        {{"--dump", "--get", "4176"}, "--dump and --get are two actions; give one"},
        {{"--dump", "--verify"}, "--verify cannot be used with --dump"},
    };
    for (const auto &[args, message] : cases) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 2) << args[0];
        ASSERT_FALSE(run.errLines().empty());
        EXPECT_EQ(run.errLines()[0], "outports-audio: " + message);
        EXPECT_EQ(run.out, "");
    }
}

TEST(GetProperty, FailAnswersInPlaceOfTheEngine) {
    const ToolRun run = runTool({"--fail", "4176=38", "--get", "4176", "--get", "4179"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.outLines().size(), 2u);
    EXPECT_NE(run.outLines()[0].find("[4]  -> StatusBadParameter (injected)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.outLines()[1].find("masterClockFactor=1"), std::string::npos) << run.out;
}

// An injected StatusOk reads nothing: no payload is shown as if the engine
// had answered it, and the line says who answered, as the trace does.
TEST(GetProperty, AnInjectedStatusOkShowsNoPayload) {
    const ToolRun text = runTool({"--fail", "4193:get=Ok", "--get", "4193:3"});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_EQ(text.out,
              "engine 0         4193  volume                   [8]  channel=3  -> StatusOk "
              "(injected)\n");
    const ToolRun object = runTool({"--json", "--fail", "4176:get=Ok", "--get", "4176"});
    ASSERT_EQ(object.outLines().size(), 1u) << object.err;
    const json read = json::parse(object.outLines()[0]);
    EXPECT_EQ(read["payload"], "");
    EXPECT_EQ(read["fields"], json::object());
    EXPECT_EQ(read["injected"], true);
}

} // namespace
