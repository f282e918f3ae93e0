// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/command_line_refusals.h"

#include "catalog/option_groups.h"
#include "catalog/option_values.h"
#include "command_line/action_table.h"
#include "command_line/help_text.h"
#include "command_line/host_options.h"
#include "common/text_escape.h"

namespace refhost {

// Judges an already parsed command line and throws a Refusal for the first mistake found, or
// returns normally. refuseAllButOneAction weighs the chosen action against other actions and host
// options, while refuseBeforeApply runs each taken option through notANumber and then checks the
// option groups. Both look up line.origins by argument position to say where an argument came
// from.
std::string notANumber(const std::vector<std::string> &args, uint32_t index, uint32_t values,
                       uint32_t *at) {
    const std::string &name = args[index];
    for (uint32_t position = 0; position < values && index + 1 + position < args.size();
         ++position) {
        const std::optional<ValueKind> kind = valueKindOf(name, position);
        const std::string &value = args[index + 1 + position];
        // A position for which valueKindOf gives no kind is skipped, so text values are not
        // reported here.
        if (kind && !convertsAsNumber(*kind, value)) {
            const bool negative = *kind == ValueKind::Unsigned && isNegativeNumber(value);
            if (at != nullptr) {
                *at = index + 1 + position;
            }
            return name + ": value " + quotedArgument(value) +
                   (negative ? " is not an unsigned number" : " is not a number");
        }
    }
    return "";
}

void refuseAllButOneAction(const HostSettings &host, const CommandLine &line,
                           const std::vector<TakenOption> &taken) {
    const ActionRow &row = actionRow(host.action);
    if (row.wins) {
        return;
    }
    // The order of the tests matters: front() is reached only when taken is not empty.
    const std::string library =
        row.libraryOptions || taken.empty() ? "" : line.args[taken.front().index];
    const std::string other = !host.otherAction.empty() ? host.otherAction : library;
    if (!other.empty()) {
        throw Refusal(host.actionOption + " and " + other + " are two actions; give one");
    }
    for (const GivenHostOption &given : host.given) {
        if (!actionTakes(host.action, given.option)) {
            throw located(optionRefusal(host.action, given.option), line.origins[given.at]);
        }
    }
}

void refuseBeforeApply(const CommandLine &line, const std::vector<TakenOption> &taken,
                       const OutportsAudioOptions &options) {
    for (const TakenOption &option : taken) {
        // Starts at the option's name and is moved by notANumber to the bad value, which can have
        // a different origin from the name.
        uint32_t at = option.index;
        const std::string message = notANumber(line.args, option.index, option.values, &at);
        if (!message.empty()) {
            throw located(Refusal(message, usageLines(line.args[option.index])), line.origins[at]);
        }
    }
    // Reached only when no value was refused, so a bad number is reported ahead of an incomplete
    // group.
    const std::string message = partialGroup(options);
    if (!message.empty()) {
        throw Refusal(message);
    }
}

} // namespace refhost
