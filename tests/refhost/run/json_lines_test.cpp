// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Every action's JSON Lines in one convention: each line names its type, and
// each type has one set of members with one JSON type each, whichever action
// printed it. Numbers are numbers, an enumeration carries its name beside its
// number, and every difference has one shape. A script written against one
// action's lines then reads every other's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend_files.h"
#include "catalog/property_catalog.h"
#include "harness/every_option.h"
#include "harness/run_tool.h"

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// ObjectOrNull is there for the two sides of a callDiffers line, where null stands in place of a
// call. The other kinds each match one JSON type.
enum class Kind { Text, Number, Boolean, Object, Array, ObjectOrNull };

// is_number() accepts whole and fractional numbers alike, so a schema cannot tell 3 from 3.0. The
// switch has no default, which lets a compiler that warns about unhandled enumerators point here
// when a Kind is added. The return after it is reached only by a value outside the enumeration.
bool hasKind(const json &value, Kind kind) {
    switch (kind) {
    case Kind::Text:
        return value.is_string();
    case Kind::Number:
        return value.is_number();
    case Kind::Boolean:
        return value.is_boolean();
    case Kind::Object:
        return value.is_object();
    case Kind::Array:
        return value.is_array();
    case Kind::ObjectOrNull:
        return value.is_object() || value.is_null();
    }
    return false;
}

// An aggregate, so a table row is plain braces: {"call", N} leaves required at true, and a third
// element overrides it. The names are string literals, which outlive the static tables that point
// to them.
struct Member {
    const char *name;
    Kind kind;
    bool required = true;
};

using Schema = std::vector<Member>;

// Short names so that the schema tables below read as tables.
constexpr Kind T = Kind::Text;
constexpr Kind N = Kind::Number;
constexpr Kind B = Kind::Boolean;
constexpr Kind O = Kind::Object;
constexpr Kind A = Kind::Array;
// Written in the place of Member::required, so the word optional in a row means required = false.
constexpr bool optional = false;

// What every line about a value of a property has.
Schema withProperty(Schema more) {
    Schema members = {{"module", N}, {"moduleName", T}, {"property", N}, {"propertyName", T}};
    // The order of members has no meaning to expectMembers, which looks them up by name. The
    // shared four come first merely for reading.
    members.insert(members.end(), more.begin(), more.end());
    return members;
}

// The lines of --compare carry the file and the Apply they come from.
Schema inFile(Schema more) {
    // Optional because --expect prints these same line types, and one schema serves both options.
    // Nothing ties the two together: a line with a file and no apply passes too.
    more.push_back({"file", T, optional});
    more.push_back({"apply", T, optional});
    return more;
}

// Line type -> its members: required ones must be there, optional ones may,
// and no other member may. "type" itself is every line's.
const std::map<std::string, Schema> &lineSchemas() {
    // Built at the first call and kept for the whole run. Returning a reference to this one map
    // matters: expectLine compares an iterator from one call with end() from another, which is
    // valid only within the same container.
    static const std::map<std::string, Schema> schemas = {
        {"call", withProperty({{"call", N},
                               {"direction", T},
                               {"size", N},
                               {"payload", T},
                               {"fields", O},
                               {"status", N},
                               {"statusName", T},
                               {"injected", B},
                               {"interrupted", B, optional},
                               {"verify", B, optional},
                               {"stage", N, optional},
                               {"everyApply", B, optional},
                               {"givenBy", A, optional},
                               {"microseconds", N, optional},
                               {"check", T, optional}})},
        {"result",
         {{"status", N},
          {"statusName", T},
          {"optionsWithoutCalls", A},
          {"madeBy", O},
          {"failures", A},
          {"saved", B, optional},
          {"interrupted", O, optional},
          {"message", T, optional},
          {"microseconds", N, optional}}},
        {"read", withProperty({{"size", N},
                               {"payload", T},
                               {"fields", O},
                               {"index", N, optional},
                               {"status", N},
                               {"statusName", T},
                               {"injected", B}})},
        {"verifyDifference",
         withProperty({{"index", N, optional}, {"written", T}, {"read", T}, {"fields", A}})},
        {"verifyNotAnswered",
         withProperty({{"index", N, optional}, {"status", N}, {"statusName", T}, {"injected", B}})},
        {"verify", {{"same", N}, {"differing", N}, {"notAnswered", N}}},
        {"callDiffers", inFile({{"kind", T},
                                {"call", N},
                                {"expected", Kind::ObjectOrNull},
                                {"actual", Kind::ObjectOrNull},
                                {"differences", A}})},
        {"resultDiffers", inFile({{"expected", O}, {"actual", O}})},
        {"madeByDiffers", inFile({{"differences", A}})},
        {"comparison", inFile({{"golden", T},
                               {"same", B},
                               {"calls", N},
                               {"differingCalls", N},
                               {"inserted", N},
                               {"removed", N},
                               {"moved", N},
                               {"changed", N},
                               {"resultDiffers", B},
                               {"madeByDiffers", B}})},
        {"file",
         {{"path", T},
          {"golden", T},
          {"readable", B},
          {"same", B},
          {"applies", N},
          {"differing", N},
          {"incomplete", N},
          {"error", T, optional}}},
        {"incomplete", {{"file", T}, {"apply", T}, {"calls", N}}},
        {"check",
         {{"check", T},
          {"verdict", N},
          {"verdictName", T},
          {"findings", N},
          {"passed", N},
          {"failed", N},
          {"warnings", N},
          {"skipped", N}}},
        {"finding",
         {{"check", T},
          {"verdict", N},
          {"verdictName", T},
          {"text", T},
          {"module", N, optional},
          {"moduleName", T, optional},
          {"property", N, optional},
          {"propertyName", T, optional},
          {"index", N, optional},
          {"fields", A, optional},
          {"compared", A, optional}}},
        {"checksStopped", {{"signal", T}, {"checksRun", N}, {"checks", N}}},
        {"checkTotals", {{"passed", N}, {"failed", N}, {"warnings", N}, {"skipped", N}}},
        {"property",
         {{"property", N},
          {"module", N},
          {"moduleName", T},
          {"name", T},
          {"size", N},
          {"uses", A},
          {"index", O, optional}}},
        {"state", withProperty({{"size", N}, {"payload", T}, {"fields", O}})},
        {"speaker", {{"name", T}, {"code", N}}},
    };
    return schemas;
}

// One difference, in every list of them: a golden comparison also keeps
// expected and actual as texts, a read-back written and read as values.
const Schema &differenceSchema() {
    // The members whose JSON type varies cannot have a Kind, so they are not here.
    // expectDifference passes their names separately, as names that are allowed but not checked
    // for a type.
    static const Schema schema = {{"name", T},
                                  {"expectedText", T},
                                  {"actualText", T},
                                  {"withinTolerance", B},
                                  {"difference", N, optional},
                                  {"offBy", T, optional},
                                  {"differenceDb", N, optional},
                                  {"expected", T, optional},
                                  {"actual", T, optional}};
    return schema;
}
// Any JSON value: a number, a hex text, a boolean, a list.
const char *const differenceValues[] = {"expectedValue", "actualValue", "written", "read"};

// The text of a failed expectation, such as "status in {...}", with the whole printed line so that
// the output can be found again.
std::string where(const std::string &line, const std::string &member) {
    return member + " in " + line;
}

// Checks in both directions: the schema against the object for missing or mistyped members, then
// the object against the schema for unknown ones. The expectations do not stop at a failure, so
// one run reports all the lapses of a line. Names in alsoAllowed are neither required nor checked
// for a type; a caller that needs them must check that itself.
void expectMembers(const json &object, const Schema &schema, const std::string &line,
                   const std::vector<std::string> &alsoAllowed = {}) {
    for (const Member &member : schema) {
        // On a value that is not an object find() gives end() instead of throwing. An entry of
        // failures that is, say, a text therefore fails on its required members, with no check of
        // its own beforehand.
        const auto found = object.find(member.name);
        if (found == object.end()) {
            EXPECT_FALSE(member.required) << where(line, member.name);
        } else {
            EXPECT_TRUE(hasKind(*found, member.kind)) << where(line, member.name);
        }
    }
    for (const auto &item : object.items()) {
        // A copy, not a structured binding: lambdas of C++17 cannot capture one.
        const std::string name = item.key();
        // "type" is accepted in whatever object is checked, nested ones included, though no schema
        // lists it. expectLine is what demands it of a line.
        const bool known =
            name == "type" ||
            std::find_if(schema.begin(), schema.end(),
                         [&](const Member &member) { return name == member.name; }) !=
                schema.end() ||
            std::find(alsoAllowed.begin(), alsoAllowed.end(), name) != alsoAllowed.end();
        EXPECT_TRUE(known) << "undocumented " << where(line, name);
    }
}

void expectDifference(const json &difference, const std::string &line) {
    // The assertion leaves this function alone, and the caller goes on with the next difference of
    // the list.
    ASSERT_TRUE(difference.is_object()) << line;
    const std::vector<std::string> values(std::begin(differenceValues), std::end(differenceValues));
    expectMembers(difference, differenceSchema(), line, values);
    // Needed in each difference, yet missing from the schema because their type varies, so their
    // presence is checked here.
    EXPECT_TRUE(difference.contains("expectedValue") && difference.contains("actualValue")) << line;
    // One pair of the old names or the other, never half of one.
    EXPECT_EQ(difference.contains("expected"), difference.contains("actual")) << line;
    EXPECT_EQ(difference.contains("written"), difference.contains("read")) << line;
    // With both pairs known to be whole, comparing one name of each is enough to show that exactly
    // one pair is there. With expected and actual alone this is true against false and passes;
    // with both pairs, or neither, the two sides are equal and it fails.
    EXPECT_NE(difference.contains("expected"), difference.contains("written")) << line;
    // The number and its text come together or not at all. differenceDb is tied to neither.
    EXPECT_EQ(difference.contains("difference"), difference.contains("offBy")) << line;
}

// The catalogue's enumerated fields, each of which carries its name.
bool isEnumerated(const std::string &name) {
    // Searches by name through all properties, not just the one on the line. A field name that is
    // enumerated in one property is therefore expected to carry its name wherever it appears.
    for (const refhost::PropertyDescription &description : refhost::propertyCatalog()) {
        for (const refhost::PayloadField &field : description.fields) {
            const refhost::FieldFormat format = field.format;
            if (name == field.name && (format == refhost::FieldFormat::DualMode ||
                                       format == refhost::FieldFormat::KaraokeMode ||
                                       format == refhost::FieldFormat::DownmixMode ||
                                       format == refhost::FieldFormat::Speakers)) {
                return true;
            }
        }
    }
    return false;
}

// Unlike isEnumerated, this asks only the property of the line, so the same field name may be
// bytes in one property and a number in another.
bool isByteList(const json &property, const std::string &name) {
    const refhost::PropertyDescription *description =
        refhost::findPropertyNumber(property.get<uint32_t>());
    for (const refhost::PayloadField &field : description->fields) {
        if (name == field.name) {
            return field.format == refhost::FieldFormat::ByteList;
        }
    }
    return false;
}

// Decoded fields are numbers, but for the two exceptions: 4181's byte groups
// as hex texts and 4211's address as "address"; an enumerated one has its
// name beside it.
void expectFields(const json &object, const std::string &line) {
    // Indexing a const json needs the key to exist. By the schemas, the types whose fields are an
    // object are call, read and state, all built with withProperty, so "property" is there to read
    // below as well.
    const json &fields = object["fields"];
    for (const auto &[name, value] : fields.items()) {
        if (isEnumerated(name)) {
            EXPECT_TRUE(value.is_number()) << where(line, name);
            // An assertion and not an expectation, since the next line indexes the const object
            // with this key.
            ASSERT_TRUE(fields.contains(name + "Name")) << where(line, name);
            EXPECT_TRUE(fields[name + "Name"].is_string()) << where(line, name);
            // The companion text is a member of fields too and gets its own turn in the loop,
            // where isName recognizes it.
            continue;
        }
        // For "dualModeName", of 12 characters, the last four from position 8 are "Name" and the
        // first eight give "dualMode", which is then looked up. The length test comes first
        // because size() - 4 would wrap around for a shorter name. A field that ends in "Name"
        // without an enumerated stem is still expected to be a number.
        const bool isName = name.size() > 4 && name.compare(name.size() - 4, 4, "Name") == 0 &&
                            isEnumerated(name.substr(0, name.size() - 4));
        // The exception for 4211 depends on the value, not the field: a text there passes if it is
        // exactly "address", and anything else has to be a number.
        const bool isText = isName || isByteList(object["property"], name) ||
                            (object["property"] == 4211 && value == "address");
        EXPECT_TRUE(isText ? value.is_string() : value.is_number()) << where(line, name);
    }
}

// Call objects nested in a comparison follow the call line's schema.
void expectLine(const json &object, const std::string &line);

// Goes into the members whose schema says no more than object or array. Some lists, such as
// givenBy, optionsWithoutCalls and compared, are not looked into: being an array is all that is
// asked of them.
void expectNested(const json &object, const std::string &line) {
    const std::string type = object["type"];
    // "fields" has two shapes. In verifyDifference and finding it is an array of differences,
    // handled here; in call, read and state it is an object of decoded values, handled below.
    for (const char *list : {"differences", "fields"}) {
        if (object.contains(list) && object[list].is_array()) {
            for (const json &difference : object[list]) {
                expectDifference(difference, line);
            }
        }
    }
    if (object.contains("fields") && object["fields"].is_object()) {
        expectFields(object, line);
    }
    if (type == "callDiffers") {
        for (const char *side : {"expected", "actual"}) {
            // A null side has nothing to descend into. A side that is an object must carry its own
            // "type", because expectLine treats it as a whole line, and its failures show the
            // outer line.
            if (object[side].is_object()) {
                expectLine(object[side], line);
            }
        }
    }
    if (type == "result") {
        // Entries of failures have no type of their own, so their schema stays here and not in
        // lineSchemas. Note that "calls" is a text in them, while comparison and incomplete have a
        // number under that name.
        const Schema failure = {{"property", N},        {"propertyName", T}, {"calls", T},
                                {"index", N, optional}, {"status", N},       {"statusName", T}};
        for (const json &entry : object["failures"]) {
            expectMembers(entry, failure, line);
        }
    }
    // Both sides need a status and its name, and other members are left unchecked, so neither side
    // has to be a complete result line.
    if (type == "resultDiffers") {
        for (const char *side : {"expected", "actual"}) {
            EXPECT_TRUE(object[side]["status"].is_number()) << line;
            EXPECT_TRUE(object[side]["statusName"].is_string()) << line;
        }
    }
}

// The order of the assertions matters: the type can be looked up once it is known to be a text,
// and schema->second can be read once the type is known to be found. A failure returns from here
// only, so expectLines continues with the following lines.
void expectLine(const json &object, const std::string &line) {
    ASSERT_TRUE(object.is_object()) << line;
    ASSERT_TRUE(object.contains("type") && object["type"].is_string()) << line;
    const auto schema = lineSchemas().find(object["type"]);
    ASSERT_NE(schema, lineSchemas().end()) << "undocumented line type: " << line;
    expectMembers(object, schema->second, line);
    expectNested(object, line);
}

// The types seen, so that each command line is shown to print what it should.
std::vector<std::string> expectLines(const ToolRun &run) {
    std::vector<std::string> types;
    for (const std::string &line : run.outLines()) {
        // With exceptions turned off, text that is not JSON gives a discarded value. It fails the
        // expectation below and the remaining lines are still read.
        const json object = json::parse(line, nullptr, false);
        EXPECT_FALSE(object.is_discarded()) << line;
        expectLine(object, line);
        // Repeats checks of expectLine because a failed assertion there does not stop this
        // function. A type is added at its first appearance, so nine calls and a result give
        // {"call", "result"}, and how often or how mixed the lines come is not recorded. A run
        // without output gives an empty list.
        if (object.is_object() && object.contains("type") &&
            std::find(types.begin(), types.end(), object["type"]) == types.end()) {
            types.push_back(object["type"]);
        }
    }
    return types;
}

struct JsonCase {
    const char *name;
    Args args;
    std::vector<std::string> types; // the line types the run prints, in order of first appearance
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JsonCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const JsonCase &row, std::ostream *out) {
    *out << row.name;
}

class JsonLines : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonLines, ParseLineByLineAndMatchTheirTypesSchema) {
    const ToolRun run = runTool(joined({"--json"}, GetParam().args));
    // Exit status 1 is accepted because some rows make calls fail on purpose. Any other status
    // fails, with the error output as the explanation.
    EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 1) << run.err;
    EXPECT_EQ(expectLines(run), GetParam().types) << run.out;
}

// The options of the row come first and the full set of options after them.
Args withEveryOption(Args args) {
    return joined(std::move(args), everyOption());
}

// No name generator is given, so the tests are numbered and the name of a row appears as the
// printed parameter. The expected lists are ordered: a summary such as verify or checkTotals
// stands last because it first appears after the lines it sums up. --set prints calls without a
// result line.
INSTANTIATE_TEST_SUITE_P(
    Actions, JsonLines,
    testing::Values(
        JsonCase{"everyOption", withEveryOption({}), {"call", "result"}},
        JsonCase{"everyOptionTimed", withEveryOption({"--timing"}), {"call", "result"}},
        JsonCase{"failedCall", {"--fail", "4217:set", "-SPDIF", "c", "-ltrt"}, {"call", "result"}},
        JsonCase{"verifySame", withEveryOption({"--verify"}), {"call", "result", "verify"}},
        JsonCase{"verifyDiffering",
                 withEveryOption({"--backend", forgetfulBackend, "--verify"}),
                 {"call", "result", "verifyDifference", "verifyNotAnswered", "verify"}},
        JsonCase{"verifyRounding",
                 {"--backend", roundingGainsBackend, "--verify", "-Volume", "-5"},
                 {"call", "result", "verifyDifference", "verifyNotAnswered", "verify"}},
        JsonCase{"get", {"--get", "4217", "--get", "4193"}, {"read"}},
        JsonCase{"dump", {"--dump"}, {"read"}},
        JsonCase{"set", {"--set", "4179=00010000", "--verify"}, {"call", "verify"}},
        JsonCase{"checkBackend",
                 {"--check-backend", checkRoundingGainsBackend, "--verbose"},
                 {"check", "finding", "call", "checkTotals"}},
        JsonCase{"listProperties", {"--list-properties"}, {"property"}},
        JsonCase{"speakers", {"--speakers"}, {"speaker"}}));

// A golden file of one line, compared with a run of another and, as a
// recording, by --compare: every kind of comparison line.
TEST(JsonLinesOfComparisons, ParseLineByLineAndMatchTheirTypesSchema) {
    ScratchFolder folder;
    const std::string golden = folder.path("golden.jsonl");
    const std::string other = folder.path("other.jsonl");
    // The third argument is the file that receives the printed lines, which makes the output of
    // this run the golden file.
    ASSERT_EQ(runTool({"--json", "-SPDIF", "c", "-ltrt", "-DualMode", "left", "-Volume", "-6"}, {},
                      golden)
                  .exitStatus,
              0);
    // Chosen to differ in several ways at once: -loro replaces -ltrt, the volume is -5 instead of
    // -6, -Mute is new, -DualMode moves to the end with another value, and a set call of 4193
    // fails. That failure is why the run must exit with 1. The list already starts with --json, so
    // the --expect run below does not add it.
    const Args changed = {"--json", "--fail", "4193:3:set", "-SPDIF", "c",         "-loro", "-Mute",
                          "5",      "1",      "-Volume",    "-5",     "-DualMode", "right"};
    ASSERT_EQ(runTool(changed, {}, other).exitStatus, 1);

    EXPECT_EQ(
        expectLines(runTool(joined({"--expect", golden}, changed))),
        (std::vector<std::string>{"callDiffers", "resultDiffers", "madeByDiffers", "comparison"}));
    // The first file is the golden one and the rest are recordings. Comparing the golden file with
    // itself as well covers a recording that matches, and it adds no new type to the list.
    EXPECT_EQ(expectLines(runTool({"--json", "--compare", golden, other, golden})),
              (std::vector<std::string>{"file", "callDiffers", "resultDiffers", "madeByDiffers",
                                        "comparison"}));
    // A recording cut off before its result line.
    const std::string calls = readFile(golden);
    // Cuts at the start of the result line: find() gives a position inside it, rfind() the newline
    // before it, and adding one keeps that newline. If the line starts at 300, the newline is at
    // 299 and 300 characters stay. Were the result the first line, npos + 1 would wrap to 0 and
    // the file would be empty. The search relies on JSON printed without spaces.
    writeFile(other, calls.substr(0, calls.rfind('\n', calls.find("\"type\":\"result\"")) + 1));
    // A recording without its result gets an incomplete line in place of the comparison lines.
    EXPECT_EQ(expectLines(runTool({"--json", "--compare", golden, other})),
              (std::vector<std::string>{"file", "incomplete"}));
}

// The members added to the convention are read by no comparison: a golden
// file written before them, without the enumerations' names, the result's
// failures and the shared difference members, compares as the same.
TEST(JsonLinesOfComparisons, AGoldenFileWithoutTheAddedMembersStillCompares) {
    ScratchFolder folder;
    const std::string golden = folder.path("golden.jsonl");
    // With =StatusOk the run exits with 0, whereas the same --fail without it exits with 1 in the
    // test above.
    const Args line = joined({"--fail", "4193:3:set=StatusOk"}, everyOption());
    ASSERT_EQ(runTool(joined({"--json"}, line), {}, golden).exitStatus, 0);
    // Each alternative takes the comma before the member along, so the rest stays valid JSON; this
    // works because none of these members comes first in its object. Only the five listed names
    // match, which leaves statusName and propertyName in place. The failures part ends at the
    // first closing bracket, so it fits a list without arrays inside.
    const std::string added =
        R"(,"(dualMode|karaokeMode|downmixMode|speakerConfig|channelAssignment)Name":"[^"]*")"
        R"(|,"failures":\[[^\]]*\])";
    const std::string older = std::regex_replace(readFile(golden), std::regex(added), "");
    // These four assertions show that the replacement removed what it should and no more. If the
    // pattern matched nothing, the file would be compared with an unchanged copy of itself and the
    // test would pass without proving anything.
    ASSERT_NE(older.find("\"statusName\""), std::string::npos);
    ASSERT_NE(readFile(golden).find("dualModeName"), std::string::npos);
    ASSERT_EQ(older.find("dualModeName"), std::string::npos);
    ASSERT_EQ(older.find("failures"), std::string::npos);
    writeFile(golden, older);
    const ToolRun run = runTool(joined({"--json", "--expect", golden}, line));
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    // Asserted before the first line is indexed. With nothing different, the comparison line is
    // the sole output.
    ASSERT_EQ(run.outLines().size(), 1u) << run.out;
    EXPECT_EQ(json::parse(run.outLines()[0])["same"], true);
}

// The state file as --show-state prints it, with every value Apply wrote.
TEST(JsonLinesOfState, ParseLineByLineAndMatchTheirTypesSchema) {
    ScratchFolder folder;
    const std::string state = folder.path("s.json");
    // This run has to succeed first, because it writes the state file that --show-state reads
    // below.
    ASSERT_EQ(runTool(withEveryOption({"--state", state})).exitStatus, 0);
    // However many values the file holds, their lines share one type, so the list has a single
    // entry.
    EXPECT_EQ(expectLines(runTool({"--json", "--show-state", state})),
              std::vector<std::string>{"state"});
}

} // namespace
