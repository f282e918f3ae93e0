// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// @FILE: arguments read from files, one per line, in place of the @FILE
// argument.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

// A row: the files to write (DIR/ stands for the test's folder, in names,
// contents and arguments), the command line, and either the plain command line
// it must equal or the exit status and message it must give.
struct OptionFileCase {
    // gtest takes this as the test's name through the function at the end of the table, so it must
    // be unique among the rows and hold only letters, digits and underscores.
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    Args args;
    // A value here selects the comparison with a second run; a row that expects a refusal must
    // leave it empty, or its message is not looked at.
    Args sameAs;
    std::string err; // used when sameAs is empty: a usage error with this message
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionFileCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const OptionFileCase &row, std::ostream *out) {
    *out << row.name;
}

// Works on its own copy of the text. The mark ends in a slash, so the folder's path has to end in
// one too: with /tmp/t/ as the folder, "@DIR/b.conf" becomes "@/tmp/t/b.conf".
std::string inFolder(std::string text, const ScratchFolder &scratch) {
    const std::string mark = "DIR/";
    // After a replacement the search goes on from the start of the inserted path, not behind it,
    // so the loop relies on that path not containing "DIR/" itself.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), scratch.path(""));
    }
    return text;
}

class OptionFile : public testing::TestWithParam<OptionFileCase> {};

TEST_P(OptionFile, ExpandsInPlaceOrNamesTheFileAndLine) {
    ScratchFolder scratch;
    // The files are all written before the tool starts, since one may name another. Contents need
    // the real path as much as names do, for lines such as "@DIR/b.conf".
    for (const auto &[name, text] : GetParam().files) {
        writeFile(inFolder(name, scratch), inFolder(text, scratch));
    }
    Args args;
    for (const std::string &arg : GetParam().args) {
        args.push_back(inFolder(arg, scratch));
    }
    const ToolRun run = runTool(args);
    if (!GetParam().sameAs.empty()) {
        Args sameAs;
        for (const std::string &arg : GetParam().sameAs) {
            sameAs.push_back(inFolder(arg, scratch));
        }
        // The typed-out command line sets the expectation, so a row needs no copy of the trace.
        // Standard error must match as well: a successful expansion leaves no sign of itself.
        const ToolRun plain = runTool(sameAs);
        EXPECT_EQ(run.exitStatus, plain.exitStatus) << run.err;
        EXPECT_EQ(run.out, plain.out);
        EXPECT_EQ(run.err, plain.err);
        return;
    }
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.errLines().empty());
    // Only the first line is compared, and in full; hint lines may follow it, and the table in
    // usage_messages_test.cpp covers those.
    EXPECT_EQ(run.errLines()[0], inFolder(GetParam().err, scratch));
}

// Line numbers count comments and blank lines too: in errorNamesFileAndLine the refused "2" is the
// file's fourth argument but its sixth line. Blanks around a line are dropped, those inside it
// stay, hence the unknown option "-SPDIF c". Literals are split after a hex escape when a hex
// digit follows, or the escape would swallow it. nulByte passes its length, 11, because a string
// built from the bare literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionFile,
    testing::Values(
        OptionFileCase{"commentsAndBlanks",
                       {{"DIR/box.conf",
                         "# audio of the box\n\n   -SPDIF  \n\tc\r\n  # downmix\n-ltrt\n   \n"}},
                       {"@DIR/box.conf"},
                       {"-SPDIF", "c", "-ltrt"},
                       ""},
        OptionFileCase{"mixedWithPlainArgumentsInOrder",
                       {{"DIR/a.conf", "-Volume\n-6\n@DIR/b.conf\n"}, {"DIR/b.conf", "--json\n"}},
                       {"-SPDIF", "u", "@DIR/a.conf", "-SPDIF", "c", "-Volume", "3"},
                       {"-SPDIF", "u", "-Volume", "-6", "--json", "-SPDIF", "c", "-Volume", "3"},
                       ""},
        OptionFileCase{"afterDoubleDashTakenAsItIs",
                       {},
                       {"--", "@DIR/none.conf"},
                       {"--", "@DIR/none.conf"},
                       ""},
        // A "--" in a file holds for the rest of that file only.
        OptionFileCase{"doubleDashInAFileEndsWithTheFile",
                       {{"DIR/dd.conf", "--\n-ltrt\n"}, {"DIR/lo.conf", "-SPDIF\nc\n"}},
                       {"@DIR/dd.conf", "@DIR/lo.conf", "--json"},
                       {"-ltrt", "-SPDIF", "c", "--json"},
                       ""},
        OptionFileCase{"doubleDashInANestedFileEndsWithIt",
                       {{"DIR/a.conf", "@DIR/b.conf\n--json\n"}, {"DIR/b.conf", "--\n-ltrt\n"}},
                       {"@DIR/a.conf"},
                       {"-ltrt", "--json"},
                       ""},
        OptionFileCase{"doubleDashInAFileHoldsToItsEnd",
                       {{"DIR/dd.conf", "--\n-ltrt\n--json\n@DIR/x.conf\n"}},
                       {"@DIR/dd.conf"},
                       {},
                       "outports-audio: DIR/dd.conf:3: unknown option \"--json\""},
        OptionFileCase{"errorNamesFileAndLine",
                       {{"DIR/box.conf", "# the box\n-SPDIF\nc\n\n-DataPads\n2\n"}},
                       {"-ltrt", "@DIR/box.conf"},
                       {},
                       "outports-audio: DIR/box.conf:6: -DataPads: value \"2\" refused"},
        OptionFileCase{"noNumberNamesTheLineOfTheValue",
                       {{"DIR/box.conf", "-ltrt\n-Mute\nabc\n1\n"}},
                       {"@DIR/box.conf"},
                       {},
                       "outports-audio: DIR/box.conf:3: -Mute: value \"abc\" is not a number"},
        OptionFileCase{"unknownOptionInANestedFile",
                       {{"DIR/a.conf", "-ltrt\n@DIR/b.conf\n"}, {"DIR/b.conf", "\n-SPDIF c\n"}},
                       {"@DIR/a.conf"},
                       {},
                       "outports-audio: DIR/b.conf:2: unknown option \"-SPDIF c\""},
        OptionFileCase{"includesItself",
                       {{"DIR/a.conf", "-ltrt\n@DIR/a.conf\n"}},
                       {"@DIR/a.conf"},
                       {},
                       "outports-audio: DIR/a.conf:2: option file \"DIR/a.conf\": includes itself "
                       "(DIR/a.conf -> DIR/a.conf)"},
        OptionFileCase{"includesItselfThroughAnother",
                       {{"DIR/a.conf", "@DIR/b.conf\n"}, {"DIR/b.conf", "-ltrt\n@DIR/a.conf\n"}},
                       {"@DIR/a.conf"},
                       {},
                       "outports-audio: DIR/b.conf:2: option file \"DIR/a.conf\": includes itself "
                       "(DIR/a.conf -> DIR/b.conf -> DIR/a.conf)"},
        // The same file by another name is the same file.
        OptionFileCase{"includesItselfByAnotherName",
                       {{"DIR/a.conf", "-ltrt\n@DIR/./a.conf\n"}},
                       {"@DIR/a.conf"},
                       {},
                       "outports-audio: DIR/a.conf:2: option file \"DIR/./a.conf\": includes "
                       "itself (DIR/a.conf -> DIR/./a.conf)"},
        OptionFileCase{"missingFile",
                       {},
                       {"-ltrt", "@DIR/missing.conf"},
                       {},
                       "outports-audio: option file \"DIR/missing.conf\": no such file"},
        OptionFileCase{"folder",
                       {},
                       {"@DIR/"},
                       {},
                       "outports-audio: option file \"DIR/\": a folder, not a regular file"},
        // Names and lines of option files cannot write to the terminal either.
        OptionFileCase{"controlInTheFileName",
                       {},
                       {"@DIR/e\x1b"
                        "f.conf"},
                       {},
                       "outports-audio: option file \"DIR/e\\x1b"
                       "f.conf\": no such file"},
        OptionFileCase{"controlInTheOriginAndInALine",
                       {{"DIR/e\x1b"
                         "f.conf",
                         "@\x1b[31mred\n"}},
                       {"@DIR/e\x1b"
                        "f.conf"},
                       {},
                       "outports-audio: DIR/e\\x1b"
                       "f.conf:1: option file \"\\x1b[31mred\": no such "
                       "file"},
        OptionFileCase{"binaryFile",
                       {{"DIR/a.out", "\x7f"
                                      "ELF\x02\x01\x01\xff\n"}},
                       {"@DIR/a.out"},
                       {},
                       "outports-audio: DIR/a.out:1: unknown option \"\\x7f"
                       "ELF\\x02\\x01\\x01\\xff\""},
        OptionFileCase{"nulByte",
                       {{"DIR/box.conf", std::string("-SPDIF\nc\0d\n", 11)}},
                       {"@DIR/box.conf"},
                       {},
                       "outports-audio: DIR/box.conf:2: a NUL byte, which no argument can hold"},
        OptionFileCase{"largerThanAnyListOfOptions",
                       {{"DIR/big.conf", std::string((1 << 20) + 1, '#')}},
                       {"@DIR/big.conf"},
                       {},
                       "outports-audio: option file \"DIR/big.conf\": 1048577 bytes, more than any "
                       "file this tool reads (1048576)"},
        OptionFileCase{"noName", {}, {"@"}, {}, "outports-audio: \"@\" needs a file name: @FILE"}),
    [](const testing::TestParamInfo<OptionFileCase> &info) { return info.param.name; });

// A file is a loop only when it is named from within itself, directly or through others. Here the
// first reading is over when the second begins, so the two lines simply count twice.
TEST(OptionFile, TheSameFileTwiceSideBySideIsNoLoop) {
    ScratchFolder scratch;
    writeFile(scratch.path("v.conf"), "-Volume\n-6\n");
    const std::string file = "@" + scratch.path("v.conf");
    const ToolRun run = runTool({file, file});
    const ToolRun plain = runTool({"-Volume", "-6", "-Volume", "-6"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, plain.out);
}

// A chain of files, DIR/chain1.conf naming DIR/chain2.conf and so on, each
// naming the next `times` times; the last holds "-ltrt".
std::string writeChain(const ScratchFolder &scratch, size_t files, size_t times) {
    const auto name = [&scratch](size_t k) {
        return scratch.path("chain" + std::to_string(k) + ".conf");
    };
    // Each of these files holds nothing but lines naming the next, so the last file is reached
    // times to the power (files - 1) times: once for times = 1, but 2^24 = 16777216 times for 25
    // files with times = 2.
    for (size_t k = 1; k < files; ++k) {
        std::string text;
        for (size_t i = 0; i < times; ++i) {
            text += "@" + name(k + 1) + "\n";
        }
        writeFile(name(k), text);
    }
    // Ends the chain, and is the whole of it when files is 1. With files = 0 the chain1.conf
    // returned below would not exist.
    writeFile(name(files), "-ltrt\n");
    return "@" + name(1);
}

// The accepted side of two limits: a 33rd nested file is refused in the next test, and
// largerThanAnyListOfOptions in the table above has one byte more than full.conf.
TEST(OptionFile, NestedThirtyTwoDeepAndAtItsOwnLimitStillLoads) {
    ScratchFolder scratch;
    const ToolRun deep = runTool({writeChain(scratch, 32, 1)});
    EXPECT_EQ(deep.exitStatus, 0) << deep.err;
    EXPECT_EQ(deep.out, runTool({"-ltrt"}).out);
    // "-ltrt\n" is 6 bytes, so the padding brings the file to exactly 1 << 20 = 1048576 bytes.
    // Starting with "#", the padding reads as one comment line and adds no argument.
    const std::string full = "-ltrt\n" + std::string((1 << 20) - 6, '#');
    writeFile(scratch.path("full.conf"), full);
    const ToolRun atTheLimit = runTool({"@" + scratch.path("full.conf")});
    EXPECT_EQ(atTheLimit.exitStatus, 0) << atTheLimit.err;
}

// Each of these took the tool's memory, ran for ever or overflowed its stack.
TEST(OptionFile, AnExpansionPastItsBoundsIsRefused) {
    ScratchFolder scratch;
    const std::string &folder = scratch.path("");
    std::string lines;
    // 300 readings of 20000 lines would make 6000000 arguments, although y.conf, at 20000 * 6 =
    // 120000 bytes, is well within the size allowed for one file.
    for (int k = 0; k < 300; ++k) {
        lines += "@" + folder + "y.conf\n";
    }
    writeFile(scratch.path("x.conf"), lines);
    std::string many;
    for (int k = 0; k < 20000; ++k) {
        many += "-ltrt\n";
    }
    writeFile(scratch.path("y.conf"), many);
    const ToolRun wide = runTool({"@" + scratch.path("x.conf")});
    EXPECT_EQ(wide.exitStatus, 2);
    EXPECT_EQ(wide.errLines().at(0), "outports-audio: " + folder +
                                         "y.conf:8577: more than 1048576 arguments, option files "
                                         "included");

    ScratchFolder twice;
    // 25 files stay within the allowed depth of 32, so the refusal has to come from the amount
    // read, not from the nesting.
    const ToolRun doubling = runTool({writeChain(twice, 25, 2)});
    EXPECT_EQ(doubling.exitStatus, 2);
    // Only part of the message is compared: the files hold full paths, so their sizes depend on
    // the length of the scratch folder's path.
    EXPECT_NE(doubling.err.find(" bytes of option files in all"), std::string::npos)
        << doubling.err;

    ScratchFolder chain;
    const ToolRun deep = runTool({writeChain(chain, 20000, 1)});
    EXPECT_EQ(deep.exitStatus, 2);
    EXPECT_EQ(deep.errLines().at(0), "outports-audio: " + chain.path("chain32.conf") +
                                         ":1: option file \"" + chain.path("chain33.conf") +
                                         "\": option files nested more than 32 deep");
}

} // namespace
