// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_report.h"

#include <nlohmann/json.hpp>

#include "catalog/status_names.h"
#include "checks/check_progress.h"
#include "common/exit_status.h"

namespace refhost {
namespace {

using nlohmann::ordered_json;

// One slot for each Verdict. The enum's numbers index the count arrays here and totals_, so the
// order of the enumerators must match the order in which the counts are printed.
constexpr int verdicts = 4;
// Under its row, a finding or a call stands indented past the verdict word.
const char *const indent = "     ";

// A row fails with one failure, warns with one warning, passes with one
// pass, and is skipped only when everything in it was.
Verdict rowVerdict(const size_t *counts) {
    // The order of this list is the precedence, worst first: counts of {5, 0, 1, 0} give Warning
    // although five findings passed. A run with no findings matches none of the three and comes
    // out as Skipped.
    for (Verdict verdict : {Verdict::Failed, Verdict::Warning, Verdict::Passed}) {
        if (counts[static_cast<int>(verdict)] > 0) {
            return verdict;
        }
    }
    return Verdict::Skipped;
}

// Zero takes the plural form, as in "0 findings"; only a count of exactly one is singular.
std::string plural(size_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "4 failed, 1 warning": the counts other than passes that are not zero.
std::string notPassedText(const size_t *counts) {
    // Every part brings its own leading comma, because the text is appended to "N findings":
    // counts of {3, 4, 1, 0} give ", 4 failed, 1 warning", and a row of passes alone gives an
    // empty string.
    std::string text;
    const auto add = [&](Verdict verdict, const char *one, const char *many) {
        const size_t count = counts[static_cast<int>(verdict)];
        if (count > 0) {
            text += ", " + plural(count, one, many);
        }
    };
    add(Verdict::Failed, "failed", "failed");
    add(Verdict::Warning, "warning", "warnings");
    add(Verdict::Skipped, "skipped", "skipped");
    return text;
}

// module, moduleName, property, propertyName and an indexed value's index.
void addSubject(const FindingSubject &subject, ordered_json *object) {
    // Null when the catalogue has no such property; the object then still carries the numbers,
    // with "?" as the property's name.
    const PropertyDescription *description = findProperty(subject.module, subject.property);
    (*object)["module"] = subject.module;
    (*object)["moduleName"] = moduleName(subject.module);
    (*object)["property"] = subject.property;
    (*object)["propertyName"] = description != nullptr ? description->name : "?";
    // The key is left out, not written as null, when the value has no index.
    if (subject.index) {
        (*object)["index"] = *subject.index;
    }
}

// Builds one line of the JSON output. The keys keep the order in which they are added here, and
// "fields" and "compared" appear only when they have entries, so a consumer must treat both as
// optional.
ordered_json findingObject(const char *check, const Finding &finding) {
    ordered_json object = {{"type", "finding"},
                           {"check", check},
                           {"verdict", static_cast<int>(finding.verdict)},
                           {"verdictName", verdictName(finding.verdict)},
                           {"text", finding.text}};
    if (finding.subject) {
        addSubject(*finding.subject, &object);
    }
    if (!finding.differences.empty()) {
        ordered_json fields = ordered_json::array();
        for (const FieldDifference &difference : finding.differences) {
            fields.push_back(differenceObject(difference, DifferenceSides::WrittenRead));
        }
        object["fields"] = fields;
    }
    if (!finding.compared.empty()) {
        ordered_json compared = ordered_json::array();
        for (const FindingSubject &subject : finding.compared) {
            ordered_json value = ordered_json::object();
            addSubject(subject, &value);
            compared.push_back(value);
        }
        object["compared"] = compared;
    }
    return object;
}

} // namespace

// The words are at most four characters long, which textRow relies on for its padded column.
const char *verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Passed:
        return "ok";
    case Verdict::Failed:
        return "FAIL";
    case Verdict::Warning:
        return "warn";
    case Verdict::Skipped:
        return "skip";
    }
    return "?";
}

// Counts each finding twice, once for this row and once for the whole run. The totals are
// therefore numbers of findings, not of rows: a row with three passes adds three to "passed".
void CheckReport::row(const char *name, const CheckRun &run) {
    size_t counts[verdicts] = {0, 0, 0, 0};
    for (const Finding &finding : run.findings) {
        ++counts[static_cast<int>(finding.verdict)];
        ++totals_[static_cast<int>(finding.verdict)];
    }
    const Verdict verdict = rowVerdict(counts);
    if (json_) {
        jsonRow(name, run, verdict, counts);
    } else {
        textRow(name, run, verdict, counts);
    }
    // Flushed before the next check calls into the backend, so that a crash there does not take
    // this row with it.
    out_.flush();
    noteCheckTotals(totals_);
}

void CheckReport::textRow(const char *name, const CheckRun &run, Verdict verdict,
                          const size_t *counts) {
    // Four blanks and a terminating null. The copy below writes no terminator of its own, so "ok"
    // leaves two blanks behind it, "FAIL" fills all four, and the fifth byte stays null. A verdict
    // word of five characters would overwrite that null and leave the array unterminated.
    char word[5] = "    ";
    const std::string verdictWord = verdictName(verdict);
    verdictWord.copy(word, verdictWord.size());
    out_ << word << ' ' << name << ": " << plural(run.findings.size(), "finding", "findings")
         << notPassedText(counts) << '\n';
    // Without verbose the passes are hidden but still counted in the line above, so "3 findings, 1
    // failed" can stand over a single line.
    for (const Finding &finding : run.findings) {
        if (shown(finding)) {
            out_ << indent << verdictName(finding.verdict) << ' ' << finding.text << '\n';
        }
    }
    if (verbose_) {
        out_ << indent << plural(run.calls.size(), "call", "calls") << ":\n";
        for (const PropertyCall &call : run.calls) {
            out_ << indent << "  " << traceLine(call) << '\n';
        }
    }
}

void CheckReport::jsonRow(const char *name, const CheckRun &run, Verdict verdict,
                          const size_t *counts) {
    // The dump is called without an indent, which keeps the object on one line, as JSON Lines
    // needs. The numbered counts follow the order of Verdict.
    out_ << ordered_json{{"type", "check"},
                         {"check", name},
                         {"verdict", static_cast<int>(verdict)},
                         {"verdictName", verdictName(verdict)},
                         {"findings", run.findings.size()},
                         {"passed", counts[0]},
                         {"failed", counts[1]},
                         {"warnings", counts[2]},
                         {"skipped", counts[3]}}
                .dump()
         << '\n';
    for (const Finding &finding : run.findings) {
        if (shown(finding)) {
            out_ << findingObject(name, finding).dump() << '\n';
        }
    }
    if (verbose_) {
        for (size_t i = 0; i < run.calls.size(); ++i) {
            // Numbered from 1 over all calls of the run, the same numbering that CheckSession
            // gives the calls in flight, so that the two can be matched.
            ordered_json call = traceObject(run.calls[i], i + 1);
            call["check"] = name;
            out_ << call.dump() << '\n';
        }
    }
}

void CheckReport::stopped(const char *signal, size_t done, size_t planned) {
    if (json_) {
        out_ << ordered_json{{"type", "checksStopped"},
                             {"signal", signal},
                             {"checksRun", done},
                             {"checks", planned}}
                    .dump()
             << '\n';
    } else {
        out_ << "stopped by " << signal << " after " << done << " of " << planned << " checks\n";
    }
    out_.flush();
}

// Only failures decide the exit status. Warnings and skips do not, so a run in which everything
// was skipped also gives exitSuccess.
int CheckReport::finish() {
    if (json_) {
        out_ << ordered_json{{"type", "checkTotals"},
                             {"passed", totals_[0]},
                             {"failed", totals_[1]},
                             {"warnings", totals_[2]},
                             {"skipped", totals_[3]}}
                    .dump()
             << '\n';
    } else {
        out_ << totals_[0] << " passed, " << totals_[1] << " failed, " << totals_[2]
             << " warnings, " << totals_[3] << " skipped\n";
    }
    return totals_[1] == 0 ? exitSuccess : exitFailure;
}

} // namespace refhost
