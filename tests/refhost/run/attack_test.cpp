// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Runs that a hostile file or a careless user makes, outside the cases that
// the other tests of the run name: what they break is shown here, each with
// the smallest fixture that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// True when text holds a C0 control other than the newline, DEL, or a C1
// control, written as a byte or in UTF-8: what could drive a terminal.
bool holdsARawControl(const std::string &text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f)) {
            // A continuation byte of well-formed UTF-8 is 0x80 to 0xbf; a C1
            // control in UTF-8 is 0xc2 followed by 0x80 to 0x9f.
            const bool continuation =
                byte >= 0x80 && at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0xc3;
            if (!continuation) {
                return true;
            }
        }
    }
    return false;
}

// A golden file's givenBy is text from the file, shown beside each expected
// call of the comparison: an escape sequence or a C1 control in it must not
// reach the terminal, in the text nor in the JSON comparison.
TEST(HostileGoldenFile, GivenByTextIsEscapedWhereTheComparisonShowsIt) {
    ScratchFolder scratch;
    const ToolRun recorded = runTool({"--json", "-ltrt"});
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    std::string golden;
    bool changed = false;
    for (const std::string &line : recorded.outLines()) {
        json object = json::parse(line);
        if (!changed && object["type"] == "call") {
            object["status"] = 9; // the call then differs, and is shown
            object["everyApply"] = false;
            object["givenBy"] = {"-X\x1b[31m", "\xc2\x9b"
                                               "2J"};
            changed = true;
        }
        golden += object.dump() + "\n";
    }
    const std::string path = scratch.path("golden.jsonl");
    writeFile(path, golden);
    const ToolRun text = runTool({"--expect", path, "-ltrt"});
    EXPECT_NE(text.out.find("stage 1 by -X\\x1b[31m \\xc2\\x9b2J"), std::string::npos) << text.out;
    for (const Args &args :
         {Args{"--expect", path, "-ltrt"}, Args{"--json", "--expect", path, "-ltrt"}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_FALSE(holdsARawControl(run.out)) << run.out;
    }
}

} // namespace
