// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The expansion itself, with files from memory.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "command_line/option_files.h"
#include "common/refusal.h"

namespace {

refhost::OptionFileSource filesFrom(const std::map<std::string, std::string> &files) {
    return [files](const std::string &path, const std::string &name) {
        const auto found = files.find(path);
        if (found == files.end()) {
            throw refhost::Refusal(name + ": no such file");
        }
        return refhost::OptionFileText{{0, std::hash<std::string>{}(path)}, found->second};
    };
}

// Each argument of a file knows its line, but the file's name is kept once:
// half a million one-byte lines under a 4 KiB path once took gigabytes.
TEST(OptionFileExpansion, TheLinesOfAFileShareItsName) {
    const std::string longPath = std::string(4000, 'd') + "/box.conf";
    const auto arguments = refhost::expandOptionFiles(
        {"-ltrt", "@" + longPath}, filesFrom({{longPath, "-sf\n48000\n\n-SPDIF\nc\n"}}));
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[0].origin.text(), "");
    EXPECT_EQ(arguments[1].origin.text(), longPath + ":1");
    EXPECT_EQ(arguments[4].origin.text(), longPath + ":5");
    for (size_t i = 2; i < arguments.size(); ++i) {
        EXPECT_EQ(arguments[i].origin.file.get(), arguments[1].origin.file.get());
    }
}

} // namespace
