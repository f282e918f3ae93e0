// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/golden_trace.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "catalog/payload_format.h"
#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/error_message.h"
#include "common/exit_status.h"
#include "common/hex_text.h"
#include "common/injected_failure.h"
#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/json_document.h"

namespace refhost {
namespace {

using nlohmann::json;

// One line's place in the golden input, for messages. path is a reference, so the string it names
// must outlive this object; the readers below build one as a temporary for a single takeLine or
// refuse call.
struct GoldenLine {
    const std::string &path;
    size_t number;
};

// Ends the reading by throwing, with the place put in front of why. Callers depend on its not
// returning: takeLine goes on to use the line as an object right after its check.
[[noreturn]] void refuse(const GoldenLine &line, const std::string &why) {
    throw Refusal(lineMessage(line.path, line.number, why));
}

// Held in 64 bits, as are the numbers checked against it, so that 4294967296 is seen as too large
// rather than wrapped to 0.
constexpr uint64_t largestWord = std::numeric_limits<uint32_t>::max();

// What decides how the rest of a line is read.
const JsonSchema &lineTypeSchema() {
    // Built on the first call and shared by all later ones. Only the type is checked here, because
    // the members a line must have depend on it.
    static const JsonSchema schema = {textMember("/type", true, {"call", "result"})};
    return schema;
}

// Every member of a call line that the loader or the comparison reads. The
// names, decoded fields, reasons ("stage", "givenBy", ...) and what a later
// version adds are read by nothing and may hold anything. A call carries at
// least one byte: Apply sends no empty payload, nor reads one.
const JsonSchema &callLineSchema() {
    // The bounds here are what lets wordOf narrow to 32 bits without losing a digit. A member that
    // callOf starts to read belongs in this list as well, or a damaged one reaches the JSON
    // library's own exceptions instead of a Refusal with its line.
    static const JsonSchema schema = {
        textMember("/direction", true, {callName(true), callName(false)}),
        numberMember("/module", 0, largestWord, true),
        numberMember("/property", 0, largestWord, true),
        numberMember("/size", 1, largestWord, true),
        hexBytesMember("/payload", true),
        numberMember("/status", 0, largestWord, true),
        // Optional: files made before --fail was marked do not say, nor
        // files made before a run could be interrupted.
        booleanMember("/injected"),
        booleanMember("/interrupted"),
        // A read of --verify, which comparisons leave out.
        booleanMember("/verify"),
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
    // The JSON library converts a larger number by a plain cast, so 4294967297 would come out as
    // 1. The schema's range check therefore has to run before this.
    return object.at(name).get<uint32_t>();
}

// Builds the traffic part of a call from a line that callLineSchema has passed. The notes and the
// two optional flags are added afterwards by takeNotes and takeLine.
PropertyCall callOf(const json &object, const GoldenLine &line) {
    PropertyCall call{};
    // The schema admits just the two names of callName, so whatever is not the write name is a
    // read.
    call.isWrite = object.at("direction") == callName(true);
    call.module = wordOf(object, "module");
    call.property = wordOf(object, "property");
    call.size = wordOf(object, "size");
    call.status = wordOf(object, "status");
    bytesFromHex(object.at("payload").get<std::string>(), &call.payload);
    // A failed read returns nothing; every other call carries size bytes.
    if (call.payload.size() != call.size && !(call.payload.empty() && !call.isWrite)) {
        // With size 4, a payload of 2 bytes is refused for either direction, while an empty one is
        // refused for a write and accepted for a read.
        refuse(line, "/payload: " + std::to_string(call.payload.size()) +
                         " bytes, where /size is " + std::to_string(call.size));
    }
    return call;
}

// What the comparison shows of a call beside its traffic: the stage and the
// options behind it, where the file gives them well formed (files made before
// they were written do not), and whether --verify made it.
void takeNotes(const json &object, PropertyCall *call) {
    // None of stage, everyApply and givenBy is in callLineSchema, so each is tested for its type
    // here, and a malformed one is dropped without refusing the line. They explain a call and take
    // no part in callDifferences.
    const auto stage = object.find("stage");
    if (stage != object.end() && stage->is_number_unsigned() &&
        stage->get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
        // A stage of 27 is taken; -1, 2.5, "27" or 4294967296 leaves the call without one. The
        // range is tested in 64 bits before the narrowing.
        call->reason.stage = stage->get<uint32_t>();
    }
    const auto everyApply = object.find("everyApply");
    // The order of the tests matters: the iterator may be read only after the end check, and
    // get<bool> throws on a value that is no boolean.
    call->reason.everyApply =
        everyApply != object.end() && everyApply->is_boolean() && everyApply->get<bool>();
    const auto givenBy = object.find("givenBy");
    if (givenBy != object.end() && givenBy->is_array()) {
        // Entries that are no text are passed over one by one, so the rest of the list still
        // shows.
        for (const json &name : *givenBy) {
            // Shown beside the call in text and in JSON: text from the file,
            // which must not reach a terminal as a control.
            if (name.is_string()) {
                call->reason.givenBy.push_back(escaped(name.get<std::string>()));
            }
        }
    }
    const auto verify = object.find("verify");
    // An absent member means false, so the call is compared. comparedSide later drops the calls
    // where this is true.
    call->verifyRead = verify != object.end() && verify->is_boolean() && verify->get<bool>();
}

// What --json --verify prints after the result line: its findings and its
// summary.
bool isVerifyReport(const json &type) {
    // Runs before any schema has looked at the type. A JSON number or null compares unequal to
    // each of the texts, so it gives false rather than an exception.
    for (const char *report : {"verifyDifference", "verifyNotAnswered", "verify"}) {
        if (type == report) {
            return true;
        }
    }
    return false;
}

// Adds one line to golden. *hasResult carries the state from line to line: calls may come until
// the result line sets it, and after that only the reports of --verify are let through.
void takeLine(const std::string &text, const GoldenLine &line, bool *hasResult,
              GoldenTrace *golden) {
    // object refers into document, which has to stay alive until the end of the function.
    const JsonDocument document = loadJson(text, line.path, line.number);
    const json &object = document.value;
    if (!object.is_object()) {
        refuse(line, "not a JSON object");
    }
    const auto type = object.find("type");
    // Must come before the refusal below, which would otherwise reject a trace saved with
    // --verify. Ahead of the result line such a report is not skipped: lineTypeSchema refuses its
    // type.
    if (*hasResult && type != object.end() && isVerifyReport(*type)) {
        return; // a report on the reads, which the comparison leaves out as well
    }
    if (*hasResult) {
        // A second result line ends here too, so two runs joined in one text are never read as a
        // single longer one.
        refuse(line, "nothing may follow the result line");
    }
    // Which of the two schemas applies is known only after this check, and it also makes the
    // at("type") below certain to find its member.
    checkMembers(document, lineTypeSchema(), line.path);
    if (object.at("type") == "call") {
        checkMembers(document, callLineSchema(), line.path);
        PropertyCall call = callOf(object, line);
        takeNotes(object, &call);
        const auto injected = object.find("injected");
        // Keeps "the file does not say" apart from "the file says false". Both leave call.injected
        // false, but only the second is compared with the other side.
        const bool known = injected != object.end();
        call.injected = known && injected->get<bool>();
        const auto interrupted = object.find("interrupted");
        const bool interruptedKnown = interrupted != object.end();
        call.interrupted = interruptedKnown && interrupted->get<bool>();
        // The three vectors grow together, once per call, so that one position finds a call and
        // both of its flags. call is moved from here and must not be used afterwards.
        golden->calls.push_back(std::move(call));
        golden->injectedKnown.push_back(known);
        golden->interruptedKnown.push_back(interruptedKnown);
    } else {
        // lineTypeSchema leaves only "result" for this branch.
        checkMembers(document, resultLineSchema(), line.path);
        golden->result = wordOf(object, "status");
        // Without the member madeBy stays null, which provenanceDifferences takes as nothing to
        // compare.
        if (object.contains("madeBy")) {
            golden->madeBy = object.at("madeBy");
        }
        *hasResult = true;
    }
}

// A member that differs, as the text and as the JSON trace show each side.
void addIfDifferent(std::vector<CallDifference> *differences, const std::string &name,
                    const std::string &expected, const std::string &actual,
                    const json &expectedValue, const json &actualValue) {
    // The texts decide, and the JSON values are only carried along for output. A caller must
    // therefore pass texts that differ whenever the values do.
    if (expected != actual) {
        differences->push_back({name, expected, actual, expectedValue, actualValue});
    }
}

// For plain numbers, whose decimal text serves as the comparison and the number itself as the JSON
// value.
void addIfDifferent(std::vector<CallDifference> *differences, const char *name, uint32_t expected,
                    uint32_t actual) {
    addIfDifferent(differences, name, std::to_string(expected), std::to_string(actual), expected,
                   actual);
}

std::string injectedText(bool injected) {
    return injected ? "injected" : "not injected";
}

// Turns a provenance value into one line of text, calling itself for the items of an array.
std::string jsonText(const json &value) {
    if (value.is_null()) {
        return "(none)";
    }
    // A golden file's texts are shown escaped, and other values in ASCII
    // alone, as outside text always is.
    if (value.is_string()) {
        return escaped(value.get<std::string>());
    }
    // ["a", "b"] becomes "a b", and an empty array "(none)", so that the printed side is never
    // blank.
    if (value.is_array()) {
        std::string text;
        for (const json &item : value) {
            text += (text.empty() ? "" : " ") + jsonText(item);
        }
        return text.empty() ? "(none)" : text;
    }
    return value.dump(-1, ' ', true);
}

// The members of golden's "madeBy" and actual's that differ; nothing when
// either has none, as files made before it was written do not.
std::vector<CallDifference> provenanceDifferences(const json &golden, const json &actual) {
    std::vector<CallDifference> differences;
    if (!golden.is_object() || !actual.is_object()) {
        return differences;
    }
    // The union of both sides' names, each once: first those of actual, then those that only
    // golden has. With a and b in actual and b and c in golden, the order is a, b, c.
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
        // Indexing a const JSON object with a key it lacks is undefined behaviour, hence the
        // contains test. A missing member becomes null and is shown as "(none)", so a member
        // present as null equals an absent one.
        const json expected = golden.contains(name) ? golden[name] : json();
        const json now = actual.contains(name) ? actual[name] : json();
        if (expected != now) {
            differences.push_back(
                {escaped(name), jsonText(expected), jsonText(now), expected, now});
        }
    }
    return differences;
}

// The calls of a trace that a comparison takes: all but --verify's reads,
// each with its position in the trace.
struct ComparedSide {
    std::vector<PropertyCall> calls;
    // calls[i] stood at positions[i] in the whole trace. If the second of three calls is a read of
    // --verify, positions is {0, 2}. The alignment sees only the shorter list, while printed
    // numbers must be those of the whole trace.
    std::vector<size_t> positions;
};

ComparedSide comparedSide(const GoldenTrace &trace) {
    ComparedSide side;
    for (size_t i = 0; i < trace.calls.size(); ++i) {
        if (!trace.calls[i].verifyRead) {
            side.calls.push_back(trace.calls[i]);
            side.positions.push_back(i);
        }
    }
    return side;
}

// A trace whose flags were not filled in, or are fewer than its calls, counts as not knowing.
bool injectionKnown(const GoldenTrace &trace, size_t position) {
    return position < trace.injectedKnown.size() && trace.injectedKnown[position];
}

// A golden file made before runs could be interrupted has no such member.
bool interruptionKnown(const GoldenTrace &trace, size_t position) {
    // False for each call of a traceOfRun, which leaves interruptedKnown empty.
    return position < trace.interruptedKnown.size() && trace.interruptedKnown[position];
}

// Turns a row of the alignment, whose indices count only the compared calls, into positions in the
// full traces, and works out the differences where both sides have the call.
ComparedCall comparedCall(const AlignedCall &row, const ComparedSide &goldenSide,
                          const ComparedSide &actualSide, const GoldenTrace &golden,
                          const GoldenTrace &actual) {
    // noCall is a marker and no index, so it is passed on unchanged instead of being looked up.
    // With positions {0, 2}, an expected of 1 becomes 2.
    const size_t expected = row.expected == noCall ? noCall : goldenSide.positions[row.expected];
    const size_t now = row.actual == noCall ? noCall : actualSide.positions[row.actual];
    switch (row.alignment) {
    case Alignment::Inserted:
        return {CallChange::Inserted, noCall, now, {}};
    case Alignment::Removed:
        return {CallChange::Removed, expected, noCall, {}};
    case Alignment::Matched:
    case Alignment::Moved:
        break;
    }
    // Only matched and moved rows get here, so both positions are real calls. Injection needs both
    // sides to know it, but interruption asks golden alone: a run fills in no interruptedKnown,
    // and asking it too would leave the member uncompared in each comparison with a run.
    std::vector<CallDifference> differences =
        callDifferences(golden.calls[expected], actual.calls[now],
                        injectionKnown(golden, expected) && injectionKnown(actual, now),
                        interruptionKnown(golden, expected));
    // Moved takes precedence, so a moved call whose status also differs counts once, as moved, and
    // still lists that difference.
    const CallChange change = row.alignment == Alignment::Moved ? CallChange::Moved
                              : differences.empty()             ? CallChange::Same
                                                                : CallChange::Changed;
    return {change, expected, now, std::move(differences)};
}

// Each call raises one counter at most, which lets differingCalls add the four without counting a
// call twice.
void count(const ComparedCall &call, TraceComparison *comparison) {
    switch (call.change) {
    case CallChange::Same:
        break;
    case CallChange::Changed:
        ++comparison->changed;
        break;
    case CallChange::Inserted:
        ++comparison->inserted;
        break;
    case CallChange::Removed:
        ++comparison->removed;
        break;
    case CallChange::Moved:
        ++comparison->moved;
        break;
    }
}

void printDifferences(std::ostream &out, const std::vector<CallDifference> &differences) {
    for (const CallDifference &difference : differences) {
        out << "  " << difference.name << ": expected " << difference.expectedText << ", actual "
            << difference.actualText << '\n';
    }
}

// Positions count from 0 and printed numbers from 1: position 4 is "call 5". callObject and
// printJson add the same 1, so text and JSON name a call alike.
std::string callNumber(size_t position) {
    return "call " + std::to_string(position + 1);
}

// "call 5 inserted, not in "golden.jsonl":", "call 7 of "golden.jsonl"
// removed:", "call 9 moved from call 4 of "golden.jsonl":": the actual call's
// number, and the golden one's where the call has one.
std::string heading(const ComparedCall &call, const std::string &golden) {
    switch (call.change) {
    case CallChange::Inserted:
        return callNumber(call.actual) + " inserted, not in " + golden + ":";
    case CallChange::Removed:
        return callNumber(call.expected) + " of " + golden + " removed:";
    case CallChange::Moved:
        return callNumber(call.actual) + " moved from " + callNumber(call.expected) + " of " +
               golden + ":";
    // These leave the switch for the common ending. A change at position 6 on both sides reads
    // "call 7 changed from" and the golden name; with the golden call at position 4, "call 5 of"
    // comes before that name. printText skips the calls that are the same.
    case CallChange::Changed:
    case CallChange::Same:
        break;
    }
    // A changed call at its own place says so once.
    return callNumber(call.actual) + " changed from " +
           (call.actual == call.expected ? "" : callNumber(call.expected) + " of ") + golden + ":";
}

void printText(std::ostream &out, const GoldenTrace &golden, const GoldenTrace &actual,
               const TraceComparison &comparison) {
    const std::string name = quoted(golden.path);
    for (const ComparedCall &call : comparison.calls) {
        if (call.change == CallChange::Same) {
            continue;
        }
        out << heading(call, name) << '\n';
        // An inserted call has no expected line and a removed one no actual line; indexing with
        // noCall would read outside the trace.
        if (call.expected != noCall) {
            out << "  expected: " << traceLine(golden.calls[call.expected]) << '\n';
        }
        if (call.actual != noCall) {
            out << "  actual:   " << traceLine(actual.calls[call.actual]) << '\n';
        }
        printDifferences(out, call.differences);
    }
    if (!comparison.sameResult) {
        out << "result differs from " << name << ":\n"
            << "  expected: " << statusNameAndNumber(golden.result) << '\n'
            << "  actual:   " << statusNameAndNumber(actual.result) << '\n';
    }
    // Printed apart from the verdict: a run can show differences here and still end with "same
    // as".
    if (!comparison.provenance.empty()) {
        out << "what made the run differs from " << name << " (not counted as a difference):\n";
        printDifferences(out, comparison.provenance);
    }
    if (comparison.same()) {
        // The count leaves out the reads of --verify, so it can be smaller than the number of
        // calls in either trace.
        out << "same as " << name << ": " << comparison.calls.size() << " calls, result "
            << statusNameAndNumber(actual.result) << '\n';
        return;
    }
    out << comparisonSummaryText(comparison) << '\n';
}

nlohmann::ordered_json differencesObject(const std::vector<CallDifference> &differences) {
    // Made an array explicitly, so that no differences print as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CallDifference &difference : differences) {
        list.push_back(differenceObject(difference, DifferenceSides::ExpectedActual));
    }
    return list;
}

// The ordered type keeps members in the order written here, where plain nlohmann::json would sort
// them by name.
nlohmann::ordered_json resultObject(Status status) {
    return {{"status", status}, {"statusName", statusName(status)}};
}

nlohmann::ordered_json callObject(const GoldenTrace &trace, size_t position) {
    // The side that lacks the call becomes null, so "expected" and "actual" are present in each
    // callDiffers line.
    return position == noCall ? nlohmann::ordered_json()
                              : traceObject(trace.calls[position], position + 1);
}

void printJson(std::ostream &out, const GoldenTrace &golden, const GoldenTrace &actual,
               const TraceComparison &comparison) {
    for (const ComparedCall &call : comparison.calls) {
        if (call.change == CallChange::Same) {
            continue;
        }
        // "call" is the number in actual, except for a removed call, which has only its golden
        // number. A reader has to look at "kind" to know which trace the number belongs to.
        const nlohmann::ordered_json line = {
            {"type", "callDiffers"},
            {"kind", callChangeName(call.change)},
            {"call", (call.actual != noCall ? call.actual : call.expected) + 1},
            {"expected", callObject(golden, call.expected)},
            {"actual", callObject(actual, call.actual)},
            {"differences", differencesObject(call.differences)}};
        out << line.dump() << '\n';
    }
    if (!comparison.sameResult) {
        const nlohmann::ordered_json line = {{"type", "resultDiffers"},
                                             {"expected", resultObject(golden.result)},
                                             {"actual", resultObject(actual.result)}};
        out << line.dump() << '\n';
    }
    if (!comparison.provenance.empty()) {
        const nlohmann::ordered_json line = {
            {"type", "madeByDiffers"}, {"differences", differencesObject(comparison.provenance)}};
        out << line.dump() << '\n';
    }
    // Written whatever the outcome, so a comparison without differences still yields one line.
    // "calls" includes those that are the same, and "differingCalls" is the sum of the four
    // counts: 1 inserted and 2 changed give 3.
    const nlohmann::ordered_json summary = {{"type", "comparison"},
                                            {"golden", shownInJson(golden.path)},
                                            {"same", comparison.same()},
                                            {"calls", comparison.calls.size()},
                                            {"differingCalls", comparison.differingCalls()},
                                            {"inserted", comparison.inserted},
                                            {"removed", comparison.removed},
                                            {"moved", comparison.moved},
                                            {"changed", comparison.changed},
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
        // Counted before the test for a blank line, so that messages give the number an editor
        // shows.
        ++number;
        // getline removes only the newline, so a blank line of a text with CRLF endings still
        // holds "\r".
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            takeLine(line, {path, number}, &hasResult, &golden);
        }
    }
    if (!hasResult) {
        refuse({path, number + 1}, "no result line");
    }
    return golden;
}

GoldenTrace goldenTraceFromLines(const std::vector<NumberedLine> &lines, const std::string &path) {
    GoldenTrace golden;
    golden.path = path;
    bool hasResult = false;
    for (const NumberedLine &line : lines) {
        // The number comes from the line itself, so a message points into the whole recording and
        // not into the picked lines. Blank lines are not skipped here, unlike in
        // goldenTraceFromText.
        takeLine(line.text, {path, line.number}, &hasResult, &golden);
    }
    if (!hasResult) {
        refuse({path, lines.empty() ? 1 : lines.back().number + 1}, "no result line");
    }
    return golden;
}

GoldenTrace loadGoldenTrace(const std::string &path) {
    return goldenTraceFromText(readWholeFile(path, "golden file " + quoted(path)), path);
}

// Lists the differences in a fixed order, with those of the payload between size and status. It
// compares what it is given: whether a flag is known on either side is for the caller to settle,
// as comparedCall does.
std::vector<CallDifference> callDifferences(const PropertyCall &expected,
                                            const PropertyCall &actual, bool compareInjected,
                                            bool compareInterrupted) {
    std::vector<CallDifference> differences;
    addIfDifferent(&differences, "direction", callName(expected.isWrite), callName(actual.isWrite),
                   callName(expected.isWrite), callName(actual.isWrite));
    // The text shows the module by name, while the JSON gets its number. The status below is
    // treated the same way.
    addIfDifferent(&differences, "module", moduleName(expected.module), moduleName(actual.module),
                   expected.module, actual.module);
    addIfDifferent(&differences, "property", expected.property, actual.property);
    addIfDifferent(&differences, "size", expected.size, actual.size);
    // A golden file's addresses are the loader's of another run.
    const std::vector<CallDifference> payload =
        payloadDifferences(expected, actual, AddressBytes::Ignored);
    differences.insert(differences.end(), payload.begin(), payload.end());
    addIfDifferent(&differences, "status", statusNameAndNumber(expected.status),
                   statusNameAndNumber(actual.status), expected.status, actual.status);
    if (compareInjected) {
        addIfDifferent(&differences, "injected", injectedText(expected.injected),
                       injectedText(actual.injected), expected.injected, actual.injected);
    }
    if (compareInterrupted) {
        addIfDifferent(&differences, "interrupted",
                       expected.interrupted ? "interrupted" : "not interrupted",
                       actual.interrupted ? "interrupted" : "not interrupted", expected.interrupted,
                       actual.interrupted);
    }
    return differences;
}

// Copies the calls, so the trace does not depend on apply afterwards. interruptedKnown stays
// empty, which does no harm on the actual side: comparedCall asks only the golden trace for it.
GoldenTrace traceOfRun(const ApplyOutcome &apply) {
    GoldenTrace trace;
    trace.calls = apply.calls;
    trace.injectedKnown.assign(apply.calls.size(), true);
    trace.result = apply.result;
    trace.madeBy = json(provenanceObject(apply.provenance));
    return trace;
}

const char *callChangeName(CallChange change) {
    switch (change) {
    case CallChange::Same:
        return "same";
    case CallChange::Changed:
        return "changed";
    case CallChange::Inserted:
        return "inserted";
    case CallChange::Removed:
        return "removed";
    case CallChange::Moved:
        return "moved";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "?";
}

// Filters both sides, aligns what is left, then turns each row into a ComparedCall. The result
// holds positions and no calls, so it can be printed only together with the same two traces.
TraceComparison compareTraces(const GoldenTrace &golden, const GoldenTrace &actual) {
    const ComparedSide goldenSide = comparedSide(golden);
    const ComparedSide actualSide = comparedSide(actual);
    TraceComparison comparison;
    for (const AlignedCall &row : alignCalls(goldenSide.calls, actualSide.calls)) {
        comparison.calls.push_back(comparedCall(row, goldenSide, actualSide, golden, actual));
        // Counts the stored element, because the difference list was moved into it.
        count(comparison.calls.back(), &comparison);
    }
    comparison.sameResult = golden.result == actual.result;
    comparison.provenance = provenanceDifferences(golden.madeBy, actual.madeBy);
    return comparison;
}

std::string comparisonSummaryText(const TraceComparison &comparison) {
    return std::to_string(comparison.inserted) + " inserted, " +
           std::to_string(comparison.removed) + " removed, " + std::to_string(comparison.moved) +
           " moved, " + std::to_string(comparison.changed) + " changed of " +
           std::to_string(comparison.calls.size()) + " calls" +
           (comparison.sameResult ? "" : "; the result differs");
}

// The parameter json hides the type alias of that name in this function and in the two after it.
void printComparison(std::ostream &out, const GoldenTrace &golden, const GoldenTrace &actual,
                     const TraceComparison &comparison, bool json) {
    if (json) {
        printJson(out, golden, actual, comparison);
    } else {
        printText(out, golden, actual, comparison);
    }
}

bool compareWithGolden(std::ostream &out, const GoldenTrace &golden, const ApplyOutcome &apply,
                       bool json) {
    // Has to live until printing is done, as comparison refers to its calls by position.
    const GoldenTrace actual = traceOfRun(apply);
    const TraceComparison comparison = compareTraces(golden, actual);
    printComparison(out, golden, actual, comparison, json);
    return comparison.same();
}

int reportComparison(const GoldenTrace &golden, const ApplyOutcome &apply, const SaveOutcome &save,
                     bool json) {
    const bool same = compareWithGolden(std::cout, golden, apply, json);
    // The comparison goes to standard output and an error to standard error. Flushing first keeps
    // them in this order when both reach one terminal.
    std::cout.flush();
    // Tested before the verdict, so a failed save sets the exit status even when the traces match.
    // The comparison has been printed by then and is not lost.
    if (!save.failure.empty()) {
        printError(save.failure);
        return exitNotSaved;
    }
    return same ? exitSuccess : exitFailure;
}

} // namespace refhost
