// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/usage_messages.h"

#include <algorithm>
#include <iostream>

#include "catalog/option_values.h"
#include "command_line/command_line_checks.h"
#include "command_line/help_text.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

std::vector<std::string> allOptionNames() {
    std::vector<std::string> names = hostOptionNames();
    const std::vector<std::string> library = knownOptionNames();
    names.insert(names.end(), library.begin(), library.end());
    return names;
}

} // namespace

Refusal unknownOption(const std::string &text) {
    const std::vector<std::string> hostNames = hostOptionNames();
    if (std::find(hostNames.begin(), hostNames.end(), text) != hostNames.end()) {
        return Refusal("unknown option " + quotedArgument(text), {"host options go before \"--\""});
    }
    std::vector<std::string> details;
    const std::vector<std::string> nearest = nearestNames(text, allOptionNames());
    for (size_t i = 0; i < nearest.size(); ++i) {
        const std::string quotedName = "\"" + nearest[i] + "\"";
        details.push_back((i == 0 ? "did you mean " : "          or ") + quotedName +
                          (i + 1 == nearest.size() ? "?" : ""));
    }
    // Also after a guess: "-help" is more likely a wish for the help than a
    // mistyped "--help".
    details.push_back("try \"outports-audio --help\"");
    return Refusal("unknown option " + quotedArgument(text), details);
}

Refusal badValue(const std::vector<std::string> &args, uint32_t index) {
    const std::string &name = args[index];
    const uint32_t needed = valueCountOf(name).count;
    const std::vector<std::string> details = usageLines(name);
    if (args.size() - index - 1 < needed) {
        return Refusal(name + ": needs " + std::to_string(needed) +
                           (needed == 1 ? " value" : " values"),
                       details);
    }
    const std::string noNumber = notANumber(args, index, needed);
    if (!noNumber.empty()) {
        return Refusal(noNumber, details);
    }
    std::string values;
    for (uint32_t i = 1; i <= needed; ++i) {
        values += (i > 1 ? " " : "") + quotedArgument(args[index + i]);
    }
    return Refusal(name + (needed == 1 ? ": value " : ": values ") + values + " refused", details);
}

void printError(const std::string &message, const std::vector<std::string> &details) {
    std::cerr << "outports-audio: " << message << '\n';
    for (const std::string &line : details) {
        std::cerr << line << '\n';
    }
}

} // namespace refhost
