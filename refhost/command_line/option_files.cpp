// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line/option_files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <sys/stat.h>

#include "common/program_name.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// A file saved by an editor that marks UTF-8 may start with the mark (a BOM),
// which is no part of its first argument: skipped, as in state and golden
// files.
size_t byteOrderMarkLength(const std::string &text) {
    const std::string mark = "\xEF\xBB\xBF";
    return text.compare(0, mark.size(), mark) == 0 ? mark.size() : 0;
}

// An option file being read: its text, how far it is read, and what the
// arguments after the "@FILE" that named it need restored when it ends.
struct OpenFile {
    std::string path;
    std::shared_ptr<const std::string> shownPath; // escaped, for the origin of each line
    FileIdentity identity;
    std::shared_ptr<const std::string> text;
    size_t next = 0; // offset of the next line
    size_t lineNumber = 0;
    bool outerLiteral = false;
};

// The expansion as a loop over a work list, the files being read: a chain of
// files however long costs no stack, and each bound is checked as it grows.
class Expansion {
  public:
    Expansion(const OptionFileSource &source, const ExpansionBounds &bounds)
        : source_(source), bounds_(bounds) {}

    // One argument of the command line, with all that an "@FILE" in it brings.
    void take(const Argument &argument) {
        add(argument);
        drain();
    }

    std::vector<Argument> arguments() && { return std::move(arguments_); }

  private:
    // An argument kept, or the file it names put on the work list.
    void add(const Argument &argument) {
        if (literal_ || argument.text.empty() || argument.text[0] != '@') {
            if (arguments_.size() >= bounds_.arguments) {
                throw Refusal(located(argument.origin, "more than " +
                                                           std::to_string(bounds_.arguments) +
                                                           " arguments, option files included"));
            }
            arguments_.push_back({argument.text, argument.origin, literal_});
            literal_ = literal_ || argument.text == "--";
            return;
        }
        if (argument.text.size() == 1) {
            throw Refusal(located(argument.origin, "\"@\" needs a file name: @FILE"));
        }
        open(argument.text.substr(1), argument.origin);
    }

    static std::string located(const Origin &origin, const std::string &message) {
        const std::string where = origin.text();
        return where.empty() ? message : where + ": " + message;
    }

    std::string chainText(const std::string &last) const {
        std::string text;
        for (const OpenFile &file : chain_) {
            text += *file.shownPath + " -> ";
        }
        return text + escaped(last);
    }

    // A path named again is taken as it was first read: the same text, at no
    // new cost in reads.
    const OptionFileText &textOf(const std::string &path, const std::string &name) {
        const auto found = read_.find(path);
        if (found != read_.end()) {
            return *found->second;
        }
        auto text = std::make_shared<const OptionFileText>(source_(path, name));
        return *read_.emplace(path, std::move(text)).first->second;
    }

    void open(const std::string &path, const Origin &origin) {
        const std::string name = "option file " + quoted(path);
        if (chain_.size() >= bounds_.depth) {
            throw Refusal(located(origin, name + ": option files nested more than " +
                                              std::to_string(bounds_.depth) + " deep"));
        }
        const OptionFileText *file = nullptr;
        try {
            file = &textOf(path, name);
        } catch (const Refusal &error) {
            throw refhost::located(error, origin);
        }
        for (const OpenFile &open : chain_) {
            if (open.identity == file->identity) {
                throw Refusal(
                    located(origin, name + ": includes itself (" + chainText(path) + ")"));
            }
        }
        bytes_ += file->text.size();
        if (bytes_ > bounds_.bytes) {
            throw Refusal(located(origin, name + ": more than " + std::to_string(bounds_.bytes) +
                                              " bytes of option files in all"));
        }
        // A "--" in the file holds for the rest of the file only, so that the
        // arguments after @FILE mean what they mean without it.
        const std::shared_ptr<const OptionFileText> &entry = read_.at(path);
        chain_.push_back({path,
                          std::make_shared<const std::string>(escaped(path)),
                          file->identity,
                          {entry, &entry->text},
                          byteOrderMarkLength(entry->text),
                          0,
                          std::exchange(literal_, false)});
    }

    // Reads the files on the work list to their ends, the innermost first.
    void drain() {
        while (!chain_.empty()) {
            OpenFile &file = chain_.back();
            if (file.next >= file.text->size()) {
                literal_ = file.outerLiteral;
                chain_.pop_back();
                continue;
            }
            const std::string &text = *file.text;
            const size_t end = std::min(text.find('\n', file.next), text.size());
            const std::string line = text.substr(file.next, end - file.next);
            file.next = end + 1;
            ++file.lineNumber;
            const Origin origin{file.shownPath, file.lineNumber};
            // An argument ends at its first NUL: the rest of the line would be
            // lost without a word.
            if (line.find('\0') != std::string::npos) {
                throw Refusal(located(origin, "a NUL byte, which no argument can hold"));
            }
            const std::string argument = trimmed(line);
            if (!argument.empty() && argument[0] != '#') {
                add({argument, origin}); // may push a file: file is not used after this
            }
        }
    }

    static std::string trimmed(const std::string &line) {
        const char *const blanks = " \t\r";
        const size_t first = line.find_first_not_of(blanks);
        if (first == std::string::npos) {
            return "";
        }
        return line.substr(first, line.find_last_not_of(blanks) - first + 1);
    }

    const OptionFileSource &source_;
    const ExpansionBounds &bounds_;
    std::map<std::string, std::shared_ptr<const OptionFileText>> read_;
    std::vector<OpenFile> chain_; // the files being read, outermost first
    std::vector<Argument> arguments_;
    size_t bytes_ = 0;
    bool literal_ = false; // after "--" in the file being read, or on the command line
};

} // namespace

OptionFileText readOptionFile(const std::string &path, const std::string &name) {
    struct stat status {};
    std::string text = readWholeFile(path, name, &status);
    return {{status.st_dev, status.st_ino}, std::move(text)};
}

std::vector<Argument> expandOptionFiles(const std::vector<std::string> &args,
                                        const OptionFileSource &source,
                                        const ExpansionBounds &bounds) {
    Expansion expansion(source, bounds);
    for (const std::string &text : args) {
        expansion.take({text, {}});
    }
    return std::move(expansion).arguments();
}

CommandLine expandCommandLine(uint32_t argc, char *argv[]) {
    // A program started with no argv[0] at all still gets a name.
    CommandLine line{{argc > 0 ? argv[0] : programName}, {Origin{}}, {false}};
    for (const Argument &argument : expandOptionFiles({argv + (argc > 0 ? 1 : 0), argv + argc})) {
        line.args.push_back(argument.text);
        line.origins.push_back(argument.origin);
        line.afterDoubleDash.push_back(argument.afterDoubleDash);
    }
    return line;
}

std::string Origin::text() const {
    return file == nullptr ? "" : *file + ":" + std::to_string(line);
}

Refusal located(const Refusal &error, const Origin &origin) {
    const std::string where = origin.text();
    return where.empty() ? error : Refusal(where + ": " + error.what(), error.details);
}

} // namespace refhost
