// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool's actions as one table: each row names the action, the host option
// that asks for it, the host options it takes and whether it has a JSON form.
// The parser's refusals, --help, the man page, the bash completion and the test
// of every refused pair all read this table, so that a new action or a new
// host option joins each of them by its row.
//
// A table elsewhere that has one row per action (the run's dispatch from each
// action to its function, say) keeps the order of HostAction and says so with
//
//     static_assert(coversEveryActionInOrder(itsRows));
//
// where each of its rows has an `action` member; its length is actionCount.
#ifndef OUTPORTS_AUDIO_REFHOST_ACTION_TABLE_H
#define OUTPORTS_AUDIO_REFHOST_ACTION_TABLE_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/refusal.h"

namespace refhost {

// Every host option, in the order of the parser's table (host_options.cpp)
// and of --help.
enum class HostOption : uint8_t {
    Engine,
    Json,
    Fail,
    State,
    Backend,
    Expect,
    Verify,
    Format,
    Get,
    Set,
    Dump,
    ListProperties,
    ShowState,
    CheckBackend,
    ProbeSizes,
    Refused,
    Verbose,
    Speakers,
    Compare,
    Record,
    Timing,
    Help,
    Version,
};
// --version is the last option.
inline constexpr size_t hostOptionCount = static_cast<size_t>(HostOption::Version) + 1;

// Each option's name as typed, in the order of HostOption.
inline constexpr const char *hostOptionNameTable[] = {
    "--engine",     "--json",          "--fail",        "--state",
    "--backend",    "--expect",        "--verify",      "--format",
    "--get",        "--set",           "--dump",        "--list-properties",
    "--show-state", "--check-backend", "--probe-sizes", "--refused",
    "--verbose",    "--speakers",      "--compare",     "--record",
    "--timing",     "--help",          "--version",
};
static_assert(std::size(hostOptionNameTable) == hostOptionCount, "one name per host option");

constexpr const char *hostOptionName(HostOption option) {
    return hostOptionNameTable[static_cast<size_t>(option)];
}

// Each action, in the order of actionTable. Apply and its mode come
// first; --help and --version last.
enum class HostAction : uint8_t {
    Apply,       // the library options applied to the engine (the default)
    ApplyExpect, // Apply, compared with a golden trace (--expect)
    Get,
    Set,
    Dump,
    ShowState,
    ListProperties,
    Speakers,
    CheckBackend,
    Compare, // trace files compared with a golden one; nothing is applied
    Record,  // a host command run under the recorder
    Help,
    Version,
};
// --version is the last action.
inline constexpr size_t actionCount = static_cast<size_t>(HostAction::Version) + 1;

// A set of host options, as bits in the order of HostOption.
class HostOptionSet {
  public:
    constexpr HostOptionSet() = default;
    constexpr HostOptionSet(std::initializer_list<HostOption> options) {
        for (HostOption option : options) {
            bits_ |= bit(option);
        }
    }
    constexpr bool has(HostOption option) const { return (bits_ & bit(option)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

  private:
    static constexpr uint32_t bit(HostOption option) {
        return uint32_t{1} << static_cast<unsigned>(option);
    }
    uint32_t bits_ = 0;
};
static_assert(hostOptionCount <= 32, "HostOptionSet holds 32 options");

struct ActionRow {
    HostAction action;
    // The host option that asks for the action; none for Apply, which a
    // library option asks for, or a command line that asks for nothing else.
    std::optional<HostOption> chosenBy;
    // The host options it takes besides chosenBy, and besides --json, which
    // jsonForm stands for.
    HostOptionSet takes;
    bool jsonForm;       // --json prints its output as JSON Lines
    bool libraryOptions; // it takes the library's options (Apply and its modes)
    // It wins over any other option, wherever that stands (--help, --version);
    // of two that win, the earlier row does.
    bool wins;
    const char *summary; // what it does, for the man page
};

// What Get and Dump share with Apply: the engine they reach, what answers
// in its place, and the width of their lines. --verify reads back what Apply
// or --set wrote, and chooses no action of its own, so that it goes with
// --expect.
inline constexpr HostOptionSet engineOptions = {HostOption::Engine, HostOption::Fail,
                                                HostOption::State, HostOption::Backend,
                                                HostOption::Format};
inline constexpr HostOptionSet writingOptions = {HostOption::Engine, HostOption::Fail,
                                                 HostOption::State,  HostOption::Backend,
                                                 HostOption::Verify, HostOption::Format};
// Apply and its modes: what --set takes, and the calls timed.
inline constexpr HostOptionSet applyOptions = {
    HostOption::Engine, HostOption::Fail,   HostOption::State, HostOption::Backend,
    HostOption::Verify, HostOption::Format, HostOption::Timing};
inline constexpr HostOptionSet noOtherOption = {};
inline constexpr HostOptionSet engineOnly = {HostOption::Engine};
inline constexpr HostOptionSet checkOptions = {HostOption::Engine, HostOption::ProbeSizes,
                                               HostOption::Refused, HostOption::Verbose};

// Each row: the action, the option that asks for it, the host options it
// takes besides that one and --json, then jsonForm, libraryOptions and wins.
inline constexpr ActionRow actionTable[] = {
    {HostAction::Apply, std::nullopt, applyOptions, true, true, false,
     "Apply the library options to the engine and print every property call that Apply made; "
     "the action of a command line that asks for no other"},
    {HostAction::ApplyExpect, HostOption::Expect, applyOptions, true, true, false,
     "Apply, and compare the calls and the result with a golden trace"},
    {HostAction::Get, HostOption::Get, engineOptions, true, false, false,
     "Read properties of the engine; nothing is applied"},
    {HostAction::Set, HostOption::Set, writingOptions, true, false, false,
     "Write properties of the engine raw, each payload as given; nothing is applied"},
    {HostAction::Dump, HostOption::Dump, engineOptions, true, false, false,
     "Read every property of the catalogue from the engine; nothing is applied"},
    {HostAction::ShowState, HostOption::ShowState, noOtherOption, true, false, false,
     "Print what a state file holds; no engine runs"},
    {HostAction::ListProperties, HostOption::ListProperties, engineOnly, true, false, false,
     "List the properties that Apply can touch, with the modules of the engine"},
    {HostAction::Speakers, HostOption::Speakers, noOtherOption, true, false, false,
     "List the speaker configurations of -SpeakerConfig"},
    {HostAction::CheckBackend, HostOption::CheckBackend, checkOptions, true, true, false,
     "Check a backend against what the library expects of an engine, with the library options "
     "given as the board's own line"},
    {HostAction::Compare, HostOption::Compare, noOtherOption, true, false, false,
     "Compare recorded or --json trace files with a golden trace; nothing is applied"},
    {HostAction::Record, HostOption::Record, noOtherOption, false, false, false,
     "Run a host command under the recorder, which writes each property call of its Applies to "
     "a file; the exit status is the command's"},
    {HostAction::Help, HostOption::Help, noOtherOption, false, false, true, "Print the help"},
    {HostAction::Version, HostOption::Version, noOtherOption, false, false, true,
     "Print the version"},
};

// Whether rows, a table with one row per action, holds them all in the
// order of HostAction.
template <typename Row, size_t count>
constexpr bool coversEveryActionInOrder(const Row (&rows)[count]) {
    if (count != actionCount) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].action != static_cast<HostAction>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(coversEveryActionInOrder(actionTable));

constexpr const ActionRow &actionRow(HostAction action) {
    return actionTable[static_cast<size_t>(action)];
}

// Whether the action takes the host option: the one that asks for it, one of
// its row, or --json when it has a JSON form.
constexpr bool actionTakes(HostAction action, HostOption option) {
    const ActionRow &row = actionRow(action);
    return row.chosenBy == option || row.takes.has(option) ||
           (option == HostOption::Json && row.jsonForm);
}

// The action that the host option asks for, if any.
std::optional<HostAction> actionChosenBy(HostOption option);

// The action as messages and the help name it: "Apply", "--get".
std::string actionName(HostAction action);

// The host options the action takes, in the order of HostOption, without
// the one that asks for it: "--engine", "--json", ...
std::vector<std::string> actionOptionNames(HostAction action);

// "Takes the library options, --engine, --json, ..." and the like: what the
// action takes, as --help and the man page show it.
std::string actionTakesText(HostAction action);

// The refusal of a host option given to an action that does not take it:
// "--fail cannot be used with --check-backend", then what the action takes
// and which actions take the option.
Refusal optionRefusal(HostAction action, HostOption option);

} // namespace refhost

#endif
