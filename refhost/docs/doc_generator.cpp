// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Fills the man page and the bash completion from the tables of the library
// and of the tool (options, actions, exit statuses) at build time, so that neither can
// drift from them:
//
//     outports_audio_doc_generator man TEMPLATE OUTPUT
//     outports_audio_doc_generator completion TEMPLATE OUTPUT
//
// Each @NAME@ in TEMPLATE is replaced by the text that the mode gives it.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/option_keywords.h"
#include "catalog/option_values.h"
#include "catalog/property_catalog.h"
#include "catalog/property_names.h"
#include "catalog/reference_lines.h"
#include "catalog/status_names.h"
#include "command_line/action_table.h"
#include "command_line/help_text.h"
#include "command_line/host_options.h"
#include "command_line/option_files.h"
#include "common/console_width.h"
#include "common/exit_status.h"
#include "common/program_name.h"
#include "common/text_escape.h"
#include "engine/state_file_session.h"
#include "outports_audio.h"

namespace refhost {
namespace {

using Replacements = std::map<std::string, std::string>;

// mandoc's style check asks for input lines of at most 80 bytes.
constexpr size_t longestLine = 80;
// The page gives the largest file in MiB, which it must be a whole number of.
constexpr size_t mebibyte = size_t{1} << 20;
static_assert(largestFile % mebibyte == 0);

std::vector<OptionDescription> libraryOptions() {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    if (OutportsAudioGetOptionsDescription(&table, &count) != StatusOk) {
        return {};
    }
    return {table, table + count};
}

// Text for an mdoc macro argument: backslashes and quotes escaped.
std::string roffArgument(const std::string &text) {
    std::string escaped;
    for (char c : text) {
        escaped += c == '\\' ? "\\e" : c == '"' ? "\\(dq" : std::string(1, c);
    }
    return escaped;
}

// "-fail" of "--fail" as the argument of Fl, which prints the first dash:
// roff keeps the leading "\-" as the dash it is.
std::string roffOption(const std::string &name) {
    return name[0] == '-' ? "\\" + name : name;
}

// A usage text such as "<PROPERTY>[=<STATUS>]" as the arguments of an .It
// line: "<NAME>" an argument, "[...]" optional, anything else literal, and
// pieces that touch in the text touch on the page too.
std::string roffUsage(const std::string &usage) {
    std::string line;
    bool touching = false; // the piece before touches the next one
    const auto add = [&line, &touching](const std::string &piece, bool opens, bool closes) {
        if (touching && !closes) {
            line += " Ns";
        }
        line += " " + piece;
        touching = !opens;
    };
    for (size_t at = 0; at < usage.size();) {
        const char c = usage[at];
        if (c == ' ') {
            touching = false;
            ++at;
        } else if (c == '[') {
            add("Oo", true, false);
            ++at;
        } else if (c == ']') {
            add("Oc", false, true);
            ++at;
        } else if (c == '<' && usage.find('>', at) != std::string::npos) {
            const size_t end = usage.find('>', at);
            add("Ar " + roffArgument(usage.substr(at + 1, end - at - 1)), false, false);
            at = end + 1;
        } else {
            const size_t end = std::min(usage.find_first_of(" []<", at + 1), usage.size());
            add("\\&" + roffArgument(usage.substr(at, end - at)), false, false);
            at = end;
        }
    }
    return line;
}

// The argument names of a usage text: "<PROPERTY>[=<STATUS>]" names
// PROPERTY and STATUS.
std::vector<std::string> usageArguments(const std::string &usage) {
    std::vector<std::string> names;
    for (size_t at = usage.find('<'); at != std::string::npos; at = usage.find('<', at + 1)) {
        const size_t end = usage.find('>', at);
        if (end == std::string::npos) {
            break;
        }
        names.push_back(usage.substr(at + 1, end - at - 1));
    }
    return names;
}

bool isOptionName(const std::string &word) {
    const bool host = word.size() > 2 && word.compare(0, 2, "--") == 0 && std::isalpha(word[2]);
    const bool library = word.size() > 1 && word[0] == '-' && std::isupper(word[1]);
    return host || library;
}

// The macro for a word of prose that names something, or empty: an option,
// a function "name()", or one of the arguments of the option described.
std::string macroFor(const std::string &word, const std::vector<std::string> &arguments) {
    if (isOptionName(word)) {
        return "Fl " + roffOption(word.substr(1));
    }
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "()") == 0) {
        return "Fn " + roffArgument(word.substr(0, word.size() - 2));
    }
    for (const std::string &argument : arguments) {
        if (word == argument) {
            return "Ar " + roffArgument(word);
        }
    }
    return "";
}

// A word with a full stop that ends a sentence, rather than an abbreviation.
bool endsSentence(const std::string &word) {
    static const std::vector<std::string> abbreviations = {"e.g.", "i.e.", "ie."};
    return word.back() == '.' &&
           std::find(abbreviations.begin(), abbreviations.end(), word) == abbreviations.end();
}

// Plain prose as mdoc: a sentence ends its line, as roff wants it to space
// sentences; no line is longer than mandoc's 80 bytes; names of options,
// functions and arguments go on macro lines of their own with the punctuation
// that follows them; a line that starts like a request is made plain; and the
// text ends with a full stop.
std::string roffProse(std::string text, const std::vector<std::string> &arguments) {
    if (!text.empty() && std::string(".!?").find(text.back()) == std::string::npos) {
        text += '.';
    }
    std::string lines;
    std::string line;
    const auto endLine = [&lines, &line]() {
        if (!line.empty()) {
            const bool request = line[0] == '.' || line[0] == '\'';
            lines += (request ? "\\&" : "") + line + "\n";
            line.clear();
        }
    };
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const size_t first = std::min(word.find_first_not_of('('), word.size());
        size_t end = word.size(); // past the last character of the name
        while (end > first && std::string(".,;:)").find(word[end - 1]) != std::string::npos &&
               !(end - first > 2 && word.compare(end - 2, 2, "()") == 0)) {
            --end;
        }
        const std::string core = word.substr(first, end - first);
        const std::string macro = macroFor(core, arguments);
        if (macro.empty()) {
            const std::string escaped = roffArgument(word);
            if (!line.empty() && line.size() + 1 + escaped.size() > longestLine) {
                endLine();
            }
            line += (line.empty() ? "" : " ") + escaped;
            if (endsSentence(word)) {
                endLine();
            }
            continue;
        }
        endLine();
        std::string macroLine = "." + macro;
        for (char opening : word.substr(0, first)) {
            macroLine.insert(1 + macro.find(' ') + 1, std::string(1, opening) + " ");
        }
        for (char closing : word.substr(end)) {
            macroLine += std::string(" ") + closing;
        }
        lines += macroLine + "\n";
    }
    endLine();
    return lines;
}

std::string manLibraryOptions() {
    std::ostringstream page;
    for (const OptionDescription &option : libraryOptions()) {
        // "-SPDIF" is "Fl SPDIF": the macro prints the dash. The values are
        // named as --help names them.
        page << ".It Fl " << (option.name + 1);
        const std::string usage = usageOf(option);
        if (!usage.empty()) {
            page << " Ar \"" << roffArgument(usage) << '"';
        }
        page << '\n' << roffProse(option.description, {});
    }
    return page.str();
}

// A reference line's arguments on text lines of at most longestLine bytes, as
// roff sources keep them; a line ends only between arguments.
std::string wrappedArguments(const ReferenceLine &line) {
    std::vector<std::string> words = line.args;
    if (line.engine != 0) {
        words.push_back("(on engine " + std::to_string(line.engine) + ")");
    }
    std::string text;
    std::string current;
    for (const std::string &word : words) {
        if (!current.empty() && current.size() + 1 + word.size() > longestLine) {
            text += current + "\n";
            current.clear();
        }
        current += (current.empty() ? "" : " ") + roffArgument(word);
    }
    return text + current + "\n";
}

// The lines that --check-backend sends, from the table that it walks.
std::string manReferenceLines() {
    std::string page;
    for (const ReferenceLine &line : referenceLines()) {
        page += std::string(".It Li ") + line.name + "\n" + roffProse(line.description, {}) +
                ".Bd -ragged -offset indent\n" + wrappedArguments(line) + ".Ed\n";
    }
    return page;
}

// One list item per property with fields that a register may quantise: the
// fields, their tolerance and the unit their differences are told in.
std::string manTolerances() {
    std::string page;
    const std::vector<TolerantField> fields = tolerantFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const TolerantField &first = fields[i];
        std::string names = first.field->name;
        while (i + 1 < fields.size() && fields[i + 1].description == first.description &&
               fields[i + 1].field->tolerance == first.field->tolerance) {
            names += std::string(", ") + fields[++i].field->name;
        }
        const std::string unit = fieldUnit(first.field->format);
        page += ".It " + std::to_string(first.description->property) + " " +
                first.description->name + ": " + names + "\n" +
                toleranceText(first.field->tolerance) + ", at most " +
                std::to_string(toleranceUnits(first.field->tolerance)) + " raw units apart" +
                (unit.empty() ? ".\n" : ";\nthe difference is also told in " + unit + ".\n");
    }
    return page;
}

// The properties whose payloads name their own index, by number, as prose:
// "4001, 4193, 4389 and 4397".
std::string manIndexedProperties() {
    std::vector<uint32_t> numbers;
    for (const PropertyDescription &description : propertyCatalog()) {
        if (isIndexed(description)) {
            numbers.push_back(description.property);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        text += (i == 0                    ? ""
                 : i + 1 == numbers.size() ? " and "
                                           : ", ") +
                std::to_string(numbers[i]);
    }
    return text;
}

// The engine module formula as the catalogue computes it, for engine N.
std::string manEngineModuleFormula() {
    char text[64];
    std::snprintf(text, sizeof text, "((N << %u) & 0x%X) | 0x%X", engineNumberShift,
                  engineModuleBits, engineModuleTag);
    return text;
}

// One list item per row of the host option table, in its order.
std::string manHostOptions() {
    std::string page;
    for (const HostOptionHelp &option : hostOptionHelp()) {
        page += ".It Fl " + roffOption(option.name.substr(1)) + roffUsage(option.usage) + "\n" +
                roffProse(option.description, usageArguments(option.usage));
    }
    return page;
}

// The usage of a host option as an mdoc line's arguments: "Fl \-get Ar ...".
std::string roffHostOption(HostOption option) {
    const HostOptionHelp help = hostOptionHelp()[static_cast<size_t>(option)];
    return "Fl " + roffOption(help.name.substr(1)) + roffUsage(help.usage);
}

// One line of the synopsis per action, from the action table: the option
// that asks for it, then each one it takes, optional, then the library's.
std::string manSynopsis() {
    std::string page;
    for (const ActionRow &row : actionTable) {
        page += ".Nm\n";
        if (row.chosenBy) {
            page += "." + roffHostOption(*row.chosenBy) + "\n";
        }
        for (size_t i = 0; i < hostOptionCount; ++i) {
            const HostOption option = static_cast<HostOption>(i);
            if (row.chosenBy != option && actionTakes(row.action, option)) {
                page += ".Op " + roffHostOption(option) + "\n";
            }
        }
        if (row.libraryOptions) {
            page += ".Op Fl \\-\n.Op Ar library options ...\n";
        }
    }
    return page;
}

// One list item per action: what it does and what it takes.
std::string manActions() {
    std::string page;
    for (const ActionRow &row : actionTable) {
        page += row.chosenBy ? ".It " + roffHostOption(*row.chosenBy) + "\n"
                             : ".It " + actionName(row.action) + "\n";
        page += roffProse(std::string(row.summary) + ". " + actionTakesText(row.action), {});
    }
    return page;
}

std::string manExitStatuses() {
    std::string page;
    for (const ExitStatusMeaning &row : exitStatusMeanings) {
        page += ".It " + std::to_string(row.status) + "\n" + roffProse(row.meaning, {});
    }
    return page;
}

std::string joined(const std::vector<std::string> &words, const char *separator) {
    std::string text;
    for (const std::string &word : words) {
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

// One case per library option that takes values, with the kind of each:
// a number, or one of the option's keywords.
std::string valueCases() {
    std::string cases;
    for (const std::string &name : knownOptionNames()) {
        const ValueCount count = valueCountOf(name);
        if (count.count == 0 || count.optional) {
            continue;
        }
        std::vector<std::string> kinds;
        for (uint32_t position = 0; position < count.count; ++position) {
            const bool keyword = valueKindOf(name, position) == ValueKind::Keyword;
            kinds.push_back(keyword ? "keyword" : "number");
        }
        cases += "  " + name + ") echo " + joined(kinds, " ") + " ;;\n";
    }
    return cases;
}

// The host options whose value is a property, the calls it answers and a
// status ("--fail <PROPERTY>[:get|:set][=<STATUS>]").
std::vector<std::string> failureOptions() {
    std::vector<std::string> options;
    for (const HostOptionHelp &option : hostOptionHelp()) {
        const std::string &usage = option.usage;
        if (usage.rfind("<PROPERTY>", 0) == 0 && usage.find("=<STATUS>") != std::string::npos) {
            options.push_back(option.name);
        }
    }
    return options;
}

// One quoted word per action, a line each, for the completion: the option
// that asks for it, the host options it takes and "library" when it takes
// the library's, joined by "|" ("--get|--engine --json ...|").
std::string actionRowWords() {
    std::vector<std::string> rows;
    for (const ActionRow &row : actionTable) {
        rows.push_back("'" + std::string(row.chosenBy ? hostOptionName(*row.chosenBy) : "") + "|" +
                       joined(actionOptionNames(row.action), " ") + "|" +
                       (row.libraryOptions ? "library" : "") + "'");
    }
    return joined(rows, "\n    ");
}

Replacements completionWords() {
    std::vector<std::string> library;
    for (const OptionDescription &option : libraryOptions()) {
        library.push_back(option.name);
    }
    std::vector<std::string> properties;
    for (const PropertyDescription &description : propertyCatalog()) {
        properties.push_back(std::to_string(description.property));
    }
    for (const std::string &name : typedPropertyNames()) {
        properties.push_back(name);
    }
    std::string keywordCases;
    for (const OptionKeywords &row : optionKeywords()) {
        keywordCases +=
            "      " + row.option + ") candidates='" + joined(row.keywords, " ") + "' ;;\n";
    }
    std::vector<std::string> hostKeywordNames;
    for (const HostOptionWords &option : hostKeywordOptions()) {
        hostKeywordNames.push_back(option.name);
        keywordCases +=
            "      " + option.name + ") candidates='" + joined(option.words, " ") + "' ;;\n";
    }
    const std::vector<std::string> failure = failureOptions();
    std::vector<std::string> propertyOptions;
    for (const std::string &name : hostPropertyOptionNames()) {
        if (std::find(failure.begin(), failure.end(), name) == failure.end()) {
            propertyOptions.push_back(name);
        }
    }
    return {{"ACTION_ROWS", actionRowWords()},
            {"LIBRARY_OPTIONS", joined(library, " ")},
            {"FILE_OPTIONS", joined(hostFileOptionNames(), "|")},
            {"HOST_KEYWORD_OPTIONS", joined(hostKeywordNames, "|")},
            {"PROPERTY_OPTIONS", joined(propertyOptions, "|")},
            {"FAILURE_OPTIONS", joined(failure, "|")},
            {"FAILURE_CALLS", joined(failedCallNames(), " ")},
            {"STATUS_NAMES", joined(statusNames(), " ")},
            {"PROPERTIES", joined(properties, " ")},
            {"KEYWORD_CASES", keywordCases},
            {"VALUE_CASES", valueCases()}};
}

// Fails on a placeholder without a replacement, so that a typing mistake in
// a template never reaches a user.
bool fill(std::string *text, const Replacements &replacements) {
    for (size_t at = text->find('@'); at != std::string::npos; at = text->find('@', at)) {
        const size_t end = text->find('@', at + 1);
        const std::string name = end == std::string::npos ? "" : text->substr(at + 1, end - at - 1);
        const auto found = replacements.find(name);
        const bool isPlaceholder =
            !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == name.npos;
        if (!isPlaceholder) {
            ++at;
            continue;
        }
        if (found == replacements.end()) {
            std::cerr << "unknown placeholder @" << name << "@\n";
            return false;
        }
        // A replacement that ends a line stands on the template's line alone.
        std::string value = found->second;
        if (!value.empty() && value.back() == '\n' && end + 1 < text->size() &&
            (*text)[end + 1] == '\n') {
            value.pop_back();
        }
        text->replace(at, end - at + 1, value);
        at += value.size();
    }
    return true;
}

int generate(const std::string &mode, const std::string &templatePath, const std::string &output) {
    Replacements replacements;
    if (mode == "man") {
        replacements = {{"LIBRARY_OPTIONS", manLibraryOptions()},
                        {"HOST_OPTIONS", manHostOptions()},
                        {"SYNOPSIS", manSynopsis()},
                        {"ACTIONS", manActions()},
                        {"EXIT_STATUSES", manExitStatuses()},
                        {"REFERENCE_LINES", manReferenceLines()},
                        {"TOLERANCES", manTolerances()},
                        {"INDEXED_PROPERTIES", manIndexedProperties()},
                        {"ENGINE_MODULE_FORMULA", manEngineModuleFormula()},
                        {"VERSION", versionText()},
                        {"LARGEST_FILE", std::to_string(largestFile)},
                        {"LARGEST_FILE_MIB", std::to_string(largestFile / mebibyte)},
                        {"EXIT_SUCCESS", std::to_string(exitSuccess)},
                        {"EXIT_FAILURE", std::to_string(exitFailure)},
                        {"EXIT_USAGE", std::to_string(exitUsage)},
                        {"EXIT_NOT_SAVED", std::to_string(exitNotSaved)},
                        {"OPTION_FILE_DEPTH", std::to_string(deepestOptionFiles)},
                        {"MOST_ARGUMENTS", std::to_string(mostArguments)},
                        {"MOST_OPTION_FILE_BYTES", std::to_string(mostOptionFileBytes)},
                        {"LAST_ENGINE", std::to_string(lastEngine)},
                        {"GPIO_MODULE", moduleName(gpioModuleId)},
                        {"CLOCK_MODULE", moduleName(clockModuleId)},
                        {"HELP_WIDTH", std::to_string(fallbackWidth)},
                        {"LONGEST_SHOWN_ARGUMENT", std::to_string(longestShownArgument)},
                        {"COMPACT_WIDTH", std::to_string(compactWidth)},
                        {"LOCK_WAIT_SECONDS", std::to_string(lockWaitSeconds)}};
    } else if (mode == "completion") {
        replacements = completionWords();
    } else {
        std::cerr << "unknown mode \"" << mode << "\"\n";
        return 2;
    }
    std::ifstream in(templatePath);
    std::stringstream text;
    text << in.rdbuf();
    std::string filled = text.str();
    if (!in || !fill(&filled, replacements)) {
        std::cerr << templatePath << ": not filled\n";
        return 1;
    }
    std::ofstream out(output);
    out << filled;
    out.close();
    return out ? 0 : 1;
}

} // namespace
} // namespace refhost

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " man|completion TEMPLATE OUTPUT\n";
        return 2;
    }
    return refhost::generate(argv[1], argv[2], argv[3]);
}
