// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Two engines are independent: after the example line on engine 0 and the
// line with every option on engine 1, engine 0 still reads back what it was
// given; the same for the board's own line on its engine, with the line with
// every option on another. A board with one engine only warns: engine 1 need
// not exist.
#include <algorithm>

#include "checks/checks.h"
#include "trace/last_writes.h"

namespace refhost {
namespace {

// "4200 opening write, 4193 volume (12 channels)": what was compared, each
// property once.
std::string comparedText(const std::vector<FindingSubject> &compared) {
    std::vector<std::pair<FindingSubject, size_t>> properties;
    for (const FindingSubject &subject : compared) {
        if (!properties.empty() && properties.back().first.property == subject.property &&
            properties.back().first.module == subject.module) {
            ++properties.back().second;
        } else {
            properties.push_back({subject, 1});
        }
    }
    std::string text;
    for (const auto &[subject, count] : properties) {
        const PropertyDescription *description = findProperty(subject.module, subject.property);
        text += (text.empty() ? "" : ", ") + std::to_string(subject.property) +
                (description != nullptr ? std::string(" ") + description->name : "");
        if (subject.index && description != nullptr) {
            text += " (" + std::to_string(count) + " " + indexName(*description) +
                    (count == 1 ? "" : "s") + ")";
        }
    }
    return text;
}

// A value of the first engine that reads back otherwise: what the other
// engine was given, or a change of another kind.
void reportChange(const std::string &label, const PropertyCall &written, const PropertyCall &read,
                  const ReadComparison &comparison, const std::vector<PropertyCall> &other,
                  CheckRun *run) {
    const bool fromOther = std::any_of(other.begin(), other.end(), [&](const PropertyCall &call) {
        return call.property == written.property && call.payload == read.payload;
    });
    run->add({Verdict::Failed,
              label + valueLabel(written) +
                  (fromOther ? " holds what " + moduleName(other.front().module) + " was given: "
                             : " changed: ") +
                  differencesText(comparison.differences),
              subjectOf(written), comparison.differences});
}

// The values of the first engine that the other was given other bytes for:
// only these can show that one engine's writes reached the other.
void compareFirstEngine(const OutportsAudioPropertyAccess &engine, const ReferenceLine &first,
                        const std::vector<PropertyCall> &given,
                        const std::vector<PropertyCall> &other, CheckRun *run) {
    const std::string label = std::string(first.name) + ": ";
    std::vector<FindingSubject> compared;
    size_t changed = 0;
    for (const PropertyCall &written : given) {
        if (!isEngineModule(written.module) || written.status != StatusOk ||
            run->refusalOfEither(written.property) != nullptr) {
            continue;
        }
        const PropertyCall read = readBack(engine, written);
        if (read.status != StatusOk || untouchedByRead(read)) {
            continue; // no answer to compare: the read-back check reports it
        }
        compared.push_back(subjectOf(written));
        // A rounding register is the read-back check's to report.
        const ReadComparison comparison = compareRead(written, read);
        if (comparison.comparison == Comparison::Differs) {
            ++changed;
            reportChange(label, written, read, comparison, other, run);
        }
    }
    const std::string engineName = moduleName(engineModuleIdOf(first.engine));
    if (changed > 0) {
        return;
    }
    if (compared.empty()) {
        run->warn(label + "not compared: " + engineName + " answers no read of what it was given");
        return;
    }
    run->add(
        {Verdict::Passed,
         label + std::to_string(compared.size()) + " values of " + engineName +
             " read back unchanged after another engine was written: " + comparedText(compared),
         std::nullopt,
         {},
         compared});
}

void comparePair(const ReferenceLine &first, int32_t otherEngine, CheckRun *run) {
    CheckSession session(run);
    const OutportsAudioPropertyAccess engine = session.access();
    const AppliedLine given = applyReferenceLine(engine, first, true);
    ReferenceLine otherLine = referenceLine("every-option-engine-1");
    otherLine.engine = otherEngine;
    const AppliedLine other = applyReferenceLine(engine, otherLine, true);
    const std::string silent = silentEngine(other, otherEngine);
    if (!silent.empty()) {
        run->warn(std::string(first.name) + ": " + silent +
                  "; a board with one engine passes, the engines are not compared");
    } else {
        compareFirstEngine(engine, first, lastWrites(given.calls, ValuesOf::EachIndex),
                           lastWrites(other.calls, ValuesOf::EachProperty), run);
    }
    session.close();
}

} // namespace

void checkEngineIndependence(CheckRun *run) {
    comparePair(referenceLine("example"), 1, run);
    if (run->board != nullptr) {
        comparePair(*run->board, run->board->engine == 1 ? 0 : 1, run);
    }
}

} // namespace refhost
