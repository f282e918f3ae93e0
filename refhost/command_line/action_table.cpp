// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/action_table.h"

namespace refhost {
namespace {

// What the table promises its readers, checked where it is built.
constexpr bool eachOptionChoosesOneActionAtMost() {
    for (size_t option = 0; option < hostOptionCount; ++option) {
        size_t choosing = 0;
        for (const ActionRow &row : actionTable) {
            choosing += row.chosenBy == static_cast<HostOption>(option) ? 1 : 0;
        }
        if (choosing > 1) {
            return false;
        }
    }
    return true;
}
static_assert(eachOptionChoosesOneActionAtMost());

// An action takes no option that asks for another one: two actions are
// refused as such.
constexpr bool noActionTakesAnotherAction() {
    for (const ActionRow &row : actionTable) {
        for (const ActionRow &other : actionTable) {
            if (other.chosenBy && &other != &row && actionTakes(row.action, *other.chosenBy)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(noActionTakesAnotherAction());

// Only the action that a command line asks for by default has no option of
// its own; the actions that win take nothing, since nothing goes with them.
constexpr bool onlyApplyIsChosenByNoOption() {
    for (const ActionRow &row : actionTable) {
        if (!row.chosenBy != (row.action == HostAction::Apply)) {
            return false;
        }
        if (row.wins && (!row.takes.empty() || row.jsonForm || row.libraryOptions)) {
            return false;
        }
    }
    return actionRow(HostAction::Apply).libraryOptions;
}
static_assert(onlyApplyIsChosenByNoOption());

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

// What the action takes: its host options, after the library's for Apply.
std::vector<std::string> takenNames(HostAction action) {
    std::vector<std::string> taken = actionOptionNames(action);
    if (actionRow(action).libraryOptions) {
        taken.insert(taken.begin(), "the library options");
    }
    return taken;
}

// The actions that take the option, without the one it asks for.
std::vector<std::string> actionsTaking(HostOption option) {
    std::vector<std::string> names;
    for (const ActionRow &row : actionTable) {
        if (row.chosenBy != option && actionTakes(row.action, option)) {
            names.push_back(actionName(row.action));
        }
    }
    return names;
}

} // namespace

std::optional<HostAction> actionChosenBy(HostOption option) {
    for (const ActionRow &row : actionTable) {
        if (row.chosenBy == option) {
            return row.action;
        }
    }
    return std::nullopt;
}

std::string actionName(HostAction action) {
    const ActionRow &row = actionRow(action);
    return row.chosenBy ? hostOptionName(*row.chosenBy) : "Apply";
}

std::vector<std::string> actionOptionNames(HostAction action) {
    std::vector<std::string> names;
    for (size_t i = 0; i < hostOptionCount; ++i) {
        const HostOption option = static_cast<HostOption>(i);
        if (actionRow(action).chosenBy != option && actionTakes(action, option)) {
            names.push_back(hostOptionName(option));
        }
    }
    return names;
}

std::string actionTakesText(HostAction action) {
    const ActionRow &row = actionRow(action);
    if (row.wins) {
        std::string earlier;
        for (const ActionRow &other : actionTable) {
            if (other.wins && other.action < action) {
                earlier += (earlier.empty() ? " but " : ", ") + actionName(other.action);
            }
        }
        return "Wins over any other option" + earlier;
    }
    const std::vector<std::string> taken = takenNames(action);
    return (taken.empty() ? std::string("Takes no other option") : "Takes " + listed(taken)) +
           (row.jsonForm ? "" : "; it has no JSON form");
}

Refusal optionRefusal(HostAction action, HostOption option) {
    const std::string name = hostOptionName(option);
    const std::string actionText = actionName(action);
    std::vector<std::string> details;
    if (option == HostOption::Json && !actionRow(action).jsonForm) {
        details.push_back(actionText + " has no JSON form");
    }
    const std::vector<std::string> taken = takenNames(action);
    details.push_back(actionText +
                      (taken.empty() ? " takes no other option" : " takes " + listed(taken)));
    const std::vector<std::string> takers = actionsTaking(option);
    if (!takers.empty()) {
        details.push_back(name + " goes with " + listed(takers));
    }
    return Refusal(name + " cannot be used with " + actionText, details);
}

} // namespace refhost
