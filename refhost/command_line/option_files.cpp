// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/option_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include <sys/stat.h>

#include "common/text_escape.h"
#include "files/regular_file.h"

namespace refhost {
namespace {

// A file is the same one, through whatever path, when device and inode agree.
using FileIdentity = std::pair<dev_t, ino_t>;

struct OpenFile {
    std::string path;
    FileIdentity identity;
};

struct Expansion {
    std::vector<Argument> arguments;
    std::vector<OpenFile> chain; // the files being read, outermost first
    bool literal = false;        // after "--" in the file being read, or on the command line
};

std::string located(const std::string &origin, const std::string &message) {
    return origin.empty() ? message : origin + ": " + message;
}

std::string trimmed(const std::string &line) {
    const char *const blanks = " \t\r";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

std::string chainText(const std::vector<OpenFile> &chain, const std::string &last) {
    std::string text;
    for (const OpenFile &file : chain) {
        text += escaped(file.path) + " -> ";
    }
    return text + escaped(last);
}

// The text of the file, refused when it is larger than any list of options
// (the whole command line of the library is a few kilobytes); a file that
// grows while it is read is not read past the limit either.
std::string readOptionFile(const std::string &path, const std::string &name, off_t size,
                           const std::string &origin) {
    const auto tooLarge = [&](const std::string &bytes) {
        return Refusal(located(origin, name + ": " + bytes + " bytes, more than an option " +
                                           "file may hold (" + std::to_string(largestOptionFile) +
                                           ")"));
    };
    if (size > largestOptionFile) {
        throw tooLarge(std::to_string(size));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Refusal(located(origin, name + ": " + std::strerror(errno)));
    }
    std::string text(static_cast<size_t>(largestOptionFile) + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        throw Refusal(located(origin, name + ": read failed"));
    }
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > static_cast<size_t>(largestOptionFile)) {
        throw tooLarge("over " + std::to_string(largestOptionFile));
    }
    return text;
}

void expandArgument(const Argument &argument, Expansion *expansion);

void expandFile(const std::string &path, const std::string &origin, Expansion *expansion) {
    const std::string name = "option file " + quoted(path);
    struct stat status {};
    if (const auto problem = regularFileProblem(path, &status)) {
        throw Refusal(located(origin, name + ": " + *problem));
    }
    const FileIdentity identity{status.st_dev, status.st_ino};
    for (const OpenFile &open : expansion->chain) {
        if (open.identity == identity) {
            throw Refusal(located(origin, name + ": includes itself (" +
                                              chainText(expansion->chain, path) + ")"));
        }
    }
    std::istringstream lines(readOptionFile(path, name, status.st_size, origin));
    expansion->chain.push_back({path, identity});
    // A "--" in the file holds for the rest of the file only, so that the
    // arguments after @FILE mean what they mean without it.
    const bool outerLiteral = std::exchange(expansion->literal, false);
    size_t lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        const std::string lineOrigin = escaped(path) + ":" + std::to_string(lineNumber);
        // An argument ends at its first NUL: the rest of the line would be lost
        // without a word.
        if (line.find('\0') != std::string::npos) {
            throw Refusal(lineOrigin + ": a NUL byte, which no argument can hold");
        }
        const std::string text = trimmed(line);
        if (!text.empty() && text[0] != '#') {
            expandArgument({text, lineOrigin}, expansion);
        }
    }
    expansion->literal = outerLiteral;
    expansion->chain.pop_back();
}

void expandArgument(const Argument &argument, Expansion *expansion) {
    if (expansion->literal || argument.text.empty() || argument.text[0] != '@') {
        expansion->arguments.push_back({argument.text, argument.origin, expansion->literal});
        expansion->literal = expansion->literal || argument.text == "--";
        return;
    }
    if (argument.text.size() == 1) {
        throw Refusal(located(argument.origin, "\"@\" needs a file name: @FILE"));
    }
    expandFile(argument.text.substr(1), argument.origin, expansion);
}

} // namespace

std::vector<Argument> expandOptionFiles(const std::vector<std::string> &args) {
    Expansion expansion;
    for (const std::string &text : args) {
        expandArgument({text, ""}, &expansion);
    }
    return expansion.arguments;
}

CommandLine expandCommandLine(uint32_t argc, char *argv[]) {
    // A program started with no argv[0] at all still gets a name.
    CommandLine line{{argc > 0 ? argv[0] : "outports-audio"}, {""}, {false}};
    for (const Argument &argument : expandOptionFiles({argv + (argc > 0 ? 1 : 0), argv + argc})) {
        line.args.push_back(argument.text);
        line.origins.push_back(argument.origin);
        line.afterDoubleDash.push_back(argument.afterDoubleDash);
    }
    return line;
}

Refusal located(const Refusal &error, const std::string &origin) {
    return origin.empty() ? error : Refusal(origin + ": " + error.what(), error.details);
}

} // namespace refhost
