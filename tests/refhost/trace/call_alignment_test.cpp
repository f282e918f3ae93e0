// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Two traces compared call by call as a diff compares lines: one call
// inserted, removed, moved or changed is reported as exactly that, whatever
// follows it; the alignment is a shortest one, and it stays linear in memory
// on traces that share nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "outports_audio.h"
#include "trace/call_alignment.h"
#include "trace/golden_trace.h"

namespace {

using namespace refhost;

// A trace written as letters: each capital is a write of its own property
// with the payload 1; its small letter is the same call with the payload 2,
// a changed one. Digits are the volume of channel 0 to 9 at 0 dB, the one
// property here whose calls are told apart by the index their payload names.
PropertyCall callOf(char letter) {
    if (letter >= '0' && letter <= '9') {
        const uint8_t channel = static_cast<uint8_t>(letter - '0');
        return {true, 0x1B, 4193, 8, {channel, 0, 0, 0, 0, 0, 0, 0x10}, StatusOk};
    }
    const bool changed = letter >= 'a' && letter <= 'z';
    const uint32_t property = 5000u + static_cast<uint32_t>(changed ? letter - 'a' : letter - 'A');
    return {true, 0x1B, property, 4, {static_cast<uint8_t>(changed ? 2 : 1), 0, 0, 0}, StatusOk};
}

GoldenTrace traceOf(const std::string &letters) {
    GoldenTrace trace;
    trace.path = "golden.jsonl";
    for (const char letter : letters) {
        trace.calls.push_back(callOf(letter));
        trace.injectedKnown.push_back(true);
    }
    trace.result = StatusOk;
    return trace;
}

// A differing row as the case table writes it: its kind and the positions on
// each side, -1 for none.
struct Row {
    CallChange change;
    int expected;
    int actual;

    bool operator==(const Row &other) const {
        return change == other.change && expected == other.expected && actual == other.actual;
    }
};

void PrintTo(const Row &row, std::ostream *out) {
    *out << callChangeName(row.change) << '(' << row.expected << ", " << row.actual << ')';
}

int position(size_t at) {
    return at == noCall ? -1 : static_cast<int>(at);
}

struct AlignmentCase {
    const char *name;
    std::string golden;
    std::string actual;
    std::vector<Row> differing; // in the order of the report
    size_t calls;               // rows in all
};

void PrintTo(const AlignmentCase &row, std::ostream *out) {
    *out << row.golden << " against " << row.actual;
}

class Alignments : public testing::TestWithParam<AlignmentCase> {};

TEST_P(Alignments, ReportEachDifferenceAsExactlyThat) {
    const AlignmentCase &row = GetParam();
    const TraceComparison comparison = compareTraces(traceOf(row.golden), traceOf(row.actual));
    std::vector<Row> differing;
    size_t inserted = 0;
    size_t removed = 0;
    size_t moved = 0;
    size_t changed = 0;
    for (const ComparedCall &call : comparison.calls) {
        if (call.change != CallChange::Same) {
            differing.push_back({call.change, position(call.expected), position(call.actual)});
        }
        inserted += call.change == CallChange::Inserted ? 1 : 0;
        removed += call.change == CallChange::Removed ? 1 : 0;
        moved += call.change == CallChange::Moved ? 1 : 0;
        changed += call.change == CallChange::Changed ? 1 : 0;
    }
    EXPECT_EQ(differing, row.differing);
    EXPECT_EQ(comparison.calls.size(), row.calls);
    EXPECT_EQ(comparison.inserted, inserted);
    EXPECT_EQ(comparison.removed, removed);
    EXPECT_EQ(comparison.moved, moved);
    EXPECT_EQ(comparison.changed, changed);
    EXPECT_EQ(comparison.differingCalls(), differing.size());
    EXPECT_EQ(comparison.same(), differing.empty());
}

// Every call of both sides stands in exactly one row, and each side's calls
// come in their order.
TEST_P(Alignments, HoldEveryCallOnceInOrder) {
    const AlignmentCase &row = GetParam();
    const GoldenTrace golden = traceOf(row.golden);
    const GoldenTrace actual = traceOf(row.actual);
    std::vector<int> seenExpected(golden.calls.size(), 0);
    std::vector<int> seenActual(actual.calls.size(), 0);
    size_t lastExpected = 0;
    size_t lastActual = 0;
    for (const AlignedCall &aligned : alignCalls(golden.calls, actual.calls)) {
        if (aligned.expected != noCall) {
            ++seenExpected.at(aligned.expected);
            if (aligned.alignment != Alignment::Moved) {
                EXPECT_GE(aligned.expected + 1, lastExpected);
                lastExpected = aligned.expected + 1;
            }
        }
        if (aligned.actual != noCall) {
            ++seenActual.at(aligned.actual);
            EXPECT_GE(aligned.actual + 1, lastActual);
            lastActual = aligned.actual + 1;
        }
    }
    EXPECT_EQ(seenExpected, std::vector<int>(golden.calls.size(), 1));
    EXPECT_EQ(seenActual, std::vector<int>(actual.calls.size(), 1));
}

constexpr CallChange inserted = CallChange::Inserted;
constexpr CallChange removed = CallChange::Removed;
constexpr CallChange moved = CallChange::Moved;
constexpr CallChange changed = CallChange::Changed;

INSTANTIATE_TEST_SUITE_P(
    CallAlignment, Alignments,
    testing::Values(
        AlignmentCase{"Same", "ABCDEF", "ABCDEF", {}, 6},
        AlignmentCase{"OneInserted", "ABCDEF", "ABCXDEF", {{inserted, -1, 3}}, 7},
        AlignmentCase{"OneRemoved", "ABCDEF", "ABDEF", {{removed, 2, -1}}, 6},
        AlignmentCase{"OneMoved", "ABCDEF", "ACDEBF", {{moved, 1, 4}}, 6},
        AlignmentCase{"OneChanged", "ABCDEF", "ABcDEF", {{changed, 2, 2}}, 6},
        AlignmentCase{"ChangedAfterAnInsertion",
                      "ABCDEF",
                      "XABCdEF",
                      {{inserted, -1, 0}, {changed, 3, 4}},
                      7},
        AlignmentCase{"OneOfEach",
                      "ABCDEFGH",
                      "AcDEXFBH",
                      {{changed, 2, 1}, {inserted, -1, 4}, {removed, 6, -1}, {moved, 1, 6}},
                      9},
        AlignmentCase{
            "FirstAndLastInserted", "ABC", "XABCY", {{inserted, -1, 0}, {inserted, -1, 4}}, 5},
        AlignmentCase{
            "EmptyGolden", "", "ABC", {{inserted, -1, 0}, {inserted, -1, 1}, {inserted, -1, 2}}, 3},
        AlignmentCase{
            "EmptyActual", "ABC", "", {{removed, 0, -1}, {removed, 1, -1}, {removed, 2, -1}}, 3},
        AlignmentCase{"BothEmpty", "", "", {}, 0},
        AlignmentCase{"AllDifferent",
                      "ABC",
                      "XYZ",
                      {{removed, 0, -1},
                       {removed, 1, -1},
                       {removed, 2, -1},
                       {inserted, -1, 0},
                       {inserted, -1, 1},
                       {inserted, -1, 2}},
                      6},
        AlignmentCase{
            "AllChanged", "ABC", "abc", {{changed, 0, 0}, {changed, 1, 1}, {changed, 2, 2}}, 3},
        // Channels are told apart by their index: channel 1 is removed, not
        // channel 1 changed into channel 2 and channel 2 removed.
        AlignmentCase{"AnIndexedCallRemoved", "A0123B", "A023B", {{removed, 2, -1}}, 6},
        AlignmentCase{"AnIndexedCallMoved", "A0123B", "A0231B", {{moved, 2, 4}}, 6},
        // A moved call is the same call: one that moved and changed is a
        // removed call and an inserted one.
        AlignmentCase{
            "MovedAndChanged", "ABCDEF", "ACDEbF", {{removed, 1, -1}, {inserted, -1, 4}}, 7},
        // Of two calls with one key, the partner is the one that is the same.
        AlignmentCase{"TheSameOfTwoCallsWithOneKeyIsMatched", "cCA", "CA", {{removed, 0, -1}}, 3},
        AlignmentCase{
            "TheSameOfTwoCallsWithOneKeyIsMatchedInside", "ABcCD", "ABCD", {{removed, 2, -1}}, 5},
        AlignmentCase{
            "TheSameOfTwoInsertedWithOneKeyIsMatched", "ABCD", "ABcCD", {{inserted, -1, 2}}, 5},
        AlignmentCase{"TheSameOfTwoCallsWithOneKeyIsMatchedAmongOthers",
                      "XcCY",
                      "ZCW",
                      {{removed, 0, -1},
                       {inserted, -1, 0},
                       {removed, 1, -1},
                       {removed, 3, -1},
                       {inserted, -1, 2}},
                      6}),
    [](const testing::TestParamInfo<AlignmentCase> &info) { return std::string(info.param.name); });

// The length of the longest common subsequence, by the quadratic table: what
// a shortest edit script must reach.
size_t longestCommon(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    std::vector<std::vector<size_t>> table(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                               : std::max(table[i - 1][j], table[i][j - 1]);
        }
    }
    return table[a.size()][b.size()];
}

// Every row walks one step: a match of equal numbers, a removal or an
// insertion, from the start of both sequences to their ends.
void expectValidScript(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b,
                       const std::vector<AlignedCall> &rows, size_t *matched) {
    size_t x = 0;
    size_t y = 0;
    *matched = 0;
    for (const AlignedCall &row : rows) {
        switch (row.alignment) {
        case Alignment::Matched:
            ASSERT_EQ(row.expected, x);
            ASSERT_EQ(row.actual, y);
            ASSERT_EQ(a[x], b[y]);
            ++x;
            ++y;
            ++*matched;
            break;
        case Alignment::Removed:
            ASSERT_EQ(row.expected, x++);
            ASSERT_EQ(row.actual, noCall);
            break;
        case Alignment::Inserted:
            ASSERT_EQ(row.expected, noCall);
            ASSERT_EQ(row.actual, y++);
            break;
        case Alignment::Moved:
            FAIL() << "alignSequences finds no moves";
        }
    }
    EXPECT_EQ(x, a.size());
    EXPECT_EQ(y, b.size());
}

TEST(CallAlignment, IsAShortestEditScript) {
    std::mt19937 random(22);
    for (int round = 0; round < 2000; ++round) {
        std::uniform_int_distribution<size_t> length(0, round < 1000 ? 12 : 60);
        std::uniform_int_distribution<uint32_t> letter(0, round % 2 == 0 ? 2 : 9);
        std::vector<uint32_t> a(length(random));
        std::vector<uint32_t> b(length(random));
        for (uint32_t &item : a) {
            item = letter(random);
        }
        // Half the rounds edit a into b, as traces that differ a little do.
        if (round % 4 < 2) {
            b = a;
            for (int edits = 0; edits < 3 && !b.empty(); ++edits) {
                b[random() % b.size()] = letter(random);
            }
        } else {
            for (uint32_t &item : b) {
                item = letter(random);
            }
        }
        size_t matched = 0;
        SCOPED_TRACE(testing::Message() << "round " << round);
        expectValidScript(a, b, alignSequences(a, b), &matched);
        EXPECT_EQ(matched, longestCommon(a, b));
    }
}

// A golden file of a mebibyte holds some ten thousand calls; two such traces
// that share no call are the worst case of Myers' O((N+M)D) and cost O(N+M)
// memory, not a table of N times M.
TEST(CallAlignment, TracesThatShareNothingAreAlignedAtTheLargestSize) {
    const size_t calls = 6000;
    std::vector<uint32_t> a(calls);
    std::vector<uint32_t> b(calls);
    for (size_t i = 0; i < calls; ++i) {
        a[i] = static_cast<uint32_t>(i);
        b[i] = static_cast<uint32_t>(calls + i);
    }
    size_t matched = 0;
    expectValidScript(a, b, alignSequences(a, b), &matched);
    EXPECT_EQ(matched, 0u);
    // One call inserted into the middle of as long a trace is one row.
    b = a;
    b.insert(b.begin() + calls / 2, 99999);
    const std::vector<AlignedCall> rows = alignSequences(a, b);
    expectValidScript(a, b, rows, &matched);
    EXPECT_EQ(matched, calls);
    EXPECT_EQ(rows.size(), calls + 1);
}

TEST(CallAlignment, LeavesOutTheReadsOfVerify) {
    GoldenTrace golden = traceOf("ABC");
    GoldenTrace actual = traceOf("ABC");
    for (const char letter : std::string("AB")) {
        PropertyCall read = callOf(letter);
        read.isWrite = false;
        read.verifyRead = true;
        golden.calls.push_back(read);
        golden.injectedKnown.push_back(true);
    }
    EXPECT_TRUE(compareTraces(golden, actual).same());
    EXPECT_TRUE(compareTraces(actual, golden).same());
    EXPECT_EQ(compareTraces(golden, actual).calls.size(), 3u);
}

// A recording cannot know which answers --fail injected; only where both
// sides know is it compared.
TEST(CallAlignment, ComparesInjectionWhereBothSidesKnowIt) {
    GoldenTrace golden = traceOf("AB");
    GoldenTrace actual = traceOf("AB");
    golden.calls[1].injected = true;
    const TraceComparison known = compareTraces(golden, actual);
    ASSERT_EQ(known.changed, 1u);
    ASSERT_EQ(known.calls[1].differences.size(), 1u);
    EXPECT_EQ(known.calls[1].differences[0].name, "injected");
    EXPECT_EQ(known.calls[1].differences[0].expectedValue, true);
    actual.injectedKnown[1] = false;
    EXPECT_TRUE(compareTraces(golden, actual).same());
}

TEST(CallAlignment, SummaryCountsEachKind) {
    GoldenTrace golden = traceOf("ABCDEFGH");
    const GoldenTrace actual = traceOf("AcDEXFBH");
    EXPECT_EQ(comparisonSummaryText(compareTraces(golden, actual)),
              "1 inserted, 1 removed, 1 moved, 1 changed of 9 calls");
    golden.result = StatusBadValue;
    EXPECT_EQ(comparisonSummaryText(compareTraces(golden, actual)),
              "1 inserted, 1 removed, 1 moved, 1 changed of 9 calls; the result differs");
    // Only the result differs: not the same.
    EXPECT_FALSE(compareTraces(golden, traceOf("ABCDEFGH")).same());
}

} // namespace
