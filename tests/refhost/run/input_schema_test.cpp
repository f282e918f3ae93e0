// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One schema for JSON input: every member that the state-file loader, the
// golden-file loader or the comparison reads has a type, and a member of
// another type is refused with its line and its member before anything is
// applied; members that nothing reads may hold any value. A state file with
// a member that a newer tool wrote is read, but never rewritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::ordered_json;

// What stands for a member's new value until the text is written: a JSON
// value of its own ("4.0", "-1", "[]") replaces it as it is written.
const std::string placeholder = "@wrong value@";

std::string withRawValue(std::string text, const std::string &raw) {
    const std::string quoted = "\"" + placeholder + "\"";
    const size_t at = text.find(quoted);
    return at == std::string::npos ? text : text.replace(at, quoted.size(), raw);
}

// The line (from 1) of the placeholder in text.
size_t lineOfPlaceholder(const std::string &text) {
    const size_t at = text.find(placeholder);
    size_t line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

// One member given a value: raw, or removed when raw is empty.
ordered_json withMember(ordered_json document, const std::string &member, const std::string &raw) {
    const ordered_json::json_pointer pointer(member);
    if (raw.empty()) {
        document[pointer.parent_pointer()].erase(pointer.back());
    } else {
        document[pointer] = placeholder;
    }
    return document;
}

// ---- golden files --------------------------------------------------------

// The golden trace of "-ltrt": a write (line 1), a failed read with no
// payload (2), a write (3), a read (4) and the result line (5).
class GoldenSchema : public testing::Test {
  protected:
    void SetUp() override {
        const ToolRun run = runTool({"--json", "-ltrt"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        for (const std::string &line : run.outLines()) {
            lines.push_back(ordered_json::parse(line));
        }
        ASSERT_EQ(lines.size(), 5u);
    }

    // The golden file with one line's member given raw (or removed).
    std::string goldenWith(size_t line, const std::string &member, const std::string &raw) const {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            text += (i + 1 == line ? withRawValue(withMember(lines[i], member, raw).dump(), raw)
                                   : lines[i].dump()) +
                    "\n";
        }
        return text;
    }

    std::vector<ordered_json> lines;
    ScratchFolder scratch;
    const std::string path = scratch.path("golden.jsonl");
};

struct WrongMember {
    size_t line;            // of the golden file, from 1
    std::string member;     // a JSON pointer
    std::string raw;        // the value as written; empty: the member is missing
    std::string reason;     // after "PATH:LINE: MEMBER: "
    std::string named = ""; // the member the message names, when not member (an element)
};

void PrintTo(const WrongMember &row, std::ostream *os) {
    *os << "line " << row.line << " " << row.member << " = "
        << (row.raw.empty() ? "(missing)" : row.raw);
}

const std::string word = "expected a whole number from 0 to 4294967295";
const std::string size = "expected a whole number from 1 to 4294967295";
const std::string hexPairs = "expected a text of hex byte pairs";

// Every member that the golden loader or the comparison reads, each with
// values of the wrong type, out of range, and missing where it is required.
const std::vector<WrongMember> wrongGoldenMembers = {
    // What decides how a line is read.
    {1, "/type", "1", "expected \"call\" or \"result\""},
    {1, "/type", "null", "expected \"call\" or \"result\""},
    {1, "/type", "\"Call\"", "expected \"call\" or \"result\""},
    {1, "/type", "", "missing; expected \"call\" or \"result\""},
    {5, "/type", "[\"result\"]", "expected \"call\" or \"result\""},
    // A call line.
    {1, "/direction", "\"put\"", "expected \"set\" or \"get\""},
    {1, "/direction", "true", "expected \"set\" or \"get\""},
    {1, "/direction", "", "missing; expected \"set\" or \"get\""},
    {1, "/module", "27.0", word},
    {1, "/module", "-27", word},
    {1, "/module", "4294967296", word}, // a module over 32 bits
    {1, "/module", "\"27\"", word},
    {1, "/module", "null", word},
    {1, "/module", "", "missing; " + word},
    {1, "/property", "4200.0", word},
    {1, "/property", "-1", word},
    {1, "/property", "4294967296", word},
    {1, "/property", "[4200]", word},
    {1, "/property", "", "missing; " + word},
    {1, "/size", "4.0", size}, // a size written as 4.0
    {1, "/size", "4e0", size},
    {1, "/size", "0", size},
    {1, "/size", "-4", size},
    {1, "/size", "4294967296", size},
    {1, "/size", "\"4\"", size},
    {2, "/size", "false", size},
    {1, "/size", "", "missing; " + size},
    {1, "/payload", "3", hexPairs},
    {1, "/payload", "null", hexPairs},
    {1, "/payload", "\"0x000000\"", hexPairs},
    {1, "/payload", "\"030\"", hexPairs},
    {1, "/payload", "[\"03000000\"]", hexPairs},
    {1, "/payload", "", "missing; " + hexPairs},
    // A write with an empty payload, and one that is short.
    {1, "/payload", "\"\"", "0 bytes, where /size is 4"},
    {3, "/payload", "\"0300\"", "2 bytes, where /size is 24"},
    {1, "/status", "6.0", word},
    {1, "/status", "-6", word},
    {1, "/status", "4294967296", word},
    {1, "/status", "\"StatusOk\"", word},
    {1, "/status", "", "missing; " + word},
    // Absent, it is not compared; of another type, it must not turn the
    // comparison of injection off.
    {1, "/injected", "\"false\"", "expected true or false"},
    {1, "/injected", "0", "expected true or false"},
    {4, "/injected", "null", "expected true or false"},
    {4, "/injected", "{}", "expected true or false"},
    // The result line.
    {5, "/status", "6.0", word},
    {5, "/status", "-1", word},
    {5, "/status", "\"6\"", word},
    {5, "/status", "", "missing; " + word},
    {5, "/madeBy", "[]", "expected an object"},
    {5, "/madeBy", "\"outports-audio\"", "expected an object"},
    {5, "/madeBy", "null", "expected an object"},
    {5, "/madeBy/libraryOptions", "\"-ltrt\"", "expected an array"},
    {5, "/madeBy/libraryOptions", "{}", "expected an array"},
    {5, "/madeBy/libraryOptions", "[\"-ltrt\", 1]", "expected a text", "/madeBy/libraryOptions/1"},
    {5, "/madeBy/engine", "\"0\"", "expected a whole number from 0 to 255"},
    {5, "/madeBy/engine", "256", "expected a whole number from 0 to 255"},
    {5, "/madeBy/engine", "-1", "expected a whole number from 0 to 255"},
    {5, "/madeBy/engine", "0.0", "expected a whole number from 0 to 255"},
    {5, "/madeBy/fail", "\"4217\"", "expected an array"},
    {5, "/madeBy/fail", "[4217]", "expected a text", "/madeBy/fail/0"},
    {5, "/madeBy/tool", "1", "expected a text"},
    {5, "/madeBy/tool", "[\"outports-audio\"]", "expected a text"},
};

TEST_F(GoldenSchema, EveryMemberReadOfTheWrongTypeIsRefusedWithItsLineAndName) {
    for (const WrongMember &row : wrongGoldenMembers) {
        SCOPED_TRACE(testing::PrintToString(row));
        writeFile(path, goldenWith(row.line, row.member, row.raw));
        const ToolRun run = runTool({"--expect", path, "-ltrt"});
        EXPECT_EQ(run.exitStatus, 2) << run.out;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "outports-audio: " + path + ":" + std::to_string(row.line) + ": " +
                               (row.named.empty() ? row.member : row.named) + ": " + row.reason +
                               "\n");
    }
}

// The same text as ever for a wrong member under --json: the refusal is a
// usage error before anything is applied, whatever is printed after it.
TEST_F(GoldenSchema, AWrongMemberIsRefusedAlsoWithJson) {
    writeFile(path, goldenWith(1, "/size", "4.0"));
    const ToolRun run = runTool({"--json", "--expect", path, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "outports-audio: " + path + ":1: /size: " + size + "\n");
}

struct FreeMember {
    size_t line;
    std::string member;
    std::string raw;
};

void PrintTo(const FreeMember &row, std::ostream *os) {
    *os << "line " << row.line << " " << row.member << " = " << row.raw;
}

// Members that nothing reads: names, decoded fields, reasons, and those of a
// later version, so that golden files of other versions still load.
TEST_F(GoldenSchema, MembersThatNothingReadsMayHoldAnyValue) {
    const std::vector<FreeMember> rows = {
        {1, "/call", "\"first\""},
        {1, "/moduleName", "{\"engine\": 0}"},
        {1, "/propertyName", "[1, 2]"},
        {1, "/fields", "\"value=3\""},
        {3, "/fields", "null"},
        {1, "/statusName", "6"},
        {1, "/stage", "\"one\""},
        {1, "/everyApply", "\"yes\""},
        {3, "/givenBy", "{\"-ltrt\": true}"},
        {1, "/laterMember", "{\"a\": [1, 2.5, null]}"},
        {5, "/statusName", "[]"},
        {5, "/optionsWithoutCalls", "\"none\""},
        {5, "/saved", "\"yes\""},
        {5, "/message", "7"},
        {5, "/laterMember", "-1.5"},
    };
    for (const FreeMember &row : rows) {
        SCOPED_TRACE(testing::PrintToString(row));
        writeFile(path, goldenWith(row.line, row.member, row.raw));
        const ToolRun run = runTool({"--expect", path, "-ltrt"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.outLines().back(), "same as \"" + path + "\": 4 calls, result StatusOk (6)");
        EXPECT_EQ(run.err, "");
    }
    // A member of "madeBy" that a later version adds is shown, and counts for nothing.
    writeFile(path, goldenWith(5, "/madeBy/backend", "{\"name\": [1]}"));
    const ToolRun run = runTool({"--expect", path, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("  backend: expected {\"name\":[1]}, actual (none)\n"),
              std::string::npos)
        << run.out;
}

// Before the schema, an "injected" that was no boolean said nothing, and
// the injection of the call was not compared.
TEST_F(GoldenSchema, AnInjectedOfTheWrongTypeNeverTurnsTheComparisonOff) {
    writeFile(path, goldenWith(1, "/injected", "true"));
    EXPECT_EQ(runTool({"--expect", path, "-ltrt"}).exitStatus, 1);
    writeFile(path, goldenWith(1, "/injected", "\"true\""));
    EXPECT_EQ(runTool({"--expect", path, "-ltrt"}).exitStatus, 2);
    writeFile(path, goldenWith(1, "/injected", ""));
    EXPECT_EQ(runTool({"--expect", path, "-ltrt"}).exitStatus, 0);
}

// ---- state files ---------------------------------------------------------

// A state with a last write on an engine module and on the GPIO module, and
// the GPIO's value by its index, one member per line.
ordered_json baseState() {
    return ordered_json::parse(R"({
        "modules": {"2": {"4001": "0300000001000000"}, "27": {"4176": "80bb0000"}},
        "perIndex": {"2": {"4001": {"3": "0300000001000000"}}}})");
}

struct WrongStateMember {
    std::string member;
    std::string raw; // empty: the member is missing
    std::string reason;
};

void PrintTo(const WrongStateMember &row, std::ostream *os) {
    *os << row.member << " = " << (row.raw.empty() ? "(missing)" : row.raw);
}

// Every member that the state loader reads.
const std::vector<WrongStateMember> wrongStateMembers = {
    {"/modules", "[]", "expected an object of modules"},
    {"/modules", "\"27\"", "expected an object of modules"},
    {"/modules", "null", "expected an object of modules"},
    {"/modules", "", "missing; expected an object of modules"},
    {"/modules/27", "[]", "expected an object of properties"},
    {"/modules/27", "\"80bb0000\"", "expected an object of properties"},
    {"/modules/27/4176", "48000", "expected a text of hex byte pairs"},
    {"/modules/27/4176", "null", "expected a text of hex byte pairs"},
    {"/modules/27/4176", "[\"80bb0000\"]", "expected a text of hex byte pairs"},
    {"/modules/27/4176", "\"80bb000\"", "expected a text of hex byte pairs"},
    {"/modules/27/4176", "\"0x80bb00\"", "expected a text of hex byte pairs"},
    {"/perIndex", "[]", "expected an object of modules"},
    {"/perIndex", "true", "expected an object of modules"},
    {"/perIndex/2", "\"4001\"", "expected an object of properties"},
    {"/perIndex/2/4001", "[\"0300000001000000\"]", "expected an object of indexes"},
    {"/perIndex/2/4001", "\"0300000001000000\"", "expected an object of indexes"},
    {"/perIndex/2/4001/3", "3", "expected a text of hex byte pairs"},
    {"/perIndex/2/4001/3", "{}", "expected a text of hex byte pairs"},
};

TEST(StateSchema, EveryMemberReadOfTheWrongTypeIsRefusedByEveryActionThatReadsIt) {
    ScratchFolder scratch;
    const std::string path = scratch.path("state.json");
    for (const WrongStateMember &row : wrongStateMembers) {
        SCOPED_TRACE(testing::PrintToString(row));
        const std::string written = withMember(baseState(), row.member, row.raw).dump(2);
        // A missing member is named on the line of the object that lacks it.
        const size_t line = row.raw.empty() ? 1 : lineOfPlaceholder(written);
        const std::string text = withRawValue(written, row.raw);
        writeFile(path, text);
        const std::string message =
            path + ":" + std::to_string(line) + ": " + row.member + ": " + row.reason;
        for (const Args &args :
             {Args{"--state", path, "-ltrt"}, Args{"--show-state", path},
              Args{"--get", "4176", "--state", path}, Args{"--dump", "--state", path}}) {
            SCOPED_TRACE(args.front());
            const ToolRun run = runTool(args);
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "outports-audio: " + message + "\n");
        }
        // The simulated engine as a backend loads the file the same way.
        const ToolRun backend =
            runTool({"--backend", std::string(simulatedBackend) + ":" + path, "-ltrt"});
        EXPECT_EQ(backend.exitStatus, 2);
        EXPECT_NE(backend.err.find(message), std::string::npos) << backend.err;
        EXPECT_EQ(readFile(path), text) << "a refused file is left as it is";
    }
}

struct StateFileStamp {
    std::string text;
    struct timespec modified;
    ino_t inode;
};

StateFileStamp stampOf(const std::string &path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return {readFile(path), status.st_mtim, status.st_ino};
}

void expectUnchanged(const StateFileStamp &before, const std::string &path) {
    const StateFileStamp after = stampOf(path);
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.inode, before.inode) << "the file was replaced";
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
}

// A top-level member that this tool does not know is one that a newer tool
// wrote: a save would drop it, so --state refuses the file before anything
// is applied, and the actions that only read it still read it.
TEST(StateSchema, AMemberOfANewerToolIsReadButTheFileIsNeverRewritten) {
    ScratchFolder scratch;
    const std::string plain = scratch.path("plain.json");
    const std::string path = scratch.path("state.json");
    writeFile(plain, baseState().dump(2) + "\n");
    ordered_json newer = baseState();
    newer["presets"] = {{"night", {{"27", {{"4193", "0000000000000008"}}}}}};
    newer["schemaVersion"] = 3;
    const std::string text = newer.dump(2) + "\n";
    writeFile(path, text);
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<long>(text.find("\"presets\"")), '\n') +
        1;
    const StateFileStamp before = stampOf(path);

    for (const Args &args :
         {Args{"--state", path, "-ltrt"}, Args{"--json", "--state", path, "-SPDIF", "c"},
          Args{"--verify", "--state", path, "-ltrt"},
          Args{"--backend", std::string(simulatedBackend) + ":" + path, "-ltrt"}}) {
        SCOPED_TRACE(args.front());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.out, "") << "nothing is applied";
        EXPECT_NE(run.err.find(path + ":" + std::to_string(line) +
                               ": /presets: a member that this version does not know"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("--state does not rewrite the file"), std::string::npos) << run.err;
        expectUnchanged(before, path);
    }

    // What the file holds is what the same file without the members shows.
    for (const Args &read : {Args{"--show-state"}, Args{"--json", "--show-state"}}) {
        const ToolRun run = runTool(joined(read, {path}));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, runTool(joined(read, {plain})).out);
        EXPECT_NE(run.out, "");
        EXPECT_EQ(run.err, "");
    }
    for (const Args &read : {Args{"--get", "4176"}, Args{"--get", "4001:3"}, Args{"--dump"}}) {
        SCOPED_TRACE(read.front());
        const ToolRun run = runTool(joined(read, {"--state", path}));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, runTool(joined(read, {"--state", plain})).out);
        EXPECT_EQ(run.err, "");
    }
    const ToolRun frequency = runTool({"--get", "4176", "--state", path});
    EXPECT_NE(frequency.out.find("sampleFrequency=48000"), std::string::npos) << frequency.out;
    expectUnchanged(before, path);
}

// An unknown member of any value is read past; one of the known members of
// the wrong type is still refused first, by every action.
TEST(StateSchema, AKnownMemberOfTheWrongTypeIsRefusedBeforeAnUnknownOneIsLookedAt) {
    ScratchFolder scratch;
    const std::string path = scratch.path("state.json");
    writeFile(path,
              "{\"modules\": {\"27\": {\"4176\": 48000}},\n \"later\": [1, {\"x\": null}]}\n");
    for (const Args &args : {Args{"--state", path, "-ltrt"}, Args{"--show-state", path}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "outports-audio: " + path +
                               ":1: /modules/27/4176: expected a text of hex byte pairs\n");
    }
    writeFile(
        path,
        "{\"modules\": {\"27\": {\"4176\": \"80bb0000\"}},\n \"later\": [1, {\"x\": null}]}\n");
    EXPECT_EQ(runTool({"--show-state", path}).exitStatus, 0);
    const ToolRun run = runTool({"--state", path, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find(path + ":2: /later: "), std::string::npos) << run.err;
}

} // namespace
