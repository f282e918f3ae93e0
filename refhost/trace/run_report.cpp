// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/run_report.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "catalog/option_groups.h"
#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/error_message.h"
#include "common/exit_status.h"
#include "common/injected_failure.h"
#include "common/program_name.h"
#include "common/text_escape.h"
#include "engine/fault_injection.h"
#include "trace/compact_lines.h"
#include "trace/output_failure.h"

namespace refhost {
namespace {

// Turns the outcome of a run into output: the calls and the result on standard output, failures on
// standard error, and an exit status. reportRun goes through printTrace first, flushes, and only
// then prints the failures, so that the two streams keep their order. The JSON result is put
// together from provenanceObject, failuresObject and interruptionObject, while applyFailure and
// interruptionText put a failing or last call into words with names from the catalogue. A run
// whose trace was lost goes through reportLostTrace instead, which prints no result.
std::string wordsOf(const std::vector<std::string> &words) {
    std::string text;
    for (const std::string &word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// madeBy's "fail" as numbers: madeBy itself stays as golden files hold it,
// since a comparison shows each of its members that differs.
nlohmann::ordered_json failuresObject(const std::vector<InjectedFailure> &failures) {
    // Starts as an array so that a run without injected failures gives [], where a
    // default-constructed value would be written as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const InjectedFailure &failure : failures) {
        // Null for a number the catalogue does not have; the entry then carries "?" as its name,
        // and the number still tells which property was meant.
        const PropertyDescription *description = findPropertyNumber(failure.property);
        nlohmann::ordered_json entry = {
            {"property", failure.property},
            {"propertyName", description != nullptr ? description->name : "?"},
            {"calls", failedCallsName(failure.calls)}};
        // Left out rather than written as 0, so that a reader can tell a failure for index 0 from
        // one without an index.
        if (failure.hasIndex) {
            entry["index"] = failure.index;
        }
        entry["status"] = failure.status;
        entry["statusName"] = statusName(failure.status);
        list.push_back(entry);
    }
    return list;
}

void printTrace(const ApplyOutcome &apply, const SaveOutcome &save, bool json) {
    const std::vector<PropertyCall> &calls = apply.calls;
    // callsShown is part of the loop condition, so a trace that was already printed live is
    // skipped as a whole and only the result follows. In JSON the calls are numbered from 1, the
    // same count that lastEngineCall uses.
    for (size_t i = 0; i < calls.size() && !apply.callsShown; ++i) {
        // JSON is asked first: compact changes only the text form.
        std::cout << (json            ? traceObject(calls[i], i + 1).dump()
                      : apply.compact ? compactTraceLine(calls[i])
                                      : traceLine(calls[i]))
                  << '\n';
    }
    const Status result = apply.result;
    const std::string &failure = apply.failure;
    if (!json) {
        if (!apply.optionsWithoutCalls.empty()) {
            printWrappedIfCompact(
                std::cout, "no call made by: " + wordsOf(apply.optionsWithoutCalls), apply.compact);
        }
        std::cout << "result: " << statusNameAndNumber(result)
                  << (apply.microseconds ? "  " + std::to_string(*apply.microseconds) + " us" : "")
                  << '\n';
        // The text form ends here. What became of the save and why Apply failed reach a text
        // reader only through reportRun's lines on standard error.
        return;
    }
    nlohmann::ordered_json summary = {
        {"type", "result"}, {"status", result}, {"statusName", statusName(result)}};
    // Without an attempted save the member is missing, so "saved": false stands for a save that
    // was tried and did not succeed.
    if (save.attempted) {
        summary["saved"] = save.saved;
    }
    if (apply.interruption.signal != 0) {
        summary["interrupted"] = interruptionObject(apply.interruption);
    }
    summary["optionsWithoutCalls"] = apply.optionsWithoutCalls;
    summary["madeBy"] = provenanceObject(apply.provenance);
    summary["failures"] = failuresObject(apply.provenance.failures);
    if (apply.microseconds) {
        summary["microseconds"] = *apply.microseconds;
    }
    // Both failures share one member: an Apply failure A and a save failure B give "apply failed:
    // A; B", and B alone is written without a prefix.
    std::string message = failure.empty() ? "" : "apply failed: " + failure;
    if (!save.failure.empty()) {
        message += (message.empty() ? "" : "; ") + save.failure;
    }
    if (!message.empty()) {
        summary["message"] = message;
    }
    // dump() without an indent keeps the object on one line, as JSON Lines needs.
    std::cout << summary.dump() << '\n';
}

} // namespace

std::string toolVersionText() {
    return std::string(programName) + " " + versionText() + ", built against outports_audio " +
           versionText();
}

nlohmann::ordered_json provenanceObject(const Provenance &provenance) {
    nlohmann::ordered_json failures = nlohmann::ordered_json::array();
    for (const InjectedFailure &failure : provenance.failures) {
        failures.push_back(failureText(failure));
    }
    // These names are read back: optionNamesOf looks for "libraryOptions" to find the reasons of
    // recorded calls, and keepComparableMadeBy drops a golden member that the other trace does not
    // have under the same name. Renaming one therefore changes what a comparison sees.
    return {{"libraryOptions", provenance.libraryOptions},
            {"engine", provenance.engine},
            {"fail", failures},
            {"tool", toolVersionText()}};
}

namespace {

// The line of tellInterruption, without the program's name.
std::string interruptionText(const Interruption &interruption) {
    const std::string by = "interrupted by " + interruption.signalName;
    // Calls count from 1, so 0 means that there is no last call and that the module and property
    // below have nothing to name.
    if (interruption.lastEngineCall == 0) {
        return by + " before any call reached the engine, which was then closed";
    }
    const PropertyDescription *description =
        findProperty(interruption.lastModule, interruption.lastProperty);
    return by + ": call " + std::to_string(interruption.lastEngineCall) + " (" +
           callName(interruption.lastIsWrite) + " " + moduleName(interruption.lastModule) + " " +
           std::to_string(interruption.lastProperty) + " " +
           (description != nullptr ? description->name : "?") +
           ") was the last that reached the engine, which was then closed";
}

} // namespace

void tellInterruption(const Interruption &interruption) {
    // Signal 0 prints nothing, so a caller need not ask first whether the run was interrupted.
    if (interruption.signal != 0) {
        printError(interruptionText(interruption));
    }
}

nlohmann::ordered_json interruptionObject(const Interruption &interruption) {
    return {{"signal", interruption.signalName}, {"lastEngineCall", interruption.lastEngineCall}};
}

std::string applyFailure(Status result, const std::vector<PropertyCall> &calls,
                         const OutportsAudioOptions &options, const std::string &backendName) {
    // Apply stops at the failing call, and the last write of the pads gives its
    // result: either way the call that answered the result is the last one.
    if (!calls.empty() && calls.back().status == result) {
        const PropertyCall &last = calls.back();
        const PropertyDescription *description = findProperty(last.module, last.property);
        // The ending tells who answered, and its order matters: an injected or interrupted call
        // did not get its status from the backend, so the backend is named only when neither
        // applies. Property 4193, named volume, with an injected status 5 gives "property 4193
        // (volume) answered status 5, injected by --fail".
        return "property " + std::to_string(last.property) + " (" +
               (description ? description->name : "?") + ") answered status " +
               std::to_string(result) +
               (last.injected         ? ", injected by --fail"
                : last.interrupted    ? ", not sent: the run was interrupted"
                : backendName.empty() ? ""
                                      : " (backend \"" + escaped(backendName) + "\")");
    }
    // The host refuses partial groups before Apply; a host that does not would
    // learn of them here.
    const std::string group = result == StatusBadState ? partialGroup(options) : "";
    // Reached when there was no call or the last one answered something other than result. For a
    // status other than StatusBadState group is empty, and the bare status is all that can be
    // said.
    return !group.empty() ? group
                          : "status " + std::to_string(result) + " (" + statusName(result) + ")";
}

int reportRun(const ApplyOutcome &apply, const SaveOutcome &save, bool json) {
    printTrace(apply, save, json);
    // The trace first, where both go to one terminal or file.
    std::cout.flush();
    // Comes after the flush, since buffered text that cannot be written shows as an error on the
    // stream only once it is written out.
    noteOutputFailure();
    int exitStatus = exitSuccess;
    if (!apply.failure.empty()) {
        printError("apply failed: " + apply.failure);
        exitStatus = exitFailure;
    }
    // Checked after the Apply failure and assigned over it: with both failures, both lines are
    // printed and exitNotSaved is returned.
    if (!save.failure.empty()) {
        printError(save.failure);
        exitStatus = exitNotSaved;
    }
    return exitStatus;
}

int reportLostTrace(const std::string &recordingFailure, const SaveOutcome &save) {
    // Calls that were printed as they happened have to come out before the error about them.
    std::cout.flush();
    printError("the trace could not be recorded: " + recordingFailure);
    if (!save.failure.empty()) {
        printError(save.failure);
        return exitNotSaved;
    }
    return exitFailure;
}

} // namespace refhost
