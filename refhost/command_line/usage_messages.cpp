// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/usage_messages.h"

#include <algorithm>
#include <optional>

#include "catalog/nearest_names.h"
#include "catalog/option_keywords.h"
#include "catalog/option_values.h"
#include "command_line/command_line_refusals.h"
#include "command_line/help_text.h"
#include "common/program_name.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// Builds the refusals for an option that nobody knows and for a known one whose values the library
// turned down. Both are returned to the caller, not thrown here. An unknown text is matched
// against the host's and the library's names together, and the first explanation that fits decides
// the message. For bad values, the checks run from missing to not a number to refused, and each
// later check relies on the earlier ones having passed. With several values, the library's own
// parser is run again on altered copies to find the wrong one.
std::vector<std::string> allOptionNames() {
    std::vector<std::string> names = hostOptionNames();
    const std::vector<std::string> library = knownOptionNames();
    names.insert(names.end(), library.begin(), library.end());
    return names;
}

bool contains(const std::vector<std::string> &names, const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Short options of other tools that a user types out of habit.
struct HabitOption {
    const char *typed;
    const char *meant;
};
const HabitOption habitOptions[] = {{"-h", "--help"}, {"-help", "--help"}, {"-V", "--version"}};

// "-sf 48000" in one argument: most often one line of an option file that
// holds an option and its value.
std::vector<std::string> splitHint(const std::string &text) {
    // For "-sf 48000" the blank is at 3, so "-sf" is looked up. Without a blank or a known name
    // before it, the result is empty and unknownOption goes on to the nearest names.
    const size_t blank = text.find_first_of(" \t");
    if (blank == std::string::npos || !contains(allOptionNames(), text.substr(0, blank))) {
        return {};
    }
    return {"an option and each of its values are arguments of their own; in an option file, "
            "put each on a line of its own"};
}

// Indexed by the position that valueAtFault returns, counted from 0, so each position it can
// return needs an entry here.
const char *const ordinals[] = {"first", "second", "third"};

// Whether the library takes the option at args[index] with the value at
// position replaced by value.
bool acceptsWith(const std::vector<std::string> &args, uint32_t index, uint32_t needed,
                 uint32_t position, const std::string &value) {
    // The option and its values are copied, so a trial leaves args as typed. All needed values
    // must be present, which badValue checks first.
    std::vector<std::string> texts(args.begin() + index, args.begin() + index + 1 + needed);
    texts[1 + position] = value;
    std::vector<char *> argv;
    for (std::string &text : texts) {
        // The pointers lead into texts, which must not change or grow until the parser has
        // returned.
        argv.push_back(text.data());
    }
    // Each trial starts from freshly initialised options, so that no earlier trial can influence
    // its answer.
    OutportsAudioOptions options;
    uint32_t at = 0;
    return OutportsAudioInitOptions(&options) == StatusOk &&
           OutportsAudioParseOptions(static_cast<uint32_t>(argv.size()), argv.data(), &at,
                                     &options) == StatusOk;
}

// The one value of a refused option that, put right alone, makes the option
// accepted: tried with 0, 1 and the option's keywords. None when no single
// value does, or when more than one does.
std::optional<uint32_t> valueAtFault(const std::vector<std::string> &args, uint32_t index,
                                     uint32_t needed) {
    // A position whose accepted values include neither 0, 1 nor a keyword of the option is not
    // found, and the message then lists all values.
    std::vector<std::string> candidates = {"0", "1"};
    for (const OptionKeywords &row : optionKeywords()) {
        if (row.option == args[index]) {
            candidates.insert(candidates.end(), row.keywords.begin(), row.keywords.end());
        }
    }
    std::optional<uint32_t> fault;
    for (uint32_t position = 0; position < needed; ++position) {
        for (const std::string &candidate : candidates) {
            if (acceptsWith(args, index, needed, position, candidate)) {
                // A second position that also cures the option makes the fault ambiguous. If only
                // the second of two values is bad, no candidate helps at position 0, one does at
                // position 1, and the result is 1.
                if (fault) {
                    return std::nullopt;
                }
                fault = position;
                // One accepted candidate settles the position; going on would count the same
                // position twice when both 0 and 1 fit.
                break;
            }
        }
    }
    return fault;
}

std::vector<std::string> nearestKeywords(const std::string &option, const std::string &value) {
    for (const OptionKeywords &row : optionKeywords()) {
        if (row.option == option) {
            return didYouMean(nearestNames(value, row.keywords));
        }
    }
    return {};
}

std::vector<std::string> joinedLines(std::vector<std::string> first,
                                     const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

std::vector<std::string> didYouMean(const std::vector<std::string> &nearest) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < nearest.size(); ++i) {
        // For a and b the lines are: did you mean "a", then or "b"?, padded so that the names line
        // up. Only the last line gets the question mark.
        lines.push_back((i == 0 ? "did you mean \"" : "          or \"") + nearest[i] + "\"" +
                        (i + 1 == nearest.size() ? "?" : ""));
    }
    return lines;
}

Refusal unknownOption(const std::string &text) {
    // "--engine=1" after "--" is as much a host option as "--engine".
    if (contains(hostOptionNames(), text.substr(0, text.find('=')))) {
        return Refusal("unknown option " + quotedArgument(text), {"host options go before \"--\""});
    }
    for (const HabitOption &habit : habitOptions) {
        if (text == habit.typed) {
            return Refusal("unknown option " + quotedArgument(text),
                           {std::string("host options begin with \"--\": did you mean \"") +
                            habit.meant + "\"?"});
        }
    }
    std::vector<std::string> details = splitHint(text);
    // The split hint replaces the name guesses, since the name itself was right.
    if (details.empty()) {
        details = didYouMean(nearestNames(text, allOptionNames()));
    }
    // Also after a guess: "-help" is more likely a wish for the help than a
    // mistyped "--help".
    details.push_back("try \"" + std::string(programName) + " --help\"");
    return Refusal("unknown option " + quotedArgument(text), details);
}

Refusal badValue(const std::vector<std::string> &args, uint32_t index, uint32_t *about) {
    const std::string &name = args[index];
    const uint32_t needed = valueCountOf(name).count;
    const std::vector<std::string> details = usageLines(name);
    *about = index;
    // index must lie within args, or the unsigned subtraction wraps. This check comes first
    // because the code below reads args[index + 1] up to args[index + needed].
    if (args.size() - index - 1 < needed) {
        return Refusal(name + ": needs " + std::to_string(needed) +
                           (needed == 1 ? " value" : " values"),
                       details);
    }
    const std::string noNumber = notANumber(args, index, needed, about);
    if (!noNumber.empty()) {
        return Refusal(noNumber, details);
    }
    if (needed == 1) {
        *about = index + 1;
        return Refusal(name + ": value " + quotedArgument(args[index + 1]) + " refused",
                       joinedLines(nearestKeywords(name, args[index + 1]), details));
    }
    if (const std::optional<uint32_t> fault = valueAtFault(args, index, needed)) {
        *about = index + 1 + *fault;
        // The position counts from 0 after the option's name: with index 2 and fault 1, *about is
        // 4 and the message says "second".
        return Refusal(name + ": " + ordinals[*fault] + " value " + quotedArgument(args[*about]) +
                           " refused",
                       joinedLines(nearestKeywords(name, args[*about]), details));
    }
    std::string values;
    for (uint32_t i = 1; i <= needed; ++i) {
        values += (i > 1 ? " " : "") + quotedArgument(args[index + i]);
    }
    return Refusal(name + ": values " + values + " refused", details);
}

} // namespace refhost
