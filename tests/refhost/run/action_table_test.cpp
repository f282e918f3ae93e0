// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The action table (refhost/command_line/action_table.h), tried on the built
// tool: every pair of an action and a host option that it does not take is
// refused, in either order, with exit status 2 and a message that names both;
// every pair that it takes is accepted; --help and --version win over
// anything. The pairs come from the table, so that a new action or host
// option is tried by adding its row, and here the command line that asks for
// it (askingFor) or a value it takes (givenAs): the switches below do not
// build without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_files.h"
#include "command_line/action_table.h"
#include "harness/run_tool.h"
#include "record_paths.h"

namespace {

using refhost::actionCount;
using refhost::actionName;
using refhost::actionRow;
using refhost::actionTable;
using refhost::actionTakes;
using refhost::HostAction;
using refhost::HostOption;
using refhost::hostOptionCount;
using refhost::hostOptionName;

using Args = std::vector<std::string>;

// The files that the command lines name: a state file and a golden trace of
// the Apply that askingFor(Apply) asks for.
class ActionTable : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(runTool({"--state", state, "-ltrt"}).exitStatus, 0);
        ASSERT_EQ(runTool({"--json", "-ltrt"}, {}, golden).exitStatus, 0);
    }

    // A command line that asks for the action and for nothing else; Apply is
    // asked for by a library option.
    Args askingFor(HostAction action) const {
        switch (action) {
        case HostAction::Apply:
            return {"-ltrt"};
        case HostAction::ApplyExpect:
            return {"--expect", golden, "-ltrt"};
        case HostAction::Get:
            return {"--get", "4176"};
        case HostAction::Set:
            return {"--set", "4179=00010000"};
        case HostAction::Dump:
            return {"--dump"};
        case HostAction::ShowState:
            return {"--show-state", state};
        case HostAction::ListProperties:
            return {"--list-properties"};
        case HostAction::Speakers:
            return {"--speakers"};
        case HostAction::CheckBackend:
            return {"--check-backend", simulatedBackend};
        case HostAction::Compare:
            return givenAs(HostOption::Compare);
        // Its command follows a "--" (commandOf), after which nothing is the
        // tool's.
        case HostAction::Record:
            return givenAs(HostOption::Record);
        case HostAction::Help:
            return {"--help"};
        case HostAction::Version:
            return {"--version"};
        }
        return {};
    }

    // The option with a value that it takes.
    Args givenAs(HostOption option) const {
        const std::string name = hostOptionName(option);
        switch (option) {
        case HostOption::Engine:
            return {name, "1"};
        case HostOption::Fail:
            return {name, "4179"};
        case HostOption::State:
        case HostOption::ShowState:
            return {name, state};
        case HostOption::Backend:
        case HostOption::CheckBackend:
            return {name, simulatedBackend};
        case HostOption::Expect:
            return {name, golden};
        case HostOption::Format:
            return {name, "compact"};
        case HostOption::Compare:
            return {name, golden, golden};
        case HostOption::Record:
            return {name, folder.path("r.jsonl")};
        case HostOption::Get:
        case HostOption::Refused:
            return {name, "4179"};
        case HostOption::Set:
            return {name, "master-clock-factor=00010000"};
        case HostOption::Json:
        case HostOption::Timing:
        case HostOption::Verify:
        case HostOption::Dump:
        case HostOption::ListProperties:
        case HostOption::ProbeSizes:
        case HostOption::Verbose:
        case HostOption::Speakers:
        case HostOption::Help:
        case HostOption::Version:
            return {name};
        }
        return {};
    }

    // What the action runs, after the tool's own arguments: --record's
    // command, which the test build's recorder records; the example host
    // where the recorder cannot be preloaded into a system program.
    static Args commandOf(HostAction action) {
        if (action != HostAction::Record) {
            return {};
        }
        return recorderNeedsSanitizedHost
                   ? Args{"--", exampleHost, "--quiet", "--module", simulatedBackend}
                   : Args{"--", "true"};
    }

    ScratchFolder folder;
    const std::string state = folder.path("s.json");
    const std::string golden = folder.path("g.jsonl");
};

std::vector<HostAction> everyAction() {
    std::vector<HostAction> actions;
    for (size_t i = 0; i < actionCount; ++i) {
        actions.push_back(static_cast<HostAction>(i));
    }
    return actions;
}

std::vector<HostOption> everyOption() {
    std::vector<HostOption> options;
    for (size_t i = 0; i < hostOptionCount; ++i) {
        options.push_back(static_cast<HostOption>(i));
    }
    return options;
}

// The action that the option asks for, when added to a command line that
// asks for Apply, is Apply's mode that it names (--expect, --verify): Apply
// is what a command line asks for when it asks for nothing else.
bool choosesApplyMode(HostAction action, HostOption option) {
    const std::optional<HostAction> chosen = refhost::actionChosenBy(option);
    return action == HostAction::Apply && chosen && actionRow(*chosen).libraryOptions &&
           !actionRow(*chosen).wins;
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

std::string shown(const Args &args) {
    std::string text;
    for (const std::string &arg : args) {
        text += (text.empty() ? "" : " ") + arg;
    }
    return text;
}

// Refused before anything ran: exit status 2, nothing printed, and the
// message names the option and the action, by its name or by the argument
// that asked for it (a library option asks for Apply).
void expectRefused(const Args &args, HostAction action, HostOption option) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitStatus, 2) << shown(args) << "\n" << run.err;
    EXPECT_EQ(run.out, "") << shown(args);
    ASSERT_FALSE(run.errLines().empty()) << shown(args);
    const std::string message = run.errLines()[0];
    EXPECT_TRUE(contains(message, hostOptionName(option))) << shown(args) << "\n" << message;
    const bool namesAction = contains(message, actionName(action)) ||
                             (action == HostAction::Apply && contains(message, "-ltrt"));
    EXPECT_TRUE(namesAction) << shown(args) << "\n" << message;
}

TEST_F(ActionTable, EveryHostOptionThatAnActionDoesNotTakeIsRefusedNamingBoth) {
    size_t pairs = 0;
    for (HostAction action : everyAction()) {
        if (actionRow(action).wins) {
            continue; // below
        }
        for (HostOption option : everyOption()) {
            const std::optional<HostAction> chosen = refhost::actionChosenBy(option);
            if (actionTakes(action, option) || choosesApplyMode(action, option) ||
                (chosen && actionRow(*chosen).wins)) {
                continue;
            }
            ++pairs;
            expectRefused(joined(askingFor(action), givenAs(option)), action, option);
            expectRefused(joined(givenAs(option), askingFor(action)), action, option);
        }
    }
    // --check-backend alone refuses 13 of them.
    EXPECT_GT(pairs, actionCount + hostOptionCount);
}

// Without a library option a command line asks for Apply all the same.
TEST_F(ActionTable, ApplyWithoutLibraryOptionsRefusesWhatItDoesNotTake) {
    for (HostOption option : everyOption()) {
        if (!actionTakes(HostAction::Apply, option) && !refhost::actionChosenBy(option)) {
            const ToolRun run = runTool(givenAs(option));
            EXPECT_EQ(run.exitStatus, 2) << hostOptionName(option);
            ASSERT_FALSE(run.errLines().empty());
            EXPECT_EQ(run.errLines()[0], std::string("outports-audio: ") + hostOptionName(option) +
                                             " cannot be used with Apply");
        }
    }
}

TEST_F(ActionTable, EveryHostOptionThatAnActionTakesIsAccepted) {
    for (HostAction action : everyAction()) {
        for (HostOption option : everyOption()) {
            // The option that asks for the action would be given twice, which
            // is refused for an option with a value (RepeatedOption).
            if (actionRow(action).wins || !actionTakes(action, option) ||
                actionRow(action).chosenBy == option) {
                continue;
            }
            for (const Args &args : {joined(askingFor(action), givenAs(option)),
                                     joined(givenAs(option), askingFor(action))}) {
                const ToolRun run = runTestSeamsTool(joined(args, commandOf(action)), {});
                // 1: a --fail, another engine or a backend may make the run
                // differ from the golden trace, or a read fail.
                EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 1)
                    << shown(args) << ": " << run.exitStatus << "\n"
                    << run.err;
                EXPECT_FALSE(contains(run.err, "cannot be used with")) << shown(args);
                EXPECT_FALSE(contains(run.err, "two actions")) << shown(args);
            }
        }
    }
}

// --help, then --version, win over every action and every host option,
// wherever they stand, and over library options.
TEST_F(ActionTable, HelpAndVersionWinOverAnyOtherOption) {
    const ToolRun help = runTool({"--help"});
    const ToolRun version = runTool({"--version"});
    ASSERT_EQ(help.exitStatus, 0);
    ASSERT_EQ(version.exitStatus, 0);
    std::vector<Args> others;
    for (HostAction action : everyAction()) {
        others.push_back(askingFor(action));
    }
    for (HostOption option : everyOption()) {
        others.push_back(givenAs(option));
    }
    others.push_back(joined(givenAs(HostOption::Fail), {"--check-backend", "missing.so"}));
    for (const Args &other : others) {
        for (const Args &args : {joined({"--help"}, other), joined(other, {"--help"})}) {
            const ToolRun run = runTool(args);
            EXPECT_EQ(run.exitStatus, 0) << shown(args) << "\n" << run.err;
            EXPECT_EQ(run.out, help.out) << shown(args);
        }
        if (other == Args{"--help"}) {
            continue;
        }
        for (const Args &args : {joined({"--version"}, other), joined(other, {"--version"})}) {
            const ToolRun run = runTool(args);
            EXPECT_EQ(run.exitStatus, 0) << shown(args) << "\n" << run.err;
            EXPECT_EQ(run.out, version.out) << shown(args);
        }
    }
}

// The messages in full: what the action takes and what takes the option.
TEST_F(ActionTable, TheMessageSaysWhatTheActionTakesAndWhatTakesTheOption) {
    const ToolRun fail = runTool({"--check-backend", simulatedBackend, "--fail", "4193"});
    EXPECT_EQ(fail.errLines(), (std::vector<std::string>{
                                   "outports-audio: --fail cannot be used with --check-backend",
                                   "--check-backend takes the library options, --engine, "
                                   "--json, --probe-sizes, --refused and --verbose",
                                   "--fail goes with Apply, --expect, --get, --set and --dump"}));
    const ToolRun json = runTool({"--json", "--show-state", state, "--engine", "1"});
    ASSERT_FALSE(json.errLines().empty());
    EXPECT_EQ(json.errLines()[0], "outports-audio: --engine cannot be used with --show-state");
    const ToolRun speakers = runTool({"--speakers", "--engine", "3"});
    ASSERT_FALSE(speakers.errLines().empty());
    EXPECT_EQ(speakers.errLines()[0], "outports-audio: --engine cannot be used with --speakers");
    const ToolRun probe = runTool({"--probe-sizes", "-ltrt"});
    EXPECT_EQ(probe.errLines(),
              (std::vector<std::string>{
                  "outports-audio: --probe-sizes cannot be used with Apply",
                  "Apply takes the library options, --engine, --json, --fail, --state, "
                  "--backend, --verify, --format and --timing",
                  "--probe-sizes goes with --check-backend"}));
    const ToolRun verbose = runTool({"--verbose", "--dump"});
    ASSERT_FALSE(verbose.errLines().empty());
    EXPECT_EQ(verbose.errLines()[0], "outports-audio: --verbose cannot be used with --dump");
}

// The first option refused is the first on the command line, and in an
// option file the message says where it stands.
TEST_F(ActionTable, TheRefusedOptionIsNamedWhereItStands) {
    const ToolRun first = runTool({"--show-state", state, "--engine", "1", "--fail", "4193"});
    ASSERT_FALSE(first.errLines().empty());
    EXPECT_EQ(first.errLines()[0], "outports-audio: --engine cannot be used with --show-state");
    const std::string options = folder.path("box.conf");
    writeFile(options, "# the box\n--json\n--state\n" + state + "\n");
    const ToolRun located = runTool({"--speakers", "@" + options});
    EXPECT_EQ(located.exitStatus, 2);
    ASSERT_FALSE(located.errLines().empty());
    EXPECT_EQ(located.errLines()[0],
              "outports-audio: " + options + ":3: --state cannot be used with --speakers");
}

// Two actions are refused as such, the action without the library options
// named first, as it is before a library option.
TEST_F(ActionTable, TwoActionsAreRefusedNamingBoth) {
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--set", "4179=00010000", "-ltrt"}, "--set and -ltrt are two actions; give one"},
        {{"--get", "4179", "--set", "4179=00010000"}, "--get and --set are two actions; give one"},
        {{"--expect", golden, "--list-properties"},
         "--list-properties and --expect are two actions; give one"},
        {{"--check-backend", simulatedBackend, "--expect", golden},
         "--check-backend and --expect are two actions; give one"},
        {{"--get", "4176", "--show-state", state},
         "--get and --show-state are two actions; give one"},
    };
    for (const auto &[args, message] : cases) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 2) << shown(args);
        ASSERT_FALSE(run.errLines().empty()) << shown(args);
        EXPECT_EQ(run.errLines()[0], "outports-audio: " + message);
    }
}

} // namespace
