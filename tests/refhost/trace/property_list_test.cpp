// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --list-properties against the traffic of a full command line, and
// --show-state against a state file that the tool wrote.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/every_option.h"
#include "harness/output_lines.h"
#include "harness/run_tool.h"
#include "support/counts.h"

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// property, module, direction, size
using CallKind = std::tuple<uint32_t, uint32_t, std::string, uint32_t>;

// The direction is passed apart because a trace call holds its own, while a listed property holds
// one in each of its uses. Property, module and size are found in the same place in both.
CallKind kindOf(const json &object, const json &direction) {
    return {object["property"].get<uint32_t>(), object["module"].get<uint32_t>(),
            direction.get<std::string>(), object["size"].get<uint32_t>()};
}

// The listing and the trace are each reduced to a set of call kinds, and the two sets must be
// equal: a call missing from the listing fails as surely as a listed use that the run never makes.
// Repeated calls count once.
TEST(PropertyList, NamesExactlyTheCallsOfAFullCommandLineInStageOrder) {
    for (const std::string engine : {"0", "1"}) {
        const ToolRun list = runTool({"--engine", engine, "--list-properties", "--json"});
        Args args = {"--engine", engine, "--json"};
        // begin() and end() come from two separate calls, so everyOption() has to return a
        // reference to one lasting container.
        args.insert(args.end(), everyOption().begin(), everyOption().end());
        const ToolRun trace = runTool(args);
        ASSERT_EQ(list.exitStatus, 0) << list.err;
        ASSERT_EQ(trace.exitStatus, 0) << trace.err;

        std::set<CallKind> listed;
        // One property can be used in several stages, as 4176 is read in stages 3, 19 and 26, so
        // each property and direction keeps a set of them.
        std::map<std::pair<uint32_t, std::string>, std::set<uint32_t>> stagesOf;
        for (const json &property : jsonLines(list.out)) {
            for (const json &use : property["uses"]) {
                listed.insert(kindOf(property, use["direction"]));
                stagesOf[{property["property"].get<uint32_t>(),
                          use["direction"].get<std::string>()}]
                    .insert(use["stage"].get<uint32_t>());
            }
        }
        std::set<CallKind> called;
        uint32_t stage = 0; // each call belongs to a stage no earlier than the one before
        for (const json &call : jsonLines(trace.out)) {
            if (call["type"] != "call") {
                continue;
            }
            called.insert(kindOf(call, call["direction"]));
            // A pair that was not listed gets an empty set here, so the search below finds nothing
            // and the assertion stops the test.
            const std::set<uint32_t> &stages =
                stagesOf[{call["property"].get<uint32_t>(), call["direction"].get<std::string>()}];
            // Takes the earliest listed stage not before the current one, which leaves the most
            // room for later calls. For stages 3, 19 and 26, a read at stage 4 moves on to 19;
            // after 26 there is none left, and the order is wrong.
            const auto next = stages.lower_bound(stage);
            ASSERT_NE(next, stages.end()) << call.dump() << " after stage " << stage;
            stage = *next;
        }
        EXPECT_EQ(listed, called);
        // A property listed without any use adds nothing to the sets above, so only this count
        // notices it.
        EXPECT_EQ(jsonLines(list.out).size(), OUTPORTS_AUDIO_TEST_CATALOGUE_PROPERTIES);
    }
}

TEST(PropertyList, TextShowsStagesCallsAndStatusRules) {
    const ToolRun run = runTool({"--list-properties"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::set<std::string> lines;
    for (const std::string &line : run.outLines()) {
        // Runs of spaces shrink to one, so column widths may change freely. Padding at the start
        // of a line also leaves one space, which is why each expected line begins with one.
        lines.insert(std::regex_replace(line, std::regex(" +"), " "));
    }
    for (const std::string expected : {
             " 4176 engine 0 sample frequency 4 3,19,26 get checked",
             " 4178 engine 0 clock set-up 20 3 set not checked",
             " 4001 GPIO module 2 GPIO 8 20,21 set checked",
             " 4389 clock module 43 MClk on RClkOut 8 26 set checked",
             " 4181 engine 0 output pads 9 30 get not checked",
             " 4181 engine 0 output pads 9 30 set Apply's result",
         }) {
        // Whole lines are looked up, so an extra word at either end of a line fails too.
        EXPECT_EQ(lines.count(expected), 1u) << expected << "\n" << run.out;
    }
}

TEST(StateView, ShowsWhatTheToolSavedDecodedAndAppliesNothing) {
    ScratchFolder scratch;
    const std::string state = scratch.path("state.json");
    Args args = {"--state", state};
    args.insert(args.end(), everyOption().begin(), everyOption().end());
    // With every option given, the saved state has many properties to decode, not just a few.
    ASSERT_EQ(runTool(args).exitStatus, 0);
    const std::string saved = readFile(state);

    // Options to apply alongside are a second action, refused.
    EXPECT_EQ(runTool({"--show-state", state, "-SPDIF", "n"}).exitStatus, 2);
    const ToolRun shown = runTool({"--show-state", state, "--json"});
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    // Rebuilds the nesting of the state file, module, then property, then payload, from the flat
    // lines. The numbers become text because JSON object keys are strings.
    json rebuilt = json::object();
    for (const json &entry : jsonLines(shown.out)) {
        EXPECT_EQ(entry["type"], "state");
        EXPECT_NE(entry["propertyName"], "?") << entry.dump();
        // Two hex digits make one byte: 44ac0000 is 8 digits, size 4.
        EXPECT_EQ(entry["size"], entry["payload"].get<std::string>().size() / 2);
        rebuilt[std::to_string(entry["module"].get<uint32_t>())]
               [std::to_string(entry["property"].get<uint32_t>())] = entry["payload"];
    }
    // Equality works both ways: an entry left out of the view fails, and so does one that the file
    // does not hold.
    EXPECT_EQ(rebuilt, json::parse(saved)["modules"]);
    EXPECT_EQ(readFile(state), saved) << "nothing was applied";

    const ToolRun text = runTool({"--show-state", state});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_EQ(text.outLines().size(), jsonLines(shown.out).size());
    // The payload is little-endian: 44ac0000 is 0x0000AC44, which is 44100. The newline in the
    // pattern makes sure nothing follows the decoded field.
    EXPECT_NE(std::regex_replace(text.out, std::regex(" +"), " ")
                  .find("engine 0 4176 sample frequency [4] 44ac0000 sampleFrequency=44100\n"),
              std::string::npos)
        << text.out;
}

TEST(StateView, AMissingOrDamagedFileIsAUsageError) {
    ScratchFolder scratch;
    const ToolRun missing = runTool({"--show-state", scratch.path("none.json")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.err,
              "outports-audio: state file \"" + scratch.path("none.json") + "\": no such file\n");
    // An object that is opened but never closed is not valid JSON. Nothing may reach standard
    // output before the file is refused.
    writeFile(scratch.path("bad.json"), "{\n");
    const ToolRun damaged = runTool({"--show-state", scratch.path("bad.json")});
    EXPECT_EQ(damaged.exitStatus, 2);
    EXPECT_EQ(damaged.out, "");
}

} // namespace
