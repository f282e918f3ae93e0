// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/help_text.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/ioctl.h>
#include <unistd.h>

#include "catalog/option_values.h"
#include "command_line/action_table.h"
#include "command_line/host_options.h"
#include "common/exit_status.h"
#include "common/program_name.h"
#include "outports_audio.h"

namespace refhost {
namespace {

// Builds the help from rows of name, usage and description that come from the host options, the
// action table and the library's option table. printHelp collects all three sets before printing
// any, because columnWidths has to measure them together. printRows then fills the columns through
// wrap, or hands over to printStackedRows when the description width is 0. usageOf serves both the
// library's rows and usageLines, so help and refusal messages show the same usage.
struct HelpRow {
    std::string name;
    // Empty for an option without values, and for an action that no host option chooses.
    std::string usage;
    std::string description;
};

// Splits text into lines of at most width characters, at spaces where it can.
std::vector<std::string> wrap(const std::string &text, size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        // A word longer than the width is cut into pieces: at width 5, "abcdefgh" gives "abcde"
        // and then "fgh". The width must be above 0 for any text with words, since erasing 0
        // characters would never end this loop.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // The 1 is the space between words: at width 10, "abcd" and "efghi" share a line (4 + 1 +
        // 5), but a six-letter second word starts a new one.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // Text without words still yields one empty line, so printRows prints the name of a row that
    // has neither usage nor description.
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Widths of the text alone; the margin and the gaps of two spaces are added where the columns are
// used.
struct ColumnWidths {
    size_t name;
    size_t usage;
    size_t description;
};

// Narrower than this, a description column is no longer readable: the rows
// are then stacked instead (below).
constexpr size_t narrowestDescription = 30;
// No terminal is narrower than this, whatever it reports.
constexpr size_t narrowestOutput = 24;
constexpr size_t stackedIndent = 6;

// One set of columns for the host's and the library's rows, so both line up.
// A description width of 0 means the columns do not fit.
ColumnWidths columnWidths(const std::vector<HelpRow> &rows, size_t width) {
    ColumnWidths columns{0, 0, 0};
    for (const HelpRow &row : rows) {
        columns.name = std::max(columns.name, row.name.size());
        columns.usage = std::max(columns.usage, row.usage.size());
    }
    // Long usage texts wrap in their own column rather than push the descriptions off screen.
    columns.usage = std::min<size_t>(columns.usage, 26);
    const size_t used = 2 + columns.name + 2 + columns.usage + 2;
    // The sum is compared before subtracting because size_t would wrap around below zero. With
    // names of 20 and usage of 26, used is 52: a width of 82 leaves 30 for descriptions, while 80
    // gives 0 and stacks the rows.
    columns.description = width >= used + narrowestDescription ? width - used : 0;
    return columns;
}

// For narrow terminals: name and usage on one line, the description indented
// below, each wrapped to the width.
void printStackedRows(std::ostream &out, const std::vector<HelpRow> &rows, size_t width) {
    for (const HelpRow &row : rows) {
        const std::string head = row.usage.empty() ? row.name : row.name + " " + row.usage;
        // Both subtractions in this loop rely on the width being larger than the indent, which
        // printHelp ensures by raising it to narrowestOutput.
        for (const std::string &line : wrap(head, width - 2)) {
            out << "  " << line << '\n';
        }
        for (const std::string &line : wrap(row.description, width - stackedIndent)) {
            out << std::string(stackedIndent, ' ') << line << '\n';
        }
    }
}

void printRows(std::ostream &out, const std::vector<HelpRow> &rows, const ColumnWidths &columns,
               size_t width) {
    if (columns.description == 0) {
        printStackedRows(out, rows, width);
        return;
    }
    const size_t usageStart = 2 + columns.name + 2;
    // Equals the sum called used in columnWidths; the two must change together or lines outgrow
    // the width.
    const size_t descriptionStart = usageStart + columns.usage + 2;
    for (const HelpRow &row : rows) {
        const std::vector<std::string> usage = wrap(row.usage, columns.usage);
        const std::vector<std::string> description = wrap(row.description, columns.description);
        // Runs to the longer of the two cells; the shorter one is continued with blanks, and the
        // name stands on the first line only.
        for (size_t i = 0; i < std::max(usage.size(), description.size()); ++i) {
            std::string line = "  " + std::string(i == 0 ? row.name : "");
            // resize pads a short line but would also cut a long one, so the rows passed in must
            // be among those that columnWidths measured.
            line.resize(usageStart, ' ');
            line += i < usage.size() ? usage[i] : "";
            line.resize(descriptionStart, ' ');
            line += i < description.size() ? description[i] : "";
            // On a line of blanks only, find_last_not_of returns npos, and npos + 1 is 0, so the
            // whole line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            out << line << '\n';
        }
    }
}

std::vector<HelpRow> libraryRows() {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    std::vector<HelpRow> rows;
    // On failure the list stays empty, and help still prints, with nothing under its library
    // heading.
    if (OutportsAudioGetOptionsDescription(&table, &count) != StatusOk) {
        return rows;
    }
    for (uint32_t i = 0; i < count; ++i) {
        rows.push_back({table[i].name, usageOf(table[i]), table[i].description});
    }
    return rows;
}

// One row per action: how a command line asks for it, and what it takes.
std::vector<HelpRow> actionRows() {
    const std::vector<HostOptionHelp> options = hostOptionHelp();
    std::vector<HelpRow> rows;
    for (const ActionRow &row : actionTable) {
        // chosenBy serves as an index here, which works because hostOptionHelp returns its entries
        // in the order of HostOption.
        const std::string usage =
            row.chosenBy ? options[static_cast<size_t>(*row.chosenBy)].usage : "";
        rows.push_back({actionName(row.action), usage, actionTakesText(row.action)});
    }
    return rows;
}

} // namespace

// As ls does, COLUMNS set to a width wins over the terminal's own.
size_t outputWidth() {
    const char *columns = std::getenv("COLUMNS");
    char *end = nullptr;
    const long fromEnvironment = columns != nullptr ? std::strtol(columns, &end, 10) : 0;
    // end is still null when COLUMNS is unset, but the value is then 0 and the first test fails
    // before end is read. "120x", "0" and negative numbers are passed over as well.
    if (fromEnvironment > 0 && *end == '\0') {
        return static_cast<size_t>(fromEnvironment);
    }
    winsize size{};
    // Fails when standard output is not a terminal, such as a pipe or a file, which leads to
    // fallbackWidth.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return fallbackWidth;
}

std::string usageOf(const OptionDescription &option) {
    if (option.usage[0] != '\0') {
        return option.usage;
    }
    const ValueCount values = valueCountOf(option.name);
    std::string usage;
    for (uint32_t i = 0; i < values.count; ++i) {
        // Two required values give "<value> <value>", two optional ones "[<value>] [<value>]", and
        // a count of 0 leaves the usage empty.
        usage += std::string(i == 0 ? "" : " ") + (values.optional ? "[<value>]" : "<value>");
    }
    return usage;
}

std::vector<std::string> usageLines(const std::string &name) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    if (OutportsAudioGetOptionsDescription(&table, &count) == StatusOk) {
        for (uint32_t i = 0; i < count; ++i) {
            // The match is exact, including case. A table that cannot be read ends like an unknown
            // name, with no lines.
            if (name == table[i].name) {
                const std::string usage = usageOf(table[i]);
                // The seven spaces before the description are as wide as "usage: ", so it starts
                // under the option's name.
                return {"usage: " + name + (usage.empty() ? "" : " " + usage),
                        std::string("       ") + table[i].description};
            }
        }
    }
    return {};
}

void printHelp(std::ostream &out, size_t width) {
    width = std::max(width, narrowestOutput);
    for (const std::string &line :
         wrap("usage: " + std::string(programName) + " [host options] [--] [library options...]",
              width)) {
        out << line << '\n';
    }
    out << '\n';
    std::string exitStatuses;
    for (const ExitStatusMeaning &row : exitStatusMeanings) {
        exitStatuses +=
            (exitStatuses.empty() ? "" : ", ") + std::to_string(row.status) + " " + row.summary;
    }
    for (const std::string &line :
         wrap("Applies the library options to the simulated audio engine, or to a board's "
              "through --backend, and prints every property call. @FILE reads arguments from "
              "FILE, one per line. Exit status: " +
                  exitStatuses + ".",
              width)) {
        out << line << '\n';
    }
    out << "\nHost options:\n";
    std::vector<HelpRow> hostRows;
    for (const HostOptionHelp &option : hostOptionHelp()) {
        hostRows.push_back({option.name, option.usage, option.description});
    }
    const std::vector<HelpRow> actions = actionRows();
    const std::vector<HelpRow> library = libraryRows();
    // A joined copy for measuring only; the three lists are printed separately under their own
    // headings.
    std::vector<HelpRow> all = hostRows;
    all.insert(all.end(), actions.begin(), actions.end());
    all.insert(all.end(), library.begin(), library.end());
    const ColumnWidths columns = columnWidths(all, width);
    printRows(out, hostRows, columns, width);
    out << '\n';
    for (const std::string &line :
         wrap("Actions, one per command line, and the options each takes:", width)) {
        out << line << '\n';
    }
    printRows(out, actions, columns, width);
    out << "\nLibrary options:\n";
    printRows(out, library, columns, width);
}

void printSpeakers(std::ostream &out, bool json) {
    for (const SpeakerConfigEntry &row : zkoutports_audio_channels) {
        if (json) {
            // ordered_json keeps the keys in the order written here, where plain json would sort
            // them by name.
            out << nlohmann::ordered_json{{"type", "speaker"},
                                          {"name", row.name},
                                          {"code", row.code}}
                       .dump()
                << '\n';
            continue;
        }
        // setw lasts for one output, but base, fill and alignment persist. Hence left is set again
        // for each row, and dec and the space fill are restored before the code is repeated in
        // decimal: 10 prints as "0x0A  (10)".
        out << std::left << std::setw(16) << row.name << "0x" << std::hex << std::uppercase
            << std::setw(2) << std::setfill('0') << std::right << row.code << std::dec
            << std::setfill(' ') << "  (" << row.code << ")\n";
    }
}

} // namespace refhost
