// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Fills the man page and the bash completion from the tables of the library
// and of the tool at build time, so that neither can drift from them:
//
//     outports_audio_doc_generator man TEMPLATE OUTPUT
//     outports_audio_doc_generator completion TEMPLATE OUTPUT
//
// Each @NAME@ in TEMPLATE is replaced by the text that the mode gives it.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/option_keywords.h"
#include "catalog/option_values.h"
#include "catalog/property_catalog.h"
#include "catalog/reference_lines.h"
#include "command_line/host_options.h"
#include "outports_audio.h"

namespace refhost {
namespace {

using Replacements = std::map<std::string, std::string>;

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

// Text lines: each sentence on a line of its own, as roff wants it to space
// sentences, and a line that starts like a request made plain.
std::string roffLines(const std::string &text) {
    std::string lines;
    std::string line;
    const auto endLine = [&lines, &line]() {
        const bool request = !line.empty() && (line[0] == '.' || line[0] == '\'');
        lines += (request ? "\\&" : "") + line + "\n";
        line.clear();
    };
    const std::string escaped = roffArgument(text);
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == ' ' && i > 0 && escaped[i - 1] == '.') {
            endLine();
        } else {
            line += escaped[i];
        }
    }
    endLine();
    return lines;
}

std::string manLibraryOptions() {
    std::ostringstream page;
    for (const OptionDescription &option : libraryOptions()) {
        // "-SPDIF" is "Fl SPDIF": the macro prints the dash.
        page << ".It Fl " << (option.name + 1);
        if (option.usage[0] != '\0') {
            page << " Ar \"" << roffArgument(option.usage) << '"';
        }
        page << '\n' << roffLines(option.description);
    }
    return page.str();
}

// The lines that --check-backend sends, from the table that it walks.
std::string manReferenceLines() {
    std::string page;
    for (const ReferenceLine &line : referenceLines()) {
        page += std::string(".It Li ") + line.name + "\n" + roffLines(line.description) +
                ".Bd -ragged -offset indent\n" + roffArgument(referenceLineText(line)) +
                (line.engine == 0 ? "" : " (on engine " + std::to_string(line.engine) + ")") +
                "\n.Ed\n";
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

Replacements completionWords() {
    std::vector<std::string> library;
    for (const OptionDescription &option : libraryOptions()) {
        library.push_back(option.name);
    }
    std::vector<std::string> properties;
    for (const PropertyDescription &description : propertyCatalog()) {
        properties.push_back(std::to_string(description.property));
    }
    std::string keywordCases;
    for (const OptionKeywords &row : optionKeywords()) {
        keywordCases += "      " + row.option + ") words='" + joined(row.keywords, " ") + "' ;;\n";
    }
    return {{"HOST_OPTIONS", joined(hostOptionNames(), " ")},
            {"LIBRARY_OPTIONS", joined(library, " ")},
            {"FILE_OPTIONS", joined(hostFileOptionNames(), "|")},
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
                        {"REFERENCE_LINES", manReferenceLines()}};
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
