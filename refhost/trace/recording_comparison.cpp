// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/recording_comparison.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/error_message.h"
#include "common/exit_status.h"
#include "common/program_name.h"
#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/json_document.h"
#include "outports_audio.h"
#include "trace/call_reasons.h"

namespace refhost {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The lines of one Apply, before they are read as a trace.
struct ApplyLines {
    std::string name;
    std::vector<NumberedLine> lines;
    bool hasResult = false;
    size_t calls = 0;
};

std::string memberText(const json &object, const char *name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

void addLine(std::vector<ApplyLines> *applies, const std::string &path, NumberedLine line) {
    const json object = loadJson(line.text, path, line.number).value;
    const std::string name = object.is_object() ? memberText(object, "apply") : "";
    const std::string type = object.is_object() ? memberText(object, "type") : "";
    // What --verify reports after the result line ("verify",
    // "verifyDifference", ...) is no part of the Apply; its reads, marked
    // "verify": true, are left out by the comparison.
    if (type.rfind("verify", 0) == 0) {
        return;
    }
    auto apply = std::find_if(applies->begin(), applies->end(),
                              [&](const ApplyLines &each) { return each.name == name; });
    if (apply == applies->end()) {
        applies->push_back({name, {}, false, 0});
        apply = applies->end() - 1;
    }
    apply->hasResult = apply->hasResult || type == "result";
    apply->calls += type == "call" ? 1 : 0;
    apply->lines.push_back(std::move(line));
}

// The names among "libraryOptions" (each option with its values, as the
// recorder keeps them), found as the host's Parse found them.
std::vector<std::string> optionNamesOf(const json &madeBy) {
    std::vector<std::string> texts = {"recorded"}; // Parse starts after argv[0]
    const auto options = madeBy.is_object() ? madeBy.find("libraryOptions") : madeBy.end();
    if (options == madeBy.end() || !options->is_array()) {
        return {};
    }
    for (const json &option : *options) {
        texts.push_back(option.is_string() ? option.get<std::string>() : "");
    }
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    OutportsAudioOptions record;
    std::vector<std::string> names;
    if (OutportsAudioInitOptions(&record) != StatusOk) {
        return names;
    }
    const uint32_t argc = static_cast<uint32_t>(argv.size());
    for (uint32_t i = 1; i < argc;) {
        const uint32_t at = i;
        if (OutportsAudioParseOptions(argc, argv.data(), &i, &record) == StatusOk) {
            names.push_back(texts[at]);
        } else {
            i = at + 1; // not the host's line any more: the next word
        }
    }
    return names;
}

// A recording says nothing of why a call was made: its reasons follow from
// its options, as the tool's own trace finds them, so that a call that only
// the recording has still names its stage and options.
void addReasons(GoldenTrace *trace) {
    const auto hasStage = [](const PropertyCall &call) { return call.reason.stage != 0; };
    if (std::any_of(trace->calls.begin(), trace->calls.end(), hasStage)) {
        return;
    }
    CallReasons reasons(optionNamesOf(trace->madeBy));
    for (PropertyCall &call : trace->calls) {
        if (!call.verifyRead) {
            call.reason = reasons.next(call.module, call.property, call.isWrite);
        }
    }
}

// What the recorder adds to madeBy beside what the tool writes, and what the
// tool writes that a host's recording cannot know ("fail", "tool"), are left
// out: what made the two files is compared by what both can say.
void keepComparableMadeBy(GoldenTrace *golden, GoldenTrace *actual) {
    if (!golden->madeBy.is_object() || !actual->madeBy.is_object()) {
        return;
    }
    actual->madeBy.erase("truncated");
    json kept = json::object();
    for (const auto &[name, value] : golden->madeBy.items()) {
        if (actual->madeBy.contains(name)) {
            kept[name] = value;
        }
    }
    golden->madeBy = kept;
}

struct AppliedComparison {
    const RecordedApply &apply;
    GoldenTrace golden; // the golden trace, its madeBy as far as the file's can say
    std::optional<TraceComparison> comparison; // none for an incomplete Apply

    bool same() const { return comparison && comparison->same(); }
};

AppliedComparison comparedApply(const GoldenTrace &golden, RecordedApply &apply) {
    AppliedComparison compared{apply, golden, std::nullopt};
    if (apply.trace) {
        keepComparableMadeBy(&compared.golden, &*apply.trace);
        compared.comparison = compareTraces(compared.golden, *apply.trace);
    }
    return compared;
}

// What a file's line says of one Apply that is not the same.
std::string applyVerdict(const AppliedComparison &compared) {
    if (!compared.comparison) {
        return "incomplete, no result line after " + std::to_string(compared.apply.calls) +
               " calls";
    }
    return comparisonSummaryText(*compared.comparison);
}

struct FileVerdict {
    bool readable = true;
    std::string error; // why it cannot be read: "PATH:LINE: reason"
    size_t applies = 0;
    size_t differing = 0;              // complete Applies that differ
    size_t incomplete = 0;             // Applies without a result line
    std::vector<std::string> verdicts; // of each Apply that is not the same, named

    bool same() const { return readable && applies > 0 && differing == 0 && incomplete == 0; }
};

std::string applyLabel(const RecordedApply &apply) {
    // The name comes from the file, which may hold anything.
    return apply.name.empty() ? "the Apply" : "Apply " + escaped(apply.name);
}

FileVerdict verdictOf(const GoldenTrace &golden, std::vector<RecordedApply> &applies) {
    FileVerdict verdict;
    verdict.applies = applies.size();
    for (RecordedApply &apply : applies) {
        const AppliedComparison compared = comparedApply(golden, apply);
        if (compared.same()) {
            continue;
        }
        ++(compared.comparison ? verdict.differing : verdict.incomplete);
        verdict.verdicts.push_back(
            (applies.size() > 1 || !apply.name.empty() ? applyLabel(apply) + ": " : "") +
            applyVerdict(compared));
    }
    return verdict;
}

std::string fileLine(const std::string &path, const FileVerdict &verdict) {
    const std::string name = quoted(path) + ": ";
    if (!verdict.readable) {
        return name + "cannot be read: " + verdict.error;
    }
    if (verdict.applies == 0) {
        return name + "holds no Apply";
    }
    const std::string count = std::to_string(verdict.applies) + " Applies";
    if (verdict.same()) {
        return name + "same" + (verdict.applies > 1 ? ", " + count : "");
    }
    std::string text = name + "differs";
    if (verdict.applies > 1) {
        text += " in " + std::to_string(verdict.differing + verdict.incomplete) + " of " + count;
    }
    for (size_t i = 0; i < verdict.verdicts.size(); ++i) {
        text += (i == 0 ? ": " : "; ") + verdict.verdicts[i];
    }
    return text;
}

ordered_json fileObject(const std::string &golden, const std::string &path,
                        const FileVerdict &verdict) {
    ordered_json line = {{"type", "file"},
                         {"path", shownInJson(path)},
                         {"golden", shownInJson(golden)},
                         {"readable", verdict.readable},
                         {"same", verdict.same()},
                         {"applies", verdict.applies},
                         {"differing", verdict.differing},
                         {"incomplete", verdict.incomplete}};
    if (!verdict.readable) {
        line["error"] = shownInJson(verdict.error);
    }
    return line;
}

// The comparison's JSON lines, each with the file and the Apply in front.
void printJsonDetails(std::ostream &out, const AppliedComparison &compared,
                      const std::string &path) {
    const ordered_json where = {{"file", shownInJson(path)},
                                {"apply", shownInJson(compared.apply.name)}};
    if (!compared.comparison) {
        ordered_json line = {{"type", "incomplete"}};
        line.update(where);
        line["calls"] = compared.apply.calls;
        out << line.dump() << '\n';
        return;
    }
    std::ostringstream lines;
    printComparison(lines, compared.golden, *compared.apply.trace, *compared.comparison, true);
    std::istringstream each(lines.str());
    for (std::string text; std::getline(each, text);) {
        const ordered_json parsed = ordered_json::parse(text);
        ordered_json line = {{"type", parsed["type"]}};
        line.update(where);
        for (const auto &[name, value] : parsed.items()) {
            line[name] = value;
        }
        out << line.dump() << '\n';
    }
}

void printTextDetails(std::ostream &out, const AppliedComparison &compared, const std::string &path,
                      bool several) {
    if (several) {
        out << '\n' << quoted(path) << ", " << applyLabel(compared.apply) << ":\n";
    }
    if (!compared.comparison) {
        out << applyLabel(compared.apply) << " is incomplete: no result line after "
            << compared.apply.calls << " calls\n";
        return;
    }
    printComparison(out, compared.golden, *compared.apply.trace, *compared.comparison, false);
}

// The file's Applies, or none with *error set and said on standard error,
// as the tool says a refusal, so that the other files are still compared.
std::optional<std::vector<RecordedApply>> readable(const std::string &path, std::string *error) {
    try {
        return loadRecording(path);
    } catch (const Refusal &refusal) {
        printError(refusal.what(), refusal.details);
        *error = refusal.what();
        return std::nullopt;
    }
}

// Every Apply of the file, each shown when it differs, or always when the
// file is the only one.
void printDetails(std::ostream &out, const GoldenTrace &golden, const std::string &path,
                  bool several, bool json) {
    std::string error;
    std::optional<std::vector<RecordedApply>> applies = readable(path, &error);
    if (!applies) {
        return;
    }
    for (RecordedApply &apply : *applies) {
        const AppliedComparison compared = comparedApply(golden, apply);
        if (json && !compared.same()) {
            printJsonDetails(out, compared, path);
        } else if (!json && (!several || !compared.same())) {
            printTextDetails(out, compared, path, several || applies->size() > 1);
        }
    }
}

} // namespace

std::vector<RecordedApply> loadRecording(const std::string &path) {
    const std::string text = readWholeFile(path, "file " + quoted(path));
    std::vector<ApplyLines> lines;
    std::istringstream stream(text);
    size_t number = 0;
    for (std::string line; std::getline(stream, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            addLine(&lines, path, {number, std::move(line)});
        }
    }
    std::vector<RecordedApply> applies;
    for (const ApplyLines &apply : lines) {
        std::optional<GoldenTrace> trace;
        if (apply.hasResult) {
            trace = goldenTraceFromLines(apply.lines, path);
            addReasons(&*trace);
        }
        applies.push_back({apply.name, std::move(trace), apply.calls});
    }
    return applies;
}

int compareRecordings(std::ostream &out, const std::vector<std::string> &paths, bool json) {
    if (paths.size() < 2) {
        throw Refusal("--compare: no file to compare with " + quoted(paths.front()),
                      {"usage: " + std::string(programName) + " --compare GOLDEN FILE..."});
    }
    const GoldenTrace golden = loadGoldenTrace(paths.front());
    const std::vector<std::string> files(paths.begin() + 1, paths.end());
    const bool several = files.size() > 1;
    std::vector<bool> shown(files.size(), false);
    int status = exitSuccess;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string error;
        std::optional<std::vector<RecordedApply>> applies = readable(files[i], &error);
        FileVerdict verdict = applies ? verdictOf(golden, *applies) : FileVerdict{};
        verdict.readable = applies.has_value();
        verdict.error = error;
        status = std::max(status, !verdict.readable ? exitUsage
                                  : verdict.same()  ? exitSuccess
                                                    : exitFailure);
        shown[i] = verdict.readable && (!several || !verdict.same());
        if (json) {
            out << fileObject(golden.path, files[i], verdict).dump() << '\n';
        } else if (several) {
            out << fileLine(files[i], verdict) << '\n';
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (shown[i]) {
            printDetails(out, golden, files[i], several, json);
        }
    }
    return status;
}

} // namespace refhost
