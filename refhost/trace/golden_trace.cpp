// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/golden_trace.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "command_line/host_options.h"
#include "common/exit_status.h"
#include "common/hex_text.h"
#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/json_document.h"

namespace refhost {
namespace {

using nlohmann::json;

struct GoldenLine {
    const std::string &path;
    size_t number;
};

[[noreturn]] void refuse(const GoldenLine &line, const std::string &why) {
    throw Refusal(lineMessage(line.path, line.number, why));
}

constexpr uint64_t largestWord = std::numeric_limits<uint32_t>::max();

// What decides how the rest of a line is read.
const JsonSchema &lineTypeSchema() {
    static const JsonSchema schema = {textMember("/type", true, {"call", "result"})};
    return schema;
}

// Every member of a call line that the loader or the comparison reads. The
// names, decoded fields, reasons ("stage", "givenBy", ...) and what a later
// version adds are read by nothing and may hold anything. A call carries at
// least one byte: Apply sends no empty payload, nor reads one.
const JsonSchema &callLineSchema() {
    static const JsonSchema schema = {
        textMember("/direction", true, {"set", "get"}),
        numberMember("/module", 0, largestWord, true),
        numberMember("/property", 0, largestWord, true),
        numberMember("/size", 1, largestWord, true),
        hexBytesMember("/payload", true),
        numberMember("/status", 0, largestWord, true),
        // Optional: files made before --fail was marked do not say.
        booleanMember("/injected"),
    };
    return schema;
}

// The result line: its status, and "madeBy", whose members the comparison
// shows when they differ (a member of a later version is shown as it is).
const JsonSchema &resultLineSchema() {
    static const JsonSchema schema = {
        numberMember("/status", 0, largestWord, true),
        objectMember("/madeBy", false),
        arrayMember("/madeBy/libraryOptions"),
        textMember("/madeBy/libraryOptions/*"),
        numberMember("/madeBy/engine", 0, static_cast<uint64_t>(lastEngine)),
        arrayMember("/madeBy/fail"),
        textMember("/madeBy/fail/*"),
        textMember("/madeBy/tool"),
    };
    return schema;
}

// A line that checkMembers passed: each member read holds its type.
uint32_t wordOf(const json &object, const char *name) {
    return object.at(name).get<uint32_t>();
}

PropertyCall callOf(const json &object, const GoldenLine &line) {
    PropertyCall call{};
    call.isWrite = object.at("direction") == "set";
    call.module = wordOf(object, "module");
    call.property = wordOf(object, "property");
    call.size = wordOf(object, "size");
    call.status = wordOf(object, "status");
    bytesFromHex(object.at("payload").get<std::string>(), &call.payload);
    // A failed read returns nothing; every other call carries size bytes.
    if (call.payload.size() != call.size && !(call.payload.empty() && !call.isWrite)) {
        refuse(line, "/payload: " + std::to_string(call.payload.size()) +
                         " bytes, where /size is " + std::to_string(call.size));
    }
    return call;
}

void takeLine(const std::string &text, const GoldenLine &line, bool *hasResult,
              GoldenTrace *golden) {
    const JsonDocument document = loadJson(text, line.path, line.number);
    const json &object = document.value;
    if (!object.is_object()) {
        refuse(line, "not a JSON object");
    }
    if (*hasResult) {
        refuse(line, "nothing may follow the result line");
    }
    checkMembers(document, lineTypeSchema(), line.path);
    if (object.at("type") == "call") {
        checkMembers(document, callLineSchema(), line.path);
        PropertyCall call = callOf(object, line);
        const auto injected = object.find("injected");
        const bool known = injected != object.end();
        call.injected = known && injected->get<bool>();
        golden->calls.push_back(std::move(call));
        golden->injectedKnown.push_back(known);
    } else {
        checkMembers(document, resultLineSchema(), line.path);
        golden->result = wordOf(object, "status");
        if (object.contains("madeBy")) {
            golden->madeBy = object.at("madeBy");
        }
        *hasResult = true;
    }
}

std::string resultText(Status status) {
    return statusName(status) + " (" + std::to_string(status) + ")";
}

void addIfDifferent(std::vector<CallDifference> *differences, const char *name,
                    const std::string &expected, const std::string &actual) {
    if (expected != actual) {
        differences->push_back({name, expected, actual});
    }
}

// The decoded fields that differ, or "payload" when the payloads cannot be
// decoded alike or differ only outside the fields.
void addPayloadDifferences(std::vector<CallDifference> *differences, const PropertyCall &expected,
                           const PropertyCall &actual) {
    const Bytes expectedBytes =
        withoutAddresses(expected.module, expected.property, expected.payload);
    const Bytes actualBytes = withoutAddresses(actual.module, actual.property, actual.payload);
    if (expectedBytes == actualBytes) {
        return;
    }
    const size_t before = differences->size();
    const bool alike = expected.module == actual.module && expected.property == actual.property;
    const std::vector<DecodedField> expectedFields =
        decodePayload(expected.module, expected.property, expectedBytes);
    const std::vector<DecodedField> actualFields =
        alike ? decodePayload(actual.module, actual.property, actualBytes)
              : std::vector<DecodedField>();
    if (!expectedFields.empty() && expectedFields.size() == actualFields.size()) {
        for (size_t i = 0; i < expectedFields.size(); ++i) {
            addIfDifferent(differences, expectedFields[i].name.c_str(), expectedFields[i].text,
                           actualFields[i].text);
        }
    }
    if (differences->size() == before) {
        differences->push_back({"payload", hexOf(expectedBytes), hexOf(actualBytes)});
    }
}

const char *directionText(bool isWrite) {
    return isWrite ? "set" : "get";
}

std::string injectedText(bool injected) {
    return injected ? "injected" : "not injected";
}

// A call as the comparison shows it: without its reason, which a golden file
// does not keep.
PropertyCall shownCall(PropertyCall call) {
    call.reason = CallReason{};
    return call;
}

struct Comparison {
    struct DifferingCall {
        size_t index;
        std::vector<CallDifference> differences; // empty when one side has no call
    };
    std::vector<DifferingCall> calls;
    size_t count = 0; // calls compared: the longer side's
    bool sameResult = true;
    std::vector<CallDifference> provenance; // members of "madeBy" that differ
};

std::string jsonText(const nlohmann::json &value) {
    if (value.is_null()) {
        return "(none)";
    }
    // A golden file's texts are shown escaped, and other values in ASCII
    // alone, as outside text always is.
    if (value.is_string()) {
        return escaped(value.get<std::string>());
    }
    if (value.is_array()) {
        std::string text;
        for (const nlohmann::json &item : value) {
            text += (text.empty() ? "" : " ") + jsonText(item);
        }
        return text.empty() ? "(none)" : text;
    }
    return value.dump(-1, ' ', true);
}

// The members of golden's "madeBy" and the run's that differ; nothing when
// golden has none, as files made before it was written do not.
std::vector<CallDifference> provenanceDifferences(const nlohmann::json &golden,
                                                  const nlohmann::json &actual) {
    std::vector<CallDifference> differences;
    if (!golden.is_object()) {
        return differences;
    }
    std::vector<std::string> names;
    for (const auto &[name, value] : actual.items()) {
        names.push_back(name);
    }
    for (const auto &[name, value] : golden.items()) {
        if (!actual.contains(name)) {
            names.push_back(name);
        }
    }
    for (const std::string &name : names) {
        const nlohmann::json expected = golden.contains(name) ? golden[name] : nlohmann::json();
        const nlohmann::json now = actual.contains(name) ? actual[name] : nlohmann::json();
        if (expected != now) {
            differences.push_back({escaped(name), jsonText(expected), jsonText(now)});
        }
    }
    return differences;
}

Comparison compare(const GoldenTrace &golden, const ApplyOutcome &apply) {
    Comparison comparison;
    const std::vector<PropertyCall> &calls = apply.calls;
    comparison.count = std::max(golden.calls.size(), calls.size());
    for (size_t i = 0; i < comparison.count; ++i) {
        if (i >= golden.calls.size() || i >= calls.size()) {
            comparison.calls.push_back({i, {}});
            continue;
        }
        const bool compareInjected = i < golden.injectedKnown.size() && golden.injectedKnown[i];
        std::vector<CallDifference> differences =
            callDifferences(golden.calls[i], calls[i], compareInjected);
        if (!differences.empty()) {
            comparison.calls.push_back({i, std::move(differences)});
        }
    }
    comparison.sameResult = golden.result == apply.result;
    comparison.provenance =
        provenanceDifferences(golden.madeBy, nlohmann::json(provenanceObject(apply.provenance)));
    return comparison;
}

void printDifferences(std::ostream &out, const std::vector<CallDifference> &differences) {
    for (const CallDifference &difference : differences) {
        out << "  " << difference.name << ": expected " << difference.expected << ", actual "
            << difference.actual << '\n';
    }
}

void printText(std::ostream &out, const GoldenTrace &golden, const ApplyOutcome &apply,
               const Comparison &comparison) {
    const std::string from = " differs from " + quoted(golden.path);
    for (const Comparison::DifferingCall &differing : comparison.calls) {
        const auto shown = [&differing](const std::vector<PropertyCall> &side) {
            return differing.index < side.size() ? traceLine(shownCall(side[differing.index]))
                                                 : std::string("(no call)");
        };
        out << "call " << differing.index + 1 << from << ":\n"
            << "  expected: " << shown(golden.calls) << '\n'
            << "  actual:   " << shown(apply.calls) << '\n';
        printDifferences(out, differing.differences);
    }
    if (!comparison.sameResult) {
        out << "result" << from << ":\n"
            << "  expected: " << resultText(golden.result) << '\n'
            << "  actual:   " << resultText(apply.result) << '\n';
    }
    if (!comparison.provenance.empty()) {
        out << "what made the run" << from << " (not counted as a difference):\n";
        printDifferences(out, comparison.provenance);
    }
    if (comparison.calls.empty() && comparison.sameResult) {
        out << "same as " << quoted(golden.path) << ": " << apply.calls.size() << " calls, result "
            << resultText(apply.result) << '\n';
        return;
    }
    out << comparison.calls.size() << " of " << comparison.count << " calls differ"
        << (comparison.sameResult ? "" : ", and the result") << '\n';
}

nlohmann::ordered_json differencesObject(const std::vector<CallDifference> &differences) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CallDifference &difference : differences) {
        list.push_back({{"name", difference.name},
                        {"expected", difference.expected},
                        {"actual", difference.actual}});
    }
    return list;
}

nlohmann::ordered_json resultObject(Status status) {
    return {{"status", status}, {"statusName", statusName(status)}};
}

void printJson(std::ostream &out, const GoldenTrace &golden, const ApplyOutcome &apply,
               const Comparison &comparison) {
    for (const Comparison::DifferingCall &differing : comparison.calls) {
        const auto shown = [&differing](const std::vector<PropertyCall> &side) {
            return differing.index < side.size()
                       ? traceObject(shownCall(side[differing.index]), differing.index + 1)
                       : nlohmann::ordered_json();
        };
        const nlohmann::ordered_json line = {
            {"type", "callDiffers"},
            {"call", differing.index + 1},
            {"expected", shown(golden.calls)},
            {"actual", shown(apply.calls)},
            {"differences", differencesObject(differing.differences)}};
        out << line.dump() << '\n';
    }
    if (!comparison.sameResult) {
        const nlohmann::ordered_json line = {{"type", "resultDiffers"},
                                             {"expected", resultObject(golden.result)},
                                             {"actual", resultObject(apply.result)}};
        out << line.dump() << '\n';
    }
    if (!comparison.provenance.empty()) {
        const nlohmann::ordered_json line = {
            {"type", "madeByDiffers"}, {"differences", differencesObject(comparison.provenance)}};
        out << line.dump() << '\n';
    }
    const nlohmann::ordered_json summary = {
        {"type", "comparison"},
        {"golden", shownInJson(golden.path)},
        {"same", comparison.calls.empty() && comparison.sameResult},
        {"calls", comparison.count},
        {"differingCalls", comparison.calls.size()},
        {"resultDiffers", !comparison.sameResult},
        {"madeByDiffers", !comparison.provenance.empty()}};
    out << summary.dump() << '\n';
}

} // namespace

GoldenTrace goldenTraceFromText(const std::string &text, const std::string &path) {
    GoldenTrace golden;
    golden.path = path;
    bool hasResult = false;
    size_t number = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            takeLine(line, {path, number}, &hasResult, &golden);
        }
    }
    if (!hasResult) {
        refuse({path, number + 1}, "no result line");
    }
    return golden;
}

GoldenTrace loadGoldenTrace(const std::string &path) {
    return goldenTraceFromText(readWholeFile(path, "golden file " + quoted(path)), path);
}

std::vector<CallDifference> callDifferences(const PropertyCall &expected,
                                            const PropertyCall &actual, bool compareInjected) {
    std::vector<CallDifference> differences;
    addIfDifferent(&differences, "direction", directionText(expected.isWrite),
                   directionText(actual.isWrite));
    addIfDifferent(&differences, "module", moduleName(expected.module), moduleName(actual.module));
    addIfDifferent(&differences, "property", std::to_string(expected.property),
                   std::to_string(actual.property));
    addIfDifferent(&differences, "size", std::to_string(expected.size),
                   std::to_string(actual.size));
    addPayloadDifferences(&differences, expected, actual);
    addIfDifferent(&differences, "status", resultText(expected.status), resultText(actual.status));
    if (compareInjected) {
        addIfDifferent(&differences, "injected", injectedText(expected.injected),
                       injectedText(actual.injected));
    }
    return differences;
}

bool compareWithGolden(std::ostream &out, const GoldenTrace &golden, const ApplyOutcome &apply,
                       bool json) {
    const Comparison comparison = compare(golden, apply);
    if (json) {
        printJson(out, golden, apply, comparison);
    } else {
        printText(out, golden, apply, comparison);
    }
    return comparison.calls.empty() && comparison.sameResult;
}

int reportComparison(const GoldenTrace &golden, const ApplyOutcome &apply, const SaveOutcome &save,
                     bool json) {
    const bool same = compareWithGolden(std::cout, golden, apply, json);
    std::cout.flush();
    if (!save.failure.empty()) {
        std::cerr << "outports-audio: " << save.failure << '\n';
        return exitNotSaved;
    }
    return same ? exitSuccess : exitFailure;
}

} // namespace refhost
